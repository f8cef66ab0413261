/*
 * Works out, for a reasoning-test question of any kind, which option is right, what text or
 * figures are shown, and whether the answer can be had by a trick instead of by reasoning. Rule
 * functions such as NextTerm, Obeys, Follows and AgreeingOrders compute or check from a rule;
 * IsRightOption picks one by the type held in the body and so derives the answer instead of
 * reading a stored key. SurfaceShortcuts lists what simple guessing tricks would pick,
 * ShortcutsToTheAnswer compares those picks with the derived answer, and StrategyScores and
 * SetShortcuts add them up over a whole set. The only state kept between calls is constant lookup
 * tables. Option numbers are 1-based at the public functions and 0-based inside arrays, so many
 * lines add or subtract one.
 */
#include "questions/QuestionModel.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>

#include "text/Utf8.h"

namespace {

// Position in this array is the letter's number, counted from 0, so Ё is 6 and Ж is 7. LetterAt
// and LetterIndex both read it, and reordering it would change every coded word.
constexpr std::array<std::string_view, AlphabetSize> Alphabet = {
    "А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
    "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я",
};

using WordPair = std::pair<std::string_view, std::string_view>;

// The pairs are directed: the first word is the one asked about and the second its partner, so
// swapping a pair changes which answers Related accepts. The tables are static, which keeps the
// returned reference valid after the call. Code has no table because its partners are computed by
// Encoded, so it gets the empty list.
const std::vector<WordPair>& Pairs(WordRelation relation) {
  static const std::vector<WordPair> opposite = {
      {"горячий", "холодный"}, {"тяжёлый", "лёгкий"}, {"высокий", "низкий"},
      {"широкий", "узкий"},    {"твёрдый", "мягкий"},
  };
  static const std::vector<WordPair> partOfWhole = {
      {"страница", "книга"},
      {"ступенька", "лестница"},
      {"лепесток", "цветок"},
      {"звено", "цепь"},
  };
  static const std::vector<WordPair> toolOfWorker = {
      {"игла", "портной"},
      {"кисть", "художник"},
      {"руль", "водитель"},
      {"скальпель", "хирург"},
  };
  static const std::vector<WordPair> smallToLarge = {
      {"ручей", "река"},
      {"холм", "гора"},
      {"тропинка", "дорога"},
      {"лужа", "озеро"},
  };
  static const std::vector<WordPair> covering = {
      {"рыба", "чешуя"},
      {"птица", "перья"},
      {"черепаха", "панцирь"},
  };
  static const std::vector<WordPair> none;
  switch (relation) {
    case WordRelation::Opposite:
      return opposite;
    case WordRelation::PartOfWhole:
      return partOfWhole;
    case WordRelation::ToolOfWorker:
      return toolOfWorker;
    case WordRelation::SmallToLarge:
      return smallToLarge;
    case WordRelation::Covering:
      return covering;
    case WordRelation::Code:
      break;
  }
  return none;
}

// The characters of UTF-8 text, each as a string of its own.
std::vector<std::string> Characters(std::string_view text) {
  // The split gives views into the caller's text; copying them into strings lets the result
  // outlive that text.
  const std::vector<std::string_view> pieces = SplitCharacters(text);
  return {pieces.begin(), pieces.end()};
}

// A word of capital Russian letters as alphabet indices; empty when it is not one.
std::vector<int> LetterIndices(std::string_view word) {
  std::vector<int> indices;
  for (const std::string& character : Characters(word)) {
    const int index = LetterIndex(character);
    // One foreign character discards the whole word, so a caller never gets a partly converted
    // one. Lower-case letters count as foreign here, since LetterIndex knows capitals only.
    if (index < 0) return {};
    indices.push_back(index);
  }
  return indices;
}

// Reverses the word first, if asked, and then shifts each letter. With Reverse set and Shift 1, АБ
// is 0, 1, becomes 1, 0 and then 2, 1, which reads ВБ. The shift doesn't wrap round the alphabet:
// Я moved forward by one makes LetterAt throw out_of_range, while a word that isn't all capitals
// throws invalid_argument. Related turns both into a plain no; Partner lets them through.
std::string Encoded(const Relation& relation, std::string_view word) {
  std::vector<int> indices = LetterIndices(word);
  if (indices.empty()) throw std::invalid_argument("not a word of capital letters");
  if (relation.Reverse) std::reverse(indices.begin(), indices.end());
  std::string coded;
  for (int index : indices) coded += LetterAt(index + relation.Shift);
  return coded;
}

std::string Decimal(long long value) {
  return std::to_string(value);
}

std::string SeriesLine(const Series& series) {
  std::string line;
  for (long long term : series.Shown) line += Decimal(term) + ", ";
  return line + "?";
}

// Trial division up to the square root: a divisor above the root would come with a partner below
// it. Zero, one and negative numbers are not prime.
bool IsPrime(long long value) {
  if (value < 2) return false;
  for (long long d = 2; d * d <= value; ++d) {
    if (value % d == 0) return false;
  }
  return true;
}

// Brings a value into 0..cycle-1, also when it is negative. The second remainder is needed because
// % keeps the sign of its left side: for -1 and cycle 4 it gives -1, then 3 after adding 4. A
// cycle of 0 means the trait doesn't go round, and the value passes unchanged.
int Wrap(int value, int cycle) {
  return cycle == 0 ? value : ((value % cycle) + cycle) % cycle;
}

// The option (0-based) that alone differs while the other three agree; -1 when there is none.
template <typename Value>
int SingledOut(const std::array<Value, OptionCount>& values) {
  // Tries each option as the odd one and asks whether the rest collapse to a single value. For 5,
  // 5, 7, 5 the set without index 2 is just 5, so the result is 2. A two-two split, three
  // different values or four equal ones all give -1.
  for (std::size_t odd = 0; odd < values.size(); ++odd) {
    std::set<Value> others;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i != odd) others.insert(values[i]);
    }
    if (others.size() == 1 && *others.begin() != values[odd]) return static_cast<int>(odd);
  }
  return -1;
}

// Gives the value of one trait in one cell of a three by three grid. Holds checks the same kinds
// from the other side, so a change to a kind here needs its match there.
int PatternValue(const AttributePattern& pattern, int row, int column, int cycle) {
  const auto at = [](const std::array<int, 3>& values, int index) {
    return values.at(static_cast<std::size_t>(index));
  };
  switch (pattern.Is) {
    case AttributePattern::Constant:
      return pattern.Values[0];
    case AttributePattern::ByRow:
      return at(pattern.Values, row);
    case AttributePattern::ByColumn:
      return at(pattern.Values, column);
    case AttributePattern::Latin:
      // Each row starts one value further on, and Shift sets how far a move to the next column
      // goes. With Shift 1, row 2 and column 2 give 4 % 3, so the value at index 1. Shift must not
      // be negative, or the index falls below zero and the checked access throws.
      return at(pattern.Values, (row + pattern.Shift * column) % MatrixSize);
    case AttributePattern::Step:
      // Values holds the start of each row. A start of 6 with Shift 3 on a cycle of 8 gives 6, 1,
      // 4 across the row.
      return Wrap(at(pattern.Values, row) + pattern.Shift * column, cycle);
    case AttributePattern::Union:
    case AttributePattern::Exclusive:
      // The first two columns hold the two given masks and the third is worked out from them.
      // Masks 3 and 6 give 7 as a union and 5 when strokes present in both cancel out.
      if (column == 0) return at(pattern.Values, row);
      if (column == 1) return at(pattern.Second, row);
      return pattern.Is == AttributePattern::Union
                 ? at(pattern.Values, row) | at(pattern.Second, row)
                 : at(pattern.Values, row) ^ at(pattern.Second, row);
    case AttributePattern::RowAndColumn:
      return at(pattern.Values, row) | at(pattern.Second, column);
  }
  return 0;
}

