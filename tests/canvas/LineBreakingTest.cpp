/*
 * Checks where BreakLines may break a text and how much it puts on one line. The table-driven
 * suite asks for a width that no piece of text fits, so the lines that come back show the break
 * points themselves. The line-filling test measures phrases with TextAdvance and uses those widths
 * as limits, so it needs no pixel numbers written down.
 */
#include <gtest/gtest.h>

#include <string>

#include "questions/painter/PageText.h"

namespace {

const PageFont Font{17};

struct Case {
  const char* Name;
  const char* Text;
  TextLines Lines;  // at a width of one pixel: broken wherever it may break
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.Name;
}

class BreakOpportunities : public testing::TestWithParam<Case> {};

TEST_P(BreakOpportunities, AreWhereTheLinuxPagesBreak) {
  EXPECT_EQ(BreakLines(Font, 1, GetParam().Text), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreakOpportunities,
    testing::Values(Case{"AfterSpacesWhichAreDropped", "два  слова ", {"два", "слова"}},
                    Case{"AfterAHyphen", "кто-то", {"кто-", "то"}},
                    Case{"NotBeforeANumber", "от -5 до 5", {"от", "-5", "до", "5"}},
                    Case{"AroundAnEmDash", "Один—другой", {"Один", "—", "другой"}},
                    Case{"AfterASlash", "км/ч", {"км/", "ч"}},
                    Case{"NotInsideAFraction", "3/4", {"3/4"}},
                    Case{"AfterAnEllipsisOrAQuestionMark", "а…б?в", {"а…", "б?", "в"}},
                    Case{"NotAfterACommaOrAFullStop", "x,y.z", {"x,y.z"}},
                    Case{"NeverAtANoBreakSpace",
                         "в\u00a03\u00a0раза — так",
                         {"в\u00a03\u00a0раза", "—", "так"}},
                    Case{"NeverAtANoBreakSpaceBeforeADash", "он\u00a0— да", {"он\u00a0—", "да"}},
                    Case{"AWordTooWideKeepsItsLine", "Ж", {"Ж"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

TEST(LineFilling, TakesAsManyWordsAsFitAndNoMore) {
  const std::string text = "один два три четыре";
  // Measured with the font used for breaking, these widths put the limit exactly on the boundary:
  // a phrase as wide as the limit still fits, and one pixel less sends its last word to the next
  // line.
  const int two = TextAdvance(Font, "один два"), three = TextAdvance(Font, "один два три");
  EXPECT_EQ(BreakLines(Font, three, text), (TextLines{"один два три", "четыре"}));
  EXPECT_EQ(BreakLines(Font, three - 1, text), (TextLines{"один два", "три четыре"}));
  // The limit is now too narrow for "один два", yet "два три" must fit it, so this expectation
  // relies on the second phrase being the narrower one.
  EXPECT_EQ(BreakLines(Font, two - 1, text), (TextLines{"один", "два три", "четыре"}));
  EXPECT_EQ(BreakLines(Font, TextAdvance(Font, text), text), TextLines{text});
  EXPECT_EQ(WidestLine(Font, BreakLines(Font, two - 1, text)), TextAdvance(Font, "два три"));
}

}  // namespace
