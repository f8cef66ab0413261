/*
 * Converts between UTF-8 bytes and code points, replacing malformed input with U+FFFD when
 * decoding; encoding makes no such check.
 */
#include "tools/question_set/Utf8.h"

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t least = 0;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4, least = 0x10000;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, least = 0x800;
    } else if (lead >= 0xC0 && lead < 0xE0) {
      length = 2, least = 0x80;
    } else if (lead >= 0x80) {
      length = 0;
    }
    // The mask strips the length marker from the lead byte: two bytes keep five bits, four keep
    // three. C3 A9 gives 3, then 3 << 6 | 0x29 = U+00E9.
    char32_t code = length <= 1 ? lead : lead & (0x7F >> length);
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    // least catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    valid = valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    out += valid ? code : char32_t(0xFFFD);
    // After a bad sequence only one byte is skipped, so a valid character right behind a broken
    // lead is still read.
    i += valid ? length : 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
