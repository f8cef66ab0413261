/*
 * Decides, from the data a question carries, how it reads and which option is right. IsRightOption
 * visits the question's body and evaluates its rule on the chosen option, and for series,
 * analogies and matrices on what is shown as well, through NextTerm, Apply, Related, Obeys or
 * Fits. StemLines, OptionText and PuzzleText turn the same bodies into UTF-8 text. The private
 * helpers hold the alphabet, the word lists and the grid checks. The only shared state is constant
 * tables, so calls may come in any order.
 */
#include "tools/question_set/QuestionModel.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// A letter's place here is its index everywhere else, so the order must stay alphabetical, with Ё
// at 6. Each entry is a UTF-8 string of two bytes, not one char.
constexpr std::array<std::string_view, AlphabetSize> Alphabet = {
    "А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
    "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я",
};

struct CategoryWords {
  WordCategory Category;
  std::vector<std::string_view> Words;
};

// Built once, on the first call, and shared from then on. Membership is an exact comparison, so
// "метр" is found while "Метр" or "метры" is not.
const std::vector<CategoryWords>& Lexicon() {
  static const std::vector<CategoryWords> lexicon = {
      {WordCategory::Animals,
       {"кошка", "собака", "корова", "лошадь", "коза", "овца", "заяц", "волк", "лиса"}},
      {WordCategory::Fruits, {"яблоко", "груша", "слива", "апельсин", "персик", "абрикос"}},
      {WordCategory::LengthUnits, {"миллиметр", "сантиметр", "метр", "километр"}},
  };
  return lexicon;
}

using WordPair = std::pair<std::string_view, std::string_view>;

// Pairs run one way, from the adult to its young and from the first word to its opposite, so
// looking up "низкий" as a first word finds nothing. LetterShift is computed rather than listed
// and gets the empty table.
const std::vector<WordPair>& Pairs(WordRelation relation) {
  static const std::vector<WordPair> young = {
      {"кошка", "котёнок"},    {"собака", "щенок"},    {"корова", "телёнок"},
      {"лошадь", "жеребёнок"}, {"курица", "цыплёнок"}, {"овца", "ягнёнок"},
  };
  static const std::vector<WordPair> opposite = {
      {"высокий", "низкий"}, {"широкий", "узкий"}, {"горячий", "холодный"},
      {"тяжёлый", "лёгкий"}, {"день", "ночь"},     {"старый", "молодой"},
  };
  static const std::vector<WordPair> none;
  switch (relation) {
    case WordRelation::YoungOf:
      return young;
    case WordRelation::Opposite:
      return opposite;
    case WordRelation::LetterShift:
      break;
  }
  return none;
}

// Splits a word of capital Russian letters into alphabet indices; empty when it is not one.
std::vector<int> LetterIndices(std::string_view word) {
  // An empty result stands both for an empty word and for one with any other character in it,
  // small letters included; the callers treat the two alike.
  std::vector<int> indices;
  while (!word.empty()) {
    int found = -1;
    for (int i = 0; i < AlphabetSize; ++i) {
      // No letter's two bytes begin another letter's, so at most one entry matches and the loop
      // needs no early exit.
      if (word.starts_with(Alphabet[static_cast<std::size_t>(i)])) found = i;
    }
    if (found < 0) return {};
    indices.push_back(found);
    word.remove_prefix(Alphabet[static_cast<std::size_t>(found)].size());
  }
  return indices;
}

// Moves each letter by shift places: "АБ" has indices 0 and 1, which a shift of 2 turns into 2 and
// 3, giving "ВГ". There is no wrap past either end; LetterAt throws std::out_of_range instead.
std::string ShiftLetters(std::string_view word, int shift) {
  const std::vector<int> indices = LetterIndices(word);
  if (indices.empty()) throw std::invalid_argument("not a word of capital letters");
  std::string shifted;
  for (int index : indices) shifted += LetterAt(index + shift);
  return shifted;
}

std::string Decimal(long long value) {
  return std::to_string(value);
}

// A letter series stores alphabet indices as its terms, so the term 2 prints as "В" there and as
// "2" in a number series.
std::string TermText(const Series& series, long long term) {
  return series.Letters ? LetterAt(static_cast<int>(term)) : Decimal(term);
}

std::string SeriesLine(const Series& series) {
  std::string line;
  for (long long term : series.Shown) line += TermText(series, term) + ", ";
  return line + "?";
}

