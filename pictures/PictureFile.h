#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pictures/JpegDecoder.h"
#include "pictures/Picture.h"

// A picture file open for reading, read as the decoder asks. A read error ends the data and is
// remembered, so that the load reports the file as unreadable whatever the decoder made of it.
class PictureFileInput : public JpegInput {
 public:
  virtual bool Failed() const = 0;
};

// Where picture files are opened: the operating system's files, or a test's. Open gives null for
// a file that cannot be read now: missing, not a regular file, unreadable, or held by another
// program whose hold an open would wait for (it fails at once where the platform allows).
class PictureFiles {
 public:
  virtual ~PictureFiles() = default;
  virtual std::unique_ptr<PictureFileInput> Open(const std::string& path) const = 0;
};
std::shared_ptr<const PictureFiles> SystemPictureFiles();

// How long a load may hold its caller: the decode's own time limit and a little for the worker
// to hand over its result or its error.
inline constexpr std::chrono::milliseconds PictureLoadLimit =
    JpegTimeLimit + std::chrono::milliseconds(60);

// Opens the file at path (relative to the working directory), picks the decoder by the text after
// the last "." of the name, case-insensitively, and decodes no more than the visible area. A JPEG
// file is read no more than a block (256 KB) past what that decode needs. Throws FileOpenError
// (also when reading fails), UnknownExtensionError, JpegError or PictureFormatError. The opening,
// reading and decoding run on a worker that the caller waits for no longer than `limit`: a file
// system that stalls an open or a read past it gives FileOpenError, and what the worker makes of
// the file, if it ever ends, is dropped. For a display at `dpi` a JPEG file comes decoded at that
// scale where DecodeJpegAt can (see Picture::Dpi); other files come at PictureDpi. A JPEG file
// comes in `layout`, the byte order its caller draws from; other files come as R G B.
Picture LoadPictureFile(const std::string& path, PictureSize visible, int dpi = PictureDpi,
                        PixelLayout layout = PixelLayout::Rgb24);
Picture LoadPictureFile(const std::string& path, PictureSize visible,
                        std::shared_ptr<const PictureFiles> files,
                        std::chrono::milliseconds limit = PictureLoadLimit, int dpi = PictureDpi,
                        PixelLayout layout = PixelLayout::Rgb24);

// The same decoders on bytes already in memory; extension without the dot.
Picture DecodePicture(std::span<const unsigned char> bytes, std::string_view extension,
                      PictureSize visible);
