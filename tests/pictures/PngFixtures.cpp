/*
 * Makes the PNG files the tests decode, in memory and in two ways. Pictures with pixels go through
 * libpng's simplified writer in PngOf. A header that claims a size without pixels to match is put
 * together by hand, chunk by chunk, with checksums that hold.
 */
#include "tests/pictures/PngFixtures.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace picture_test {

namespace {

std::string PngOf(const void* pixels, int width, int height, png_uint_32 format, int channels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // Rows are taken as packed, with no padding between them.
  const png_int_32 stride = width * channels;
  // Without a buffer libpng only reports the size needed; the second call writes, and sets size to
  // the bytes used.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr)) {
    throw std::runtime_error("libpng cannot size the file");
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, stride, nullptr)) {
    throw std::runtime_error("libpng cannot write the file");
  }
  bytes.resize(size);
  return bytes;
}

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string Big32(std::uint32_t value) {
  return {char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF), char(value & 0xFF)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  // The checksum covers type and data but not the length.
  return Big32(std::uint32_t(data.size())) + type + data + Big32(Crc32(type + data));
}

}  // namespace

std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  // The last five header bytes contain zeros, so their length is given explicitly.
  return "\x89PNG\r\n\x1A\n" +
         PngChunk("IHDR", Big32(width) + Big32(height) + std::string("\x08\x02\0\0\0", 5)) +
         PngChunk("IDAT", "") + PngChunk("IEND", "");
}

std::string Png(const Picture& picture) {
  return PngOf(picture.Row(0), picture.Stored().Width, picture.Stored().Height, PNG_FORMAT_RGB, 3);
}

std::string TransparentPng(int width, int height) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
  return PngOf(pixels.data(), width, height, PNG_FORMAT_RGBA, 4);
}

}  // namespace picture_test
