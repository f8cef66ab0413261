#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/Picture.h"

// Byte orders of the pixel buffers the platforms draw from.
enum class PixelLayout {
  Rgb24,   // R G B
  Bgr24,   // B G R
  Bgra32,  // B G R 255: 32-bit device-independent bitmaps and icon images
};

int BytesPerPixel(PixelLayout layout);
// Bytes per row of `width` pixels, padded to a multiple of `alignment` bytes.
std::size_t RowStride(int width, PixelLayout layout, std::size_t alignment);

// Writes the picture's stored part, top row first, into rows `stride` bytes apart.
void WritePictureRows(const Picture& picture, PixelLayout layout, std::uint8_t* destination,
                      std::size_t stride);

// The picture held in `size.Height` rows `stride` bytes apart, top row first (a negative stride
// walks a bottom-up buffer from its top row); the alpha of Bgra32 is dropped.
Picture PictureFromRows(const std::uint8_t* source, std::ptrdiff_t stride, PixelLayout layout,
                        PictureSize size);
