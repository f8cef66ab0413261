#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pictures/Picture.h"

// What one JPEG decode may take. Whole-image coefficient buffers of progressive and multi-scan
// files are the only allocations that grow with the picture's area; libjpeg has no backing store
// here, so a file whose buffer needs more fails with JERR_NO_BACKING_STORE from its header,
// before any scan is read. The limit holds a 7680 x 4320 picture at 4:4:4 (190 MiB).
inline constexpr long JpegMemoryLimit = 200L * 1024 * 1024;
// What one file may make the decoder do, as a model of libjpeg-turbo's work priced in
// nanoseconds of the development machine under the load of a busy build (the ScanCost
// benchmarks measure the prices of scans and bytes; each here is the highest measure with a
// margin). Before the first scan of a multi-scan file is decoded, the rest of the file is walked
// as libjpeg's marker reader will read it and every scan priced; a file whose price passes the
// budget fails with JERR_BAD_PROGRESSION. A single-scan file is priced by the rows it shows and
// by its bytes. An 8K 4:4:4 progressive photo at quality 100 is priced at 1.32 s; it takes 1.05 s
// on a quiet machine and up to 1.7 s under a busy build.
namespace jpegwork {
// Every block of a picture held whole (allocated, zeroed, read back), and every block decoded
// into shown pixels (with block smoothing, upsampling and colour conversion); measured from
// progressive files without AC scans, cut to the question box and decoded whole.
inline constexpr unsigned long long PictureBlock = 120;
inline constexpr unsigned long long OutputBlock = 250;
// Each byte of a scan's entropy-coded data, as read; each byte of everything else (markers,
// segments, fill bytes, restart markers, whatever lies between), as libjpeg's marker reader
// goes through it or skips it.
inline constexpr unsigned long long EntropyByte = 2;
inline constexpr unsigned long long MarkerByte = 9;
// Each block a scan visits. A scan with no data at all costs its empty price. With data, DC and
// refinement scans cost their full price (a refinement walks all 63 coefficients of a block for
// a bit or for none), while first AC scans and sequential scans pay above their empty price only
// as their data and restarts allow: each byte decodes a few coefficients at most, and each
// restart lets the decoder take one MCU from zero bits at the full price.
struct ScanPrice {
  unsigned long long Empty;
  unsigned long long Full;
};
inline constexpr ScanPrice DcFirst{10, 40};
inline constexpr ScanPrice DcRefinement{25, 25};
inline constexpr ScanPrice AcFirst{10, 600};
inline constexpr ScanPrice AcRefinement{10, 180};
inline constexpr ScanPrice Sequential{10, 630};
inline constexpr unsigned long long DataByte = 24;
inline constexpr unsigned long long Budget = 1'400'000'000;
}  // namespace jpegwork
// Scans beyond any real progression resend data already sent; each costs its tables' setup.
inline constexpr int JpegScanLimit = 1000;
// The largest JPEG file taken: an 8K 4:4:4 photo at quality 100 needs about 37 MB. A larger one
// fails at once with JERR_IMAGE_TOO_BIG, before its header is read; bytes within the limit are
// priced above.
inline constexpr std::uint64_t JpegByteLimit = 64ULL << 20;
// Whatever the model says, a decode that has run this long fails with JERR_BAD_PROGRESSION.
inline constexpr std::chrono::milliseconds JpegTimeLimit{3000};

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

// Each decodes at most the top-left `visible` area of the picture and throws a PlatformError
// (JpegError for JPEG, PictureFormatError for BMP and ICO) on data it cannot take.
Picture DecodeJpeg(JpegInput& input, PictureSize visible, const JpegLimits& limits = {});
Picture DecodeJpeg(std::span<const unsigned char> bytes, PictureSize visible,
                   const JpegLimits& limits = {});
Picture DecodeBmp(std::span<const unsigned char> bytes, PictureSize visible);
Picture DecodeIco(std::span<const unsigned char> bytes, PictureSize visible);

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
