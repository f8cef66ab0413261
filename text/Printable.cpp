/*
 * Prepares text for messages by shortening it or by making hidden characters visible, working on
 * decoded code points so that no character is cut in half.
 */
#include "text/Printable.h"

namespace {

bool IsMark(char32_t c) {
  return c >= 0x300 && c <= 0x36F;
}

}  // namespace

bool IsHiddenControl(char32_t c) {
  return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F) || c == 0x61C || c == 0x200E ||
         c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Excerpt(std::string_view text, std::size_t length) {
  const std::u32string letters = DecodeUtf8(text);
  std::size_t end = 0;
  for (std::size_t shown = 0; end < letters.size(); ++end) {
    // Combining marks are not counted, so a letter keeps its accents: with length 1, e, U+0301, x
    // is cut before x.
    if (!IsMark(letters[end]) && shown++ == length) break;
  }
  return end == letters.size() ? std::string(text) : EncodeUtf8(letters.substr(0, end)) + "…";
}

std::string Printable(std::string_view text) {
  std::u32string letters = DecodeUtf8(text);
  for (char32_t& c : letters) {
    if (IsHiddenControl(c)) c = 0xFFFD;
  }
  return EncodeUtf8(letters);
}
