#include "questions/FigureQuestions.h"

#include <algorithm>
#include <set>

namespace {

int Wrap(int value, int cycle) {
  return cycle == 0 ? value : ((value % cycle) + cycle) % cycle;
}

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
      return at(pattern.Values, (row + pattern.Shift * column) % MatrixSize);
    case AttributePattern::Step:
      return Wrap(at(pattern.Values, row) + pattern.Shift * column, cycle);
    case AttributePattern::Union:
    case AttributePattern::Exclusive:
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
  const auto cell = [&](int row, int column) {
    return grid[static_cast<std::size_t>(row * MatrixSize + column)];
  };
  const std::set<int> allValues(grid.begin(), grid.end());
  // A place off the cycle (no dot at all, say) is not the place a wrapped step lands on.
  if (cycle > 0 && (*allValues.begin() < 0 || *allValues.rbegin() >= cycle)) return false;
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
        if (rowValues != allValues || columnValues != allValues) return false;
        if (allValues.size() != static_cast<std::size_t>(MatrixSize)) return false;
        break;
      case AttributePattern::Step:
        if (Wrap(b - a, cycle) != Wrap(c - b, cycle) || Wrap(b - a, cycle) == 0) return false;
        if (line > 0 && Wrap(b - a, cycle) != Wrap(cell(0, 1) - cell(0, 0), cycle)) return false;
        break;
      case AttributePattern::Union:
        if ((a & b) != 0 || c != (a | b)) return false;
        break;
      case AttributePattern::Exclusive:
        if (c != (a ^ b)) return false;
        break;
      case AttributePattern::RowAndColumn:
        for (int column = 0; column < MatrixSize; ++column) {
          const int shared = (a & b & c) | (cell(0, column) & cell(1, column) & cell(2, column));
          if (cell(line, column) != shared) return false;
        }
        break;
    }
  }
  return true;
}

}  // namespace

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
    case Trait::Form:
    case Trait::Count:
    case Trait::Lines:
    case Trait::Shown:
      return 0;
  }
  return 0;
}

std::string TraitName(Trait trait) {
  switch (trait) {
    case Trait::Form:
      return "form";
    case Trait::Count:
      return "count";
    case Trait::Paint:
      return "paint";
    case Trait::Lines:
      return "lines";
    case Trait::Dot:
      return "dot";
    case Trait::Hand:
      return "hand";
    case Trait::Shown:
      return "piece";
    case Trait::Turn:
      return "turn";
    case Trait::Mirrored:
      return "mirror";
  }
  return {};
}

Figure Turned(Figure figure, int quarters) {
  figure.Turn = Wrap(figure.Turn + quarters, 4);
  return figure;
}

Figure Mirrored(Figure figure) {
  // Mirroring a turned piece equals turning the mirrored piece the other way.
  figure.Mirrored = !figure.Mirrored;
  figure.Turn = Wrap(-figure.Turn, 4);
  return figure;
}

Figure FigureAt(const MatrixRule& rule, int row, int column) {
  Figure figure = rule.Base;
  for (const auto& [trait, pattern] : rule.Patterns) {
    SetTrait(figure, trait, PatternValue(pattern, row, column, Cycle(trait)));
  }
  return figure;
}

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

std::vector<std::pair<int, int>> PieceSquares(Piece piece) {
  switch (piece) {
    case Piece::None:
      break;
    case Piece::Hook:
      return {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 2}};
    case Piece::Boot:
      return {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 1}, {0, 3}};
    case Piece::Flag:
      return {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {0, 1}, {0, 2}};
    case Piece::Seat:
      return {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 2}, {2, 0}, {0, 3}};
    case Piece::Stair:
      return {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {2, 3}};
  }
  return {};
}

Figure Transformed(const FigureTransform& transform) {
  const Figure mirrored = transform.Mirror ? Mirrored(transform.Sample) : transform.Sample;
  return Turned(mirrored, transform.Quarters);
}

Figure Shapes(Shape form, int count, Fill paint) {
  Figure figure;
  figure.Form = form;
  figure.Count = count;
  figure.Paint = paint;
  return figure;
}

std::string ShapeName(Shape shape) {
  switch (shape) {
    case Shape::Circle:
      return "circle";
    case Shape::Square:
      return "square";
    case Shape::Triangle:
      return "triangle";
    case Shape::Diamond:
      return "diamond";
  }
  return {};
}

std::string FillName(Fill fill) {
  switch (fill) {
    case Fill::Empty:
      return "empty";
    case Fill::Grey:
      return "grey";
    case Fill::Black:
      return "black";
  }
  return {};
}

std::string PieceName(Piece piece) {
  switch (piece) {
    case Piece::None:
      return "";
    case Piece::Hook:
      return "hook";
    case Piece::Boot:
      return "boot";
    case Piece::Flag:
      return "flag";
    case Piece::Seat:
      return "seat";
    case Piece::Stair:
      return "stair";
  }
  return {};
}
