#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

enum class JpegScans {
  Sequential,
  // libjpeg's standard progression: ten scans, DC and AC in two steps of precision each.
  Progressive,
  // Nine scans as encoders tuned for size write them: DC at full precision, luma's low band
  // first and in three steps of precision, chroma in two bands.
  ProgressiveLowBandsFirst,
};

struct JpegOptions {
  int Quality = 90;
  // 4:4:4, so that thin coloured lines stay sharp, instead of libjpeg's 4:2:0.
  bool FullChroma = false;
  int JfifMinorVersion = 1;
  JpegScans Scans = JpegScans::Sequential;
  // Arithmetic coding instead of Huffman's, which no camera or editor writes; for decoder tests.
  bool Arithmetic = false;
  // A restart marker after every this many MCUs; 0 for none.
  int RestartInterval = 0;
  // Written as an APP1 block right after the JFIF header when not empty.
  std::span<const unsigned char> Exif = {};
  // What the picture says in words (UTF-8), written as its XMP dc:description in an APP1 block
  // after those when not empty; at most what one block holds.
  std::string_view Description = {};
};

// JFIF at 96 dpi, baseline unless options.Scans asks for a progressive file. rgb holds height rows
// of width * 3 bytes, each row starting stride bytes after the one before. Throws
// std::runtime_error carrying libjpeg's message code if compression fails, std::length_error if
// the description does not fit its block.
std::vector<unsigned char> EncodeJpeg(const unsigned char* rgb, int width, int height,
                                      std::size_t stride, const JpegOptions& options = {});
