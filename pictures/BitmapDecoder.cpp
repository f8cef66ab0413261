/*
 * Turns an uncompressed 24-bit BMP, or an icon holding one such image, into a picture cut to the
 * visible area. Both decoders read the header fields through ByteReader, prove that the pixel rows
 * lie inside the data, and only then hand a PixelLayout to CopyBgrRows, which checks nothing
 * again. Data that contradicts itself or ends early fails with the reader's own message; a
 * well-formed but unhandled variant gets the "Unsupported" one.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pictures/BitmapDecoders.h"
#include "pictures/PictureErrors.h"

namespace {

const char* const InvalidBitmap = "Invalid bitmap file: its header does not match its data";
const char* const UnsupportedBitmap =
    "Unsupported bitmap format: only uncompressed 24-bit bitmaps can be shown";
const char* const InvalidIcon = "Invalid icon file: its header does not match its data";
const char* const UnsupportedIcon =
    "Unsupported icon format: only icons with one uncompressed 24-bit image can be shown";

constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t BiRgb = 0;

// Reads little-endian fields with every access checked against the end of the data.
class ByteReader {
 public:
  ByteReader(std::span<const unsigned char> bytes, const char* failure)
      : bytes_(bytes), failure_(failure) {}

  std::uint32_t U32(std::size_t at) const { return Read(at, 4); }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(Read(at, 2)); }
  std::uint8_t U8(std::size_t at) const { return static_cast<std::uint8_t>(Read(at, 1)); }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::size_t Size() const { return bytes_.size(); }
  // Unlike the field readers this checks nothing: the caller must know that the bytes are there.
  const unsigned char* At(std::size_t at) const { return bytes_.data() + at; }
  [[noreturn]] void Fail() const { throw PictureFormatError(failure_); }

 private:
  std::uint32_t Read(std::size_t at, std::size_t count) const {
    // The offset is compared first, so that the subtraction cannot wrap below zero.
    if (at > bytes_.size() || bytes_.size() - at < count) Fail();
    std::uint32_t value = 0;
    // Goes from the last byte to the first: 28 00 (hex) gives 0, then 40.
    for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes_[at + i];
    return value;
  }

  std::span<const unsigned char> bytes_;
  const char* failure_;
};

struct PixelLayout {
  std::size_t offset;  // first byte of the first stored row
  int width;
  int height;
  bool bottomUp;
};

// Bytes from one stored row to the next, padded to a multiple of four: 5 pixels take 15 bytes and
// are stored in 16.
std::size_t RowStride(int width) {
  return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

// Copies the visible top-left part of 24-bit BGR rows; the caller has checked that every row
// of the layout lies inside the data.
Picture CopyBgrRows(const ByteReader& data, const PixelLayout& layout, PictureSize visible) {
  // A negative visible size counts as zero, and a size beyond the picture is cut to it.
  const PictureSize stored{std::min(layout.width, std::max(visible.Width, 0)),
                           std::min(layout.height, std::max(visible.Height, 0))};
  Picture picture({layout.width, layout.height}, stored);
  const std::size_t stride = RowStride(layout.width);
  for (int y = 0; y < stored.Height; ++y) {
    // Of 10 bottom-up rows, the picture's row 0 is the file's row 9.
    const int fileRow = layout.bottomUp ? layout.height - 1 - y : y;
    const unsigned char* source =
        data.At(layout.offset + stride * static_cast<std::size_t>(fileRow));
    std::uint8_t* target = picture.Row(y);
    for (int x = 0; x < stored.Width; ++x, source += 3, target += 3) {
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
    }
  }
  return picture;
}

// Compares with what is left after the offset instead of adding the two, since a sum could
// overflow.
bool Fits(std::size_t offset, std::uint64_t length, std::size_t size) {
  return offset <= size && length <= size - offset;
}

}  // namespace

Picture DecodeBmp(std::span<const unsigned char> bytes, PictureSize visible) {
  const ByteReader data(bytes, InvalidBitmap);
  if (data.U8(0) != 'B' || data.U8(1) != 'M') data.Fail();
  const std::uint32_t pixelOffset = data.U32(10);
  const std::uint32_t headerSize = data.U32(14);
  if (headerSize < 12 || !Fits(14, headerSize, data.Size())) data.Fail();

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = BiRgb;
  // The short header has unsigned 16-bit sizes and no compression field, so compression stays
  // BiRgb.
  if (headerSize == 12) {
    width = data.U16(18);
    height = data.U16(20);
    planes = data.U16(22);
    bitCount = data.U16(24);
  } else if (headerSize >= InfoHeaderSize) {
    width = data.I32(18);
    height = data.I32(22);
    planes = data.U16(26);
    bitCount = data.U16(28);
    compression = data.U32(30);
  } else {
    throw PictureFormatError(UnsupportedBitmap);
  }
  if (planes != 1) data.Fail();
  if (bitCount != 24 || compression != BiRgb) throw PictureFormatError(UnsupportedBitmap);

  // A negative height marks rows stored from the top down. In 64 bits even the lowest 32-bit value
  // can be negated; it becomes 2147483648 and is refused below.
  const bool bottomUp = height > 0;
  height = bottomUp ? height : -height;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) data.Fail();
  const std::uint64_t pixelBytes = static_cast<std::uint64_t>(RowStride(static_cast<int>(width))) *
                                   static_cast<std::uint64_t>(height);
  // The pixels may start after a gap but not inside the headers: with a 40-byte header, at 54 or
  // later.
  if (pixelOffset < 14 + headerSize || !Fits(pixelOffset, pixelBytes, data.Size())) data.Fail();
  return CopyBgrRows(
      data, {pixelOffset, static_cast<int>(width), static_cast<int>(height), bottomUp}, visible);
}

Picture DecodeIco(std::span<const unsigned char> bytes, PictureSize visible) {
  const ByteReader data(bytes, InvalidIcon);
  if (data.U16(0) != 0 || data.U16(2) != 1) data.Fail();
  if (data.U16(4) != 1) throw PictureFormatError(UnsupportedIcon);

  constexpr std::size_t entry = 6;
  // One byte cannot hold 256, so the directory writes it as 0.
  const int entryWidth = data.U8(entry) == 0 ? 256 : data.U8(entry);
  const int entryHeight = data.U8(entry + 1) == 0 ? 256 : data.U8(entry + 1);
  const std::uint32_t imageSize = data.U32(entry + 8);
  const std::uint32_t imageOffset = data.U32(entry + 12);
  // The image must start past the 6-byte header and its single 16-byte entry, at 22 or later.
  if (imageOffset < entry + 16 || !Fits(imageOffset, imageSize, data.Size())) data.Fail();

  const ByteReader image(bytes.subspan(imageOffset, imageSize), InvalidIcon);
  // The size test guards the unchecked At; a shorter image fails in U32 below.
  if (image.Size() >= 4 && std::memcmp(image.At(0), "\x89PNG", 4) == 0) {
    throw PictureFormatError(UnsupportedIcon);
  }
  if (image.U32(0) != InfoHeaderSize) throw PictureFormatError(UnsupportedIcon);
  const std::int32_t width = image.I32(4);
  const std::int32_t doubledHeight = image.I32(8);
  if (image.U16(12) != 1) image.Fail();
  if (image.U16(14) != 24 || image.U32(16) != BiRgb) throw PictureFormatError(UnsupportedIcon);
  // The header's height counts the colour rows and the transparency mask below them.
  if (width != entryWidth || doubledHeight != 2 * entryHeight) image.Fail();

  const std::uint64_t colourBytes =
      static_cast<std::uint64_t>(RowStride(width)) * static_cast<std::uint64_t>(entryHeight);
  // The mask has one bit per pixel in rows padded to four bytes: 48 pixels take 8 bytes. It must
  // be present, though it is not used; a 48 x 48 icon needs 40 + 6912 + 384 bytes.
  const std::uint64_t maskBytes =
      static_cast<std::uint64_t>((width + 31) / 32 * 4) * static_cast<std::uint64_t>(entryHeight);
  if (!Fits(InfoHeaderSize, colourBytes + maskBytes, image.Size())) image.Fail();
  return CopyBgrRows(image, {InfoHeaderSize, width, entryHeight, true}, visible);
}
