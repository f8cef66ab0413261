#pragma once

#include <cstdint>
#include <string>

#include "pictures/Picture.h"

namespace picture_test {

// PNG files as libpng writes them.
std::string Png(const Picture& picture);
// A well-formed PNG that says it is width x height, RGB, 8 bits, with no pixels after its header.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height);
// Every pixel transparent.
std::string TransparentPng(int width, int height);

}  // namespace picture_test
