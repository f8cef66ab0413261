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

// ---- Numbers ------------------------------------------------------------------------------------

enum class SeriesKind {
  Arithmetic,              // A, then + B
  Geometric,               // A, then * B
  GrowingStep,             // A, then + B, + (B + C), + (B + 2C)...
  MultiplyAdd,             // A, then * B + C
  AlternatingAdd,          // A, then + B and + C in turn
  InterleavedAddMultiply,  // A, C, then each term is the one two back + B (even places) or * D
  SumOfThree,              // A, B, C, then each term is the sum of the three before
  SumOfTwoLess,            // A, B, then each term is the sum of the two before less C
  // Two series in turn, each moving on by a step that grows by its own unit: A, then + B, + 2B,
  // + 3B... at the even places; C, then + D, + 2D, + 3D... at the odd places.
  InterleavedGrowing,
};

struct SeriesRule {
  SeriesKind Kind = SeriesKind::Arithmetic;
  long long A = 0, B = 0, C = 0, D = 0;
};

// The term that follows `before` under the rule (the first term when `before` is empty).
long long NextTerm(const SeriesRule& rule, std::span<const long long> before);

struct Series {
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

struct NumberTransform {
  enum Kind {
    Linear,        // x * K + M
    ProductNext,   // x * (x + K)
    ByParity,      // an even x divided by K; an odd x times M, plus 1
    PlusReversed,  // x plus x with its digits read backwards
  } Is = Linear;
  long long K = 0, M = 0;
};
long long Apply(const NumberTransform& transform, long long value);

struct NumberAnalogy {
  NumberTransform Rule;
  std::vector<std::pair<long long, long long>> Examples;
  long long Query = 0;
  std::array<long long, OptionCount> Options{};
};

// A story with one unknown whole number; the numbers of the story are P in the order the story
// tells them.
struct Puzzle {
  enum Kind {
    // Two walk towards each other over P0 km at P1 and P2 km/h, the second setting out an hour
    // after the first; how many hours after the first set out do they meet?
    LateMeeting,
  } Is = LateMeeting;
  std::array<long long, 3> P{};
  std::array<long long, OptionCount> Options{};
};
std::string PuzzleText(const Puzzle& puzzle);
// Whether x makes the story come true, told step by step as the story goes.
bool Fits(const Puzzle& puzzle, long long x);
// The answer worked out in closed form.
long long Solve(const Puzzle& puzzle);

// ---- Figures ------------------------------------------------------------------------------------

enum class Shape { Circle, Square, Triangle, Diamond };
enum class Fill { Empty, Grey, Black };
// Pieces made of unit squares, none of them symmetric, so every turn and mirror image differs.
enum class Piece { None, Hook, Boot, Flag, Seat, Stair };
// The unit squares of a piece before any turn, x to the right and y down.
std::vector<std::pair<int, int>> PieceSquares(Piece piece);

// Strokes a figure's box may hold: its four sides, both diagonals and both middle lines.
namespace Stroke {
inline constexpr int Top = 1, Right = 2, Bottom = 4, Left = 8;
inline constexpr int Falling = 16, Rising = 32, Upright = 64, Level = 128;
inline constexpr int Frame = Top | Right | Bottom | Left;
inline constexpr int Count = 8;
}  // namespace Stroke

// One picture in a cell or an option. Places around the box (Dot, Hand) count clockwise in eighths
// of a turn from the top-left corner; Turn counts quarter turns clockwise, applied after Mirrored
// (a flip about the upright axis).
struct Figure {
  Shape Form = Shape::Circle;
  int Count = 0;  // shapes of Form in the middle, 0 to 4
  Fill Paint = Fill::Empty;
  int Lines = 0;  // Stroke bits
  int Dot = -1;   // a black dot at one of the eight places, -1 for none
  int Hand = -1;  // a hand from the centre towards one of the eight places, -1 for none
  Piece Shown = Piece::None;
  int Turn = 0;
  bool Mirrored = false;
  friend bool operator==(const Figure&, const Figure&) = default;
};

enum class Trait { Form, Count, Paint, Lines, Dot, Hand, Shown, Turn, Mirrored };
inline constexpr int TraitCount = 9;
int TraitValue(const Figure& figure, Trait trait);
void SetTrait(Figure& figure, Trait trait, int value);
// The values a trait goes round through (8 places, 4 turns); 0 for traits that do not wrap.
int Cycle(Trait trait);
std::string TraitName(Trait trait);

// The figure turned clockwise by `quarters` quarter turns, or mirrored about the upright axis.
Figure Turned(Figure figure, int quarters);
Figure Mirrored(Figure figure);

// How one trait of the figures runs through a matrix.
struct AttributePattern {
  enum Kind {
    Constant,   // the same everywhere: Values[0]
    ByRow,      // the same along each row: Values[row]
    ByColumn,   // the same down each column: Values[column]
    Latin,      // every row and column holds each value once: Values[(row + Shift * column) % 3]
    Step,       // each row moves on by the same amount from cell to cell: Values[row] + Shift * c
    Union,      // strokes: the last cell of a row joins the strokes of the two before (no overlap)
    Exclusive,  // strokes: the last cell keeps the strokes that only one of the two before has
    // strokes: every cell joins the strokes its row shares with those its column shares,
    // Values[row] | Second[column], no stroke in two rows' or two columns' share
    RowAndColumn,
  } Is = Constant;
  std::array<int, 3> Values{};  // Union, Exclusive: the first column's strokes, row by row
  std::array<int, 3> Second{};  // Union, Exclusive: the second column's strokes
  int Shift = 1;
};

struct MatrixRule {
  Figure Base;  // every trait no pattern names stays as in Base
  std::vector<std::pair<Trait, AttributePattern>> Patterns;
};
inline constexpr int MatrixSize = 3;

// The figure the rule puts at (row, column).
Figure FigureAt(const MatrixRule& rule, int row, int column);
// Whether a full grid (row by row) obeys every pattern, and keeps every other trait as in Base.
bool Obeys(const MatrixRule& rule, std::span<const Figure> grid);

// A figure of `count` shapes of one form and fill, with nothing else on it.
Figure Shapes(Shape form, int count, Fill paint);

struct FigureMatrix {
  MatrixRule Rule;
  std::vector<Figure> Cells;  // row by row, all but the bottom-right cell
  std::array<Figure, OptionCount> Options;
};

// Figures in a row, each trait moving on by its step from one to the next; a trait that also
// has a growth adds it to its step at every move.
struct FigureSeries {
  Figure First;
  std::vector<std::pair<Trait, int>> Steps;
  std::vector<Figure> Cells;
  std::array<Figure, OptionCount> Options;
  std::vector<std::pair<Trait, int>> Growths;
};
Figure SeriesTerm(const FigureSeries& series, int index);

// A sample figure mirrored (first) and then turned; which option is the result?
struct FigureTransform {
  Figure Sample;
  bool Mirror = false;
  int Quarters = 0;  // clockwise; 3 is a quarter turn anticlockwise
  std::array<Figure, OptionCount> Options;
};
Figure Transformed(const FigureTransform& transform);

// Four figures; the odd one alone differs in Rule, and the Listed traits must single out no one.
struct OddFigure {
  Trait Rule = Trait::Mirrored;
  std::vector<Trait> Listed;
  std::array<Figure, OptionCount> Options;
};

// ---- Words and logic ----------------------------------------------------------------------------

enum class Gender { Masculine, Feminine, Neuter, PluralOnly, None };

struct Word {
  std::string Text;
  std::string Category;  // what the word names, as the classification is meant to be read
};

// An everyday word with what a test-taker may notice in it besides its meaning. A plural noun
// keeps the gender of its singular; words other than nouns have none and are not animate.
struct Lexeme {
  std::string_view Text;
  Gender Kind = Gender::None;
  bool Animate = false;
  bool Plural = false;
};
// The everyday words the verbal items may use; nullptr for a word the list does not hold.
const Lexeme* LookUp(std::string_view word);

// A property a test-taker may notice in a word; the classification must not hinge on any but the
// category.
enum class WordFeature { Category, Gender, Syllables, Letters, FirstLetter, LastLetter };
inline constexpr std::array<WordFeature, 6> WordFeatures = {
    WordFeature::Category, WordFeature::Gender,      WordFeature::Syllables,
    WordFeature::Letters,  WordFeature::FirstLetter, WordFeature::LastLetter};
std::string FeatureValue(const Word& word, WordFeature feature);
std::string FeatureName(WordFeature feature);

struct OddWord {
  std::array<Word, OptionCount> Options;
};

enum class WordRelation { Opposite, PartOfWhole, ToolOfWorker, SmallToLarge, Covering, Code };
// Whether `second` stands to `first` in the relation. Code: every letter moved `shift` places
// on, and the word read backwards when `reverse` is set.
struct Relation {
  WordRelation Is = WordRelation::Opposite;
  int Shift = 0;
  bool Reverse = false;
};
bool Related(const Relation& relation, std::string_view first, std::string_view second);
// The word standing to `first` in the relation; throws std::invalid_argument when there is none.
std::string Partner(const Relation& relation, std::string_view first);

struct WordAnalogy {
  Relation Rule;
  std::pair<std::string, std::string> Example;
  std::string Query;
  std::array<std::string, OptionCount> Options;
};

// Categorical statements over three groups of people, read with every group taken as not empty.
struct Term {
  // почтальоны, почтальон, почтальоном, почтальонами
  std::string Plural, Singular, Instrumental, PluralInstrumental;
};
struct Statement {
  enum Kind { All, Some, None, SomeNot } Is = All;
  int Subject = 0, Predicate = 1;
};
struct Syllogism {
  std::array<Term, 3> Terms;
  std::array<Statement, 2> Premises;
  std::array<Statement, OptionCount> Options;
};
std::string StatementText(const Syllogism& syllogism, const Statement& statement);
// Whether the statement holds in every world where both premises hold.
bool Follows(const Syllogism& syllogism, const Statement& conclusion);

struct Person {
  std::string Name, Genitive;  // Оля, Оли
  bool Male = false;
};
struct AgeFact {
  int Older = 0, Younger = 1;
  bool ToldAsYounger = false;  // "Катя младше Оли" rather than "Оля старше Кати"
};
struct Ordering {
  std::vector<Person> People;
  std::vector<AgeFact> Facts;
  int Rank = 0;  // asked for: 0 the eldest, People.size() - 1 the youngest
  std::array<int, OptionCount> Options{};  // indices into People
};
// The orders from eldest to youngest that agree with every fact.
std::vector<std::vector<int>> AgreeingOrders(const Ordering& ordering);
std::string FactText(const Ordering& ordering, const AgeFact& fact);

// ---- Questions ----------------------------------------------------------------------------------

// The blueprint's three parts.
enum class Section { FiguralSpatial, Numeric, VerbalLogical };
std::string SectionName(Section section);

enum class QuestionKind {
  NumberSeries,
  NumberAnalogyKind,
  OddNumberKind,
  WordProblem,
  FigureMatrixKind,
  FigureSeriesKind,
  RotationMirror,
  OddFigureKind,
  WordAnalogyKind,
  Cipher,
  Classification,
  SyllogismKind,
  OrderingKind,
};
Section SectionOf(QuestionKind kind);
std::string KindName(QuestionKind kind);

using QuestionBody =
    std::variant<Series, OddNumber, NumberAnalogy, Puzzle, FigureMatrix, FigureSeries,
                 FigureTransform, OddFigure, OddWord, WordAnalogy, Syllogism, Ordering>;

struct Question {
  int Number = 0;
  QuestionKind Kind = QuestionKind::NumberSeries;
  int Band = 1;  // difficulty: 1 easy ... 4 hard
  std::string Prompt;
  QuestionBody Body;
};

// Option numbers are 1..OptionCount.
bool IsRightOption(const Question& question, int option);
// The lines drawn under the prompt; empty when the question shows figures or is all prompt.
std::vector<std::string> StemLines(const Question& question);
// Empty for figure options.
std::string OptionText(const Question& question, int option);
// The figures of the question's options; empty for text options.
std::vector<Figure> OptionFigures(const Question& question);

// Ways to pick an option without solving the question. Each names the options it would pick;
// a way that picks all four, or none, tells nothing. A way whose picks hold the right option
// among others gives the answer away when TiesCount is set; otherwise it leaves a guess among
// them, and only picking the right option alone gives it away.
struct Shortcut {
  std::string Name;
  std::vector<int> Picks;  // option numbers
  bool TiesCount = true;
};
// For figure options and codes: the options built from each property's most common value, the
// options agreeing most and least with the others, the options alone in some property; for
// matrices and series also the one option that repeats a shown cell, or the one that does not,
// and the one option whose every property some cell shows, or the one with a property none does;
// for line figures the options with the fewest and the most lines.
// For words: the longest and the shortest by letters and by syllables, the one alone in animacy,
// gender or grammatical number, the only proper name, the only male or female name. For
// statements: the same lengths, the ones sharing the most and the fewest words with the other
// options and with the statements above them, the only negative, affirmative, universal or
// particular one. For numbers: the only even or odd one, the only multiple of a number shown.
std::vector<Shortcut> SurfaceShortcuts(const Question& question);
// The shortcuts that would lead to the right option; empty when none does. For odd-one-out items:
// the listed properties other than the rule that single out some option. A word of a verbal
// item that the everyday list does not hold is named too: its traits cannot be judged.
std::vector<std::string> ShortcutsToTheAnswer(const Question& question);

// How one way of answering without solving fares over a set: the items where it picks some
// options but not all, and what it scores there, a pick of k options that holds the right one
// counting 1/k (a guess among them).
struct StrategyScore {
  std::string Name;
  int Applies = 0;
  double Scored = 0;
  std::vector<int> Items;  // the numbers of the items where its picks hold the right option
};
// Every way of SurfaceShortcuts, and for the items answered with a number always taking the
// smallest, the second, the third or the largest number offered, by name in a fixed order.
std::vector<StrategyScore> StrategyScores(std::span<const Question> questions);

// Shortcuts over the whole set: no way of answering without solving may score more than a third
// of the items it applies to.
std::vector<std::string> SetShortcuts(std::span<const Question> questions);

// Pairs of items that show the same piece or the same figure, so that one gives away the other.
std::vector<std::string> SharedFigures(std::span<const Question> questions);
