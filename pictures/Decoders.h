#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pictures/Picture.h"

// What one JPEG decode may take. Whole-image coefficient buffers of progressive and multi-scan
// files are the only allocations that grow with the picture's area; libjpeg has no backing store
// here, so a file whose buffer needs more fails with JERR_NO_BACKING_STORE from its header,
// before any scan is read. The limit holds a 7680 x 4320 picture at 4:4:4 (190 MiB).
inline constexpr long JpegMemoryLimit = 200L * 1024 * 1024;
// Each scan visits every block of its components whatever little data it carries, so a small
// file repeating scans would cost minutes. Scans and visits are counted over the whole file
// before the first scan is decoded; past either limit it fails with JERR_BAD_PROGRESSION. The
// costliest kind of scan, a refinement of all 63 coefficients, takes about 50 ns a block here,
// so the visits allowed take about a second at worst; an 8K photo in libjpeg's standard
// progression needs 8.8 million.
inline constexpr int JpegScanLimit = 1000;
inline constexpr unsigned long long JpegBlockVisitLimit = 20'000'000;

// Where the JPEG decoder takes its bytes from, as libjpeg asks for them, so that a file is read
// no further than the decode needs. Implementations do not throw.
class JpegInput {
 public:
  virtual ~JpegInput() = default;
  // Up to size bytes from Offset(); fewer only at the end of the data or on a read error.
  virtual std::size_t Read(unsigned char* buffer, std::size_t size) = 0;
  virtual std::uint64_t Offset() const = 0;
  // offset may lie past the end; reads there give nothing.
  virtual void SeekTo(std::uint64_t offset) = 0;
};

// Each decodes at most the top-left `visible` area of the picture and throws a PlatformError
// (JpegError for JPEG, PictureFormatError for BMP and ICO) on data it cannot take.
Picture DecodeJpeg(JpegInput& input, PictureSize visible);
Picture DecodeJpeg(std::span<const unsigned char> bytes, PictureSize visible);
Picture DecodeBmp(std::span<const unsigned char> bytes, PictureSize visible);
Picture DecodeIco(std::span<const unsigned char> bytes, PictureSize visible);

// The whole picture, decoded by libjpeg's own DCT scaling at the fewest eighths of its size
// (1/8, 2/8 ... 8/8) that still make it at least `atLeast` in both directions; a picture smaller
// than that comes at its natural size, never enlarged. For large photos that are shown or
// redrawn smaller: an 8000 x 6000 photo wanted at 350 x 560 decodes at 1/8, 1000 x 750, and never
// holds its full-size pixels. The result's Natural() and Stored() are both the scaled size.
// The same limits hold as for DecodeJpeg, and the scaled pixels count into the memory limit
// (beyond it JERR_NO_BACKING_STORE); failures throw the same JpegError codes.
Picture DecodeJpegScaled(JpegInput& input, PictureSize atLeast);
Picture DecodeJpegScaled(std::span<const unsigned char> bytes, PictureSize atLeast);
