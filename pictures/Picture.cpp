#include "pictures/Picture.h"

#include "pictures/PictureErrors.h"

Picture::Picture(PictureSize natural, PictureSize stored, int dpi)
    : natural_(natural),
      stored_(stored),
      dpi_(dpi),
      rgb_(static_cast<std::size_t>(stored.Width) * static_cast<std::size_t>(stored.Height) * 3) {}

JpegError::JpegError(int code)
    : PlatformError("JPEG error #" + std::to_string(code)), code_(code) {}
