#pragma once

#include <span>

#include "pictures/Picture.h"

// Each decodes at most the top-left `visible` area of the picture and throws a PlatformError
// (JpegError for JPEG, PictureFormatError for BMP and ICO) on data it cannot take.
Picture DecodeJpeg(std::span<const unsigned char> bytes, PictureSize visible);
Picture DecodeBmp(std::span<const unsigned char> bytes, PictureSize visible);
Picture DecodeIco(std::span<const unsigned char> bytes, PictureSize visible);
