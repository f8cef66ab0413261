#pragma once

#include "pictures/Picture.h"

// The picture smoothly resampled to a size: each pixel from the ones it covers when reduced,
// interpolated between its neighbours when enlarged; never a pixel repeated or dropped whole.
// The natural size scales by the same ratios. Empty for an empty picture or size.
Picture Resampled(const Picture& picture, int width, int height);
