#include "pictures/Picture.h"

#include "pictures/PictureErrors.h"

namespace {

std::size_t StrideOf(int width, PixelLayout layout) {
  const std::size_t bytes =
      static_cast<std::size_t>(width) * (layout == PixelLayout::Bgra32 ? 4 : 3);
  return layout == PixelLayout::Rgb24 ? bytes : (bytes + 3) / 4 * 4;
}

}  // namespace

Picture::Picture(PictureSize natural, PictureSize stored, int dpi, PixelLayout layout)
    : natural_(natural),
      stored_(stored),
      dpi_(dpi),
      layout_(layout),
      stride_(StrideOf(stored.Width, layout)),
      rgb_(stride_ * static_cast<std::size_t>(stored.Height)) {}

JpegError::JpegError(int code)
    : PlatformError("JPEG error #" + std::to_string(code)), code_(code) {}
