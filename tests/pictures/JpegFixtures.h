#pragma once

#include <cstdint>
#include <vector>

#include "pictures/Picture.h"

// Small JPEG files made by libjpeg's own encoder, and libjpeg's plain full decode to compare with.
enum class JpegKind { Baseline420, Baseline422, Baseline444, Progressive, Grayscale, Restarts };

std::vector<unsigned char> EncodeJpeg(int width, int height, JpegKind kind);

// Solid CMYK picture as Adobe writes it: stored values are inverted ink amounts.
std::vector<unsigned char> EncodeAdobeCmyk(int width, int height, const std::uint8_t inverted[4]);

// The pattern EncodeJpeg draws, as RGB rows of width * 3 bytes, for the project's JPEG writer.
std::vector<unsigned char> PatternRgb(int width, int height);

// Every pixel of the picture's first `rows` rows (all by default), RGB, through
// jpeg_read_scanlines without crop, at libjpeg's scale of `eighths` / 8; Size is the whole
// (scaled) picture's.
struct FullDecode {
  PictureSize Size;
  std::vector<std::uint8_t> Rgb;
};
FullDecode ReferenceDecode(const std::vector<unsigned char>& jpeg, int rows = 1 << 30,
                           int eighths = 8);
// The stored part must be exactly the top-left of libjpeg's full decode.
void ExpectTopLeftOf(const FullDecode& full, const Picture& picture);

// What plain libjpeg makes of a file as any program decodes it, its warnings silenced: the scans
// it reads (the first included) on the way to the end, and the message code it fails with, or 0.
struct LibjpegReading {
  int Scans = 0;
  int Error = 0;
};
LibjpegReading ReadByLibjpeg(const std::vector<unsigned char>& jpeg);
