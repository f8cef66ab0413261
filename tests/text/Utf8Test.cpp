/*
 * Tests the UTF-8 and UTF-16 conversions on well-formed and ill-formed text. One table drives
 * decoding, validation, counting and splitting together, so that these functions must agree on
 * where each character ends. Encoding and UTF-16 have tests of their own, with values that no
 * well-formed text can hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/Utf16.h"
#include "text/Utf8.h"

namespace {

struct Utf8Case {
  const char* Name;
  std::string_view Bytes;
  std::u32string Decoded;  // what DecodeUtf8 gives, U+FFFD for each byte that starts nothing
  bool Valid;
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesValidatesAndCountsAlike) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(DecodeUtf8(c.Bytes), c.Decoded);
  EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid);
  // Holds for ill-formed text too: each replaced byte counts as one character.
  EXPECT_EQ(CountCharacters(c.Bytes), c.Decoded.size());
  std::string joined;
  for (std::string_view piece : SplitCharacters(c.Bytes)) joined += piece;
  EXPECT_EQ(joined, c.Bytes) << "the pieces are the text's own bytes";
  EXPECT_EQ(SplitCharacters(c.Bytes).size(), c.Decoded.size());
  // Ill-formed bytes do not survive the round trip: a lone 0x80 decodes to U+FFFD, which is
  // written as EF BF BD.
  if (c.Valid) {
    EXPECT_EQ(EncodeUtf8(c.Decoded), c.Bytes);
  }
}

// The ill-formed rows sit at the decoder's limits: C0 AF would give 0x2F in two bytes, ED A0 80
// would give 0xD800, and F4 90 80 80 would give 0x110000. The literal of CutShortBeforeAscii is
// split because a hex escape would take in the letter a as another digit.
INSTANTIATE_TEST_SUITE_P(
    Forms, Utf8Decoding,
    testing::Values(
        Utf8Case{"Empty", "", U"", true}, Utf8Case{"Ascii", "a1 ?", U"a1 ?", true},
        Utf8Case{"Cyrillic", "Ёж", U"Ёж", true}, Utf8Case{"ThreeBytes", "\u2026", U"\u2026", true},
        Utf8Case{"FourBytes", "\U0001F600", U"\U0001F600", true},
        Utf8Case{"LoneContinuation", "a\x80", U"a\uFFFD", false},
        Utf8Case{"CutShort", "\xD0", U"\uFFFD", false},
        Utf8Case{"CutShortBeforeAscii",
                 "\xE2\x80"
                 "a",
                 U"\uFFFD\uFFFDa", false},
        Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD", false},
        Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.Name); });

TEST(Utf8Encoding, WritesNoSurrogateOrValueAboveUnicode) {
  EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, U'a', 0x110000}),
            "\uFFFD"
            "a"
            "\uFFFD");
}

TEST(Utf16Conversion, RoundTripsEveryPlaneAndReplacesLoneSurrogates) {
  const std::string text = "Тест IQ \u2026 \U0001F600";
  const std::u16string utf16 = Utf16FromUtf8(text);
  EXPECT_EQ(utf16, u"Тест IQ \u2026 \U0001F600");
  EXPECT_EQ(Utf8FromUtf16(utf16), text);
  // A high surrogate without its low half must not swallow the letter after it.
  EXPECT_EQ(Utf8FromUtf16(std::u16string{0xD83D, u'a'}),
            "\uFFFD"
            "a");
  EXPECT_EQ(Utf8FromUtf16(std::u16string{0xDE00}), "\uFFFD");
  EXPECT_EQ(Utf16FromUtf8("\xFF"), u"\uFFFD");
#ifdef _WIN32
  EXPECT_EQ(WideFromUtf8(text), L"Тест IQ \u2026 \U0001F600");
  EXPECT_EQ(Utf8FromWide(WideFromUtf8(text)), text);
#endif
}

}  // namespace