// The relation a pattern stands for, checked on the values of one trait of a full grid.
bool Holds(AttributePattern::Kind kind, int cycle, const std::vector<int>& grid) {
  // The grid is a flat list in row order, so row 1, column 2 is element 5. Only the relation
  // between cells is tested, not the numbers in the pattern's Values: any grid that keeps the
  // relation passes.
  const auto cell = [&](int row, int column) {
    return grid[static_cast<std::size_t>(row * MatrixSize + column)];
  };
  const std::set<int> allValues(grid.begin(), grid.end());
  for (int line = 0; line < MatrixSize; ++line) {
    std::set<int> rowValues, columnValues;
    for (int i = 0; i < MatrixSize; ++i) {
      rowValues.insert(cell(line, i));
      columnValues.insert(cell(i, line));
    }
    const int a = cell(line, 0), b = cell(line, 1), c = cell(line, 2);
    switch (kind) {
      case AttributePattern::Constant:
        if (allValues.size() != 1) return false;
        break;
      case AttributePattern::ByRow:
        if (rowValues.size() != 1) return false;
        break;
      case AttributePattern::ByColumn:
        if (columnValues.size() != 1) return false;
        break;
      case AttributePattern::Latin:
        // Each row and each column must contain the full set of values, and there must be exactly
        // three of them. The size check rejects a grid that repeats one or two values everywhere.
        if (rowValues != allValues || columnValues != allValues) return false;
        if (allValues.size() != static_cast<std::size_t>(MatrixSize)) return false;
        break;
      case AttributePattern::Step:
        // Both moves along a row must be the same step, counted round the cycle, and a step of
        // zero is refused because nothing would change. On a cycle of 8 the row 6, 1, 4 has the
        // differences -5 and 3, which both wrap to 3.
        if (Wrap(b - a, cycle) != Wrap(c - b, cycle) || Wrap(b - a, cycle) == 0) return false;
        // Later rows must use the step of the first row; without this each row could follow a step
        // of its own.
        if (line > 0 && Wrap(b - a, cycle) != Wrap(cell(0, 1) - cell(0, 0), cycle)) return false;
        break;
      case AttributePattern::Union:
        // A union only counts when the first two cells share no stroke, so 1 and 2 giving 3 passes
        // while 3 and 1 giving 3 fails. PatternValue doesn't test this, so a rule's masks have to
        // be chosen disjoint for its own grid to pass.
        if ((a & b) != 0 || c != (a | b)) return false;
        break;
      case AttributePattern::Exclusive:
        if (c != (a ^ b)) return false;
        break;
      case AttributePattern::RowAndColumn:
        for (int column = 0; column < MatrixSize; ++column) {
          // Rebuilds the cell from the strokes common to its whole row and those common to its
          // whole column. If row 0 adds 1 and the columns add 8, 16 and 32, the row holds 9, 17
          // and 33, whose common stroke is 1; column 0 contributes 8, and 1 | 8 gives back 9. A
          // stroke explained by neither makes the grid fail.
          const int shared = (a & b & c) | (cell(0, column) & cell(1, column) & cell(2, column));
          if (cell(line, column) != shared) return false;
        }
        break;
    }
  }
  return true;
}

// What a test-taker sees of a figure, one value a property: each stroke on its own.
std::vector<int> FigureProperties(const Figure& figure) {
  // With a count of zero no shape is drawn, so the form is replaced by -1. Otherwise two figures
  // that look the same could differ in a property nobody can see. The list has the same length and
  // order for every figure, which ShortcutsOver and SurfaceShortcuts rely on when they compare
  // position by position.
  std::vector<int> properties = {figure.Count > 0 ? static_cast<int>(figure.Form) : -1,
                                 figure.Count, static_cast<int>(figure.Paint)};
  for (int bit = 0; bit < Stroke::Count; ++bit) properties.push_back((figure.Lines >> bit) & 1);
  properties.insert(properties.end(), {figure.Dot, figure.Hand, static_cast<int>(figure.Shown),
                                       figure.Turn, figure.Mirrored ? 1 : 0});
  return properties;
}

// Takes one row per option and one column per property, and returns what four guessing tricks
// would pick. There must be OptionCount rows, none shorter than the first, because the loops index
// them without a check.
std::vector<Shortcut> ShortcutsOver(const std::vector<std::vector<std::string>>& options) {
  const std::size_t count = options.front().size();
  std::vector<int> majority, score(OptionCount, 0), alone;
  std::vector<bool> fitsMajority(OptionCount, true);
  for (std::size_t property = 0; property < count; ++property) {
    std::map<std::string, int> tally;
    for (const auto& option : options) ++tally[option[property]];
    // best is the highest count seen so far and bestCount the number of values reaching it. A
    // property has a most common value only when bestCount ends at 1.
    int best = 0, bestCount = 0;
    std::string mode;
    for (const auto& [value, n] : tally) {
      if (n > best) {
        best = n;
        bestCount = 1;
        mode = value;
      } else if (n == best) {
        ++bestCount;
      }
    }
    for (int option = 0; option < OptionCount; ++option) {
      const std::string& value = options[static_cast<std::size_t>(option)][property];
      // A property split two against two, or with four different values, has no single favourite
      // and so rules nobody out.
      if (bestCount == 1 && value != mode) fitsMajority[static_cast<std::size_t>(option)] = false;
      // Adds the number of other options with the same value. A property reading a, a, a, b gives
      // the first three options 2 points each and the last one 0.
      score[static_cast<std::size_t>(option)] += tally[value] - 1;
    }
    std::array<std::string, OptionCount> values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = options[i][property];
    const int odd = SingledOut(values);
    // An option can stand alone in several properties; the search keeps it from being listed
    // twice.
    if (odd >= 0 && std::find(alone.begin(), alone.end(), odd + 1) == alone.end()) {
      alone.push_back(odd + 1);
    }
  }
  std::vector<int> most, least;
  // Ties are kept, so most and least can each hold up to all four options. Callers decide by the
  // number of picks whether a trick says anything.
  const int high = *std::max_element(score.begin(), score.end());
  const int low = *std::min_element(score.begin(), score.end());
  for (int option = 0; option < OptionCount; ++option) {
    if (fitsMajority[static_cast<std::size_t>(option)]) majority.push_back(option + 1);
    if (score[static_cast<std::size_t>(option)] == high) most.push_back(option + 1);
    if (score[static_cast<std::size_t>(option)] == low) least.push_back(option + 1);
  }
  std::sort(alone.begin(), alone.end());
  return {{"the most common value of every property", majority},
          {"the option agreeing most with the others", most},
          {"the option agreeing least with the others", least},
          {"the option alone in some property", alone}};
}

// Gives a pointer into the question itself, or null when the body is of another type. It is valid
// only as long as the question lives and its body isn't replaced.
template <typename Body>
const Body* BodyOf(const Question& question) {
  return std::get_if<Body>(&question.Body);
}

}  // namespace

// Throws for an index outside the alphabet instead of wrapping round, which makes a code that runs
// past either end an error.
std::string LetterAt(int index) {
  if (index < 0 || index >= AlphabetSize) throw std::out_of_range("no such letter");
  return std::string(Alphabet[static_cast<std::size_t>(index)]);
}

int LetterIndex(std::string_view letter) {
  const auto found = std::find(Alphabet.begin(), Alphabet.end(), letter);
  return found == Alphabet.end() ? -1 : static_cast<int>(found - Alphabet.begin());
}

// Finds a word by its exact spelling in the list, so inflected or capitalised forms are not found
// and give null. The list is static and never changed, so the returned pointer stays valid. A word
// used in a classification or word analogy has to be here, or ShortcutsToTheAnswer reports it.
const Lexeme* LookUp(std::string_view word) {
  using G = Gender;
  // Names for the bare true values in the table, so that an entry shows which flag it sets.
  constexpr bool Animate = true, Plural = true;
  static const std::vector<Lexeme> words = {
      // Adjectives.
      {"горячий"},
      {"холодный"},
      {"тяжёлый"},
      {"лёгкий"},
      {"мягкий"},
      {"тёплый"},
      {"большой"},
      {"высокий"},
      {"низкий"},
      {"широкий"},
      {"узкий"},
      {"твёрдый"},
      // Verbs.
      {"бегать"},
      {"прыгать"},
      {"спать"},
      {"плавать"},
      // Nouns.
      {"дуб", G::Masculine},
      {"ель", G::Feminine},
      {"берёза", G::Feminine},
      {"пион", G::Masculine},
      {"тюльпан", G::Masculine},
      {"страница", G::Feminine},
      {"книга", G::Feminine},
      {"ступенька", G::Feminine},
      {"лестница", G::Feminine},
      {"лепесток", G::Masculine},
      {"цветок", G::Masculine},
      {"стебель", G::Masculine},
      {"ваза", G::Feminine},
      {"садовник", G::Masculine, Animate},
      {"звено", G::Neuter},
      {"цепь", G::Feminine},
      {"молоток", G::Masculine},
      {"пила", G::Feminine},
      {"шуруп", G::Masculine},
      {"дрель", G::Feminine},
      {"гвоздь", G::Masculine},
      {"отвёртка", G::Feminine},
      {"ручей", G::Masculine},
      {"река", G::Feminine},
      {"холм", G::Masculine},
      {"гора", G::Feminine},
      {"камень", G::Masculine},
      {"луг", G::Masculine},
      {"тропа", G::Feminine},
      {"тропинка", G::Feminine},
      {"дорога", G::Feminine},
      {"лужа", G::Feminine},
      {"озеро", G::Neuter},
      {"рыба", G::Feminine, Animate},
      {"чешуя", G::Feminine},
      {"птица", G::Feminine, Animate},
      {"перья", G::Neuter, false, Plural},
      {"клюв", G::Masculine},
      {"крылья", G::Neuter, false, Plural},
      {"воробей", G::Masculine, Animate},
      {"черепаха", G::Feminine, Animate},
      {"панцирь", G::Masculine},
      {"игла", G::Feminine},
      {"портной", G::Masculine, Animate},
      {"кисть", G::Feminine},
      {"художник", G::Masculine, Animate},
      {"краска", G::Feminine},
      {"холст", G::Masculine},
      {"картина", G::Feminine},
      {"руль", G::Masculine},
      {"водитель", G::Masculine, Animate},
      {"яблоко", G::Neuter},
      {"груша", G::Feminine},
      {"слива", G::Feminine},
      {"морковь", G::Feminine},
      {"ножницы", G::PluralOnly, false, Plural},
  };
  const auto found = std::find_if(words.begin(), words.end(),
                                  [&](const Lexeme& lexeme) { return lexeme.Text == word; });
  return found == words.end() ? nullptr : &*found;
}

