/*
 * Feeds short Russian phrases to WithNonBreakingSpaces, one test for each row of the table. The
 * test turns the tildes of the expected text into U+00A0 and compares the two strings byte for
 * byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "questions/painter/PageText.h"

namespace {

struct Case {
  const char* name;
  const char* text;
  const char* expected;  // "~" stands for a non-breaking space
};

class NonBreakingSpaces : public testing::TestWithParam<Case> {};

TEST_P(NonBreakingSpaces, BindShortWordsNumbersAndDashes) {
  std::string expected;
  for (const char* c = GetParam().expected; *c != 0; ++c) {
    // Going byte by byte is sound in UTF-8: the bytes of a Cyrillic letter are all 0x80 or more,
    // so none of them equals a tilde.
    expected += *c == '~' ? std::string("\u00a0") : std::string(1, *c);
  }
  EXPECT_EQ(WithNonBreakingSpaces(GetParam().text), expected);
}

// The first field becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonBreakingSpaces,
    testing::Values(
        Case{"LongWordsStay", "вышли навстречу друг другу", "вышли навстречу друг другу"},
        Case{"ShortWordsAndNumbersBind", "умножил его на 4 и вычел 7",
             "умножил его на~4~и~вычел 7"},
        Case{"PlainWordsStay", "Через сколько лет мама", "Через сколько лет мама"},
        Case{"PrepositionNumberUnit", "в 3 раза", "в~3~раза"},
        Case{"ParticleBindsBack", "по одному и тому же правилу", "по~одному и~тому~же~правилу"},
        Case{"DashAndUnitBind", "Один идёт, другой — 5 км/ч", "Один идёт, другой~— 5~км/ч"},
        Case{"CapitalWordStays", "Слово СОН зашифровали", "Слово СОН зашифровали"},
        Case{"OneLetterWords", "А и Б сидели", "А~и~Б~сидели"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
