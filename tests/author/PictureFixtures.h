#pragma once

#include <cstdint>
#include <string>

#include "pictures/Picture.h"
#include "pictures/writer/JpegWriter.h"
#include "tests/pictures/PngFixtures.h"

namespace author_test {

struct Rgb {
  std::uint8_t R, G, B;
};

Picture Filled(int width, int height, Rgb color);
// Left half red, right half blue.
Picture Halves(int width, int height);

// The files as the tool reads them: JPEG as the question pictures are written, PNG by libpng.
std::string Jpeg(const Picture& picture);
// JPEG as other encoders write it.
std::string JpegWith(const Picture& picture, const JpegOptions& options);
using picture_test::Png;
using picture_test::PngHeaderOnly;
using picture_test::TransparentPng;

}  // namespace author_test
