#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The sample questions as data, free of any drawing. Every question carries the rule it is built
// on, so whether an option is right is decided by evaluating that rule, never by a stored index.

inline constexpr int OptionCount = 4;

// The Russian alphabet of 33 letters, Ё at index 6.
inline constexpr int AlphabetSize = 33;
inline constexpr int YoIndex = 6;
std::string LetterAt(int index);           // UTF-8; throws std::out_of_range outside 0..32
int LetterIndex(std::string_view letter);  // -1 when not a capital Russian letter

enum class SeriesKind {
  Arithmetic,              // A, then + B
  Geometric,               // A, then * B
  GrowingStep,             // A, then + B, + (B + C), + (B + 2C)...
  MultiplyAdd,             // A, then * B + C
  SumOfTwo,                // A, B, then the sum of the two before
  Squares,                 // (A + n)^2
  AlternatingAdd,          // A, then + B and + C in turn
  AlternatingAddMultiply,  // A, then + B and * C in turn
  GrowingFactor,           // A, then * B, * (B + C), * (B + 2C)...
  InterleavedArithmetic,   // A, C, then each term is the one two back + B (even places) or + D
  InterleavedGeometric,    // A, C, then each term is the one two back * B (even places) or * D
};

struct SeriesRule {
  SeriesKind Kind = SeriesKind::Arithmetic;
  long long A = 0, B = 0, C = 0, D = 0;
};

// The term that follows `before` under the rule (the first term when `before` is empty).
long long NextTerm(const SeriesRule& rule, std::span<const long long> before);

// Number series, or letter series whose terms are alphabet indices.
struct Series {
  bool Letters = false;
  SeriesRule Rule;
  std::vector<long long> Shown;
  std::array<long long, OptionCount> Options{};
};

struct NumberProperty {
  enum Kind { Even, Prime, Square, MultipleOf } Is = Even;
  long long K = 0;
};
bool HasProperty(const NumberProperty& property, long long value);

struct OddNumber {
  NumberProperty Shared;
  std::array<long long, OptionCount> Options{};
};

enum class WordCategory { Animals, Fruits, LengthUnits };
bool InCategory(WordCategory category, std::string_view word);

struct OddWord {
  WordCategory Shared = WordCategory::Animals;
  std::array<std::string, OptionCount> Options;
};

struct NumberTransform {
  enum Kind { Multiply, SquarePlus } Is = Multiply;
  long long K = 0;
};
long long Apply(const NumberTransform& transform, long long value);

struct NumberAnalogy {
  NumberTransform Rule;
  std::vector<std::pair<long long, long long>> Examples;
  long long Query = 0;
  std::array<long long, OptionCount> Options{};
};

enum class WordRelation { YoungOf, Opposite, LetterShift };
// Whether `second` stands to `first` in the relation; `shift` is used by LetterShift only.
bool Related(WordRelation relation, int shift, std::string_view first, std::string_view second);
// The word standing to `first` in the relation; throws std::invalid_argument when there is none.
std::string Partner(WordRelation relation, int shift, std::string_view first);

struct WordAnalogy {
  WordRelation Relation = WordRelation::YoungOf;
  int Shift = 0;
  std::pair<std::string, std::string> Example;
  std::string Query;
  std::array<std::string, OptionCount> Options;
};

enum class Shape { Circle, Square, Triangle, Diamond };
enum class Fill { Empty, Grey, Black };

struct Figure {
  Shape Form = Shape::Circle;
  int Count = 1;
  Fill Paint = Fill::Empty;
  friend bool operator==(const Figure&, const Figure&) = default;
};

// How one attribute of the figures runs through the matrix.
struct AttributePattern {
  enum Kind {
    Constant,  // the same everywhere
    ByRow,     // the same along each row
    ByColumn,  // the same down each column
    Latin,     // every row and every column holds each value once
    RowSum,    // the last of each row is the sum of the others (counts only)
  } Is = Constant;
  std::array<int, 3> Values{};  // RowSum: the first column, row by row
  std::array<int, 3> Second{};  // RowSum: the second column
  int Shift = 1;                // Latin: the value at (r, c) is Values[(r + Shift * c) % size]
};

struct MatrixRule {
  int Size = 3;
  AttributePattern Forms, Counts, Paints;
};

// The figure the pattern puts at (row, column).
Figure FigureAt(const MatrixRule& rule, int row, int column);
// Whether a full grid (row by row) obeys every attribute's pattern.
bool Obeys(const MatrixRule& rule, std::span<const Figure> grid);

struct FigureMatrix {
  MatrixRule Rule;
  std::vector<Figure> Shown;  // row by row, all but the bottom-right cell
  std::array<Figure, OptionCount> Options;
};

// A story with one unknown whole number; the numbers of the story are P in the order the story
// tells them.
struct Puzzle {
  enum Kind {
    ThoughtNumber,    // x * P0 + P1 = P2
    PriceDifference,  // two things cost P0 together, one costs P1 more; the cheaper one?
    HeadsLegs,        // hens and rabbits, P0 heads, P1 legs; how many rabbits?
    Snail,            // pole P0 m, up P1 m a day, down P2 m a night; on which day at the top?
    CatsMice,         // P0 cats catch P1 mice in P2 minutes; cats for P3 mice in P4 minutes?
    TrainBridge,      // train P0 m long passes a post in P1 s; seconds to cross a P2 m bridge?
  } Is = ThoughtNumber;
  std::array<long long, 5> P{};
  std::array<long long, OptionCount> Options{};
};
std::string PuzzleText(const Puzzle& puzzle);
// Whether x makes the story come true, told step by step as the story goes.
bool Fits(const Puzzle& puzzle, long long x);
// The answer worked out in closed form.
long long Solve(const Puzzle& puzzle);

enum class QuestionKind {
  NumberSeries,
  LetterSeries,
  OddOneOut,
  Analogy,
  FigureMatrixKind,
  ArithmeticPuzzle
};

using QuestionBody =
    std::variant<Series, OddNumber, OddWord, NumberAnalogy, WordAnalogy, FigureMatrix, Puzzle>;

struct Question {
  int Number = 0;
  QuestionKind Kind = QuestionKind::NumberSeries;
  std::string Prompt;
  QuestionBody Body;
};

// Option numbers are 1..OptionCount.
bool IsRightOption(const Question& question, int option);
// The lines drawn under the prompt; empty for figure matrices and stories.
std::vector<std::string> StemLines(const Question& question);
// Empty for figure options.
std::string OptionText(const Question& question, int option);
std::string KindName(QuestionKind kind);
