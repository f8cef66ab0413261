/*
 * Builds a fixed set of forty test questions, each with one right and three wrong answers. For
 * most kinds a builder takes a rule and the wrong answers, works out the right answer from the
 * rule through model functions such as NextTerm, Apply, Partner, FigureAt or Solve, and fills in
 * the text and body. Odd-one-out questions start instead from four items, and a property test
 * finds the one that differs. Every builder ends in Place, which reads the answer key by question
 * number to decide where the right answer stands. A question's number therefore chooses its key
 * entry as well as its label.
 */
#include "tools/question_set/QuestionSet.h"

#include <stdexcept>
#include <string>

#include "engine/TestState.h"

namespace {

using Wrong = std::array<long long, OptionCount - 1>;

// Returns the place of the right answer counted from 1, while the table is indexed from 0, so
// question 1 reads entry 0. Only the first character of an entry is used, as a decimal digit.
// Place relies on it lying between 1 and OptionCount.
int KeyPosition(int number) {
  return AnswerKeyTable.at(static_cast<std::size_t>(number - 1))[0] - '0';
}

// The right answer goes where the key wants it; the wrong ones fill the other places in order.
template <typename Value>
std::array<Value, OptionCount> Place(int number, Value right,
                                     const std::array<Value, OptionCount - 1>& wrong) {
  // With key position 3 the result is wrong[0], wrong[1], right, wrong[2]. One of the four places
  // must match the key, because the three wrong values only cover the other places. Values are not
  // compared here, so the caller must pass wrong ones that differ from the right one and from each
  // other.
  std::array<Value, OptionCount> options{};
  std::size_t next = 0;
  for (int option = 1; option <= OptionCount; ++option) {
    options[static_cast<std::size_t>(option - 1)] =
        option == KeyPosition(number) ? right : wrong[next++];
  }
  return options;
}

// Builds the visible terms one at a time, handing NextTerm everything shown so far. The first call
// passes an empty list, so the rule alone must be enough to give the first term.
Series Grown(bool letters, const SeriesRule& rule, int shown) {
  Series series;
  series.Letters = letters;
  series.Rule = rule;
  for (int i = 0; i < shown; ++i) series.Shown.push_back(NextTerm(rule, series.Shown));
  return series;
}

Question NumberSeriesQuestion(int number, const SeriesRule& rule, int shown, const Wrong& wrong) {
  Series series = Grown(false, rule, shown);
  // Asking for one more term after the last shown gives the answer, so the same rule produces both
  // the series and its continuation. A different `shown` means a different right answer.
  series.Options = Place(number, NextTerm(rule, series.Shown), wrong);
  return {number, QuestionKind::NumberSeries, "Какое число продолжает ряд?", series};
}

// A letter series is held as numbers, just like a number series, with Letters marking the
// difference. The wrong answers arrive as letters for readability and are turned into indices, so
// that all four options are in the same form as the terms NextTerm returns.
Question LetterSeriesQuestion(int number, const SeriesRule& rule, int shown,
                              const std::array<std::string_view, OptionCount - 1>& wrong) {
  Series series = Grown(true, rule, shown);
  Wrong wrongIndices{};
  for (std::size_t i = 0; i < wrong.size(); ++i) wrongIndices[i] = LetterIndex(wrong[i]);
  series.Options = Place(number, NextTerm(rule, series.Shown), wrongIndices);
  return {number, QuestionKind::LetterSeries, "Какая буква продолжает ряд?", series};
}

// The odd one is whichever item lacks the property the others share.
template <typename Value>
std::array<Value, OptionCount> OddPlaced(int number, const std::array<Value, OptionCount>& items,
                                         auto&& shares) {
  // There is room for exactly the items that share the property. For 12, 18, 24, 27 and evenness,
  // `others` becomes 12, 18, 24 and `odd` points at 27. The odd item's position in the list does
  // not matter, since the key decides where it ends up; the others keep their order.
  std::array<Value, OptionCount - 1> others{};
  std::size_t kept = 0;
  const Value* odd = nullptr;
  for (const Value& item : items) {
    if (shares(item)) {
      // Checked before the write: a fourth item with the property would not fit in `others`, and
      // it also means that the question has no answer.
      if (kept == others.size()) throw std::logic_error("no item breaks the shared property");
      others[kept++] = item;
    } else if (odd != nullptr) {
      // Two items without the property would make the question ambiguous, so a badly chosen list
      // stops the build of the set instead of producing a question.
      throw std::logic_error("more than one item breaks the shared property");
    } else {
      odd = &item;
    }
  }
  if (odd == nullptr) throw std::logic_error("no item breaks the shared property");
  return Place(number, *odd, others);
}

Question OddNumberQuestion(int number, const NumberProperty& shared,
                           const std::array<long long, OptionCount>& items) {
  OddNumber body{shared, {}};
  body.Options =
      OddPlaced(number, items, [&](long long value) { return HasProperty(shared, value); });
  return {number, QuestionKind::OddOneOut, "Какое число лишнее?", body};
}

Question OddWordQuestion(int number, WordCategory shared,
                         const std::array<std::string, OptionCount>& items) {
  OddWord body{shared, {}};
  body.Options =
      OddPlaced(number, items, [&](const std::string& word) { return InCategory(shared, word); });
  return {number, QuestionKind::OddOneOut, "Какое слово лишнее?", body};
}

Question NumberAnalogyQuestion(int number, const NumberTransform& rule,
                               const std::vector<long long>& examples, long long query,
                               const Wrong& wrong) {
  NumberAnalogy body{rule, {}, query, {}};
  // Only the left-hand numbers are supplied. The right-hand ones come from the same Apply call
  // that gives the answer, so the examples and the answer cannot disagree.
  for (long long from : examples) body.Examples.emplace_back(from, Apply(rule, from));
  body.Options = Place(number, Apply(rule, query), wrong);
  return {number, QuestionKind::Analogy,
          "Числа справа получены из чисел слева по одному и тому же правилу. Какое число должно "
          "стоять на месте знака вопроса?",
          body};
}

// The partner of `first` forms the example pair and the partner of `query` is the right answer,
// both found with the same relation and shift. The calls below pass a shift of 0 for relations
// other than LetterShift.
Question WordAnalogyQuestion(int number, WordRelation relation, int shift, const std::string& first,
                             const std::string& query,
                             const std::array<std::string, OptionCount - 1>& wrong) {
  WordAnalogy body{relation, shift, {first, Partner(relation, shift, first)}, query, {}};
  body.Options = Place(number, Partner(relation, shift, query), wrong);
  std::string prompt;
  // A letter shift is a cipher rather than a link in meaning, so it needs its own wording. The
  // other relations share one sentence that names the query first and then the example pair in
  // reverse, partner before `first`.
  if (relation == WordRelation::LetterShift) {
    prompt = "Слово " + first + " зашифровали как " + body.Example.second +
             ". Как тем же способом зашифровать слово " + query + "?";
  } else {
    prompt = "Какое слово так же связано со словом «" + query + "», как слово «" +
             body.Example.second + "» связано со словом «" + first + "»?";
  }
  return {number, QuestionKind::Analogy, prompt, body};
}

// Takes form, count and paint in the same order in which the matrix rules below list their three
// patterns.
Figure F(Shape form, int count, Fill paint) {
  return Figure{form, count, paint};
}

// Shift is stored for every kind of pattern and is 1 unless given. A pattern that also needs
// Second has to have it set by the caller afterwards.
AttributePattern Pattern(AttributePattern::Kind kind, std::array<int, 3> values, int shift = 1) {
  AttributePattern pattern;
  pattern.Is = kind;
  pattern.Values = values;
  pattern.Shift = shift;
  return pattern;
}

// Turns shapes or fills into plain integers, so that they fit the same Values array that holds
// counts. Arguments left out become the enumerator with value 0, which fills the array for
// patterns that need fewer than three values.
template <typename Enum>
std::array<int, 3> Ids(Enum a, Enum b = Enum{}, Enum c = Enum{}) {
  return {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)};
}

