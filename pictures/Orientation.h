#pragma once

#include <span>

#include "pictures/Picture.h"

// A camera stores a photo as its sensor saw it and says in the Exif orientation tag (1..8) how it
// is to be seen: 1 upright, 2 to 8 mirrored and turned.

// The tag of an Exif block (the TIFF structure after "Exif\0\0"); 1 when there is none or it is
// malformed.
int ExifOrientation(std::span<const unsigned char> exif);

// The size with width and height exchanged for the orientations that turn by a quarter (5 to 8);
// the same both ways, stored to shown and back.
PictureSize Swapped(PictureSize size, int orientation);

// The picture as its orientation says it is seen.
Picture Upright(const Picture& source, int orientation);
