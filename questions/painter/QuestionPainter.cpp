#include "questions/painter/QuestionPainter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "questions/painter/PageText.h"
#include "questions/painter/TextPage.h"

using namespace PageFrame;

namespace {

constexpr int FigureNumbersTop = 378;
constexpr int FigureOptionsTop = 400;
constexpr int FigureOptionSide = 72;

constexpr int Cell = 72;         // one matrix cell, and one figure option
constexpr int SampleSide = 104;  // the figure a turn or a mirror image starts from
constexpr int BoxGap = 8;        // the least room between two figure boxes side by side

// A piece's square is this size on every page, in the question and in the options alike, so that
// a turned or mirrored piece is compared square for square and its squares can be counted.
constexpr int PieceUnit = 20;
constexpr int PieceRoom = 6;  // from a piece to its box

// Options two by two: each number left of its box.
constexpr int GridBadge = 22;
constexpr int GridBadgeGap = 6;
constexpr int GridColumnGap = 30;
constexpr int GridRowGap = 12;

constexpr Colour GreyPaint{0xa0, 0xa0, 0xa0};
constexpr Colour PieceColour{0x9f, 0xb6, 0xd6};
constexpr Colour CellPaper{0xfb, 0xfc, 0xfe};
constexpr Colour Guide{0xb4, 0xbc, 0xc8};

class Overflow : public std::runtime_error {
 public:
  Overflow(int question, const std::string& what)
      : std::runtime_error("question " + std::to_string(question) + ": " + what) {}
};

PageRect LessOnePixel(const PageRect& r) {
  return {r.X, r.Y, r.Width - 1, r.Height - 1};
}

PageRectF Circle(PagePointF centre, double r) {
  return {centre.X - r, centre.Y - r, 2 * r, 2 * r};
}

PagePointF operator+(PagePointF a, PagePointF b) {
  return {a.X + b.X, a.Y + b.Y};
}
PagePointF operator-(PagePointF a, PagePointF b) {
  return {a.X - b.X, a.Y - b.Y};
}
PagePointF operator*(PagePointF a, double k) {
  return {a.X * k, a.Y * k};
}
PagePointF F(PagePoint p) {
  return {double(p.X), double(p.Y)};
}

// The geometry of a figure's box, in whole pixels so that upright and level strokes stay sharp.
struct BoxGeometry {
  int Left, Top, Right, Bottom, CentreX, CentreY;
  double Scale;

  explicit BoxGeometry(const PageRect& box) {
    const int inset = static_cast<int>(std::lround(box.Width * 0.2));
    Left = box.X + inset;
    Top = box.Y + inset;
    Right = box.X + box.Width - inset;
    Bottom = box.Y + box.Height - inset;
    CentreX = (Left + Right) / 2;
    CentreY = (Top + Bottom) / 2;
    Scale = box.Width / double(Cell);
  }