// True when the given option lacks the property and the other three have it. With Even and the
// options 4, 7, 10, 12 only option 2 passes. If two options break the property, none passes, so an
// ambiguous question has no right answer.
template <typename Value>
bool OnlyOneBreaks(const std::array<Value, OptionCount>& options, int option, auto&& keeps) {
  for (int i = 1; i <= OptionCount; ++i) {
    const bool kept = keeps(options[static_cast<std::size_t>(i - 1)]);
    if (kept == (i == option)) return false;
  }
  return true;
}

bool IsPrime(long long value) {
  if (value < 2) return false;
  // A composite number has a divisor no larger than its square root, so trying d while d * d <=
  // value is enough.
  for (long long d = 2; d * d <= value; ++d) {
    if (value % d == 0) return false;
  }
  return true;
}

// The numbers 0, 1 and 2 follow the order of the patterns array in Obeys; the two must change
// together.
int AttributeOf(const Figure& figure, int attribute) {
  switch (attribute) {
    case 0:
      return static_cast<int>(figure.Form);
    case 1:
      return figure.Count;
    default:
      return static_cast<int>(figure.Paint);
  }
}

// Works out one attribute of one cell. The tables hold three entries, and at() throws when a
// computed index falls outside them.
int PatternValue(const AttributePattern& pattern, int size, int row, int column) {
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
      // Each row starts one value further along. With size 3 and Shift 1, row 1 reads Values[1],
      // Values[2], Values[0]. A Shift that is a multiple of size would make all cells of a row
      // equal.
      return at(pattern.Values, (row + pattern.Shift * column) % size);
    // Beyond the first two columns the cell is their sum: 1 in Values and 2 in Second give 1, 2, 3
    // across the row.
    case AttributePattern::RowSum:
      if (column == 0) return at(pattern.Values, row);
      if (column == 1) return at(pattern.Second, row);
      return at(pattern.Values, row) + at(pattern.Second, row);
  }
  return 0;
}

// The relation a pattern stands for, checked on the values of one attribute of a full grid.
bool Holds(AttributePattern::Kind kind, int size, const std::vector<int>& grid) {
  const auto cell = [&](int row, int column) {
    return grid[static_cast<std::size_t>(row * size + column)];
  };
  // The test looks at how the values relate to each other, not at the pattern's own tables, so it
  // does not lean on PatternValue.
  std::set<int> allValues(grid.begin(), grid.end());
  for (int line = 0; line < size; ++line) {
    std::set<int> rowValues, columnValues;
    for (int i = 0; i < size; ++i) {
      rowValues.insert(cell(line, i));
      columnValues.insert(cell(i, line));
    }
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
        // Equal sets mean no value is missing from a line; having exactly size distinct values
        // then rules out a repeat within it.
        if (rowValues != allValues || columnValues != allValues) return false;
        if (allValues.size() != static_cast<std::size_t>(size)) return false;
        break;
      case AttributePattern::RowSum: {
        int sum = 0;
        for (int i = 0; i + 1 < size; ++i) sum += cell(line, i);
        if (cell(line, size - 1) != sum) return false;
        break;
      }
    }
  }
  return true;
}

}  // namespace

std::string LetterAt(int index) {
  if (index < 0 || index >= AlphabetSize) throw std::out_of_range("no such letter");
  return std::string(Alphabet[static_cast<std::size_t>(index)]);
}

int LetterIndex(std::string_view letter) {
  const auto found = std::find(Alphabet.begin(), Alphabet.end(), letter);
  return found == Alphabet.end() ? -1 : static_cast<int>(found - Alphabet.begin());
}

// n counts the terms already there, so it is also the zero-based place of the term being made. A
// whole series can be rebuilt by feeding growing prefixes, as IsRightOption does.
long long NextTerm(const SeriesRule& rule, std::span<const long long> before) {
  const auto n = static_cast<long long>(before.size());
  // A square depends on its place alone, so it is worked out before the empty case; with A = 1 the
  // terms are 1, 4, 9.
  if (rule.Kind == SeriesKind::Squares) return (rule.A + n) * (rule.A + n);
  if (n == 0) return rule.A;
  const long long last = before.back();
  // n is 1, 3, 5 for the second, fourth and sixth terms. The alternating rules add B there, and
  // the interleaved ones continue the run that began with C.
  const bool oddPlace = n % 2 == 1;
  switch (rule.Kind) {
    case SeriesKind::Arithmetic:
      return last + rule.B;
    case SeriesKind::Geometric:
      return last * rule.B;
    case SeriesKind::GrowingStep:
      // A = 1, B = 2, C = 1 gives 1, 3, 6, 10: the steps are 2, 3, 4.
      return last + rule.B + (n - 1) * rule.C;
    case SeriesKind::MultiplyAdd:
      return last * rule.B + rule.C;
    case SeriesKind::SumOfTwo:
      return n == 1 ? rule.B : last + before[before.size() - 2];
    case SeriesKind::AlternatingAdd:
      return last + (oddPlace ? rule.B : rule.C);
    case SeriesKind::AlternatingAddMultiply:
      return oddPlace ? last + rule.B : last * rule.C;
    case SeriesKind::GrowingFactor:
      return last * (rule.B + (n - 1) * rule.C);
    case SeriesKind::InterleavedArithmetic:
      // Two runs take turns: A = 1, B = 2, C = 10, D = 5 gives 1, 10, 3, 15, 5, 20. The n == 1
      // case also keeps the look two back inside the span.
      return n == 1 ? rule.C : before[before.size() - 2] + (oddPlace ? rule.D : rule.B);
    case SeriesKind::InterleavedGeometric:
      return n == 1 ? rule.C : before[before.size() - 2] * (oddPlace ? rule.D : rule.B);
    case SeriesKind::Squares:
      break;
  }
  return 0;
}

