#pragma once

#include <cstdint>
#include <string>

#include "pictures/Picture.h"
#include "pictures/writer/JpegWriter.h"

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
std::string Png(const Picture& picture);
// A well-formed PNG that says it is width x height, RGB, 8 bits, with no pixels after its header.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height);
// Every pixel transparent.
std::string TransparentPng(int width, int height);

}  // namespace author_test
