/*
 * Decodes, checks, counts and splits UTF-8 through one function, Next, so these all agree on where
 * characters begin and end. Writing goes through AppendUtf8, which replaces what is not a scalar
 * value.
 */
#include "text/Utf8.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

struct Step {
  char32_t Code;
  std::size_t Length;  // bytes read
  bool Valid;
};

// One character at `at`; an ill-formed sequence is one byte of U+FFFD.
Step Next(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  // The smallest code that needs this length; a lower one is an overlong form, as C0 AF, which
  // gives 0x2F where two bytes start at 0x80.
  char32_t least = 0;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4, least = 0x10000;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, least = 0x800;
  } else if (lead >= 0xC0 && lead < 0xE0) {
    length = 2, least = 0x80;
  } else {
    return {Replacement, 1, false};
  }
  if (at + length > text.size()) return {Replacement, 1, false};
  // Keeps the lead's payload bits: for D0 81 the mask is 0x1F, D0 leaves 0x10, and the next byte
  // makes it 0x401.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    // Only the lead is given up, so the next call starts at the byte after it: E2 80 followed by a
    // letter gives two U+FFFD and the letter.
    if ((next & 0xC0) != 0x80) return {Replacement, 1, false};
    code = code << 6 | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {Replacement, 1, false};
  }
  return {code, length, true};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Step step = Next(text, i);
    out += step.Code;
    i += step.Length;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Done before the length is chosen, so a replaced value is written as the three bytes of U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = Replacement;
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

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Step step = Next(text, i);
    if (!step.Valid) return false;
    i += step.Length;
  }
  return true;
}

std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  // Ends on any input, as Next reads at least one byte.
  for (std::size_t i = 0; i < text.size(); ++count) i += Next(text, i).Length;
  return count;
}

std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Next(text, i).Length;
    // The pieces point into the caller's bytes, which must outlive them.
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}