Question MatrixQuestion(int number, const MatrixRule& rule,
                        const std::array<Figure, OptionCount - 1>& wrong) {
  FigureMatrix body{rule, {}, {}};
  for (int row = 0; row < rule.Size; ++row) {
    for (int column = 0; column < rule.Size; ++column) {
      // The bottom right cell is the one asked about. It is last in row order, so leaving the
      // inner loop here also ends the outer one. A matrix of size 3 thus stores 8 figures and one
      // of size 2 stores 3, row by row.
      if (row == rule.Size - 1 && column == rule.Size - 1) break;
      body.Shown.push_back(FigureAt(rule, row, column));
    }
  }
  body.Options = Place(number, FigureAt(rule, rule.Size - 1, rule.Size - 1), wrong);
  return {number, QuestionKind::FigureMatrixKind,
          "Какая фигура должна стоять на месте знака вопроса?", body};
}

Question PuzzleQuestion(int number, Puzzle::Kind kind, std::array<long long, 5> numbers,
                        const Wrong& wrong) {
  Puzzle body{kind, numbers, {}};
  // Solve runs while Options is still empty, so it can depend only on the kind and the numbers.
  // The text is made from the same body, which keeps the wording and the answer on the same
  // figures.
  body.Options = Place(number, Solve(body), wrong);
  return {number, QuestionKind::ArithmeticPuzzle, PuzzleText(body), body};
}

