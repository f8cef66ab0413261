#include "tests/author/PictureFixtures.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "tools/question_set/QuestionPainter.h"

namespace author_test {

namespace {

std::string PngOf(const void* pixels, int width, int height, png_uint_32 format, int channels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  const png_int_32 stride = width * channels;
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

}  // namespace

Picture Filled(int width, int height, Rgb color) {
  Picture picture({width, height}, {width, height});
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < width; ++x, row += 3) row[0] = color.R, row[1] = color.G, row[2] = color.B;
  }
  return picture;
}

Picture Halves(int width, int height) {
  Picture picture = Filled(width, height, {0, 0, 255});
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < width / 2; ++x, row += 3) row[0] = 255, row[1] = 0, row[2] = 0;
  }
  return picture;
}

std::string Jpeg(const Picture& picture) {
  const std::vector<unsigned char> bytes = EncodeQuestionPicture(picture);
  return {bytes.begin(), bytes.end()};
}

std::string JpegWith(const Picture& picture, const JpegOptions& options) {
  const std::vector<unsigned char> bytes =
      EncodeJpeg(picture.Row(0), picture.Stored().Width, picture.Stored().Height,
                 static_cast<std::size_t>(picture.Stored().Width) * 3, options);
  return {bytes.begin(), bytes.end()};
}

std::string Png(const Picture& picture) {
  return PngOf(picture.Row(0), picture.Stored().Width, picture.Stored().Height, PNG_FORMAT_RGB, 3);
}

std::string TransparentPng(int width, int height) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
  return PngOf(pixels.data(), width, height, PNG_FORMAT_RGBA, 4);
}

}  // namespace author_test
