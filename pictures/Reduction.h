#pragma once

#include "pictures/Picture.h"

// Shrinking a large picture by a whole factor, each block of pixels averaged into one, so that
// what is smoothed to the drawn size afterwards starts from no less than that size.

// What a picture of this size covers when fitted into box; never larger than it is.
PictureSize Covering(PictureSize picture, PictureSize box);

// The largest whole factor that keeps the picture no smaller than it covers fitted into box.
int ReductionFor(PictureSize picture, PictureSize box);

// Each block of factor x factor pixels averaged into one, rounded; the columns and rows that do
// not fill a whole block at the right and bottom are left out. A factor of 1 or less is a copy.
Picture Reduced(const Picture& source, int factor);
