#pragma once

#include <cstddef>
#include <vector>

// Baseline JFIF, full-resolution chroma so that thin coloured lines stay sharp. rgb holds height
// rows of width * 3 bytes, each row starting stride bytes after the one before.
// Throws std::runtime_error carrying libjpeg's message code if compression fails.
std::vector<unsigned char> EncodeJpeg(const unsigned char* rgb, int width, int height,
                                      std::size_t stride, int quality);
