#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pictures/JpegPrice.h"
#include "pictures/Picture.h"

// The clock the time limit reads, from inside libjpeg, so it must not throw; a test gives its own.
class JpegClock {
 public:
  virtual ~JpegClock() = default;
  virtual std::chrono::steady_clock::time_point Now() const noexcept = 0;
};

// The budget and the clock of one decode; tests price at a smaller budget, or stop the clock.
struct JpegLimits {
  unsigned long long Budget = jpegwork::Budget;
  const JpegClock* Clock = nullptr;  // the steady clock when null
  // libjpeg only warns where a scan's data ends early or does not decode, or a progression
  // leaves coefficients unsent, and fills the rest grey; with this, such a file fails with that
  // warning's code (JWRN_HIT_MARKER, JWRN_HUFF_BAD_CODE, JWRN_JPEG_EOF, JWRN_MUST_RESYNC,
  // JWRN_BOGUS_PROGRESSION), for a tool that would keep the grey.
  bool RefuseDamagedData = false;
};

// What the model prices a file at when decoded into `visible`, or into the whole picture scaled
// to at least `atLeast`: the file is read and walked as the decode would, up to its first scan.
// Throws JpegError where the decode would fail before pricing.
unsigned long long PriceJpeg(std::span<const unsigned char> bytes, PictureSize visible);
unsigned long long PriceJpegScaled(std::span<const unsigned char> bytes, PictureSize atLeast);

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
  // The whole input's size where it is known, so that too large a file is refused unread.
  virtual std::uint64_t KnownSize() const { return UnknownSize; }
  static constexpr std::uint64_t UnknownSize = ~std::uint64_t{0};
};

// Decodes at most the top-left `visible` area of the picture and throws JpegError on data it
// cannot take.
Picture DecodeJpeg(JpegInput& input, PictureSize visible, const JpegLimits& limits = {});
Picture DecodeJpeg(std::span<const unsigned char> bytes, PictureSize visible,
                   const JpegLimits& limits = {});

// As DecodeJpeg, for a display at `dpi`: the picture enlarged by libjpeg's own DCT scaling to
// dpi / PictureDpi (10/8 at 120, 12/8 at 144, 16/8 at 192), cut to `visible` at that scale, with
// Dpi() set to it. At a density that is no whole number of eighths from 8/8 to 16/8 the picture
// comes as DecodeJpeg gives it, Dpi() PictureDpi, for the caller to scale. The rows come in
// `layout`, libjpeg's own colour conversion writing them so.
bool DecodesAtDpi(int dpi);
Picture DecodeJpegAt(JpegInput& input, PictureSize visible, int dpi, const JpegLimits& limits = {},
                     PixelLayout layout = PixelLayout::Rgb24);
Picture DecodeJpegAt(std::span<const unsigned char> bytes, PictureSize visible, int dpi,
                     const JpegLimits& limits = {}, PixelLayout layout = PixelLayout::Rgb24);

// The whole picture, decoded by libjpeg's own DCT scaling at the fewest eighths of its size
// (1/8, 2/8 ... 8/8) that still make it at least `atLeast` in both directions; a picture smaller
// than that comes at its natural size, never enlarged. For large photos that are shown or
// redrawn smaller: an 8000 x 6000 photo wanted at 350 x 560 decodes at 1/8, 1000 x 750, and never
// holds its full-size pixels. The result's Natural() and Stored() are both the scaled size.
// The same limits hold as for DecodeJpeg, and the scaled pixels count into the memory limit
// (beyond it JERR_NO_BACKING_STORE); failures throw the same JpegError codes.
Picture DecodeJpegScaled(JpegInput& input, PictureSize atLeast, const JpegLimits& limits = {});
Picture DecodeJpegScaled(std::span<const unsigned char> bytes, PictureSize atLeast,
                         const JpegLimits& limits = {});