// Computes the term that follows the ones in before, whose count n is also the 0-based place of
// the new term. An empty list gives the first term, A. IsRightOption replays whole series through
// this, so the result must depend on nothing but the rule and the earlier terms.
long long NextTerm(const SeriesRule& rule, std::span<const long long> before) {
  const auto n = static_cast<long long>(before.size());
  if (n == 0) return rule.A;
  const long long last = before.back();
  const bool oddPlace = n % 2 == 1;
  switch (rule.Kind) {
    case SeriesKind::Arithmetic:
      return last + rule.B;
    case SeriesKind::Geometric:
      return last * rule.B;
    case SeriesKind::GrowingStep:
      // The step itself grows by C each time. With A 1, B 2 and C 3 the steps are 2, 5, 8 and the
      // series runs 1, 3, 8, 16.
      return last + rule.B + (n - 1) * rule.C;
    case SeriesKind::MultiplyAdd:
      return last * rule.B + rule.C;
    case SeriesKind::AlternatingAdd:
      // The second term is reached by adding B, the third by adding C, and so on in turn. From 10
      // with B 3 and C -1 this gives 10, 13, 12, 15.
      return last + (oddPlace ? rule.B : rule.C);
    case SeriesKind::InterleavedAddMultiply:
      // Two series take turns: one starts at A and adds B, the other starts at C and multiplies by
      // D. Each looks two places back to find its own last term. A 1, B 2, C 3 and D 2 give 1, 3,
      // 3, 6, 5, 12.
      if (n == 1) return rule.C;
      return oddPlace ? before[before.size() - 2] * rule.D : before[before.size() - 2] + rule.B;
    case SeriesKind::SumOfThree:
      // The rule supplies the first three terms as A, B and C, since a sum of three needs that
      // many before it. 1, 2, 3 goes on with 6 and 11.
      if (n == 1) return rule.B;
      if (n == 2) return rule.C;
      return last + before[before.size() - 2] + before[before.size() - 3];
    case SeriesKind::SumOfTwoLess:
      if (n == 1) return rule.B;
      // Here C is taken off each sum of two and isn't a term. A 5, B 7 and C 2 give 5, 7, 10, 15.
      return last + before[before.size() - 2] - rule.C;
    case SeriesKind::InterleavedGrowing: {
      const long long moves = n / 2;  // moves the term's own series has made
      // Each of the two series grows by steps of one, two, three times its factor, so after some
      // moves it has gained the factor times their triangular number. A 10 and B 1 give 10, 11,
      // 13, 16 at the places 0, 2, 4, 6. The halving is exact, because one of two neighbouring
      // numbers is even.
      return oddPlace ? rule.C + rule.D * moves * (moves + 1) / 2
                      : rule.A + rule.B * moves * (moves + 1) / 2;
    }
  }
  return 0;
}

bool HasProperty(const NumberProperty& property, long long value) {
  switch (property.Is) {
    case NumberProperty::Even:
      return value % 2 == 0;
    case NumberProperty::Prime:
      return IsPrime(value);
    case NumberProperty::Square: {
      // Climbs to the first root whose square reaches the value and tests for an exact hit. Zero
      // counts as a square; a negative value stops at root 0 and fails.
      long long root = 0;
      while (root * root < value) ++root;
      return root * root == value;
    }
    case NumberProperty::MultipleOf:
      // The test for zero comes first because a remainder by zero is undefined.
      return property.K != 0 && value % property.K == 0;
  }
  return false;
}

long long Apply(const NumberTransform& transform, long long value) {
  switch (transform.Is) {
    case NumberTransform::Linear:
      return value * transform.K + transform.M;
    case NumberTransform::ProductNext:
      return value * (value + transform.K);
    case NumberTransform::ByParity:
      // Even values are divided and odd ones multiplied with one added: K 2 and M 3 send 6 to 3
      // and 5 to 16. K must not be zero, and an even value that K doesn't divide loses its
      // remainder.
      return value % 2 == 0 ? value / transform.K : value * transform.M + 1;
    case NumberTransform::PlusReversed: {
      // Builds the reversed number digit by digit from the right. Trailing zeros vanish: 120
      // reverses to 21 and the result is 141. For zero or a negative value the loop doesn't run,
      // and the value comes back unchanged.
      long long reversed = 0;
      for (long long rest = value; rest > 0; rest /= 10) reversed = reversed * 10 + rest % 10;
      return value + reversed;
    }
  }
  return 0;
}

// P holds the distance, the first walker's speed and the second walker's speed, in that order.
// Fits and Solve read the same places, so the story, the check and the solution must be changed
// together.
std::string PuzzleText(const Puzzle& puzzle) {
  const auto& p = puzzle.P;
  const auto d = [](long long value) { return std::to_string(value); };
  switch (puzzle.Is) {
    case Puzzle::LateMeeting:
      return "Из двух сёл, между которыми " + d(p[0]) +
             " км, навстречу друг другу вышли два пешехода. Первый идёт со скоростью " + d(p[1]) +
             " км/ч, второй — " + d(p[2]) +
             " км/ч, но вышел на час позже первого. Через сколько часов после выхода первого "
             "они встретятся?";
  }
  return {};
}

// Puts an answer back into the story instead of comparing it with Solve. For a distance of 24 and
// speeds 4 and 6, x = 3 gives 12 and 12, which add up. Times below one hour are refused, since the
// second walker hasn't set out yet and would count as walking backwards.
bool Fits(const Puzzle& puzzle, long long x) {
  const auto& p = puzzle.P;
  switch (puzzle.Is) {
    case Puzzle::LateMeeting: {
      const long long first = p[1] * x, second = p[2] * (x - 1);
      return x >= 1 && first + second == p[0];
    }
  }
  return false;
}

long long Solve(const Puzzle& puzzle) {
  const auto& p = puzzle.P;
  switch (puzzle.Is) {
    case Puzzle::LateMeeting:
      // Comes from p1 * x + p2 * (x - 1) = p0, solved for x: (24 + 6) / (4 + 6) = 3. The division
      // is whole-number, so the result is exact only when the numbers are chosen to divide evenly;
      // 25 would also give 3, which Fits refuses. The speeds must not add up to zero.
      return (p[0] + p[2]) / (p[1] + p[2]);
  }
  return 0;
}

// Reads any trait as an int, so that patterns, steps and comparisons can treat all traits alike.
// SetTrait is the way back, and a new trait needs a case in both.
int TraitValue(const Figure& figure, Trait trait) {
  switch (trait) {
    case Trait::Form:
      return static_cast<int>(figure.Form);
    case Trait::Count:
      return figure.Count;
    case Trait::Paint:
      return static_cast<int>(figure.Paint);
    case Trait::Lines:
      return figure.Lines;
    case Trait::Dot:
      return figure.Dot;
    case Trait::Hand:
      return figure.Hand;
    case Trait::Shown:
      return static_cast<int>(figure.Shown);
    case Trait::Turn:
      return figure.Turn;
    case Trait::Mirrored:
      return figure.Mirrored ? 1 : 0;
  }
  return 0;
}

// The value is cast without a check, so for the enum traits it has to be a number the enum has.
// Callers pass wrapped values, but form and piece have a cycle of 0, so nothing brings those into
// range.
void SetTrait(Figure& figure, Trait trait, int value) {
  switch (trait) {
    case Trait::Form:
      figure.Form = static_cast<Shape>(value);
      break;
    case Trait::Count:
      figure.Count = value;
      break;
    case Trait::Paint:
      figure.Paint = static_cast<Fill>(value);
      break;
    case Trait::Lines:
      figure.Lines = value;
      break;
    case Trait::Dot:
      figure.Dot = value;
      break;
    case Trait::Hand:
      figure.Hand = value;
      break;
    case Trait::Shown:
      figure.Shown = static_cast<Piece>(value);
      break;
    case Trait::Turn:
      figure.Turn = value;
      break;
    case Trait::Mirrored:
      figure.Mirrored = value != 0;
      break;
  }
}

