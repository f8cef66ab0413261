#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/Picture.h"

int BytesPerPixel(PixelLayout layout);
// Bytes per row of `width` pixels, padded to a multiple of `alignment` bytes.
std::size_t RowStride(int width, PixelLayout layout, std::size_t alignment);

// Writes the picture's stored part, top row first, into rows `stride` bytes apart, in `layout`
// whatever the picture's own.
void WritePictureRows(const Picture& picture, PixelLayout layout, std::uint8_t* destination,
                      std::size_t stride);

// The picture held in `size.Height` rows `stride` bytes apart, top row first (a negative stride
// walks a bottom-up buffer from its top row); the alpha of Bgra32 is dropped.
Picture PictureFromRows(const std::uint8_t* source, std::ptrdiff_t stride, PixelLayout layout,
                        PictureSize size);

// The picture with its pixels as R G B, for what reads only those (a copy if they are not).
Picture AsRgb(const Picture& picture);
