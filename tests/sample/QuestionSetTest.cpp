#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/TestState.h"
#include "tools/question_set/QuestionSet.h"

namespace {

const std::vector<Question>& Set() {
  static const std::vector<Question> set = SampleQuestions();
  return set;
}

int KeyOption(int number) {
  return std::stoi(std::string(AnswerKeyTable[static_cast<std::size_t>(number - 1)]));
}

template <typename Body>
std::vector<std::pair<int, const Body*>> BodiesOf() {
  std::vector<std::pair<int, const Body*>> bodies;
  for (const Question& question : Set()) {
    if (const auto* body = std::get_if<Body>(&question.Body)) {
      bodies.emplace_back(question.Number, body);
    }
  }
  return bodies;
}

TEST(SampleQuestionSet, HoldsFortyQuestionsInOrderWithEveryKind) {
  ASSERT_EQ(Set().size(), static_cast<std::size_t>(QuestionCount));
  std::set<QuestionKind> kinds;
  for (std::size_t i = 0; i < Set().size(); ++i) {
    EXPECT_EQ(Set()[i].Number, static_cast<int>(i) + 1);
    EXPECT_FALSE(Set()[i].Prompt.empty());
    kinds.insert(Set()[i].Kind);
  }
  EXPECT_EQ(kinds.size(), 6u);
}

class EachSampleQuestion : public testing::TestWithParam<int> {
 protected:
  const Question& Current() const { return Set().at(static_cast<std::size_t>(GetParam() - 1)); }
};

TEST_P(EachSampleQuestion, HasExactlyOneRightOptionWhereTheKeyExpectsIt) {
  std::vector<int> right;
  for (int option = 1; option <= OptionCount; ++option) {
    if (IsRightOption(Current(), option)) right.push_back(option);
  }
  EXPECT_EQ(right, std::vector<int>{KeyOption(GetParam())});
}

TEST_P(EachSampleQuestion, ShowsFourDifferentOptions) {
  if (const auto* matrix = std::get_if<FigureMatrix>(&Current().Body)) {
    for (std::size_t i = 0; i < matrix->Options.size(); ++i) {
      for (std::size_t j = i + 1; j < matrix->Options.size(); ++j) {
        EXPECT_FALSE(matrix->Options[i] == matrix->Options[j]) << i + 1 << " and " << j + 1;
      }
    }
    return;
  }
  std::set<std::string> texts;
  for (int option = 1; option <= OptionCount; ++option) {
    const std::string text = OptionText(Current(), option);
    EXPECT_FALSE(text.empty()) << option;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(OptionCount));
}

INSTANTIATE_TEST_SUITE_P(Numbers1To40, EachSampleQuestion, testing::Range(1, QuestionCount + 1));

// A test-taker may see a simpler rule than the one the question was built on; none of those may
// lead to a wrong option.
std::optional<long long> SimplerRulePredicts(const std::vector<long long>& terms, int family) {
  const std::size_t n = terms.size();
  const auto fits = [&](std::size_t from, auto&& next) {
    for (std::size_t i = from; i < n; ++i) {
      if (terms[i] != next(i)) return false;
    }
    return true;
  };
  switch (family) {
    case 0: {  // the same difference
      const long long step = terms[1] - terms[0];
      if (!fits(1, [&](std::size_t i) { return terms[i - 1] + step; })) return std::nullopt;
      return terms[n - 1] + step;
    }
    case 1: {  // the same whole ratio
      if (terms[0] == 0 || terms[1] % terms[0] != 0) return std::nullopt;
      const long long ratio = terms[1] / terms[0];
      if (!fits(1, [&](std::size_t i) { return terms[i - 1] * ratio; })) return std::nullopt;
      return terms[n - 1] * ratio;
    }
    case 2: {  // differences that change by the same amount
      const long long change = (terms[2] - terms[1]) - (terms[1] - terms[0]);
      if (!fits(2, [&](std::size_t i) { return 2 * terms[i - 1] - terms[i - 2] + change; })) {
        return std::nullopt;
      }
      return 2 * terms[n - 1] - terms[n - 2] + change;
    }
    default:  // the sum of the two before
      if (!fits(2, [&](std::size_t i) { return terms[i - 1] + terms[i - 2]; })) return std::nullopt;
      return terms[n - 1] + terms[n - 2];
  }
}

TEST(SampleNumberSeries, NoSimplerRuleLeadsToAWrongOption) {
  for (const auto& [number, series] : BodiesOf<Series>()) {
    if (series->Letters) continue;
    for (int family = 0; family < 4; ++family) {
      const std::optional<long long> predicted = SimplerRulePredicts(series->Shown, family);
      if (!predicted) continue;
      for (int option = 1; option <= OptionCount; ++option) {
        if (option == KeyOption(number)) continue;
        EXPECT_NE(*predicted, series->Options[static_cast<std::size_t>(option - 1)])
            << "question " << number << ", rule family " << family;
      }
    }
  }
}

// With Ё or without it the alphabet has 33 or 32 letters; an answer must not depend on which one
// the test-taker learnt, so no rule step may land on Ё or jump over it.
bool StepAvoidsYo(long long from, long long to) {
  return std::max(from, to) < YoIndex || std::min(from, to) > YoIndex;
}

TEST(SampleLetterQuestions, NoStepLandsOnOrJumpsOverYo) {
  for (const auto& [number, series] : BodiesOf<Series>()) {
    if (!series->Letters) continue;
    std::vector<long long> terms = series->Shown;
    terms.push_back(series->Options[static_cast<std::size_t>(KeyOption(number) - 1)]);
    const bool interleaved = series->Rule.Kind == SeriesKind::InterleavedArithmetic ||
                             series->Rule.Kind == SeriesKind::InterleavedGeometric;
    const std::size_t lag = interleaved ? 2 : 1;
    for (std::size_t i = lag; i < terms.size(); ++i) {
      EXPECT_TRUE(StepAvoidsYo(terms[i - lag], terms[i]))
          << "question " << number << ", term " << i + 1;
    }
  }
  for (const auto& [number, analogy] : BodiesOf<WordAnalogy>()) {
    if (analogy->Relation != WordRelation::LetterShift) continue;
    const std::string right = analogy->Options[static_cast<std::size_t>(KeyOption(number) - 1)];
    for (const auto& [plain, coded] :
         {analogy->Example, std::pair<std::string, std::string>{analogy->Query, right}}) {
      ASSERT_EQ(plain.size(), coded.size());
      for (std::size_t i = 0; i < plain.size(); i += 2) {  // two bytes a capital letter
        EXPECT_TRUE(StepAvoidsYo(LetterIndex(plain.substr(i, 2)), LetterIndex(coded.substr(i, 2))))
            << "question " << number << ", " << plain;
      }
    }
  }
}

// Three numbers sharing a property leave the fourth out; whatever property a test-taker spots,
// it must be the right one that is left out. Odd numbers count as a shared property too.
TEST(SampleOddNumbers, EveryPropertyThreeOfThemShareLeavesOutTheRightOne) {
  struct Shared {
    NumberProperty property;
    bool holds;
  };
  std::vector<Shared> properties = {{{NumberProperty::Even, 0}, true},
                                    {{NumberProperty::Even, 0}, false},
                                    {{NumberProperty::Prime, 0}, true},
                                    {{NumberProperty::Square, 0}, true}};
  for (long long k = 3; k <= 12; ++k) properties.push_back({{NumberProperty::MultipleOf, k}, true});
  for (const auto& [number, odd] : BodiesOf<OddNumber>()) {
    for (const auto& [property, holds] : properties) {
      std::vector<int> without;
      for (int option = 1; option <= OptionCount; ++option) {
        if (HasProperty(property, odd->Options[static_cast<std::size_t>(option - 1)]) != holds) {
          without.push_back(option);
        }
      }
      if (without.size() == 1) {
        EXPECT_EQ(without.front(), KeyOption(number))
            << "question " << number << ", property " << property.Is << " " << property.K;
      }
    }
  }
}

TEST(SampleNumberAnalogies, NoStraightLineThroughTheExamplesLeadsToAWrongOption) {
  for (const auto& [number, analogy] : BodiesOf<NumberAnalogy>()) {
    ASSERT_GE(analogy->Examples.size(), 2u);
    const auto [x0, y0] = analogy->Examples[0];
    const auto [x1, y1] = analogy->Examples[1];
    bool onLine = true;  // y = y0 + (x - x0) * (y1 - y0) / (x1 - x0), kept in whole numbers
    for (const auto& [x, y] : analogy->Examples) {
      onLine = onLine && (y - y0) * (x1 - x0) == (x - x0) * (y1 - y0);
    }
    if (!onLine) continue;
    for (int option = 1; option <= OptionCount; ++option) {
      if (option == KeyOption(number)) continue;
      const long long y = analogy->Options[static_cast<std::size_t>(option - 1)];
      EXPECT_NE((y - y0) * (x1 - x0), (analogy->Query - x0) * (y1 - y0))
          << "question " << number << ", option " << option;
    }
  }
}

// Every shown cell is pinned down by the rule, so no part of the matrix is decoration the
// test-taker could read another way.
TEST(SampleFigureMatrices, ChangingAnyShownCellBreaksTheRule) {
  for (const auto& [number, matrix] : BodiesOf<FigureMatrix>()) {
    std::vector<Figure> grid = matrix->Shown;
    grid.push_back(matrix->Options[static_cast<std::size_t>(KeyOption(number) - 1)]);
    ASSERT_TRUE(Obeys(matrix->Rule, grid)) << "question " << number;
    for (std::size_t cell = 0; cell + 1 < grid.size(); ++cell) {
      const Figure original = grid[cell];
      std::vector<Figure> changes;
      for (int form = 0; form < 4; ++form)
        changes.push_back({Shape(form), original.Count, original.Paint});
      for (int count = 1; count <= 4; ++count)
        changes.push_back({original.Form, count, original.Paint});
      for (int paint = 0; paint < 3; ++paint)
        changes.push_back({original.Form, original.Count, Fill(paint)});
      for (const Figure& changed : changes) {
        if (changed == original) continue;
        grid[cell] = changed;
        EXPECT_FALSE(Obeys(matrix->Rule, grid)) << "question " << number << ", cell " << cell;
      }
      grid[cell] = original;
    }
  }
}

TEST(SamplePuzzles, TellTheNumbersTheAnswerIsWorkedOutFrom) {
  const std::regex numberPattern("[0-9]+");
  for (const auto& [number, puzzle] : BodiesOf<Puzzle>()) {
    const std::string text = PuzzleText(*puzzle);
    std::set<long long> told;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), numberPattern);
         match != std::sregex_iterator(); ++match) {
      told.insert(std::stoll(match->str()));
    }
    for (long long value : puzzle->P) {
      // A factor of one goes without saying ("added 5" rather than "multiplied by 1").
      if (value != 0 && value != 1) {
        EXPECT_TRUE(told.contains(value)) << "question " << number;
      }
    }
    for (long long value : told) {
      EXPECT_NE(std::find(puzzle->P.begin(), puzzle->P.end(), value), puzzle->P.end())
          << "question " << number << " tells " << value;
    }
  }
}

}  // namespace