  // The eight places clockwise from the top-left corner.
  PagePoint Place(int index) const {
    static constexpr int xs[] = {0, 1, 2, 2, 2, 1, 0, 0};
    static constexpr int ys[] = {0, 0, 0, 1, 2, 2, 2, 1};
    const int xsAt[] = {Left, CentreX, Right};
    const int ysAt[] = {Top, CentreY, Bottom};
    return {xsAt[xs[index % 8]], ysAt[ys[index % 8]]};
  }
};

void DrawShape(Canvas& canvas, Shape form, Fill paint, PagePointF centre, double r) {
  canvas.SetPen(Pen{Ink, 2.0, LineCap::Round, LineJoin::Miter});
  switch (paint) {
    case Fill::Empty:
      canvas.SetBrush(White);
      break;
    case Fill::Grey:
      canvas.SetBrush(GreyPaint);
      break;
    case Fill::Black:
      canvas.SetBrush(Ink);
      break;
  }
  const double x = centre.X, y = centre.Y;
  switch (form) {
    case Shape::Circle:
      canvas.DrawEllipse(Circle(centre, r));
      break;
    case Shape::Square: {
      const double half = std::round(r * 0.9);
      canvas.DrawRect(PageRectF(std::round(x) - half, std::round(y) - half, 2 * half, 2 * half));
      break;
    }
    case Shape::Triangle:
      canvas.DrawPolygon({{x, y - r}, {x + r * 1.05, y + r * 0.85}, {x - r * 1.05, y + r * 0.85}});
      break;
    case Shape::Diamond:
      canvas.DrawPolygon(
          {{x, y - r * 1.1}, {x + r * 0.85, y}, {x, y + r * 1.1}, {x - r * 0.85, y}});
      break;
  }
}

void DrawShapes(Canvas& canvas, const Figure& figure, const PageRect& box, int question) {
  const BoxGeometry g(box);
  const PagePointF c{box.X + box.Width / 2.0, box.Y + box.Height / 2.0};
  const double r = 12 * g.Scale;
  const double d = 18 * g.Scale;
  std::vector<PagePointF> places;
  switch (figure.Count) {
    case 0:
      return;
    case 1:
      places = {c};
      break;
    case 2:
      places = {c + PagePointF{-d, 0}, c + PagePointF{d, 0}};
      break;
    case 3:
      places = {c + PagePointF{0, -d}, c + PagePointF{-d, d * 0.85}, c + PagePointF{d, d * 0.85}};
      break;
    case 4:
      places = {c + PagePointF{-d, -d}, c + PagePointF{d, -d}, c + PagePointF{-d, d},
                c + PagePointF{d, d}};
      break;
    default:
      throw Overflow(question, "a cell can hold one to four shapes");
  }
  for (const PagePointF& place : places) DrawShape(canvas, figure.Form, figure.Paint, place, r);
}

void DrawStrokes(Canvas& canvas, int lines, const BoxGeometry& g) {
  canvas.SetPen(Pen{Ink, 2.0, LineCap::Square, LineJoin::Miter});
  const auto line = [&](int bit, PagePoint from, PagePoint to) {
    if ((lines & bit) != 0) canvas.DrawLine(from, to);
  };
  const PagePoint tl{g.Left, g.Top}, tr{g.Right, g.Top}, br{g.Right, g.Bottom},
      bl{g.Left, g.Bottom};
  line(Stroke::Top, tl, tr);
  line(Stroke::Right, tr, br);
  line(Stroke::Bottom, bl, br);
  line(Stroke::Left, tl, bl);
  line(Stroke::Falling, tl, br);
  line(Stroke::Rising, bl, tr);
  line(Stroke::Upright, {g.CentreX, g.Top}, {g.CentreX, g.Bottom});
  line(Stroke::Level, {g.Left, g.CentreY}, {g.Right, g.CentreY});
}

void DrawHand(Canvas& canvas, int place, const BoxGeometry& g) {
  const PagePointF centre{double(g.CentreX), double(g.CentreY)};
  const PagePointF end = centre + (F(g.Place(place)) - centre) * 0.9;
  canvas.SetPen(Pen{Accent, 4 * g.Scale, LineCap::Round});
  canvas.DrawLine(centre, end);
  canvas.SetPen(std::nullopt);
  canvas.SetBrush(Accent);
  canvas.DrawEllipse(Circle(centre, 3.5 * g.Scale));
}

void DrawDot(Canvas& canvas, int place, const BoxGeometry& g) {
  const double r = 5.5 * g.Scale;
  canvas.SetPen(Pen{White, 1.5});
  canvas.SetBrush(Ink);
  canvas.DrawEllipse(Circle(F(g.Place(place)), r));
}

PictureSize Extent(const std::vector<PagePoint>& cells) {
  int w = 0, h = 0;
  for (const PagePoint& c : cells) {
    w = std::max(w, c.X + 1);
    h = std::max(h, c.Y + 1);
  }
  return {w, h};
}

// The piece's squares as shown: mirrored, then turned.
std::vector<PagePoint> ShownSquares(const Figure& figure) {
  std::vector<PagePoint> cells;
  for (const auto& [x, y] : PieceSquares(figure.Shown)) cells.push_back({x, y});
  if (figure.Mirrored) {
    const int w = Extent(cells).Width;
    for (PagePoint& c : cells) c.X = w - 1 - c.X;
  }
  for (int turn = 0; turn < figure.Turn; ++turn) {
    const int h = Extent(cells).Height;
    for (PagePoint& c : cells) c = PagePoint{h - 1 - c.Y, c.X};
  }
  return cells;
}

// The least box each piece of the figures fits in at PieceUnit; empty when none has a piece.
PictureSize PieceBox(const std::vector<Figure>& figures) {
  PictureSize most;
  for (const Figure& figure : figures) {
    const PictureSize size = Extent(ShownSquares(figure));
    most = {std::max(most.Width, size.Width), std::max(most.Height, size.Height)};
  }
  if (most.Width == 0) return {};
  return {most.Width * PieceUnit + 2 * PieceRoom, most.Height * PieceUnit + 2 * PieceRoom};
}

// A box of at least `width` by `height` that holds the pieces' box.
PictureSize AtLeast(PictureSize pieces, int width, int height) {
  return {std::max(pieces.Width, width), std::max(pieces.Height, height)};
}

void DrawPiece(Canvas& canvas, const Figure& figure, const PageRect& box, int question) {
  const std::vector<PagePoint> cells = ShownSquares(figure);
  if (cells.empty()) return;
  const PictureSize size = Extent(cells);
  constexpr int unit = PieceUnit;
  if (size.Width * unit > box.Width || size.Height * unit > box.Height) {
    throw Overflow(question, "a piece does not fit its box");
  }
  const int left = box.X + (box.Width - size.Width * unit) / 2;
  const int top = box.Y + (box.Height - size.Height * unit) / 2;
  canvas.SetAntialiasing(false);
  for (const PagePoint& c : cells) {
    const PageRect square{left + c.X * unit, top + c.Y * unit, unit, unit};
    canvas.FillRect(square, Ink);
    canvas.FillRect(Shrunk(square, 1), PieceColour);
  }
  // The outline is drawn twice as thick as the seams between squares.
  for (const PagePoint& c : cells) {
    const PageRect square{left + c.X * unit, top + c.Y * unit, unit, unit};
    const auto has = [&](int dx, int dy) {
      return std::find(cells.begin(), cells.end(), PagePoint{c.X + dx, c.Y + dy}) != cells.end();
    };
    if (!has(0, -1)) canvas.FillRect({square.X, square.Y - 1, unit, 2}, Ink);
    if (!has(0, 1)) canvas.FillRect({square.X, LastY(square), unit, 2}, Ink);
    if (!has(-1, 0)) canvas.FillRect({square.X - 1, square.Y, 2, unit}, Ink);
    if (!has(1, 0)) canvas.FillRect({LastX(square), square.Y, 2, unit}, Ink);
  }
  canvas.SetAntialiasing(true);
}

// The square the eight places lie on, dashed and light: a dot or a hand is placed by it where the
// figure's own strokes leave the square open. A stroke drawn over it hides it.
void DrawGuide(Canvas& canvas, const BoxGeometry& g) {
  canvas.SetAntialiasing(false);
  const auto dashed = [&](int from, int to, const auto& dash) {
    for (int at = from; at <= to; at += 4) dash(at, std::min(2, to + 1 - at));
  };
  dashed(g.Left, g.Right, [&](int x, int length) {
    canvas.FillRect({x, g.Top, length, 1}, Guide);
    canvas.FillRect({x, g.Bottom, length, 1}, Guide);
  });
  dashed(g.Top, g.Bottom, [&](int y, int length) {
    canvas.FillRect({g.Left, y, 1, length}, Guide);
    canvas.FillRect({g.Right, y, 1, length}, Guide);
  });
  canvas.SetAntialiasing(true);
}

void DrawFigure(Canvas& canvas, const Figure& figure, const PageRect& box, int question) {
  const BoxGeometry g(box);
  if (figure.Dot >= 0 || figure.Hand >= 0) DrawGuide(canvas, g);
  DrawStrokes(canvas, figure.Lines, g);
  DrawShapes(canvas, figure, box, question);
  DrawPiece(canvas, figure, box, question);
  if (figure.Hand >= 0) DrawHand(canvas, figure.Hand, g);
  if (figure.Dot >= 0) DrawDot(canvas, figure.Dot, g);
}

void DrawCellBox(Canvas& canvas, const PageRect& box) {
  canvas.SetAntialiasing(false);
  canvas.SetPen(Pen{Frame, 1});
  canvas.SetBrush(CellPaper);
  canvas.DrawRect(LessOnePixel(box));
  canvas.SetAntialiasing(true);
}

void DrawQuestionMark(Canvas& canvas, const PageRect& box) {
  canvas.SetPen(Pen{Accent});
  canvas.SetFont(Font(std::min(box.Width, box.Height) * 5 / 9, true));
  canvas.DrawText(PageRectF(box), TextAlign::Centre, {"?"});
}

void DrawMatrix(Canvas& canvas, const FigureMatrix& matrix, PictureSize pieces, int top, int bottom,
                int question) {
  const int cell = std::max({Cell, pieces.Width, pieces.Height});
  const int side = MatrixSize * cell;
  if (bottom - top < side || side > InnerWidth) {
    throw Overflow(question, "the matrix does not fit under the prompt");
  }
  const int left = (Width - side) / 2;
  const int y0 = top + (bottom - top - side) / 2;
  for (int i = 0; i < MatrixSize * MatrixSize; ++i) {
    const PageRect box{left + i % MatrixSize * cell, y0 + i / MatrixSize * cell, cell + 1,
                       cell + 1};
    DrawCellBox(canvas, box);
    if (i < static_cast<int>(matrix.Cells.size())) {
      DrawFigure(canvas, matrix.Cells[static_cast<std::size_t>(i)], LessOnePixel(box), question);
    } else {
      DrawQuestionMark(canvas, box);
    }
  }
}

// The series in one row, or when its pieces are too wide for one, wrapped as a line of text is:
// full rows read left to right, top down, so that it is not taken for a matrix.
void DrawSeries(Canvas& canvas, const FigureSeries& series, PictureSize pieces, int top, int bottom,
                int question) {
  const int count = static_cast<int>(series.Cells.size()) + 1;
  constexpr int gap = BoxGap;
  const int side = std::min(Cell, (InnerWidth - (count - 1) * gap) / count);
  const PictureSize cell = AtLeast(pieces, side, side);
  int perRow = count;
  while (perRow > 1 && perRow * cell.Width + (perRow - 1) * gap > InnerWidth) --perRow;
  const int rows = (count + perRow - 1) / perRow;
  const int height = rows * cell.Height + (rows - 1) * gap;
  if (bottom - top < height || cell.Width > InnerWidth) {
    throw Overflow(question, "the series does not fit under the prompt");
  }
  const int left = (Width - perRow * cell.Width - (perRow - 1) * gap) / 2;
  const int y = top + (bottom - top - height) / 2;
  for (int i = 0; i < count; ++i) {
    const PageRect box{left + i % perRow * (cell.Width + gap), y + i / perRow * (cell.Height + gap),
                       cell.Width, cell.Height};
    DrawCellBox(canvas, box);
    if (i + 1 < count) {
      DrawFigure(canvas, series.Cells[static_cast<std::size_t>(i)], box, question);
    } else {
      DrawQuestionMark(canvas, box);
    }
  }
}

void DrawSample(Canvas& canvas, const FigureTransform& transform, PictureSize pieces, int top,
                int bottom, int question) {
  const int side = std::max({SampleSide, pieces.Width, pieces.Height});
  if (bottom - top < side) throw Overflow(question, "the sample does not fit");
  const int y = top + (bottom - top - side) / 2;
  const int left = transform.Mirror ? Margin + 40 : (Width - side) / 2;
  const PageRect box{left, y, side, side};
  DrawCellBox(canvas, box);
  DrawFigure(canvas, transform.Sample, box, question);
  if (transform.Mirror) {
    // The mirror: a pane seen edge-on, hatched on its back.
    const int x = LastX(box) + 24;
    canvas.SetAntialiasing(false);
    canvas.FillRect({x, y - 8, 4, side + 16}, Accent);
    canvas.SetPen(Pen{Accent, 1});
    for (int hatch = y - 4; hatch < y + side + 8; hatch += 8) {
      canvas.DrawLine(PagePoint{x + 4, hatch}, PagePoint{x + 10, hatch - 6});
    }
    canvas.SetAntialiasing(true);
  }
}

// Where the four figure options go: in a row under their numbers when boxes of `size` fit four
// across, else two by two, each number left of its box.
struct FigureOptionsPlace {
  bool Row = true;
  PictureSize Box;
  int CaptionTop = OptionsLabelTop;
  int Top = FigureOptionsTop;  // of the boxes' first row

