/*
 * Decodes Windows-1251 bytes into UTF-8 and judges whether unknown bytes look like Russian in that
 * code page. Both functions take one byte at a time and keep no state, and the decoder accepts
 * whatever bytes it is given.
 */
#include "text/Windows1251.h"

#include "text/Utf8.h"

namespace {

// 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr char16_t Upper[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace

std::string Utf8FromWindows1251(std::string_view bytes) {
  std::string text;
  // Cyrillic letters take two bytes in UTF-8; text rich in three-byte marks such as U+2014 makes
  // the string grow further.
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else if (byte < 0xC0) {
      AppendUtf8(text, Upper[byte - 0x80]);
    } else {
      // 0xE0 gives 0x410 + 0x20 = U+0430, the small «а».
      AppendUtf8(text, char32_t(0x410 + (byte - 0xC0)));
    }
  }
  return text;
}

bool ReadsAsWindows1251(std::string_view bytes) {
  constexpr std::string_view Punctuation =
      "\x84\x85\x8B\x91\x92\x93\x94\x95\x96\x97\x99\x9B\xA0\xA1\xA2\xA7\xA9\xAA\xAB\xAE"
      "\xAF\xB0\xB1\xB2\xB3\xB7\xB9\xBA\xBB\xBF";
  std::size_t letters = 0, others = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) continue;
    // 0xA8 and 0xB8 are Ё and ё, which lie outside the contiguous alphabet.
    if (byte >= 0xC0 || byte == 0xA8 || byte == 0xB8) {
      ++letters;
    } else if (Punctuation.find(c) != std::string_view::npos) {
      ++others;
    } else {
      return false;
    }
  }
  // Empty or purely ASCII input has no letters and is refused.
  return letters > 0 && letters >= others;
}