// The number of values after which a trait is back at its start, for use with Wrap. Zero marks
// traits that don't go round: form, count, lines and piece.
int Cycle(Trait trait) {
  switch (trait) {
    case Trait::Dot:
    case Trait::Hand:
      return 8;
    case Trait::Turn:
      return 4;
    case Trait::Paint:
      return 3;
    case Trait::Mirrored:
      return 2;
    default:
      return 0;
  }
}

std::string TraitName(Trait trait) {
  // Indexed by the enum's number, so the names must stay in the order of Trait.
  static const char* const names[] = {"form", "count", "paint", "lines", "dot",
                                      "hand", "piece", "turn",  "mirror"};
  return names[static_cast<int>(trait)];
}

Figure Turned(Figure figure, int quarters) {
  // Wrapping lets the quarters be negative or more than a full circle: turn 3 plus 2 quarters
  // gives turn 1.
  figure.Turn = Wrap(figure.Turn + quarters, 4);
  return figure;
}

Figure Mirrored(Figure figure) {
  // Mirroring a turned piece equals turning the mirrored piece the other way.
  figure.Mirrored = !figure.Mirrored;
  // Turns 1 and 3 change places, while 0 and 2 stay as they are.
  figure.Turn = Wrap(-figure.Turn, 4);
  return figure;
}

// Begins with the rule's base figure and overwrites only the traits that have a pattern, so the
// others are the same in every cell.
Figure FigureAt(const MatrixRule& rule, int row, int column) {
  Figure figure = rule.Base;
  for (const auto& [trait, pattern] : rule.Patterns) {
    SetTrait(figure, trait, PatternValue(pattern, row, column, Cycle(trait)));
  }
  return figure;
}

// Checks a complete grid of nine figures in row order, one trait at a time. Named traits must keep
// their pattern's relation, and every other trait must stay at its base value, so an option that
// gets the pattern right but changes something else is still wrong. A grid of another size is
// refused, which Holds depends on for its indexing.
bool Obeys(const MatrixRule& rule, std::span<const Figure> grid) {
  if (grid.size() != static_cast<std::size_t>(MatrixSize * MatrixSize)) return false;
  for (int t = 0; t < TraitCount; ++t) {
    const auto trait = static_cast<Trait>(t);
    std::vector<int> values;
    for (const Figure& figure : grid) values.push_back(TraitValue(figure, trait));
    const auto named = std::find_if(rule.Patterns.begin(), rule.Patterns.end(),
                                    [&](const auto& entry) { return entry.first == trait; });
    if (named == rule.Patterns.end()) {
      const int base = TraitValue(rule.Base, trait);
      if (std::any_of(values.begin(), values.end(), [&](int v) { return v != base; })) return false;
    } else if (!Holds(named->second.Is, Cycle(trait), values)) {
      return false;
    }
  }
  return true;
}

// Computes the figure at a 0-based place straight from the first one, without the terms between. A
// step of 1 with a growth of 1 moves a trait by 0, 1, 3, 6 in total. Growths only take effect on
// traits that also have a step, because they are looked up inside the loop over Steps.
Figure SeriesTerm(const FigureSeries& series, int index) {
  Figure figure = series.First;
  for (const auto& [trait, step] : series.Steps) {
    int moved = step * index;
    for (const auto& [grown, growth] : series.Growths) {
      if (grown == trait) moved += growth * index * (index - 1) / 2;
    }
    SetTrait(figure, trait, Wrap(TraitValue(series.First, trait) + moved, Cycle(trait)));
  }
  return figure;
}

// Squares are coordinate pairs on a small grid. None of the five pieces looks the same after a
// turn or a mirroring, so their poses are all different pictures. A new piece has to keep that:
// turn and mirror are compared as numbers, and a symmetric piece would make two identical pictures
// count as different.
std::vector<std::pair<int, int>> PieceSquares(Piece piece) {
  switch (piece) {
    case Piece::None:
      break;
    case Piece::Hook:
      return {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}};
    case Piece::Boot:
      return {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 1}, {0, 3}};
    case Piece::Flag:
      return {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 1}, {0, 2}, {0, 3}};
    case Piece::Seat:
      return {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 2}, {2, 0}, {0, 3}};
    case Piece::Stair:
      return {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {2, 3}};
  }
  return {};
}

Figure Transformed(const FigureTransform& transform) {
  // The mirroring comes before the turn, and the order matters. A sample at turn 1, mirrored and
  // then turned by one quarter, goes 1, 3, 0; turned first it would go 1, 2, 2.
  const Figure mirrored = transform.Mirror ? Mirrored(transform.Sample) : transform.Sample;
  return Turned(mirrored, transform.Quarters);
}

// Gives each feature as a string, so that SingledOut can compare any of them in the same way. The
// text is matched as it stands, and capital vowels don't count as syllables here.
std::string FeatureValue(const Word& word, WordFeature feature) {
  const std::vector<std::string> letters = Characters(word.Text);
  switch (feature) {
    case WordFeature::Category:
      return word.Category;
    case WordFeature::Gender: {
      // A word missing from the list gets a question mark, so unknown words agree with one another
      // and differ from every known gender.
      const Lexeme* lexeme = LookUp(word.Text);
      return lexeme == nullptr ? "?" : std::to_string(static_cast<int>(lexeme->Kind));
    }
    case WordFeature::Syllables: {
      static const std::set<std::string> vowels = {"а", "е", "ё", "и", "о",
                                                   "у", "ы", "э", "ю", "я"};
      return std::to_string(std::count_if(letters.begin(), letters.end(),
                                          [](const std::string& c) { return vowels.contains(c); }));
    }
    case WordFeature::Letters:
      return std::to_string(letters.size());
    case WordFeature::FirstLetter:
      return letters.empty() ? "" : letters.front();
    case WordFeature::LastLetter:
      return letters.empty() ? "" : letters.back();
  }
  return {};
}

std::string FeatureName(WordFeature feature) {
  // Indexed by the enum's number, so the order must follow WordFeature.
  static const char* const names[] = {"meaning",      "gender",       "syllables",
                                      "letter count", "first letter", "last letter"};
  return names[static_cast<int>(feature)];
}

bool Related(const Relation& relation, std::string_view first, std::string_view second) {
  if (relation.Is == WordRelation::Code) {
    // A word that can't be coded, whether through a foreign character or a shift past the
    // alphabet, simply isn't related. Without the catch, one such option would end the check with
    // an exception.
    try {
      return Encoded(relation, first) == second;
    } catch (const std::exception&) {
      return false;
    }
  }
  const std::vector<WordPair>& pairs = Pairs(relation.Is);
  // Both words must match in the order of the table: страница and книга are related as part and
  // whole, книга and страница are not.
  return std::find(pairs.begin(), pairs.end(), WordPair{first, second}) != pairs.end();
}

// Works out the second word from the first, and its result is one that Related accepts. It throws
// when the table has no such first word, and for a code it passes on what Encoded throws.
std::string Partner(const Relation& relation, std::string_view first) {
  if (relation.Is == WordRelation::Code) return Encoded(relation, first);
  for (const WordPair& pair : Pairs(relation.Is)) {
    if (pair.first == first) return std::string(pair.second);
  }
  throw std::invalid_argument("no partner for " + std::string(first));
}

// Each kind of statement needs its own grammatical forms, which is why a term carries its plural
// and instrumental beside the singular. Subject and Predicate are indices into Terms, and a wrong
// one throws.
std::string StatementText(const Syllogism& syllogism, const Statement& statement) {
  const Term& s = syllogism.Terms.at(static_cast<std::size_t>(statement.Subject));
  const Term& p = syllogism.Terms.at(static_cast<std::size_t>(statement.Predicate));
  switch (statement.Is) {
    case Statement::All:
      return "Все " + s.Plural + " — " + p.Plural + ".";
    case Statement::Some:
      return "Некоторые " + s.Plural + " — " + p.Plural + ".";
    case Statement::None:
      return "Ни один " + s.Singular + " не является " + p.Instrumental + ".";
    case Statement::SomeNot:
      return "Некоторые " + s.Plural + " не являются " + p.PluralInstrumental + ".";
  }
  return {};
}

