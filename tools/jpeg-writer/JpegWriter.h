#pragma once

#include <cstddef>
#include <span>
#include <vector>

struct JpegOptions {
  int Quality = 90;
  // 4:4:4, so that thin coloured lines stay sharp, instead of libjpeg's 4:2:0.
  bool FullChroma = false;
  int JfifMinorVersion = 1;
  // Written as an APP1 block right after the JFIF header when not empty.
  std::span<const unsigned char> Exif = {};
};

// Baseline JFIF at 96 dpi. rgb holds height rows of width * 3 bytes, each row starting stride
// bytes after the one before. Throws std::runtime_error carrying libjpeg's message code if
// compression fails.
std::vector<unsigned char> EncodeJpeg(const unsigned char* rgb, int width, int height,
                                      std::size_t stride, const JpegOptions& options = {});
