#pragma once

// Every decoder the loader chooses from.
#include "pictures/BitmapDecoders.h"
#include "pictures/JpegDecoder.h"
