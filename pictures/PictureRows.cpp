/*
 * Moves pixel rows between a picture and a buffer whose byte order or row spacing differs. Green
 * is the middle byte of each layout, so converting only puts red and blue in their places and
 * fills or skips a fourth byte. Rows are reached one at a time through each side's stride, which
 * leaves the padding between them untouched. AsRgb converts through WritePictureRows, while
 * PictureFromRows goes the other way, into a new R G B picture.
 */
#include "pictures/PictureRows.h"

#include <cstring>

int BytesPerPixel(PixelLayout layout) {
  return layout == PixelLayout::Bgra32 ? 4 : 3;
}

std::size_t RowStride(int width, PixelLayout layout, std::size_t alignment) {
  const std::size_t bytes = static_cast<std::size_t>(width) * BytesPerPixel(layout);
  // Rounded up: 5 pixels of Bgr24 are 15 bytes, and (15 + 3) / 4 * 4 gives 16. An alignment of 0
  // would divide by zero.
  return (bytes + alignment - 1) / alignment * alignment;
}

void WritePictureRows(const Picture& picture, PixelLayout layout, std::uint8_t* destination,
                      std::size_t stride) {
  const PictureSize size = picture.Stored();
  const auto width = static_cast<std::size_t>(size.Width);
  const PixelLayout own = picture.Layout();
  const int fromStep = BytesPerPixel(own);
  const int toStep = BytesPerPixel(layout);
  // Where R and B are in a pixel of each.
  const int fromRed = own == PixelLayout::Rgb24 ? 0 : 2;
  const int toRed = layout == PixelLayout::Rgb24 ? 0 : 2;
  for (int y = 0; y < size.Height; ++y) {
    const std::uint8_t* from = picture.Row(y);
    std::uint8_t* to = destination + static_cast<std::size_t>(y) * stride;
    if (layout == own) {
      std::memcpy(to, from, width * static_cast<std::size_t>(toStep));
      continue;
    }
    for (std::size_t x = 0; x < width; ++x, from += fromStep, to += toStep) {
      to[toRed] = from[fromRed];
      to[1] = from[1];
      // Red and blue hold bytes 0 and 2 in one order or the other, so blue is at 2 minus red's
      // place.
      to[2 - toRed] = from[2 - fromRed];
      if (toStep == 4) to[3] = 255;
    }
  }
}

Picture AsRgb(const Picture& picture) {
  if (picture.Layout() == PixelLayout::Rgb24) return picture;
  Picture rgb(picture.Natural(), picture.Stored(), picture.Dpi());
  WritePictureRows(picture, PixelLayout::Rgb24, rgb.Row(0), rgb.Stride());
  rgb.SetText(picture.Text());
  return rgb;
}

Picture PictureFromRows(const std::uint8_t* source, std::ptrdiff_t stride, PixelLayout layout,
                        PictureSize size) {
  Picture picture(size, size);
  const auto width = static_cast<std::size_t>(size.Width);
  for (int y = 0; y < size.Height; ++y) {
    const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* to = picture.Row(y);
    if (layout == PixelLayout::Rgb24) {
      std::memcpy(to, from, width * 3);
      continue;
    }
    const int step = BytesPerPixel(layout);
    for (std::size_t x = 0; x < width; ++x, from += step, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  return picture;
}
