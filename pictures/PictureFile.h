#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pictures/Picture.h"

// Opens the file at path (relative to the working directory), picks the decoder by the text after
// the last "." of the name, case-insensitively, and decodes no more than the visible area. A JPEG
// file is read only as far as that decode needs. Throws FileOpenError (also when reading fails),
// UnknownExtensionError, JpegError or PictureFormatError.
Picture LoadPictureFile(const std::string& path, PictureSize visible);

// The same decoders on bytes already in memory; extension without the dot.
Picture DecodePicture(std::span<const unsigned char> bytes, std::string_view extension,
                      PictureSize visible);