bool HasProperty(const NumberProperty& property, long long value) {
  switch (property.Is) {
    case NumberProperty::Even:
      return value % 2 == 0;
    case NumberProperty::Prime:
      return IsPrime(value);
    // Counts the root up from 0, so the cost grows with the root. A negative value stops at once
    // and is no square.
    case NumberProperty::Square: {
      long long root = 0;
      while (root * root < value) ++root;
      return root * root == value;
    }
    case NumberProperty::MultipleOf:
      // Testing K first avoids a remainder by zero; no value counts as a multiple of 0.
      return property.K != 0 && value % property.K == 0;
  }
  return false;
}

bool InCategory(WordCategory category, std::string_view word) {
  for (const CategoryWords& entry : Lexicon()) {
    if (entry.Category != category) continue;
    return std::find(entry.Words.begin(), entry.Words.end(), word) != entry.Words.end();
  }
  return false;
}

long long Apply(const NumberTransform& transform, long long value) {
  switch (transform.Is) {
    case NumberTransform::Multiply:
      return value * transform.K;
    case NumberTransform::SquarePlus:
      return value * value + transform.K;
  }
  return 0;
}

bool Related(WordRelation relation, int shift, std::string_view first, std::string_view second) {
  if (relation == WordRelation::LetterShift) {
    const std::vector<int> from = LetterIndices(first);
    const std::vector<int> to = LetterIndices(second);
    // An unreadable second word gives an empty list, so the length comparison rejects it too.
    if (from.empty() || from.size() != to.size()) return false;
    for (std::size_t i = 0; i < from.size(); ++i) {
      if (to[i] != from[i] + shift) return false;
    }
    return true;
  }
  const std::vector<WordPair>& pairs = Pairs(relation);
  return std::find(pairs.begin(), pairs.end(), WordPair{first, second}) != pairs.end();
}

std::string Partner(WordRelation relation, int shift, std::string_view first) {
  if (relation == WordRelation::LetterShift) return ShiftLetters(first, shift);
  for (const WordPair& pair : Pairs(relation)) {
    if (pair.first == first) return std::string(pair.second);
  }
  throw std::invalid_argument("no partner for " + std::string(first));
}

// Each attribute follows its own pattern, independent of the others. Form and paint values are
// enum numbers, so 2 means Triangle in Forms.Values and Black in Paints.Values.
Figure FigureAt(const MatrixRule& rule, int row, int column) {
  return Figure{static_cast<Shape>(PatternValue(rule.Forms, rule.Size, row, column)),
                PatternValue(rule.Counts, rule.Size, row, column),
                static_cast<Fill>(PatternValue(rule.Paints, rule.Size, row, column))};
}

bool Obeys(const MatrixRule& rule, std::span<const Figure> grid) {
  // Holds indexes the values as row * size + column without a bounds check, so a grid of any other
  // length is turned away first.
  if (grid.size() != static_cast<std::size_t>(rule.Size * rule.Size)) return false;
  const std::array<const AttributePattern*, 3> patterns = {&rule.Forms, &rule.Counts, &rule.Paints};
  for (int attribute = 0; attribute < 3; ++attribute) {
    std::vector<int> values;
    for (const Figure& figure : grid) values.push_back(AttributeOf(figure, attribute));
    if (!Holds(patterns[static_cast<std::size_t>(attribute)]->Is, rule.Size, values)) return false;
  }
  return true;
}

