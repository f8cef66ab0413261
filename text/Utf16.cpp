/*
 * Converts between UTF-8 and UTF-16 one code point at a time, leaving the UTF-8 side to DecodeUtf8
 * and AppendUtf8. The two templates handle surrogate pairs for char16_t and, on Windows, for
 * wchar_t.
 */
#include "text/Utf16.h"

#include "text/Utf8.h"

namespace {

template <typename Unit>
std::basic_string<Unit> Encoded(std::string_view utf8) {
  std::basic_string<Unit> out;
  // Enough for the whole result: no character has more UTF-16 units than UTF-8 bytes.
  out.reserve(utf8.size());
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x10000) {
      out += static_cast<Unit>(c);
    } else {
      // U+1F600 leaves 0xF600, whose upper ten bits, 0x3D, give 0xD83D and whose lower ten, 0x200,
      // give 0xDE00.
      c -= 0x10000;
      out += static_cast<Unit>(0xD800 + (c >> 10));
      out += static_cast<Unit>(0xDC00 + (c & 0x3FF));
    }
  }
  return out;
}

template <typename Unit>
std::string Decoded(std::basic_string_view<Unit> utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(utf16[i]);
    char32_t c = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size()) {
      const char32_t low = static_cast<char16_t>(utf16[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        // The low half is used up here, or the loop would read it again as a lone surrogate.
        ++i;
      }
    }
    AppendUtf8(out, c);  // a lone surrogate is written as U+FFFD
  }
  return out;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
  return Encoded<char16_t>(text);
}

std::string Utf8FromUtf16(std::u16string_view text) {
  return Decoded(text);
}

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring WideFromUtf8(std::string_view text) {
  return Encoded<wchar_t>(text);
}

std::string Utf8FromWide(std::wstring_view text) {
  return Decoded(text);
}
#endif
