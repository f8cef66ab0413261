#pragma once

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "questions/Options.h"

// Figure matrices, figure series, turned and mirrored pieces, and the odd figure out.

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

// What a figure's parts are called in a listing.
std::string ShapeName(Shape shape);
std::string FillName(Fill fill);
std::string PieceName(Piece piece);  // empty for None
