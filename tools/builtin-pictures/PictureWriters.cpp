/*
 * Writes a QImage as a BMP, ICO or JPEG file, assembling the bytes in memory and saving them in
 * one go. BMP and ICO share the info header and the pixel rows and differ in what surrounds them;
 * JPEG goes through EncodeJpeg with a small Exif block. A failed save throws std::runtime_error.
 */
#include "PictureWriters.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "pictures/writer/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as BMP, ICO and the "II" form of TIFF require.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void Save(const Bytes& bytes, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16.
std::uint32_t Stride(int width) {
  return static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
}

void PutInfoHeader(Bytes& b, int width, int height, std::uint32_t pixelBytes) {
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);   // planes
  Put16(b, 24);  // bits per pixel
  Put32(b, 0);   // BI_RGB
  Put32(b, pixelBytes);
  Put32(b, 3780);  // 96 dpi in pixels per metre
  Put32(b, 3780);
  Put32(b, 0);  // no palette
  Put32(b, 0);
}

// A positive height in the info header means that the bottom row comes first. Pixels are stored
// blue, green, red, the reverse of RGB888.
void PutBottomUpRows(Bytes& b, const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  for (int y = rgb.height() - 1; y >= 0; --y) {
    const uchar* line = rgb.constScanLine(y);
    for (int x = 0; x < rgb.width(); ++x) {
      b.push_back(line[x * 3 + 2]);
      b.push_back(line[x * 3 + 1]);
      b.push_back(line[x * 3]);
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(rgb.width()) * 3; pad < Stride(rgb.width());
         ++pad) {
      b.push_back(0);
    }
  }
}

Bytes ExifBlock() {
  const std::string software = "iqtest builtin-pictures";
  Bytes b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
  Put32(b, 8);       // IFD0 right after the TIFF header
  Put16(b, 2);       // entries
  Put16(b, 0x0112);  // Orientation, SHORT, 1: top-left
  Put16(b, 3);
  Put32(b, 1);
  // A SHORT sits in the first two bytes of the four-byte value field, which little-endian Put32
  // fills correctly.
  Put32(b, 1);
  Put16(b, 0x0131);  // Software, ASCII, stored after the IFD
  Put16(b, 2);
  Put32(b, static_cast<std::uint32_t>(software.size() + 1));
  // Offsets count from "II", not from "Exif": header 8, entry count 2, two entries of 12 and the
  // next-IFD link 4 put the string at 38.
  Put32(b, 8 + 2 + 2 * 12 + 4);
  Put32(b, 0);  // no next IFD
  b.insert(b.end(), software.begin(), software.end());
  b.push_back(0);
  return b;
}

}  // namespace

void WriteBmp(const QImage& image, const std::string& path) {
  const std::uint32_t pixelBytes =
      Stride(image.width()) * static_cast<std::uint32_t>(image.height());
  Bytes b = {'B', 'M'};
  Put32(b, 14 + 40 + pixelBytes);
  Put32(b, 0);
  Put32(b, 14 + 40);
  PutInfoHeader(b, image.width(), image.height(), pixelBytes);
  PutBottomUpRows(b, image);
  Save(b, path);
}

void WriteIco(const QImage& image, const std::string& path) {
  const std::uint32_t pixelBytes =
      Stride(image.width()) * static_cast<std::uint32_t>(image.height());
  // The mask has one bit per pixel, its rows also padded to four bytes: width 48 takes 8 bytes a
  // row.
  const std::uint32_t maskBytes =
      static_cast<std::uint32_t>((image.width() + 31) / 32 * 4 * image.height());
  Bytes b;
  Put16(b, 0);  // reserved
  Put16(b, 1);  // icon
  Put16(b, 1);  // one image
  // A side of 256 wraps to 0, which is how the format writes 256.
  b.push_back(static_cast<unsigned char>(image.width()));
  b.push_back(static_cast<unsigned char>(image.height()));
  b.push_back(0);  // no palette
  b.push_back(0);
  Put16(b, 1);   // planes
  Put16(b, 24);  // bits per pixel
  Put32(b, 40 + pixelBytes + maskBytes);
  Put32(b, 6 + 16);
  // The image's header counts the colour rows and the mask rows below them.
  PutInfoHeader(b, image.width(), image.height() * 2, pixelBytes + maskBytes);
  PutBottomUpRows(b, image);
  // Zero mask bits leave every pixel opaque.
  b.insert(b.end(), maskBytes, 0);
  Save(b, path);
}

void WriteJpeg(const QImage& image, const std::string& path) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  const Bytes exif = ExifBlock();
  // QImage may pad its rows, so the real row length is passed along with the width.
  Save(EncodeJpeg(rgb.constBits(), rgb.width(), rgb.height(),
                  static_cast<std::size_t>(rgb.bytesPerLine()),
                  {.Quality = 92, .JfifMinorVersion = 2, .Exif = exif}),
       path);
}