namespace {

// A world says which of the eight kinds of person (in or out of each group) exist.
bool TrueIn(unsigned world, const Statement& statement) {
  // Groups are bits of the kind's number: kind 5 is binary 101, a person in groups 0 and 2 but not
  // in 1. The four statements then need just two facts, whether someone is in both groups and
  // whether someone is in the subject alone. With an empty subject both All and None would hold,
  // and Follows leaves such worlds out.
  bool someBoth = false, someOnlySubject = false;
  for (unsigned kind = 0; kind < 8; ++kind) {
    if ((world >> kind & 1U) == 0) continue;
    const bool inSubject = (kind >> statement.Subject & 1U) != 0;
    const bool inPredicate = (kind >> statement.Predicate & 1U) != 0;
    someBoth = someBoth || (inSubject && inPredicate);
    someOnlySubject = someOnlySubject || (inSubject && !inPredicate);
  }
  switch (statement.Is) {
    case Statement::All:
      return !someOnlySubject;
    case Statement::Some:
      return someBoth;
    case Statement::None:
      return !someBoth;
    case Statement::SomeNot:
      return someOnlySubject;
  }
  return false;
}

}  // namespace

bool Follows(const Syllogism& syllogism, const Statement& conclusion) {
  // Tries every possible world, 2 to the 8th of them, and looks for one where both premises hold
  // and the conclusion fails. One is enough to refuse the conclusion. If no world satisfies both
  // premises, any conclusion follows.
  for (unsigned world = 0; world < 256; ++world) {
    // Worlds with an empty group are skipped, so that "all" also implies "some", as it does in
    // everyday speech and classical syllogisms.
    bool everyGroup = true;
    for (unsigned group = 0; group < 3; ++group) {
      bool found = false;
      for (unsigned kind = 0; kind < 8; ++kind) {
        found = found || ((world >> kind & 1U) != 0 && (kind >> group & 1U) != 0);
      }
      everyGroup = everyGroup && found;
    }
    if (!everyGroup) continue;
    if (!TrueIn(world, syllogism.Premises[0]) || !TrueIn(world, syllogism.Premises[1])) continue;
    if (!TrueIn(world, conclusion)) return false;
  }
  return true;
}

std::vector<std::vector<int>> AgreeingOrders(const Ordering& ordering) {
  std::vector<int> order(ordering.People.size());
  // next_permutation goes through all orders only when it starts from the sorted one, which
  // filling with 0, 1, 2 provides. An order lists people from oldest to youngest. The number tried
  // is the factorial of the group's size, 24 for four people, so the group has to stay small.
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<int>> agreeing;
  do {
    const auto place = [&](int person) {
      return std::find(order.begin(), order.end(), person) - order.begin();
    };
    if (std::all_of(ordering.Facts.begin(), ordering.Facts.end(),
                    [&](const AgeFact& fact) { return place(fact.Older) < place(fact.Younger); })) {
      agreeing.push_back(order);
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return agreeing;
}

std::string FactText(const Ordering& ordering, const AgeFact& fact) {
  const Person& older = ordering.People.at(static_cast<std::size_t>(fact.Older));
  const Person& younger = ordering.People.at(static_cast<std::size_t>(fact.Younger));
  // The same fact can be told from either side. The person named first stands in the nominative
  // and the other in the genitive, so the names swap roles along with the adjective.
  return fact.ToldAsYounger ? younger.Name + " младше " + older.Genitive + "."
                            : older.Name + " старше " + younger.Genitive + ".";
}

std::string SectionName(Section section) {
  switch (section) {
    case Section::FiguralSpatial:
      return "figural and spatial";
    case Section::Numeric:
      return "numeric";
    case Section::VerbalLogical:
      return "verbal and logical";
  }
  return {};
}

Section SectionOf(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::NumberSeries:
    case QuestionKind::NumberAnalogyKind:
    case QuestionKind::OddNumberKind:
    case QuestionKind::WordProblem:
      return Section::Numeric;
    case QuestionKind::FigureMatrixKind:
    case QuestionKind::FigureSeriesKind:
    case QuestionKind::RotationMirror:
    case QuestionKind::OddFigureKind:
      return Section::FiguralSpatial;
    // Catches the word and logic kinds. A new kind lands in this section unless it gets a case
    // above.
    default:
      return Section::VerbalLogical;
  }
}

std::string KindName(QuestionKind kind) {
  // Indexed by the enum's number: the names must stay in the order of QuestionKind, and a new kind
  // needs a name at the same place.
  static const char* const names[] = {
      "number series",  "number analogy", "odd number out", "word problem", "figure matrix",
      "figure series",  "turn or mirror", "odd figure out", "word analogy", "cipher",
      "classification", "syllogism",      "order by age"};
  return names[static_cast<int>(kind)];
}

// Derives the answer from the body's rule on every call. Where examples, terms or cells are shown,
// they are checked too, so a question whose shown part breaks its own rule has no right option at
// all.
bool IsRightOption(const Question& question, int option) {
  // Numbers outside the range are simply wrong. This must come before the subtraction, since the
  // branches below use the index without a check.
  if (option < 1 || option > OptionCount) return false;
  const auto index = static_cast<std::size_t>(option - 1);
  return std::visit(
      [&](const auto& body) -> bool {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          std::vector<long long> terms = body.Shown;
          terms.push_back(body.Options[index]);
          for (std::size_t i = 0; i < terms.size(); ++i) {
            // Looks at only the terms before place i, so each term, the first included, is checked
            // against what the rule gives from its predecessors.
            const std::span<const long long> before(terms.data(), i);
            if (terms[i] != NextTerm(body.Rule, before)) return false;
          }
          return true;
        } else if constexpr (std::is_same_v<Body, OddNumber>) {
          std::array<bool, OptionCount> has{};
          for (std::size_t i = 0; i < has.size(); ++i) {
            has[i] = HasProperty(body.Shared, body.Options[i]);
          }
          // The right option is the one without the property the other three share. For evenness
          // and 4, 6, 9, 8 that is the third. When a single option has the property and three lack
          // it, the last test fails and no option is right.
          return SingledOut(has) == static_cast<int>(index) && !has[index];
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          for (const auto& [from, to] : body.Examples) {
            if (Apply(body.Rule, from) != to) return false;
          }
          return Apply(body.Rule, body.Query) == body.Options[index];
        } else if constexpr (std::is_same_v<Body, Puzzle>) {
          // Uses Fits instead of comparing with Solve, so the option is tested against the story
          // itself.
          return Fits(body, body.Options[index]);
        } else if constexpr (std::is_same_v<Body, FigureMatrix>) {
          std::vector<Figure> grid = body.Cells;
          // The option takes the place after the shown cells, the bottom right corner, and Obeys
          // then judges the full grid.
          grid.push_back(body.Options[index]);
          return Obeys(body.Rule, grid);
        } else if constexpr (std::is_same_v<Body, FigureSeries>) {
          for (std::size_t i = 0; i < body.Cells.size(); ++i) {
            if (!(body.Cells[i] == SeriesTerm(body, static_cast<int>(i)))) return false;
          }
          return body.Options[index] == SeriesTerm(body, static_cast<int>(body.Cells.size()));
        } else if constexpr (std::is_same_v<Body, FigureTransform>) {
          return body.Options[index] == Transformed(body);
        } else if constexpr (std::is_same_v<Body, OddFigure>) {
          std::array<int, OptionCount> values{};
          for (std::size_t i = 0; i < values.size(); ++i) {
            // Only the trait named by the rule decides; other traits that single something out are
            // reported by ShortcutsToTheAnswer.
            values[i] = TraitValue(body.Options[i], body.Rule);
          }
          return SingledOut(values) == static_cast<int>(index);
        } else if constexpr (std::is_same_v<Body, OddWord>) {
          std::array<std::string, OptionCount> values;
          for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = FeatureValue(body.Options[i], WordFeature::Category);
          }
          return SingledOut(values) == static_cast<int>(index);
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          return Related(body.Rule, body.Example.first, body.Example.second) &&
                 Related(body.Rule, body.Query, body.Options[index]);
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          return Follows(body, body.Options[index]);
        } else {
          const std::vector<std::vector<int>> orders = AgreeingOrders(body);
          // The facts must leave exactly one order, otherwise nobody's place is certain and no
          // option is right. Rank counts from 0 at the oldest.
          return orders.size() == 1 &&
                 orders.front().at(static_cast<std::size_t>(body.Rank)) == body.Options[index];
        }
      },
      question.Body);
}

std::vector<std::string> StemLines(const Question& question) {
  return std::visit(
      [](const auto& body) -> std::vector<std::string> {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          return {SeriesLine(body)};
        } else if constexpr (std::is_same_v<Body, OddNumber>) {
          std::string line;
          // For the odd-one-out kinds the options are also the stem, listed on one line.
          for (long long item : body.Options) line += (line.empty() ? "" : ", ") + Decimal(item);
          return {line};
        } else if constexpr (std::is_same_v<Body, OddWord>) {
          std::string line;
          for (const Word& item : body.Options) line += (line.empty() ? "" : ", ") + item.Text;
          return {line};
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          std::vector<std::string> lines;
          for (const auto& [from, to] : body.Examples) {
            lines.push_back(Decimal(from) + "  →  " + Decimal(to));
          }
          lines.push_back(Decimal(body.Query) + "  →  ?");
          return lines;
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          const std::string link = body.Rule.Is == WordRelation::Code ? "  →  " : " — ";
          return {body.Example.first + link + body.Example.second, body.Query + link + "?"};
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          return {StatementText(body, body.Premises[0]), StatementText(body, body.Premises[1])};
        } else if constexpr (std::is_same_v<Body, Ordering>) {
          std::vector<std::string> lines;
          for (const AgeFact& fact : body.Facts) lines.push_back(FactText(body, fact));
          return lines;
        } else {
          // Figure questions and word problems have no lines of their own.
          return {};
        }
      },
      question.Body);
}