// What a, b, c and d mean depends on the kind. Those a kind does not need are left at 0.
SeriesRule Rule(SeriesKind kind, long long a, long long b = 0, long long c = 0, long long d = 0) {
  return SeriesRule{kind, a, b, c, d};
}

}  // namespace

std::vector<Question> SampleQuestions() {
  using K = SeriesKind;
  using P = AttributePattern;
  // The properties shared by three of the four items in questions 9, 21 and 34.
  const NumberProperty even{NumberProperty::Even, 0};
  const NumberProperty prime{NumberProperty::Prime, 0};
  const NumberProperty square{NumberProperty::Square, 0};

  std::vector<Question> set;
  // Right answers are not written in this list, only computed. After changing a rule, a starting
  // value or the number of shown terms, check by hand that none of the three wrong values has
  // become the right one. Numbers must also stay unique and in step with the answer key, as they
  // are not taken from the position in the list.
  set.push_back(NumberSeriesQuestion(1, Rule(K::Arithmetic, 2, 2), 5, {11, 14, 16}));
  set.push_back(LetterSeriesQuestion(2, Rule(K::Arithmetic, 0, 1), 5, {"Ж", "З", "Г"}));
  set.push_back(OddWordQuestion(3, WordCategory::Animals, {"кошка", "собака", "корова", "стол"}));
  // The puzzle array has five places, and those not listed are zero: this one holds 1, 5, 12, 0,
  // 0.
  set.push_back(PuzzleQuestion(4, Puzzle::ThoughtNumber, {1, 5, 12}, {17, 6, 8}));
  set.push_back(WordAnalogyQuestion(5, WordRelation::YoungOf, 0, "кошка", "собака",
                                    {"будка", "кость", "лай"}));
  // A matrix of size 2 asks only for rows and columns 0 and 1, so the third value in each pattern
  // is filler.
  set.push_back(
      MatrixQuestion(6,
                     {2, Pattern(P::ByRow, Ids(Shape::Circle, Shape::Square)),
                      Pattern(P::ByColumn, {1, 2, 0}), Pattern(P::Constant, Ids(Fill::Empty))},
                     {F(Shape::Circle, 2, Fill::Empty), F(Shape::Square, 1, Fill::Empty),
                      F(Shape::Square, 3, Fill::Empty)}));
  set.push_back(NumberSeriesQuestion(7, Rule(K::Geometric, 3, 2), 4, {36, 30, 42}));
  set.push_back(LetterSeriesQuestion(8, Rule(K::Arithmetic, 11, 2), 4, {"С", "У", "П"}));
  set.push_back(OddNumberQuestion(9, even, {12, 18, 24, 27}));
  set.push_back(PuzzleQuestion(10, Puzzle::ThoughtNumber, {3, 4, 31}, {8, 10, 11}));

  set.push_back(NumberSeriesQuestion(11, Rule(K::GrowingStep, 1, 1, 1), 5, {15, 14, 18}));
  set.push_back(WordAnalogyQuestion(12, WordRelation::Opposite, 0, "высокий", "широкий",
                                    {"длинный", "толстый", "большой"}));
  set.push_back(
      MatrixQuestion(13,
                     {3, Pattern(P::ByRow, Ids(Shape::Circle, Shape::Square, Shape::Triangle)),
                      Pattern(P::ByColumn, {1, 2, 3}), Pattern(P::Constant, Ids(Fill::Empty))},
                     {F(Shape::Triangle, 2, Fill::Empty), F(Shape::Square, 3, Fill::Empty),
                      F(Shape::Triangle, 3, Fill::Black)}));
  set.push_back(LetterSeriesQuestion(14, Rule(K::Arithmetic, 32, -1), 4, {"Ъ", "Щ", "Ш"}));
  set.push_back(OddWordQuestion(15, WordCategory::Fruits, {"яблоко", "груша", "слива", "морковь"}));
  set.push_back(NumberSeriesQuestion(16, Rule(K::Squares, 1), 5, {30, 34, 49}));
  set.push_back(PuzzleQuestion(17, Puzzle::HeadsLegs, {10, 28}, {6, 5, 3}));
  // Moving each letter one place forward turns ДОМ into ЕПН. The wrong answers are near misses:
  // ЕПМ leaves the last letter alone and ГНЛ moves every letter backwards.
  set.push_back(
      WordAnalogyQuestion(18, WordRelation::LetterShift, 1, "КОТ", "ДОМ", {"ЕПМ", "ГНЛ", "ЕРН"}));
  set.push_back(NumberSeriesQuestion(19, Rule(K::SumOfTwo, 1, 1), 6, {11, 12, 16}));
  set.push_back(MatrixQuestion(
      20,
      {3, Pattern(P::Latin, Ids(Shape::Circle, Shape::Square, Shape::Triangle)),
       Pattern(P::Constant, {2}), Pattern(P::ByRow, Ids(Fill::Empty, Fill::Grey, Fill::Black))},
      {F(Shape::Square, 2, Fill::Grey), F(Shape::Circle, 2, Fill::Black),
       F(Shape::Triangle, 2, Fill::Black)}));

  // 5, 11 and 17 are prime, while 21 is 3 × 7 and so becomes the answer.
  set.push_back(OddNumberQuestion(21, prime, {5, 11, 17, 21}));
  set.push_back(LetterSeriesQuestion(22, Rule(K::GrowingStep, 11, 1, 1), 4, {"Х", "У", "Т"}));
  set.push_back(PuzzleQuestion(23, Puzzle::PriceDifference, {50, 30}, {20, 30, 15}));
  set.push_back(NumberSeriesQuestion(24, Rule(K::MultiplyAdd, 2, 2, 1), 4, {46, 35, 44}));
  set.push_back(
      NumberAnalogyQuestion(25, {NumberTransform::SquarePlus, 0}, {2, 3}, 5, {10, 15, 20}));
  set.push_back(MatrixQuestion(
      26,
      {3, Pattern(P::ByColumn, Ids(Shape::Triangle, Shape::Diamond, Shape::Circle)),
       Pattern(P::Latin, {1, 2, 3}), Pattern(P::ByRow, Ids(Fill::Empty, Fill::Grey, Fill::Black))},
      {F(Shape::Circle, 3, Fill::Black), F(Shape::Circle, 2, Fill::Grey),
       F(Shape::Diamond, 2, Fill::Black)}));
  set.push_back(OddWordQuestion(27, WordCategory::LengthUnits,
                                {"сантиметр", "метр", "километр", "килограмм"}));
  set.push_back(
      NumberSeriesQuestion(28, Rule(K::AlternatingAddMultiply, 2, 3, 2), 5, {52, 39, 31}));
  set.push_back(
      LetterSeriesQuestion(29, Rule(K::InterleavedArithmetic, 0, 1, 32, -1), 6, {"Ь", "Д", "Ю"}));
  set.push_back(PuzzleQuestion(30, Puzzle::Snail, {10, 3, 2}, {10, 9, 7}));

  // Shape and count both use a Latin pattern. The count passes shift 2 instead of the default 1,
  // so the two attributes do not run on the same settings. Question 38 does the same for shape and
  // fill.
  set.push_back(
      MatrixQuestion(31,
                     {3, Pattern(P::Latin, Ids(Shape::Square, Shape::Circle, Shape::Diamond)),
                      Pattern(P::Latin, {1, 2, 3}, 2),
                      Pattern(P::ByColumn, Ids(Fill::Black, Fill::Empty, Fill::Grey))},
                     {F(Shape::Circle, 2, Fill::Grey), F(Shape::Diamond, 1, Fill::Grey),
                      F(Shape::Circle, 1, Fill::Black)}));
  set.push_back(NumberSeriesQuestion(32, Rule(K::SumOfTwo, 3, 4), 6, {40, 45, 58}));
  set.push_back(
      NumberAnalogyQuestion(33, {NumberTransform::SquarePlus, 1}, {2, 3, 4}, 6, {36, 26, 30}));
  // 25, 49 and 81 are the squares of 5, 7 and 9; 63 lies between 49 and 64 and is not a square.
  set.push_back(OddNumberQuestion(34, square, {25, 49, 81, 63}));
  set.push_back(LetterSeriesQuestion(35, Rule(K::AlternatingAdd, 11, 2, -1), 6, {"П", "Р", "Л"}));
  set.push_back(NumberSeriesQuestion(36, Rule(K::GrowingFactor, 1, 2, 1), 5, {240, 600, 144}));
  set.push_back(PuzzleQuestion(37, Puzzle::CatsMice, {3, 3, 3, 100, 100}, {100, 33, 300}));
  // Pattern has no parameter for Second, so this pattern is completed in two steps. Both must come
  // before the call below, which copies it into the rule.
  AttributePattern sums = Pattern(P::RowSum, {1, 2, 1});
  sums.Second = {1, 1, 2};
  set.push_back(
      MatrixQuestion(38,
                     {3, Pattern(P::Latin, Ids(Shape::Triangle, Shape::Square, Shape::Circle)),
                      sums, Pattern(P::Latin, Ids(Fill::Empty, Fill::Grey, Fill::Black), 2)},
                     {F(Shape::Square, 2, Fill::Empty), F(Shape::Circle, 3, Fill::Empty),
                      F(Shape::Square, 3, Fill::Black)}));
  set.push_back(
      NumberSeriesQuestion(39, Rule(K::InterleavedGeometric, 2, 2, 3, 3), 7, {32, 54, 64}));
  set.push_back(PuzzleQuestion(40, Puzzle::TrainBridge, {400, 20, 800}, {40, 80, 30}));
  return set;
}
