#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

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
// by its bytes. The budget sits below the time limit, which with the program's own floor keeps
// any load within 1.5 s of the click: an 8K 4:2:0 progressive photo at quality 95 is priced at
// 0.54 s and one at 4:4:4 and quality 90 at 0.83 s, both shown; at 4:4:4 and quality 100 it is
// priced at 1.32 s and refused.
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
// Each restart point of a scan, where libjpeg looks for its marker and resets the decoder,
// whether the scan has data or not.
inline constexpr unsigned long long RestartPoint = 30;
inline constexpr unsigned long long Budget = 1'000'000'000;
}  // namespace jpegwork
// Scans beyond any real progression resend data already sent; each costs its tables' setup.
inline constexpr int JpegScanLimit = 1000;
// The largest JPEG file taken: an 8K 4:4:4 photo at quality 100 needs about 37 MB. A larger one
// fails at once with JERR_IMAGE_TOO_BIG, before its header is read; bytes within the limit are
// priced above.
inline constexpr std::uint64_t JpegByteLimit = 64ULL << 20;
// Whatever the model says, a decode that has run this long fails with JERR_BAD_PROGRESSION.
inline constexpr std::chrono::milliseconds JpegTimeLimit{1100};

// The model, applied to a file as libjpeg has read it up to its first scan.
struct jpeg_decompress_struct;

// What the decode makes of the picture: its top-left stored area, or the whole picture scaled.
struct JpegOutputArea {
  bool Scaled = false;
  int StoredWidth = 0;
  int StoredHeight = 0;
};

// The bytes ahead of libjpeg's reading position, read without disturbing it: first what is left
// in its buffer, then more through Refill (which sets *next and gives the count, 0 at the end),
// and SkipInput passes over bytes beyond what is left unread.
struct JpegLookAhead {
  const unsigned char* Next = nullptr;
  std::size_t Left = 0;
  unsigned long long Bytes = 0;
  void* Context = nullptr;
  std::size_t (*Refill)(void* context, const unsigned char** next) = nullptr;
  void (*SkipInput)(void* context, std::uint64_t count) = nullptr;

  int Byte() {
    if (Left == 0) {
      Left = Refill(Context, &Next);
      if (Left == 0) return -1;
    }
    --Left;
    ++Bytes;
    return *Next++;
  }
  void Skip(std::size_t count) {
    Bytes += count;
    if (count <= Left) {
      Next += count;
      Left -= count;
      return;
    }
    SkipInput(Context, count - Left);
    Left = 0;
  }
};

// A file of one scan, decoded as its rows are read: the rows shown, the file's bytes (all of
// them, at most the byte limit) and its header's.
unsigned long long JpegSingleScanPrice(const jpeg_decompress_struct& cinfo, JpegOutputArea area,
                                       std::uint64_t fileBytes, unsigned long long headerBytes);
// A file of several scans: the rest of the file is walked from the first scan's data as
// libjpeg's marker reader will read it, and every scan priced. Fails through libjpeg's error
// exit where libjpeg would fail on the markers or scan headers it meets, with its code, on a
// reserved marker code (JERR_UNKNOWN_MARKER), and past the scan limit (JERR_BAD_PROGRESSION). The
// look-ahead is left where the walk stopped.
struct JpegWalk {
  unsigned long long Price = 0;
  int Scans = 0;  // the first one included
};
JpegWalk JpegScansPrice(jpeg_decompress_struct& cinfo, JpegOutputArea area, JpegLookAhead& ahead,
                        unsigned long long headerBytes);