// Option numbers outside the range throw for bodies with text options, because 0 becomes a huge
// index and the access is checked. For figure bodies the result is empty whatever the number, and
// SurfaceShortcuts uses that to tell that there is nothing to read.
std::string OptionText(const Question& question, int option) {
  const auto index = static_cast<std::size_t>(option - 1);
  return std::visit(
      [&](const auto& body) -> std::string {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, OddWord>) {
          return body.Options.at(index).Text;
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          return body.Options.at(index);
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          return StatementText(body, body.Options.at(index));
        } else if constexpr (std::is_same_v<Body, Ordering>) {
          // An ordering's options are indices into People, so the name takes a second lookup.
          return body.People.at(static_cast<std::size_t>(body.Options.at(index))).Name;
        } else if constexpr (std::is_same_v<Body, Series> || std::is_same_v<Body, OddNumber> ||
                             std::is_same_v<Body, NumberAnalogy> || std::is_same_v<Body, Puzzle>) {
          return Decimal(body.Options.at(index));
        } else {
          return {};
        }
      },
      question.Body);
}

std::vector<Figure> OptionFigures(const Question& question) {
  return std::visit(
      [](const auto& body) -> std::vector<Figure> {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, FigureMatrix> || std::is_same_v<Body, FigureSeries> ||
                      std::is_same_v<Body, FigureTransform> || std::is_same_v<Body, OddFigure>) {
          return {body.Options.begin(), body.Options.end()};
        } else {
          return {};
        }
      },
      question.Body);
}

