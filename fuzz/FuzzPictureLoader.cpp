// One libFuzzer target per decoder, chosen at compile time by IQTEST_FUZZ_EXTENSION. Any
// PlatformError is a correct answer to bad data; anything else, or a sanitizer report, is a bug.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const Picture picture =
        DecodePicture(std::span(data, size), IQTEST_FUZZ_EXTENSION, QuestionBox);
    if (picture.Rgb().size() != static_cast<std::size_t>(picture.Stored().Width) *
                                    static_cast<std::size_t>(picture.Stored().Height) * 3) {
      __builtin_trap();
    }
    if (picture.Stored().Width > QuestionBox.Width ||
        picture.Stored().Height > QuestionBox.Height) {
      __builtin_trap();
    }
  } catch (const PlatformError&) {
  }
  return 0;
}
