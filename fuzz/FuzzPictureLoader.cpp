// One libFuzzer target per decoder, chosen at compile time by IQTEST_FUZZ_EXTENSION. Any
// PlatformError is a correct answer to bad data; anything else, or a sanitizer report, is a bug.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"

namespace {

// The sanitizers and the instrumented libjpeg without its SIMD code make a decode about ten
// times slower, and each input is decoded twice, so the work budget shrinks by twice as much:
// what it admits must still end well within the fuzzer's per-input timeout.
constexpr unsigned long long InstrumentedSlowdown = 20;

void ExpectWhole(const Picture& picture) {
  if (picture.Rgb().size() != static_cast<std::size_t>(picture.Stored().Width) *
                                  static_cast<std::size_t>(picture.Stored().Height) * 3) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  const bool jpeg = std::strcmp(IQTEST_FUZZ_EXTENSION, "jpeg") == 0;
  const JpegLimits limits{.Budget = jpegwork::Budget / InstrumentedSlowdown};
  try {
    const Picture picture = jpeg ? DecodeJpeg(bytes, QuestionBox, limits)
                                 : DecodePicture(bytes, IQTEST_FUZZ_EXTENSION, QuestionBox);
    ExpectWhole(picture);
    if (picture.Stored().Width > QuestionBox.Width ||
        picture.Stored().Height > QuestionBox.Height) {
      __builtin_trap();
    }
  } catch (const PlatformError&) {
  }
  if (!jpeg) return 0;
  try {
    const Picture scaled = DecodeJpegScaled(bytes, {64, 64}, limits);
    ExpectWhole(scaled);
    if (scaled.Natural() != scaled.Stored()) __builtin_trap();
  } catch (const PlatformError&) {
  }
  return 0;
}
