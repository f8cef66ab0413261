#pragma once

#include <span>

#include "pictures/Picture.h"

// Each decodes at most the top-left `visible` area of the picture and throws PictureFormatError on
// data it cannot take.
Picture DecodeBmp(std::span<const unsigned char> bytes, PictureSize visible);
Picture DecodeIco(std::span<const unsigned char> bytes, PictureSize visible);