namespace {

// Russian letters in lower case; everything else as it is.
std::string Lower(const std::string& character) {
  // Ё lies outside the run of the other capitals in Unicode and needs a case of its own.
  if (character == "Ё") return "ё";
  if (character.size() != 2 || static_cast<unsigned char>(character[0]) != 0xD0) return character;
  const auto second = static_cast<unsigned char>(character[1]);
  // In UTF-8 the capitals А to П and their small letters share the first byte D0, with the second
  // byte 0x20 higher.
  if (second >= 0x90 && second <= 0x9F) return {'\xD0', static_cast<char>(second + 0x20)};
  // From Р on the small letters move to the first byte D1, so both bytes change: Р is D0 A0 and р
  // is D1 80.
  if (second >= 0xA0 && second <= 0xAF) return {'\xD1', static_cast<char>(second - 0x20)};
  return character;
}

bool IsLetter(const std::string& character) {
  // The cast matters because isalpha is undefined for a negative char.
  if (character.size() == 1) return std::isalpha(static_cast<unsigned char>(character[0])) != 0;
  const std::string lower = Lower(character);
  // The comparison is by bytes, which for UTF-8 follows code point order. ё comes after я there
  // and is tested by itself.
  return lower == "ё" || (lower >= "а" && lower <= "п") || (lower >= "р" && lower <= "я");
}

// The words of a text in lower case, without punctuation.
std::vector<std::string> WordsOf(std::string_view text) {
  // The last element is always the word being built. A non-letter closes it only if it has
  // letters, so a dash between spaces adds no empty words, and an empty one left at the end is
  // removed. A hyphen or digit also splits a word in two.
  std::vector<std::string> words(1);
  for (const std::string& character : Characters(text)) {
    if (IsLetter(character)) {
      words.back() += Lower(character);
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

long long LetterCount(std::string_view text) {
  long long count = 0;
  // Counts by way of WordsOf, so spaces, dashes and full stops don't make a statement longer.
  for (const std::string& word : WordsOf(text))
    count += static_cast<long long>(Characters(word).size());
  return count;
}

long long SyllableCount(std::string_view text) {
  static const std::set<std::string> vowels = {"а", "е", "ё", "и", "о", "у", "ы", "э", "ю", "я"};
  long long count = 0;
  for (const std::string& word : WordsOf(text)) {
    // One vowel makes one syllable in Russian. WordsOf has already lowered the letters, so capital
    // vowels count as well.
    for (const std::string& character : Characters(word)) count += vowels.contains(character);
  }
  return count;
}

// The options holding the largest (or smallest) value; none when all four hold the same.
std::vector<int> Extreme(const std::array<long long, OptionCount>& values, bool largest) {
  // Ties are all returned: for 4, 7, 7, 5 the largest gives options 2 and 3.
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  if (*low == *high) return {};
  std::vector<int> picks;
  for (int option = 1; option <= OptionCount; ++option) {
    if (values[static_cast<std::size_t>(option - 1)] == (largest ? *high : *low)) {
      picks.push_back(option);
    }
  }
  return picks;
}

// The one option that has it while the other three do not.
std::vector<int> OnlyOne(const std::array<bool, OptionCount>& has) {
  // One-sided, unlike Alone: three true and one false gives nothing, so callers also pass the
  // opposite property when both matter.
  if (std::count(has.begin(), has.end(), true) != 1) return {};
  return {static_cast<int>(std::find(has.begin(), has.end(), true) - has.begin()) + 1};
}

template <typename Value>
std::vector<int> Alone(const std::array<Value, OptionCount>& values) {
  const int odd = SingledOut(values);
  return odd < 0 ? std::vector<int>{} : std::vector<int>{odd + 1};
}

// Words, names or statements: what a test-taker sees without reading them for their sense.
std::vector<Shortcut> TextShortcuts(const Question& question) {
  std::array<std::string, OptionCount> texts;
  for (int option = 1; option <= OptionCount; ++option) {
    // Read through OptionText, so the tricks see exactly the text that is offered.
    texts[static_cast<std::size_t>(option - 1)] = OptionText(question, option);
  }
  std::array<long long, OptionCount> letters{}, syllables{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    letters[i] = LetterCount(texts[i]);
    syllables[i] = SyllableCount(texts[i]);
  }
  std::vector<Shortcut> shortcuts = {
      {"the longest option by letters", Extreme(letters, true), false},
      {"the shortest option by letters", Extreme(letters, false), false},
      {"the longest option by syllables", Extreme(syllables, true), false},
      {"the shortest option by syllables", Extreme(syllables, false), false},
  };
  if (const auto* ordering = BodyOf<Ordering>(question)) {
    std::array<bool, OptionCount> male{}, female{};
    for (std::size_t i = 0; i < male.size(); ++i) {
      male[i] = ordering->People.at(static_cast<std::size_t>(ordering->Options[i])).Male;
      female[i] = !male[i];
    }
    shortcuts.push_back({"the only male name", OnlyOne(male), false});
    shortcuts.push_back({"the only female name", OnlyOne(female), false});
  } else if (const auto* syllogism = BodyOf<Syllogism>(question)) {
    // Sets, so a word repeated within one option counts once.
    std::array<std::set<std::string>, OptionCount> words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::vector<std::string> list = WordsOf(texts[i]);
      words[i] = {list.begin(), list.end()};
    }
    std::set<std::string> stem;
    for (const Statement& premise : syllogism->Premises) {
      for (const std::string& word : WordsOf(StatementText(*syllogism, premise))) stem.insert(word);
    }
    std::array<long long, OptionCount> withOthers{}, withStem{};
    std::array<bool, OptionCount> negative{}, affirmative{}, universal{}, particular{};
    for (std::size_t i = 0; i < words.size(); ++i) {
      // withOthers adds one for each other option containing the word, so a word found in all four
      // options counts three times. withStem counts the option's words that occur in either
      // premise.
      for (const std::string& word : words[i]) {
        for (std::size_t j = 0; j < words.size(); ++j)
          withOthers[i] += j != i && words[j].contains(word);
        withStem[i] += stem.contains(word);
      }
      const Statement::Kind kind = syllogism->Options[i].Is;
      negative[i] = kind == Statement::None || kind == Statement::SomeNot;
      affirmative[i] = !negative[i];
      universal[i] = kind == Statement::All || kind == Statement::None;
      particular[i] = !universal[i];
    }
    shortcuts.insert(
        shortcuts.end(),
        {{"the option sharing the most words with the others", Extreme(withOthers, true), false},
         {"the option sharing the fewest words with the others", Extreme(withOthers, false), false},
         {"the option sharing the most words with the statements", Extreme(withStem, true), false},
         {"the option sharing the fewest words with the statements", Extreme(withStem, false),
          false},
         {"the only negative statement", OnlyOne(negative), false},
         {"the only affirmative statement", OnlyOne(affirmative), false},
         {"the only universal statement", OnlyOne(universal), false},
         {"the only particular statement", OnlyOne(particular), false}});
  } else {
    std::array<std::string, OptionCount> animacy, gender, number;
    std::array<bool, OptionCount> proper{};
    // Becomes false as soon as one option isn't in the word list. The grammar tricks are then
    // dropped, since the blank entry of an unknown word could stand alone by accident.
    bool known = true;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const Lexeme* lexeme = LookUp(texts[i]);
      known = known && lexeme != nullptr;
      if (lexeme != nullptr) {
        animacy[i] = lexeme->Animate ? "animate" : "inanimate";
        gender[i] = std::to_string(static_cast<int>(lexeme->Kind));
        number[i] = lexeme->Plural ? "plural" : "singular";
      }
      const std::vector<std::string> characters = Characters(texts[i]);
      // A first letter that changes when lowered is a capital one, which marks a name.
      proper[i] = !characters.empty() && Lower(characters.front()) != characters.front();
    }
    shortcuts.push_back({"the only proper name", OnlyOne(proper), false});
    if (known) {
      shortcuts.insert(shortcuts.end(),
                       {{"the word alone in animacy", Alone(animacy), false},
                        {"the word alone in gender", Alone(gender), false},
                        {"the word alone in grammatical number", Alone(number), false}});
    }
  }
  return shortcuts;
}

// The numbers a test-taker sees above the options.
std::vector<long long> ShownNumbers(const Question& question) {
  if (const auto* series = BodyOf<Series>(question)) return series->Shown;
  if (const auto* analogy = BodyOf<NumberAnalogy>(question)) {
    std::vector<long long> shown;
    for (const auto& [from, to] : analogy->Examples) shown.insert(shown.end(), {from, to});
    shown.push_back(analogy->Query);
    return shown;
  }
  if (const auto* puzzle = BodyOf<Puzzle>(question)) return {puzzle->P.begin(), puzzle->P.end()};
  return {};
}

std::vector<Shortcut> NumberShortcuts(const Question& question) {
  std::array<long long, OptionCount> values{};
  for (int option = 1; option <= OptionCount; ++option) {
    // Parses the option's text back into a number and throws if it isn't one, so this may only be
    // called for kinds that AnsweredWithNumber accepts.
    values[static_cast<std::size_t>(option - 1)] = std::stoll(OptionText(question, option));
  }
  std::array<bool, OptionCount> even{}, odd{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    even[i] = values[i] % 2 == 0;
    odd[i] = !even[i];
  }
  std::set<int> multiples;
  for (long long shown : ShownNumbers(question)) {
    // Everything is a multiple of 1, and a remainder by 0 is undefined, so only numbers from 2 up
    // are tried.
    if (shown < 2) continue;
    std::array<bool, OptionCount> divisible{};
    for (std::size_t i = 0; i < values.size(); ++i) divisible[i] = values[i] % shown == 0;
    // Different shown numbers can point to different options. With options 12, 13, 14, 15, a shown
    // 5 adds the fourth and a shown 7 the third. The set keeps each option once and in order.
    for (int option : OnlyOne(divisible)) multiples.insert(option);
  }
  // The last trick sets TiesCount, because its picks come from several shown numbers and remain
  // telling when there is more than one.
  return {{"the only even option", OnlyOne(even), false},
          {"the only odd option", OnlyOne(odd), false},
          {"the only multiple of a number shown", {multiples.begin(), multiples.end()}, true}};
}

int RightOption(const Question& question) {
  // Gives 0 when no option is right and -1 when several are. Once at -1 it stays there, since only
  // 0 lets an option number in. Callers treat both as having no answer.
  int right = 0;
  for (int option = 1; option <= OptionCount; ++option) {
    if (IsRightOption(question, option)) right = right == 0 ? option : -1;
  }
  return right;
}

bool AnsweredWithNumber(QuestionKind kind) {
  return kind == QuestionKind::NumberSeries || kind == QuestionKind::NumberAnalogyKind ||
         kind == QuestionKind::WordProblem;
}

}  // namespace

std::vector<Shortcut> SurfaceShortcuts(const Question& question) {
  // In an odd-one-out item the odd one is meant to stand out; its listed traits are checked apart.
  if (question.Kind == QuestionKind::OddFigureKind ||
      question.Kind == QuestionKind::OddNumberKind) {
    return {};
  }
  // Chooses how to look at the options: numbers by value, codes letter by letter, figures by
  // property and the rest as text. The number kinds must leave first, because they would otherwise
  // end up among the text tricks.
  if (AnsweredWithNumber(question.Kind)) return NumberShortcuts(question);
  std::vector<std::vector<std::string>> options;
  const auto* code = BodyOf<WordAnalogy>(question);
  if (code && code->Rule.Is == WordRelation::Code) {
    std::size_t longest = 0;
    for (const std::string& option : code->Options) {
      longest = std::max(longest, Characters(option).size());
    }
    for (const std::string& option : code->Options) {
      std::vector<std::string> letters = Characters(option);
      // Shorter codes are filled up with empty strings, because ShortcutsOver reads the same
      // position in every option. A missing letter then counts as a value of its own.
      letters.resize(longest);
      options.push_back(letters);
    }
  } else {
    for (const Figure& figure : OptionFigures(question)) {
      std::vector<std::string> properties;
      for (int value : FigureProperties(figure)) properties.push_back(std::to_string(value));
      options.push_back(properties);
    }
  }
  // Without a row for each option there were neither codes nor figures, so the options are text,
  // or there is nothing to look at.
  if (options.size() != static_cast<std::size_t>(OptionCount)) {
    return OptionText(question, 1).empty() ? std::vector<Shortcut>{} : TextShortcuts(question);
  }
  std::vector<Shortcut> shortcuts = ShortcutsOver(options);
  const std::vector<Figure> figures = OptionFigures(question);
  // Only figures get the tricks below; a coded word analogy has none and ends with the four from
  // ShortcutsOver.
  if (!figures.empty()) {
    std::array<long long, OptionCount> lines{};
    // Each set bit of Lines is one stroke, so a value of 5 counts as two.
    for (std::size_t i = 0; i < lines.size(); ++i)
      lines[i] = std::popcount(static_cast<unsigned>(figures[i].Lines));
    shortcuts.push_back({"the option with the fewest lines", Extreme(lines, false), false});
    shortcuts.push_back({"the option with the most lines", Extreme(lines, true), false});
  }
  const std::vector<Figure>* cells = nullptr;
  if (const auto* matrix = BodyOf<FigureMatrix>(question)) cells = &matrix->Cells;
  if (const auto* series = BodyOf<FigureSeries>(question)) cells = &series->Cells;
  if (cells != nullptr) {
    // For each property, the values that occur in some shown cell.
    std::vector<std::set<int>> seen;
    for (const Figure& cell : *cells) {
      const std::vector<int> properties = FigureProperties(cell);
      seen.resize(properties.size());
      for (std::size_t i = 0; i < properties.size(); ++i) seen[i].insert(properties[i]);
    }
    std::vector<int> repeating, fresh, familiar, unfamiliar;
    for (int option = 1; option <= OptionCount; ++option) {
      const Figure& figure = figures[static_cast<std::size_t>(option - 1)];
      const bool repeats = std::find(cells->begin(), cells->end(), figure) != cells->end();
      (repeats ? repeating : fresh).push_back(option);
      const std::vector<int> properties = FigureProperties(figure);
      bool known = true;
      for (std::size_t i = 0; i < properties.size(); ++i) {
        // An option is familiar when each of its values has been seen somewhere, even if never
        // together in one cell.
        known = known && seen[i].contains(properties[i]);
      }
      (known ? familiar : unfamiliar).push_back(option);
    }
    // Leaving out the options that repeat a cell, or that bring in something no cell has,
    // narrows the choice but picks nothing, unless it leaves one option or leaves out only one.
    const auto only = [](const std::vector<int>& picks) {
      return picks.size() == 1 ? picks : std::vector<int>{};
    };
    shortcuts.push_back({"the only option that repeats a shown cell", only(repeating)});
    shortcuts.push_back({"the only option that repeats no shown cell", only(fresh)});
    shortcuts.push_back({"the only option made of what the cells show", only(familiar)});
    shortcuts.push_back({"the only option with something no cell shows", only(unfamiliar)});
  }
  return shortcuts;
}

// Lists the reasons why the question can be answered without its rule, or is unclear; an empty
// result means none was found. Odd-one-out items are checked for a second feature that singles out
// an option, words for being in the list, and then the surface tricks for hitting the right
// option.
std::vector<std::string> ShortcutsToTheAnswer(const Question& question) {
  std::vector<std::string> found;
  if (const auto* odd = BodyOf<OddWord>(question)) {
    for (WordFeature feature : WordFeatures) {
      // The category is the intended rule; any other feature that sets one word apart is reported,
      // whether it points to the right word or to a rival.
      if (feature == WordFeature::Category) continue;
      std::array<std::string, OptionCount> values;
      for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = FeatureValue(odd->Options[i], feature);
      }
      const int singled = SingledOut(values);
      if (singled >= 0) {
        found.push_back(FeatureName(feature) + " singles out option " +
                        std::to_string(singled + 1));
      }
    }
  }
  if (const auto* odd = BodyOf<OddFigure>(question)) {
    for (Trait trait : odd->Listed) {
      if (trait == odd->Rule) continue;
      std::array<int, OptionCount> values{};
      for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = TraitValue(odd->Options[i], trait);
      const int singled = SingledOut(values);
      if (singled >= 0) {
        found.push_back(TraitName(trait) + " singles out option " + std::to_string(singled + 1));
      }
    }
    // Odd figures end here, since standing out is their purpose and SurfaceShortcuts gives nothing
    // for them.
    return found;
  }
  std::vector<std::string> words;
  if (question.Kind == QuestionKind::Classification ||
      question.Kind == QuestionKind::WordAnalogyKind) {
    for (int option = 1; option <= OptionCount; ++option)
      words.push_back(OptionText(question, option));
  }
  if (const auto* analogy = BodyOf<WordAnalogy>(question);
      analogy && question.Kind == QuestionKind::WordAnalogyKind) {
    words.insert(words.end(), {analogy->Example.first, analogy->Example.second, analogy->Query});
  }
  for (const std::string& word : words) {
    if (LookUp(word) == nullptr) found.push_back("«" + word + "» is not among the everyday words");
  }
  const int right = RightOption(question);
  // Without exactly one right option there is nothing for a trick to hit, but what was found above
  // is still reported.
  if (right <= 0) return found;
  for (const Shortcut& shortcut : SurfaceShortcuts(question)) {
    const bool picksRight =
        std::find(shortcut.Picks.begin(), shortcut.Picks.end(), right) != shortcut.Picks.end();
    // A trick normally counts only when it picks the right option alone. With TiesCount it may
    // pick up to three, as long as at least one option is left out.
    const std::size_t most = shortcut.TiesCount ? OptionCount - 1 : 1;
    if (picksRight && shortcut.Picks.size() <= most) found.push_back(shortcut.Name);
  }
  return found;
}

