/*
 * Turns a PNG in memory into an R G B picture, or reads its stated size without decoding.
 * DecodePng walks the chunk lengths, lets libpng read the header, and checks the size it states
 * before allocating pixels for the decode to fill. What it refuses leaves as a PngError, whose
 * fault tells the cases apart.
 */
#include "pictures/PngDecoder.h"

#include <png.h>

#include <climits>
#include <cstring>

#include "pictures/ByteOrder.h"

namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::string_view Signature = "\x89PNG\r\n\x1A\n";

// Chunks walked to IEND, so that a file cut short is called that and not damaged.
void CheckChunks(Bytes bytes) {
  // The first chunk follows the 8 signature bytes, which are not compared here.
  std::size_t at = 8;
  while (true) {
    if (at + 8 > bytes.size()) throw PngError(PngError::Fault::CutShort);
    const std::uint64_t length = Big32(&bytes[at]);
    if (length > 0x7FFFFFFF) throw PngError(PngError::Fault::NotWhole);
    const bool end = StartsWith(bytes, at + 4, "IEND");
    // Length, type and checksum take 4 bytes each around the data: an empty IEND at 33 needs 45
    // bytes. The sum is 64 bits wide, as length is, so it cannot wrap.
    if (at + 12 + length > bytes.size()) throw PngError(PngError::Fault::CutShort);
    if (end) return;
    at += 12 + std::size_t(length);
  }
}

// libpng's simplified reader, freed however it ends.
class PngImage {
 public:
  PngImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* operator->() { return &image_; }
  png_image* get() { return &image_; }

 private:
  png_image image_;
};

}  // namespace

PngError::PngError(Fault fault, PngDimensions size)
    : std::runtime_error("PNG not read"), fault_(fault), size_(size) {}

bool HasPngSignature(Bytes bytes) {
  return StartsWith(bytes, 0, Signature);
}

std::optional<PngDimensions> PngStatedSize(Bytes start) {
  // The header's data start at byte 16, after the signature, a length and the type, with width
  // first and height next.
  if (!HasPngSignature(start) || !StartsWith(start, 12, "IHDR") || start.size() < 24) return {};
  return PngDimensions{Big32(&start[16]), Big32(&start[20])};
}

Picture DecodePng(Bytes bytes) {
  CheckChunks(bytes);
  PngImage image;
  if (!png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size())) {
    throw PngError(PngError::Fault::Undecodable);
  }
  const PngDimensions stated{image->width, image->height};
  // The row length goes to libpng as Width * 3 computed in int, which a greater width would
  // overflow.
  if (stated.Pixels() > PngPixelLimit || stated.Width > INT_MAX / 3 || stated.Height > INT_MAX) {
    throw PngError(PngError::Fault::TooLarge, stated);
  }
  if (stated.Pixels() == 0) throw PngError(PngError::Fault::Undecodable);
  image->format = PNG_FORMAT_RGB;
  const PictureSize size{int(stated.Width), int(stated.Height)};
  Picture whole(size, size);
  png_color white{255, 255, 255};
  if (!png_image_finish_read(image.get(), &white, whole.Row(0), png_int_32(size.Width * 3),
                             nullptr)) {
    throw PngError(PngError::Fault::Undecodable);
  }
  return whole;
}