std::string PuzzleText(const Puzzle& puzzle) {
  const auto& p = puzzle.P;
  const auto d = [](long long value) { return std::to_string(value); };
  const std::string nbsp = "\u00a0";  // keeps a number on the line of its unit
  switch (puzzle.Is) {
    case Puzzle::ThoughtNumber:
      // Multiplying by 1 changes nothing, so that step is left out of the story.
      if (p[0] == 1) {
        return "Я задумал число и прибавил к нему " + d(p[1]) + ". Получилось " + d(p[2]) +
               ". Какое число я задумал?";
      }
      return "Я задумал число, умножил его на " + d(p[0]) + " и прибавил " + d(p[1]) +
             ". Получилось " + d(p[2]) + ". Какое число я задумал?";
    case Puzzle::PriceDifference:
      return "Ручка и тетрадь вместе стоят " + d(p[0]) + nbsp + "рублей. Ручка дороже тетради на " +
             d(p[1]) + nbsp + "рублей. Сколько рублей стоит тетрадь?";
    case Puzzle::HeadsLegs:
      return "Во дворе гуляют куры и кролики. У них вместе " + d(p[0]) + nbsp + "голов и " +
             d(p[1]) + nbsp + "ног. Сколько во дворе кроликов?";
    case Puzzle::Snail:
      return "Улитка ползёт вверх по столбу высотой " + d(p[0]) + nbsp +
             "м. За день она поднимается на " + d(p[1]) + nbsp + "м, а за ночь сползает на " +
             d(p[2]) + nbsp + "м. На какой день улитка впервые доберётся до вершины?";
    // The sentence names the minutes P[2] before the mice P[1], so the numbers do not appear in
    // index order.
    case Puzzle::CatsMice:
      return d(p[0]) + nbsp + "кошки за " + d(p[2]) + nbsp + "минуты ловят " + d(p[1]) + nbsp +
             "мышей. Сколько нужно таких кошек, чтобы поймать " + d(p[3]) + nbsp + "мышей за " +
             d(p[4]) + nbsp + "минут?";
    case Puzzle::TrainBridge:
      return "Поезд длиной " + d(p[0]) + nbsp + "м проезжает мимо столба за " + d(p[1]) + nbsp +
             "секунд. За сколько секунд он целиком проедет мост длиной " + d(p[2]) + nbsp +
             "м, если едет с той же скоростью?";
  }
  return {};
}

// Checks x by going through the story, without using Solve, so the two can be held against each
// other. Multiplying instead of dividing keeps a near miss from being rounded into a match.
bool Fits(const Puzzle& puzzle, long long x) {
  const auto& p = puzzle.P;
  switch (puzzle.Is) {
    case Puzzle::ThoughtNumber:
      return x * p[0] + p[1] == p[2];
    case Puzzle::PriceDifference:
      return x >= 0 && x + (x + p[1]) == p[0];
    case Puzzle::HeadsLegs:
      return x >= 0 && x <= p[0] && 4 * x + 2 * (p[0] - x) == p[1];
    case Puzzle::Snail: {
      long long height = 0;
      // The top is tested after the day's climb and before the night's slide. Returning day == x
      // on the first arrival rejects later days. A 10 m pole with 3 up and 2 down is reached on
      // day 8, starting that day from 7 m.
      for (long long day = 1; day <= x; ++day) {
        height += p[1];
        if (height >= p[0]) return day == x;
        height -= p[2];
      }
      return false;
    }
    case Puzzle::CatsMice:
      // Each cat catches p[1] / (p[0] * p[2]) mice a minute; compare without dividing.
      return x > 0 && x * p[1] * p[4] == p[3] * p[0] * p[2];
    case Puzzle::TrainBridge:
      // The train's front covers the bridge and then its own length, at p[0] / p[1] m a second.
      return x > 0 && x * p[0] == (p[2] + p[0]) * p[1];
  }
  return false;
}

// Integer division drops any remainder, so the result answers the story only if the numbers work
// out whole; Fits shows whether they do. The divisors must not be zero: P[0] for the thought
// number and the train, P[1] - P[2] for the snail, P[1] * P[4] for the cats.
long long Solve(const Puzzle& puzzle) {
  const auto& p = puzzle.P;
  switch (puzzle.Is) {
    case Puzzle::ThoughtNumber:
      return (p[2] - p[1]) / p[0];
    case Puzzle::PriceDifference:
      return (p[0] - p[1]) / 2;
    case Puzzle::HeadsLegs:
      // With two legs each, the animals would have 2 * P[0]; every rabbit adds two more. 10 heads
      // and 28 legs give (28 - 20) / 2 = 4.
      return (p[1] - 2 * p[0]) / 2;
    case Puzzle::Snail:
      // The last climb has no slide after it, so only P[0] - P[1] is covered at the net daily
      // gain, rounded up, and then one day is added. 10 m, 4 up, 1 down: (6 + 3 - 1) / 3 + 1 = 3.
      // This relies on P[0] >= P[1] > P[2].
      return (p[0] - p[1] + (p[1] - p[2]) - 1) / (p[1] - p[2]) + 1;
    case Puzzle::CatsMice:
      return p[0] * p[2] * p[3] / (p[1] * p[4]);
    case Puzzle::TrainBridge:
      // A 200 m train passing a post in 10 s crosses a 300 m bridge in 500 * 10 / 200 = 25 s.
      return (p[0] + p[2]) * p[1] / p[0];
  }
  return 0;
}

