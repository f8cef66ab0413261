#include "questions/painter/PageText.h"

#include <algorithm>
#include <cstdint>

#include "text/Utf8.h"

namespace {

constexpr char32_t NoBreakSpace = 0x00a0;

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

// Letters, digits and combining marks of the scripts a test is written in: Latin, Greek, Cyrillic.
bool IsWordChar(char32_t c) {
  if (c < 0x80) return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  if (c == 0xaa || c == 0xb5 || c == 0xba) return true;
  if (c >= 0xc0 && c <= 0x24f) return c != 0xd7 && c != 0xf7;
  if (c >= 0x250 && c <= 0x2af) return true;
  if (c >= 0x300 && c <= 0x36f) return true;
  if (c >= 0x370 && c <= 0x3ff)
    return c != 0x375 && c != 0x37e && c != 0x384 && c != 0x385 && c != 0x387;
  if (c >= 0x400 && c <= 0x52f) return c != 0x482;
  return c >= 0x1e00 && c <= 0x1fff;
}

bool IsSpace(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
         c == 0x3000;
}

// Where a line may break: after a space that does not bind. A figure space and the narrow
// no-break space bind like the no-break one.
bool IsBreakingSpace(char32_t c) {
  return c == ' ' || c == '\t' || (c >= 0x2000 && c <= 0x200a && c != 0x2007) || c == 0x205f ||
         c == 0x3000;
}

bool Binds(char32_t c) {
  return c == NoBreakSpace || c == 0x202f || c == 0x2007 || c == 0x2060 || c == 0xfeff;
}

bool IsDash(char32_t c) {
  return c == 0x2014 || c == 0x2013;
}

// Whether the text may break between text[at - 1] and text[at].
bool MayBreakBefore(const std::u32string& text, std::size_t at) {
  const char32_t before = text[at - 1], after = text[at];
  if (IsBreakingSpace(after) || Binds(after) || Binds(before)) return false;
  if (IsBreakingSpace(before) || before == 0x200b) return true;
  if (after == 0x2014) return true;
  if (before == '-') return !IsDigit(after) && !IsDash(after) && after != '-';
  // A fraction or a date stays whole.
  if (before == '/' && at >= 2 && IsDigit(text[at - 2]) && IsDigit(after)) return false;
  if (before == '/' || IsDash(before) || before == 0x2026 || before == '?' || before == '!') {
    return IsWordChar(after) || after == 0x2014;
  }
  return false;
}

// The line from `begin` to `end` without the spaces it was broken at.
std::u32string_view Trimmed(const std::u32string& text, std::size_t begin, std::size_t end) {
  while (end > begin && IsBreakingSpace(text[end - 1])) --end;
  return std::u32string_view(text).substr(begin, end - begin);
}

}  // namespace

std::string WithNonBreakingSpaces(std::string_view utf8) {
  std::u32string text = DecodeUtf8(utf8);
  const auto opensWord = [](char32_t c) {
    return IsSpace(c) || c == '(' || c == U'«' || c == U'„' || c == '"';
  };
  // Where a short word or a number starting at `at` ends in a space, that space's index.
  const auto shortWordSpace = [&](std::size_t at) -> std::size_t {
    const auto is = [&](std::size_t i, auto test) { return i < text.size() && test(text[i]); };
    const auto space = [](char32_t c) { return c == ' '; };
    if (is(at, IsWordChar) && is(at + 1, IsWordChar) && is(at + 2, space)) return at + 2;
    if (is(at, IsWordChar) && is(at + 1, space)) return at + 1;
    std::size_t end = at;
    while (is(end, IsDigit)) ++end;
    return end > at && is(end, space) ? end : std::u32string::npos;
  };
  // A match takes the character before the word, so a short word right after another one is
  // found on the second pass.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t at = 0; at < text.size();) {
      std::size_t space = at == 0 ? shortWordSpace(0) : std::u32string::npos;
      if (space == std::u32string::npos && opensWord(text[at])) space = shortWordSpace(at + 1);
      if (space == std::u32string::npos) {
        ++at;
        continue;
      }
      text[space] = NoBreakSpace;
      at = space + 1;
    }
  }
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at - 1] == ' ' && IsDash(text[at])) text[at - 1] = NoBreakSpace;
  }
  for (const std::u32string particle : {U" же", U" ли", U" бы"}) {
    for (std::size_t at = text.find(particle); at != std::u32string::npos;
         at = text.find(particle, at + 1)) {
      const std::size_t after = at + particle.size();
      if (after == text.size() || !IsWordChar(text[after])) text[at] = NoBreakSpace;
    }
  }
  return EncodeUtf8(text);
}

TextLines BreakLines(const PageFont& font, int width, std::string_view utf8) {
  const std::u32string text = DecodeUtf8(utf8);
  TextLines lines;
  std::size_t begin = 0;  // of the line being filled
  std::size_t fits = 0;   // where it can end, as far as known to fit; begin when nothing does yet
  for (std::size_t at = 1; at <= text.size(); ++at) {
    if (at < text.size() && !MayBreakBefore(text, at)) continue;
    if (fits > begin && TextFitWidth(font, EncodeUtf8(Trimmed(text, begin, at))) > width) {
      lines.push_back(EncodeUtf8(Trimmed(text, begin, fits)));
      begin = fits;
    }
    fits = at;
  }
  lines.push_back(EncodeUtf8(Trimmed(text, begin, text.size())));
  return lines;
}

int WidestLine(const PageFont& font, const TextLines& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextAdvance(font, line));
  return widest;
}