  int Height() const { return Row ? Box.Height : 2 * Box.Height + GridRowGap; }
};

bool FitsFourAcross(PictureSize box) {
  return OptionCount * box.Width + (OptionCount - 1) * BoxGap <= InnerWidth;
}

// Two by two, the block standing on the note at the bottom.
FigureOptionsPlace OptionsTwoByTwo(PictureSize box) {
  FigureOptionsPlace place{false, box, 0, 0};
  place.Top = NoteTop - 10 - place.Height();
  place.CaptionTop = place.Top - LabelHeight;
  return place;
}

FigureOptionsPlace OptionsPlace(PictureSize box) {
  if (FitsFourAcross(box)) return {true, box, OptionsLabelTop, FigureOptionsTop};
  return OptionsTwoByTwo(box);
}

void DrawFigureOptions(Canvas& canvas, const std::vector<Figure>& figures,
                       const FigureOptionsPlace& place, int question) {
  const PictureSize size = place.Box;
  const int perRow = place.Row ? OptionCount : 2;
  const int column = place.Row ? size.Width : GridBadge + GridBadgeGap + size.Width;
  const int gap =
      place.Row ? (InnerWidth - OptionCount * size.Width) / (OptionCount - 1) : GridColumnGap;
  const int left0 = (Width - perRow * column - (perRow - 1) * gap) / 2;
  const int bottom = place.Top + place.Height();
  if (column * perRow + gap * (perRow - 1) > InnerWidth || bottom > NoteTop - 6) {
    throw Overflow(question, "the options do not fit");
  }
  for (int option = 1; option <= OptionCount; ++option) {
    const int x = left0 + (option - 1) % perRow * (column + gap);
    const int y = place.Top + (option - 1) / perRow * (size.Height + GridRowGap);
    const PageRect box{place.Row ? x : x + GridBadge + GridBadgeGap, y, size.Width, size.Height};
    if (place.Row) {
      DrawBadge(canvas, PageRectF(MiddleX(box) - 10.5, FigureNumbersTop, 22, 22), option);
    } else {
      DrawBadge(canvas, PageRectF(x, MiddleY(box) - 10.5, GridBadge, GridBadge), option);
    }
    canvas.SetPen(Pen{Frame, 1.5});
    canvas.SetBrush(White);
    canvas.DrawRoundedRect(Shrunk(PageRectF(box), 0.75), 6);
    DrawFigure(canvas, figures.at(static_cast<std::size_t>(option - 1)), box, question);
  }
}

// The figures of the question itself, above the options.
std::vector<Figure> StemFigures(const Question& question) {
  if (const auto* matrix = std::get_if<FigureMatrix>(&question.Body)) return matrix->Cells;
  if (const auto* series = std::get_if<FigureSeries>(&question.Body)) return series->Cells;
  if (const auto* transform = std::get_if<FigureTransform>(&question.Body)) {
    return {transform->Sample};
  }
  return {};
}

// A prompt of one paragraph, as the figure questions have; returns the bottom it reached.
int DrawPrompt(Canvas& canvas, const std::string& prompt, int top, int pixels, int question) {
  const PageFont font = Font(pixels);
  const TextLines lines = BreakLines(font, InnerWidth, WithNonBreakingSpaces(prompt));
  const int height = TextHeight(font, lines);
  if (WidestLine(font, lines) > InnerWidth || top + height > OptionsLabelTop) {
    throw Overflow(question, "the text does not fit: " + prompt);
  }
  canvas.SetFont(font);
  canvas.SetPen(Pen{Ink});
  canvas.DrawText(PageRectF(Margin, top, InnerWidth, height), TextAlign::TopLeft, lines);
  return top + height;
}

bool StatementsOf(QuestionKind kind) {
  return kind == QuestionKind::SyllogismKind || kind == QuestionKind::OrderingKind;
}

}  // namespace