bool IsRightOption(const Question& question, int option) {
  // Refusing numbers outside 1..OptionCount here keeps the indexing of Options below in bounds.
  if (option < 1 || option > OptionCount) return false;
  const auto index = static_cast<std::size_t>(option - 1);
  return std::visit(
      [&](const auto& body) -> bool {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          // Replays the whole series, each term from those before it, with the option as the last.
          // A shown term that breaks the rule therefore makes every option wrong.
          std::vector<long long> terms = body.Shown;
          terms.push_back(body.Options[index]);
          for (std::size_t i = 0; i < terms.size(); ++i) {
            const std::span<const long long> before(terms.data(), i);
            if (terms[i] != NextTerm(body.Rule, before)) return false;
            if (body.Letters && (terms[i] < 0 || terms[i] >= AlphabetSize)) return false;
          }
          return true;
        } else if constexpr (std::is_same_v<Body, OddNumber>) {
          return OnlyOneBreaks(body.Options, option,
                               [&](long long value) { return HasProperty(body.Shared, value); });
        } else if constexpr (std::is_same_v<Body, OddWord>) {
          return OnlyOneBreaks(body.Options, option, [&](const std::string& word) {
            return InCategory(body.Shared, word);
          });
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          for (const auto& [from, to] : body.Examples) {
            if (Apply(body.Rule, from) != to) return false;
          }
          return Apply(body.Rule, body.Query) == body.Options[index];
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          return Related(body.Relation, body.Shift, body.Example.first, body.Example.second) &&
                 Related(body.Relation, body.Shift, body.Query, body.Options[index]);
        } else if constexpr (std::is_same_v<Body, FigureMatrix>) {
          std::vector<Figure> grid = body.Shown;
          // The shown cells stop short of the bottom-right one, so the option completes the grid
          // at its end.
          grid.push_back(body.Options[index]);
          return Obeys(body.Rule, grid);
        } else {
          // Puzzle is the one type left for this branch; a new body type would land here and fail
          // to compile unless Fits accepts it.
          return Fits(body, body.Options[index]);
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
        } else if constexpr (std::is_same_v<Body, OddNumber> || std::is_same_v<Body, OddWord>) {
          std::string line;
          for (const auto& item : body.Options) {
            if (!line.empty()) line += ", ";
            if constexpr (std::is_same_v<Body, OddNumber>) {
              line += Decimal(item);
            } else {
              line += item;
            }
          }
          return {line};
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          std::vector<std::string> lines;
          for (const auto& [from, to] : body.Examples) {
            lines.push_back(Decimal(from) + "  →  " + Decimal(to));
          }
          lines.push_back(Decimal(body.Query) + "  →  ?");
          return lines;
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          const std::string link = body.Relation == WordRelation::LetterShift ? "  →  " : "  :  ";
          return {body.Example.first + link + body.Example.second, body.Query + link + "?"};
        } else {
          return {};
        }
      },
      question.Body);
}

std::string OptionText(const Question& question, int option) {
  // Option 0 wraps to a huge index, which at() rejects with std::out_of_range; a figure matrix
  // returns empty text without looking at the index.
  const auto index = static_cast<std::size_t>(option - 1);
  return std::visit(
      [&](const auto& body) -> std::string {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          return TermText(body, body.Options.at(index));
        } else if constexpr (std::is_same_v<Body, FigureMatrix>) {
          return {};
        } else if constexpr (std::is_same_v<Body, OddWord> || std::is_same_v<Body, WordAnalogy>) {
          return body.Options.at(index);
        } else {
          return Decimal(body.Options.at(index));
        }
      },
      question.Body);
}

std::string KindName(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::NumberSeries:
      return "number series";
    case QuestionKind::LetterSeries:
      return "letter series";
    case QuestionKind::OddOneOut:
      return "odd one out";
    case QuestionKind::Analogy:
      return "analogy";
    case QuestionKind::FigureMatrixKind:
      return "figure matrix";
    case QuestionKind::ArithmeticPuzzle:
      return "arithmetic puzzle";
  }
  return {};
}
