/*
 * Checks that the parser reads the same test whatever encoding, line endings or spacing the file
 * was saved with. Plain builds a full file of QuestionCount questions; the table of variants
 * re-encodes or rearranges that text, and the parameterised test compares each parse with that of
 * the plain file, field by field. A separate test covers lines where a plus or minus belongs to
 * the text and does not mark an option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/AuthoredTest.h"
#include "engine/TestState.h"
#include "tests/author/AuthorFiles.h"
#include "text/Utf16.h"

namespace {

using author_test::AsWindows1251;

// Question N asks about N, shows "N, ?" large and has its right option third.
std::string Plain() {
  // For question 7 this gives "7. Что идёт после 7?", a blank line, "7, ?", then the options "-7",
  // "ноль", "7+1" (the right one) and "7-1". The first option checks that a minus inside the text
  // survives.
  std::string text;
  for (int question = 1; question <= QuestionCount; ++question) {
    const std::string n = std::to_string(question);
    text += n + ". Что идёт после " + n + "?\n\n" + n + ", ?\n- -" + n + "\n- ноль\n+ " + n +
            "+1\n- " + n + "-1\n\n";
  }
  return text;
}

// The pattern must not be empty: an empty one matches at every position, so the loop would not
// end.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so turning "\n" into "\r\n" does not find the new
  // "\n" again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct Variant {
  const char* Name;
  std::string Text;
  TextEncoding ReadAs = TextEncoding::Utf8;
};

// UTF-16 with its byte order mark, as Notepad's "Unicode" and "Unicode big endian" save.
std::string Utf16(const std::string& utf8, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : Utf16FromUtf8(utf8)) {
    // Ж is U+0416, so it is written as 16 04 in little endian and 04 16 in big endian.
    const char high = char(unit >> 8), low = char(unit & 0xFF);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// GoogleTest finds this by its name and signature and prints the variant's name in place of its
// raw bytes.
void PrintTo(const Variant& variant, std::ostream* out) {
  *out << variant.Name;
}

class WrittenAnotherWay : public testing::TestWithParam<Variant> {};

TEST_P(WrittenAnotherWay, ReadsAsThePlainFile) {
  const std::vector<AuthoredQuestion> plain = ParseAuthoredTest(Plain(), "plain.txt");
  const ParsedTest parsed = ParseAuthoredText(GetParam().Text, "other.txt");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(parsed.Mistakes.empty()) << parsed.Mistakes.front().Message;
  EXPECT_EQ(parsed.Encoding, GetParam().ReadAs);
  const std::vector<AuthoredQuestion>& other = parsed.Questions;
  // Sizes are asserted, not just expected, because the loops index both lists together.
  ASSERT_EQ(other.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(other[i].Number, plain[i].Number);
    EXPECT_EQ(other[i].Prompt, plain[i].Prompt);
    EXPECT_EQ(other[i].Display, plain[i].Display);
    ASSERT_EQ(other[i].Options.size(), plain[i].Options.size());
    for (std::size_t k = 0; k < plain[i].Options.size(); ++k) {
      EXPECT_EQ(other[i].Options[k].Text, plain[i].Options[k].Text);
      EXPECT_EQ(other[i].Options[k].Right, plain[i].Options[k].Right);
    }
  }
}

// The mark before question 20 is split from "20. " into its own literal, as a hex escape would
// otherwise swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Table, WrittenAnotherWay,
    testing::Values(
        // What a Windows editor saves, and what older ones and other systems do.
        Variant{"ByteOrderMarkAndCrLf", "\xEF\xBB\xBF" + ReplacedAll(Plain(), "\n", "\r\n")},
        Variant{"CrOnly", ReplacedAll(Plain(), "\n", "\r")},
        Variant{"CrCrLf", ReplacedAll(Plain(), "\n", "\r\r\n")},
        Variant{"Utf16LittleEndian", Utf16(ReplacedAll(Plain(), "\n", "\r\n"), true),
                TextEncoding::Utf16Le},
        Variant{"Utf16BigEndian", Utf16(Plain(), false), TextEncoding::Utf16Be},
        Variant{"Windows1251", AsWindows1251(ReplacedAll(Plain(), "\n", "\r\n")),
                TextEncoding::Windows1251},
        // Two files joined byte for byte ("copy /b"), each with its mark.
        Variant{"ByteOrderMarksOfJoinedFiles", "\xEF\xBB\xBF" + ReplacedAll(Plain(), "\n20. ",
                                                                            "\n\xEF\xBB\xBF"
                                                                            "20. ")},
        Variant{"TextUnderTheNumber", ReplacedAll(Plain(), ". Что", ".\nЧто")},
        Variant{"CommentsTabsAndBlankLines",
                "# Тест\n\n\n" + ReplacedAll(ReplacedAll(Plain(), "\n\n", "\n\n# дальше\n\n"),
                                             "\n+ ", "\n\t+\t")}),
    [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.Name); });

TEST(AuthoredText, KeepsSignsThatAreNotFollowedByASpaceInTheText) {
  std::string text = "1. Продолжите ряд\n-3, -1, +1, ?\n+ 3\n- -5\n- +2\n- 5\n\n";
  // The remaining questions only fill the file up to QuestionCount.
  for (int question = 2; question <= QuestionCount; ++question) {
    text += std::to_string(question) + ". ?\n+ а\n- б\n- в\n- г\n";
  }
  const AuthoredQuestion first = ParseAuthoredTest(text, "signs.txt").front();
  EXPECT_EQ(first.Prompt, (std::vector<std::string>{"Продолжите ряд", "-3, -1, +1, ?"}));
  ASSERT_EQ(first.Options.size(), 4u);
  EXPECT_EQ(first.Options[1].Text, "-5");
  EXPECT_EQ(first.Options[2].Text, "+2");
  // The plus in "- +2" is text; the leading minus alone decides that the option is wrong.
  EXPECT_FALSE(first.Options[2].Right);
}

}  // namespace
