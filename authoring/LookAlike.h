#pragma once

#include <string>
#include <string_view>

// Two options that only the bytes tell apart read as the same answer to whoever takes the test.
// The key of a text (valid UTF-8) is what the eye sees of it:
// - every kind of space (tab, no-break, the typographic ones, ideographic) is one space, runs of
//   them one, none at either end; zero-width spaces and joiners, word joiner, byte order mark,
//   soft hyphen, combining grapheme joiner, the invisible direction marks and operators
//   (U+2061..U+2064), variation selectors and tag characters are removed;
//   fullwidth ASCII is ASCII;
// - letters with marks are taken apart as Unicode's canonical decomposition does, for all of
//   Latin-1, Latin Extended-A and -B, Latin Extended Additional and Cyrillic (й, ё, ї, ў …), and
//   the combining marks of U+0300..U+036F after a letter are put in canonical order: a composed
//   letter and the same letter written with combining marks have one key;
// - Greek letters drawn like Latin ones (Α Β Ε Ζ Η Ι Κ Μ Ν Ο Ρ Τ Υ Χ ο ρ χ) are those Latin
//   letters, and κ is Cyrillic к;
// - Latin letters drawn like Cyrillic ones are those Cyrillic letters (A B C E H K M O P T X Y
//   a c e o p x y, and I i J j S s as Ukrainian and Macedonian letters), after the marks are
//   taken off, so Latin ë is Cyrillic ё.
// Case, digits, punctuation and every other letter are kept as they are.
std::u32string LookAlikeKey(std::string_view text);

inline bool LookAlike(std::string_view a, std::string_view b) {
  return LookAlikeKey(a) == LookAlikeKey(b);
}