Picture DrawQuestion(const Question& question) {
  const int number = question.Number;
  const std::string& prompt = question.Prompt;
  const std::vector<Figure> figures = OptionFigures(question);
  if (figures.empty()) {
    TextPage page;
    page.Number = number;
    page.Prompt = {prompt};
    page.Stem = StemLines(question);
    page.Statements = StatementsOf(question.Kind);
    for (int option = 1; option <= OptionCount; ++option) {
      page.Options[static_cast<std::size_t>(option - 1)] = OptionText(question, option);
    }
    return DrawTextPage(page, LayOutTextPage(page));
  }

  const std::unique_ptr<Canvas> page = QuestionPage(number);
  Canvas& canvas = *page;
  const int promptBottom = DrawPrompt(canvas, prompt, PromptTop, PromptLargest, number);
  // Boxes are as large as their own pieces need; the pieces are drawn at one scale in all of them.
  const PictureSize pieces = PieceBox(StemFigures(question));
  const PictureSize optionPieces = PieceBox(figures);
  if (std::holds_alternative<OddFigure>(question.Body)) {
    // The options are the whole question, so they are drawn large in the middle of the page.
    constexpr int side = 112;
    FigureOptionsPlace place = OptionsTwoByTwo(AtLeast(optionPieces, side, side));
    place.Top =
        promptBottom + LabelHeight + (NoteTop - promptBottom - LabelHeight - place.Height()) / 2;
    place.CaptionTop = place.Top - LabelHeight;
    DrawCaption(canvas, place.CaptionTop);
    DrawFigureOptions(canvas, figures, place, number);
  } else {
    const FigureOptionsPlace place =
        OptionsPlace(AtLeast(optionPieces, FigureOptionSide, FigureOptionSide));
    const int top = promptBottom + 10, bottom = place.CaptionTop - 8;
    if (const auto* matrix = std::get_if<FigureMatrix>(&question.Body)) {
      DrawMatrix(canvas, *matrix, pieces, top, bottom, number);
    } else if (const auto* series = std::get_if<FigureSeries>(&question.Body)) {
      DrawSeries(canvas, *series, pieces, top, bottom, number);
    } else if (const auto* transform = std::get_if<FigureTransform>(&question.Body)) {
      DrawSample(canvas, *transform, pieces, top, bottom, number);
    }
    DrawCaption(canvas, place.CaptionTop);
    DrawFigureOptions(canvas, figures, place, number);
  }
  return canvas.Result();
}