// Measures how well each guessing trick would do over a whole set. A trick that is harmless in one
// question can still pay off when it works again and again.
std::vector<StrategyScore> StrategyScores(std::span<const Question> questions) {
  std::vector<StrategyScore> scores;
  const auto tally = [&](const std::string& name, const std::vector<int>& picks, int right,
                         int number) {
    auto score = std::find_if(scores.begin(), scores.end(),
                              [&](const StrategyScore& entry) { return entry.Name == name; });
    // The entry is made on first sight, even if the trick picks nothing, so scores keep the order
    // in which tricks appear and Applies can be 0. insert may move the elements, hence the
    // iterator is taken anew.
    if (score == scores.end()) score = scores.insert(scores.end(), StrategyScore{name, 0, 0, {}});
    // A trick that picks nothing, or all four, gives no advice and doesn't count as applying.
    if (picks.empty() || picks.size() >= static_cast<std::size_t>(OptionCount)) return;
    ++score->Applies;
    if (std::find(picks.begin(), picks.end(), right) == picks.end()) return;
    // Someone left with several picks guesses among them, so the right one earns its share: two
    // picks score 0.5 and three a third. A miss above still counts in Applies.
    score->Scored += 1.0 / static_cast<double>(picks.size());
    score->Items.push_back(number);
  };
  // One name per rank, from smallest to largest, so the list has to be as long as OptionCount.
  static const char* const ranks[] = {
      "the smallest number offered", "the second smallest number offered",
      "the second largest number offered", "the largest number offered"};
  for (const Question& question : questions) {
    const int right = RightOption(question);
    if (right <= 0) continue;
    for (const Shortcut& shortcut : SurfaceShortcuts(question)) {
      tally(shortcut.Name, shortcut.Picks, right, question.Number);
    }
    if (!AnsweredWithNumber(question.Kind)) continue;
    std::vector<std::pair<long long, int>> byValue;
    for (int option = 1; option <= OptionCount; ++option) {
      byValue.emplace_back(std::stoll(OptionText(question, option)), option);
    }
    // Sorting pairs orders by value first and by option number for equal values, so each rank
    // names exactly one option.
    std::sort(byValue.begin(), byValue.end());
    for (std::size_t rank = 0; rank < byValue.size(); ++rank) {
      tally(ranks[rank], {byValue[rank].second}, right, question.Number);
    }
  }
  return scores;
}

std::vector<std::string> SetShortcuts(std::span<const Question> questions) {
  std::vector<std::string> found;
  for (const StrategyScore& score : StrategyScores(questions)) {
    // Reports a trick only when it scores more than a third of the items it applies to; a blind
    // guess among four gets a quarter. With 6 items a score of 2 is left out and 2.5 is reported.
    // The tiny margin keeps rounding in sums of thirds from tipping an exact third over, and a
    // trick that never applied drops out as 0 against 0.
    if (3 * score.Scored <= score.Applies + 1e-9) continue;
    std::string items;
    for (int number : score.Items) items += " " + std::to_string(number);
    // A stream prints 2.5 where to_string would print 2.500000.
    std::ostringstream scored;
    scored << score.Scored;
    found.push_back(score.Name + " scores " + scored.str() + " of the " +
                    std::to_string(score.Applies) + " items it applies to:" + items);
  }
  return found;
}

namespace {

// Everything drawn for a question, options included. Kinds without figures give an empty list, so
// SharedFigures finds nothing for them.
std::vector<Figure> FiguresShown(const Question& question) {
  std::vector<Figure> figures = OptionFigures(question);
  if (const auto* matrix = BodyOf<FigureMatrix>(question)) {
    figures.insert(figures.end(), matrix->Cells.begin(), matrix->Cells.end());
  } else if (const auto* series = BodyOf<FigureSeries>(question)) {
    figures.insert(figures.end(), series->Cells.begin(), series->Cells.end());
  } else if (const auto* transform = BodyOf<FigureTransform>(question)) {
    figures.push_back(transform->Sample);
  }
  return figures;
}

}  // namespace

std::vector<std::string> SharedFigures(std::span<const Question> questions) {
  // Indexed by the number of Piece; the blank first entry stands for no piece and is never
  // printed, because that value is kept out of the shared set.
  static const char* const pieces[] = {"", "hook", "boot", "flag", "seat", "stair"};
  std::vector<std::string> found;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const std::vector<Figure> first = FiguresShown(questions[i]);
    const std::vector<Figure> firstOptions = OptionFigures(questions[i]);
    // Starting after i compares each pair once and never a question with itself.
    for (std::size_t j = i + 1; j < questions.size(); ++j) {
      const std::vector<Figure> second = FiguresShown(questions[j]);
      const std::vector<Figure> secondOptions = OptionFigures(questions[j]);
      const std::string pair = "questions " + std::to_string(questions[i].Number) + " and " +
                               std::to_string(questions[j].Number);
      // A set, so a piece drawn many times in both questions is reported once for the pair.
      std::set<Piece> shared;
      for (const Figure& a : first) {
        for (const Figure& b : second) {
          if (a.Shown != Piece::None && a.Shown == b.Shown) shared.insert(a.Shown);
        }
      }
      for (Piece piece : shared) {
        found.push_back(pair + " both show the " + pieces[static_cast<int>(piece)]);
      }
      // An option met again in another item tells what that option is made of.
      const auto within = [](const std::vector<Figure>& options, const std::vector<Figure>& all) {
        return std::any_of(options.begin(), options.end(), [&](const Figure& option) {
          return std::find(all.begin(), all.end(), option) != all.end();
        });
      };
      // Looked at only when no piece is shared, so a pair already reported for its piece isn't
      // reported twice. Options are compared with everything the other question shows, in both
      // directions; a figure that appears only among the cells of both is let pass.
      if (shared.empty() && (within(firstOptions, second) || within(secondOptions, first))) {
        found.push_back(pair + " show the same figure among the options");
      }
    }
  }
  return found;
}

// Sets the three traits of a plain group of shapes and leaves every other field at its default.
Figure Shapes(Shape form, int count, Fill paint) {
  Figure figure;
  figure.Form = form;
  figure.Count = count;
  figure.Paint = paint;
  return figure;
}
