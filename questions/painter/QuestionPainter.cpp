/*
 * Draws a question's page as a picture and encodes a finished page as JPEG. DrawQuestion takes one
 * of two paths: without option figures it fills a TextPage for LayOutTextPage and DrawTextPage,
 * otherwise it draws the prompt, the figures and the options at set sizes. On the text path sizes
 * and boxes are settled before anything is drawn, and a page that does not fit is tried again with
 * a smaller prompt until PageOverflow goes out to the caller. The drawing functions share the
 * canvas's pen, brush, font and antialiasing, so what one of them sets stays set for the next.
 */
#include "questions/painter/QuestionPainter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TestState.h"
#include "pictures/writer/JpegWriter.h"
#include "text/Utf8.h"

namespace {

constexpr int Width = 350;
constexpr int Height = 560;
constexpr int Margin = 16;
constexpr int InnerWidth = Width - 2 * Margin;

// Tops of the page's bands, and some depend on one another: TextOptionsTop is OptionsLabelTop plus
// LabelHeight, 352 + 24 = 376, and two rows of 56 with a gap of 10 then end at 498, above the note
// at 510. Move one and the others must follow.
constexpr int PromptTop = 58;
constexpr int OptionsLabelTop = 352;
constexpr int TextOptionsTop = 376;
constexpr int TextOptionHeight = 56;
constexpr int TextOptionGap = 10;
// The 22 pixels between this top and the next are the diameter of a figure's number badge;
// DrawFigureOptions uses the difference, so a row may start elsewhere.
constexpr int FigureNumbersTop = 378;
constexpr int FigureOptionsTop = 400;
constexpr int FigureOptionSide = 72;
constexpr int NoteTop = 510;
constexpr int LabelHeight = 24;  // the caption above the options and the room under it
constexpr int BadgeSide = 28;

// Also the unit of BoxGeometry's scale: radii and offsets inside a figure are given for a box this
// wide, so in the sample of 104 they come out about 1.44 times as large.
constexpr int Cell = 72;         // one matrix cell, and one figure option
constexpr int SampleSide = 104;  // the figure a turn or a mirror image starts from

constexpr Colour Ink{0x1a, 0x1a, 0x1a};
constexpr Colour Accent{0x1f, 0x4e, 0x8c};
constexpr Colour Frame{0x8a, 0x96, 0xa8};
constexpr Colour Muted{0x55, 0x5d, 0x68};
constexpr Colour GreyPaint{0xa0, 0xa0, 0xa0};
constexpr Colour PieceColour{0x9f, 0xb6, 0xd6};
constexpr Colour CellPaper{0xfb, 0xfc, 0xfe};

// Thrown when a figure page cannot hold its parts. It is not a PageOverflow, and its type is local
// to this unnamed namespace, so callers have to catch it as a base such as std::runtime_error.
class Overflow : public std::runtime_error {
 public:
  Overflow(int question, const std::string& what)
      : std::runtime_error("question " + std::to_string(question) + ": " + what) {}
};

PageFont Font(int pixels, bool bold = false) {
  return {pixels, bold};
}

// The last pixel inside a box, and its middle one rounded down.
int LastX(const PageRect& r) {
  return r.X + r.Width - 1;
}
int LastY(const PageRect& r) {
  return r.Y + r.Height - 1;
}
int MiddleX(const PageRect& r) {
  return (r.X + LastX(r)) / 2;
}
int MiddleY(const PageRect& r) {
  return (r.Y + LastY(r)) / 2;
}

PageRect Shrunk(const PageRect& r, int by) {
  return {r.X + by, r.Y + by, r.Width - 2 * by, r.Height - 2 * by};
}
PageRectF Shrunk(const PageRectF& r, double by) {
  return {r.X + by, r.Y + by, r.Width - 2 * by, r.Height - 2 * by};
}
// For outlines: the far sides of the result lie on LastX and LastY of the box, not one past them.
PageRect LessOnePixel(const PageRect& r) {
  return {r.X, r.Y, r.Width - 1, r.Height - 1};
}

int WrappedHeight(const PageFont& font, int width, const std::string& text) {
  return TextHeight(font, BreakLines(font, width, text));
}

// A word wider than `width` is not cut by BreakLines, so wrapping alone does not show the failure;
// the widest line has to be measured again to find it.
bool WrapsWithin(const PageFont& font, int width, const std::string& text) {
  return WidestLine(font, BreakLines(font, width, text)) <= width;
}

// Breaks the text anew at box.Width, so the box, font and text must be the ones that were
// measured, or the lines could differ in number and leave the box. The font passed here serves the
// breaking; the caller must also set it on the canvas.
void DrawWrapped(Canvas& canvas, const PageRect& box, TextAlign align, const PageFont& font,
                 const std::string& text) {
  canvas.DrawText(PageRectF(box), align, BreakLines(font, box.Width, text));
}

// Leaves its own brush, white pen and bold font on the canvas, so callers set theirs again
// afterwards.
void DrawBadge(Canvas& canvas, const PageRectF& circle, int option) {
  canvas.SetPen(std::nullopt);
  canvas.SetBrush(Accent);
  canvas.DrawEllipse(circle);
  canvas.SetPen(Pen{White});
  canvas.SetFont(Font(15, true));
  canvas.DrawText(circle, TextAlign::Centre, {std::to_string(option)});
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

// ---- Figures ------------------------------------------------------------------------------------

// The geometry of a figure's box, in whole pixels so that upright and level strokes stay sharp.
struct BoxGeometry {
  int Left, Top, Right, Bottom, CentreX, CentreY;
  double Scale;

  explicit BoxGeometry(const PageRect& box) {
    // A fifth of the width stays free on every side, rounded: a box of 72 at 0 gives lround(14.4)
    // = 14, so strokes run from 14 to 58 with the middle at 36. The width serves for both
    // directions, as the boxes are square.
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
    // Column and row of each place: index 3 reads 2 and 1, the right side at middle height. An
    // index of 8 wraps round to 0, but % keeps the sign of a negative one, which would read before
    // the arrays; DrawFigure therefore checks for values from 0 up.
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
      // White paint instead of no brush, so that an empty shape covers the strokes drawn before
      // it.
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
      // Centre and half side are rounded so that the sides fall on whole coordinates: at r = 12
      // half is round(10.8) = 11 and the square is 22 across.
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
  // At a scale of 1 a shape has radius 12 and stands 18 off the centre, so two circles in a box of
  // 72 span 6 to 30 and 42 to 66, with 12 pixels between them.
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
  // Square caps carry a line half its thickness past its ends, so two sides that meet at a corner
  // fill it.
  canvas.SetPen(Pen{Ink, 2.0, LineCap::Square, LineJoin::Miter});
  // `lines` is a set of Stroke bits: strokes combine freely, and zero draws nothing.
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
  // Nine tenths of the way to the place: in a box of 72 a hand to the top middle goes from 36 up
  // to 36 - 22 * 0.9 = 16.2, short of the edge at 14.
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

std::vector<PagePoint> PieceCells(Piece piece) {
  std::vector<PagePoint> cells;
  for (const auto& [x, y] : PieceSquares(piece)) cells.push_back({x, y});
  return cells;
}

void DrawPiece(Canvas& canvas, const Figure& figure, const PageRect& box) {
  std::vector<PagePoint> cells = PieceCells(figure.Shown);
  if (cells.empty()) return;
  // Width and height are counted from zero, not from the smallest coordinate, so the squares must
  // start at column 0 and row 0. The mirror and the turns below both keep that.
  const auto extent = [&] {
    int w = 0, h = 0;
    for (const PagePoint& c : cells) {
      w = std::max(w, c.X + 1);
      h = std::max(h, c.Y + 1);
    }
    return PictureSize{w, h};
  };
  // The mirror comes before the turns, and the order matters: a piece turned a quarter and then
  // mirrored would generally come out different.
  if (figure.Mirrored) {
    const int w = extent().Width;
    for (PagePoint& c : cells) c.X = w - 1 - c.X;
  }
  // One pass is a quarter turn clockwise, with rows counted downwards: in a piece three rows high
  // the square (0, 0) goes to (2, 0), top left to top right. The height is read anew in each pass
  // because a turn swaps it with the width.
  for (int turn = 0; turn < figure.Turn; ++turn) {
    const int h = extent().Height;
    for (PagePoint& c : cells) c = PagePoint{h - 1 - c.Y, c.X};
  }
  const PictureSize size = extent();
  // Whole pixels per square, so that squares join without gaps: a box of 72 allows int(44.64) = 44
  // pixels, and a piece three squares long gets 44 / 3 = 14 for each, 42 together. The longer
  // extent decides, so a turn does not change the size of the squares.
  const int unit = static_cast<int>(box.Width * 0.62) / std::max(size.Width, size.Height);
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
    // On a side without a neighbour a strip two pixels thick lies half outside the square and half
    // inside: when the square's top row is 20, it covers rows 19 and 20.
    if (!has(0, -1)) canvas.FillRect({square.X, square.Y - 1, unit, 2}, Ink);
    if (!has(0, 1)) canvas.FillRect({square.X, LastY(square), unit, 2}, Ink);
    if (!has(-1, 0)) canvas.FillRect({square.X - 1, square.Y, 2, unit}, Ink);
    if (!has(1, 0)) canvas.FillRect({LastX(square), square.Y, 2, unit}, Ink);
  }
  canvas.SetAntialiasing(true);
}

// Later parts cover earlier ones, and the dot comes last. A part is absent when there are no line
// bits, a count of 0, a piece without squares, or a hand or dot below zero.
void DrawFigure(Canvas& canvas, const Figure& figure, const PageRect& box, int question) {
  const BoxGeometry g(box);
  DrawStrokes(canvas, figure.Lines, g);
  DrawShapes(canvas, figure, box, question);
  DrawPiece(canvas, figure, box);
  if (figure.Hand >= 0) DrawHand(canvas, figure.Hand, g);
  if (figure.Dot >= 0) DrawDot(canvas, figure.Dot, g);
}

// Antialiasing is off for the thin frame and must be switched on again at the end, since the
// figure drawn into the box next relies on it.
void DrawCellBox(Canvas& canvas, const PageRect& box) {
  canvas.SetAntialiasing(false);
  canvas.SetPen(Pen{Frame, 1});
  canvas.SetBrush(CellPaper);
  canvas.DrawRect(LessOnePixel(box));
  canvas.SetAntialiasing(true);
}

void DrawQuestionMark(Canvas& canvas, const PageRect& box) {
  canvas.SetPen(Pen{Accent});
  canvas.SetFont(Font(box.Width * 5 / 9, true));
  canvas.DrawText(PageRectF(box), TextAlign::Centre, {"?"});
}

void DrawMatrix(Canvas& canvas, const FigureMatrix& matrix, int top, int bottom, int question) {
  const int side = MatrixSize * Cell;
  if (bottom - top < side) throw Overflow(question, "the matrix does not fit under the prompt");
  const int left = (Width - side) / 2;
  const int y0 = top + (bottom - top - side) / 2;
  // Cells run row by row. A place past the end of matrix.Cells gets the question mark, so with a
  // list one short it stands in the bottom right corner.
  for (int i = 0; i < MatrixSize * MatrixSize; ++i) {
    // A box is one pixel larger than the step to the next, so neighbours share the row or column
    // of pixels where they meet. The figure gets the box without that extra pixel, 72 by 72.
    const PageRect box{left + i % MatrixSize * Cell, y0 + i / MatrixSize * Cell, Cell + 1,
                       Cell + 1};
    DrawCellBox(canvas, box);
    if (i < static_cast<int>(matrix.Cells.size())) {
      DrawFigure(canvas, matrix.Cells[static_cast<std::size_t>(i)], LessOnePixel(box), question);
    } else {
      DrawQuestionMark(canvas, box);
    }
  }
}

void DrawSeriesRow(Canvas& canvas, const FigureSeries& series, int top, int bottom, int question) {
  const int count = static_cast<int>(series.Cells.size()) + 1;
  constexpr int gap = 8;
  // The count includes the place of the question mark. Four cells make five places of (318 - 4 *
  // 8) / 5 = 57, a row of 317 that starts at 16; three cells make four places, where 73 would fit
  // and Cell holds them to 72.
  const int side = std::min(Cell, (InnerWidth - (count - 1) * gap) / count);
  if (bottom - top < side) throw Overflow(question, "the series does not fit under the prompt");
  const int left = (Width - count * side - (count - 1) * gap) / 2;
  const int y = top + (bottom - top - side) / 2;
  for (int i = 0; i < count; ++i) {
    const PageRect box{left + i * (side + gap), y, side, side};
    DrawCellBox(canvas, box);
    if (i + 1 < count) {
      DrawFigure(canvas, series.Cells[static_cast<std::size_t>(i)], box, question);
    } else {
      DrawQuestionMark(canvas, box);
    }
  }
}

void DrawSample(Canvas& canvas, const FigureTransform& transform, int top, int bottom,
                int question) {
  if (bottom - top < SampleSide) throw Overflow(question, "the sample does not fit");
  const int y = top + (bottom - top - SampleSide) / 2;
  // The mirror stands to the right of the sample, so the sample moves left to 56; without a mirror
  // it is centred at (350 - 104) / 2 = 123.
  const int left = transform.Mirror ? Margin + 40 : (Width - SampleSide) / 2;
  const PageRect box{left, y, SampleSide, SampleSide};
  DrawCellBox(canvas, box);
  DrawFigure(canvas, transform.Sample, box, question);
  if (transform.Mirror) {
    // The mirror: a pane seen edge-on, hatched on its back.
    const int x = LastX(box) + 24;
    canvas.SetAntialiasing(false);
    canvas.FillRect({x, y - 8, 4, SampleSide + 16}, Accent);
    canvas.SetPen(Pen{Accent, 1});
    for (int hatch = y - 4; hatch < y + SampleSide + 8; hatch += 8) {
      canvas.DrawLine(PagePoint{x + 4, hatch}, PagePoint{x + 10, hatch - 6});
    }
    canvas.SetAntialiasing(true);
  }
}

// Four figure options in a row under their numbers, or two by two when `side` allows only two.
void DrawFigureOptions(Canvas& canvas, const std::vector<Figure>& figures, int numbersTop,
                       int question, int side = FigureOptionSide) {
  const int perRow = side > FigureOptionSide ? 2 : OptionCount;
  // The usual side of 72 gives one row with gaps of (318 - 288) / 3 = 10. A side of 112 gives two
  // by two, starting at (350 - 224 - 36) / 2 = 45.
  const int gap =
      perRow == OptionCount ? (InnerWidth - OptionCount * side) / (OptionCount - 1) : 36;
  const int left0 = (Width - perRow * side - (perRow - 1) * gap) / 2;
  // Badge, figure and 14 pixels of air: 112 + 22 + 14 = 148. DrawQuestion has the same 14 in its
  // height of two rows, so change both together.
  const int rowStep = side + FigureOptionsTop - FigureNumbersTop + 14;
  for (int option = 1; option <= OptionCount; ++option) {
    const int column = (option - 1) % perRow, row = (option - 1) / perRow;
    const int badgeTop = numbersTop + row * rowStep;
    const PageRect box{left0 + column * (side + gap),
                       badgeTop + FigureOptionsTop - FigureNumbersTop, side, side};
    // Centres the disc on the middle of a whole pixel: a box from 16 to 87 has MiddleX 51, and the
    // disc runs from 40.5 to 62.5.
    DrawBadge(canvas, PageRectF(MiddleX(box) - 10.5, badgeTop, 22, 22), option);
    canvas.SetPen(Pen{Frame, 1.5});
    canvas.SetBrush(White);
    canvas.DrawRoundedRect(Shrunk(PageRectF(box), 0.75), 6);
    DrawFigure(canvas, figures.at(static_cast<std::size_t>(option - 1)), box, question);
  }
}

// ---- Text ---------------------------------------------------------------------------------------

constexpr int PromptLargest = 17;
// Bounds of the searches below, which go down a pixel at a time. The prompt and the list of
// options have no lower bound here, as they stop at SmallestTextPixels.
constexpr int StoryLargest = 24, StorySmallest = 16;
constexpr int StemLargest = 26, StemSmallest = 16;
constexpr int StatementsLargest = 20, StatementsSmallest = 15;
constexpr int GridLargest = 22, GridSmallest = 18;
constexpr int ListLargest = 20;
constexpr int PictureGap = 10;
constexpr int PictureLeast = 80;  // a picture is never squeezed below this height to make room

// `index` counts from 0 in the page's own list for that part and is -1 for the picture; `pixels`
// is the size at which the part was given up.
[[noreturn]] void Refuse(int question, PageOverflow::Part part, int index, int pixels,
                         const std::string& what) {
  throw PageOverflow("question " + std::to_string(question) + ": " + what, part, index, pixels);
}

void DrawCaption(Canvas& canvas, int top) {
  canvas.SetPen(Pen{Muted});
  canvas.SetFont(Font(14));
  canvas.DrawText(PageRectF(Margin, top, InnerWidth, 20), TextAlign::TopLeft, {"Варианты ответа:"});
}

// The badge and its margins take 10 + 28 + 6 = 44 on the left. A grid box of 154 leaves 100 for
// the text and 10 free on the right.
PageRect GridTextArea(const PageRect& box) {
  return {box.X + 10 + BadgeSide + 6, box.Y, box.Width - BadgeSide - 26, box.Height};
}

// In a box across the page the text starts 48 in and is 318 - 58 = 260 wide. The width does not
// depend on the box's height, so LayOutOptions can measure with a made-up box.
PageRect ListTextArea(const PageRect& box) {
  return {box.X + 10 + BadgeSide + 10, box.Y + 6, box.Width - BadgeSide - 10 - 10 - 10,
          box.Height - 12};
}

std::vector<std::string> Prepared(const std::vector<std::string>& lines) {
  std::vector<std::string> prepared;
  std::transform(lines.begin(), lines.end(), std::back_inserter(prepared), WithNonBreakingSpaces);
  return prepared;
}

// The options at one size: two by two when each fits on one line of a half-width box, else one
// under another across the page at the largest size at which each wraps to at most two lines.
void LayOutOptions(const TextPage& page, TextPageLayout& layout) {
  // The prepared texts are kept in the layout because DrawTextOptions must break the same strings
  // that are measured here.
  std::transform(page.Options.begin(), page.Options.end(), layout.OptionTexts.begin(),
                 WithNonBreakingSpaces);
  const std::array<std::string, OptionCount>& options = layout.OptionTexts;
  const int boxWidth = (InnerWidth - TextOptionGap) / 2;
  const int gridTextWidth = GridTextArea({0, 0, boxWidth, TextOptionHeight}).Width;
  // The grid wins even at 18, although the list would start at 20. A single option wider than 100
  // pixels at 18 sends them all to the list.
  for (int pixels = GridLargest; pixels >= GridSmallest; --pixels) {
    if (std::all_of(options.begin(), options.end(), [&](const std::string& text) {
          return TextAdvance(Font(pixels), text) <= gridTextWidth;
        })) {
      layout.OptionGrid = true;
      layout.OptionPixels = pixels;
      for (int i = 0; i < OptionCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        layout.OptionBoxes[at] = {Margin + i % 2 * (boxWidth + TextOptionGap),
                                  TextOptionsTop + i / 2 * (TextOptionHeight + TextOptionGap),
                                  boxWidth, TextOptionHeight};
        layout.OptionAreas[at] = GridTextArea(layout.OptionBoxes[at]);
      }
      layout.OptionsTop = OptionsLabelTop;
      return;
    }
  }
  layout.OptionGrid = false;
  const int listTextWidth = ListTextArea({0, 0, InnerWidth, 100}).Width;
  // Ends by the return once nothing misfits, or by Refuse at SmallestTextPixels. The size is
  // shared, so one long option makes the others smaller too.
  for (int pixels = ListLargest;; --pixels) {
    const PageFont font = Font(pixels);
    const int lineHeight = LineSpacing(font);
    std::array<int, OptionCount> heights{};
    int misfit = -1;
    for (std::size_t i = 0; i < options.size(); ++i) {
      heights[i] = WrappedHeight(font, listTextWidth, options[i]);
      // An option misfits when it takes more than two lines or holds a word wider than the 260
      // pixels, which its height would not show. The first such option is the one reported.
      if (misfit < 0 &&
          (heights[i] > 2 * lineHeight || !WrapsWithin(font, listTextWidth, options[i]))) {
        misfit = static_cast<int>(i);
      }
    }
    if (misfit >= 0) {
      if (pixels > SmallestTextPixels) continue;
      Refuse(page.Number, PageOverflow::Part::Option, misfit, pixels,
             "option " + std::to_string(misfit + 1) + " does not fit its box");
    }
    constexpr int gap = 8;
    // Boxes are stacked from 500 upwards, so short options leave more room to the question. Four
    // options no taller than the badge take 28 + 14 = 42 each, with tops at 458, 408, 358 and 308
    // from the last to the first.
    int bottom = NoteTop - 10;
    for (int i = OptionCount - 1; i >= 0; --i) {
      const auto at = static_cast<std::size_t>(i);
      const int height = std::max(BadgeSide, heights[at]) + 14;
      layout.OptionBoxes[at] = {Margin, bottom - height, InnerWidth, height};
      layout.OptionAreas[at] = ListTextArea(layout.OptionBoxes[at]);
      bottom -= height + gap;
    }
    layout.OptionPixels = pixels;
    // The loop has also taken off a gap above the top box; it is put back and the caption's room
    // comes off. With the top box at 308, `bottom` is 300 and the caption goes to 300 + 8 - 24 =
    // 284.
    layout.OptionsTop = bottom + gap - LabelHeight;
    return;
  }
}

// Lines one under another from `top`, each wrapped on its own, with the first that holds a word
// wider than `width` and the first that ends below `bottom`.
struct Stack {
  std::vector<PageRect> Lines;
  int Height = 0;
  // Indexes into the lines given, -1 while nothing is wrong.
  int TooWide = -1, TooLow = -1;
};

Stack StackLines(const std::vector<std::string>& lines, const PageFont& font, int left, int width,
                 int top, int bottom, int gap) {
  Stack stack;
  int y = top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) y += gap;
    const int height = WrappedHeight(font, width, lines[i]);
    if (stack.TooWide < 0 && !WrapsWithin(font, width, lines[i])) stack.TooWide = int(i);
    stack.Lines.push_back({left, y, width, height});
    y += height;
    // A line that ends exactly at `bottom` still fits. The loop goes on after a failure, so one
    // pass can report both kinds.
    if (stack.TooLow < 0 && y > bottom) stack.TooLow = int(i);
  }
  stack.Height = y - top;
  return stack;
}

// A prompt of one paragraph, as the figure questions have; returns the bottom it reached.
int DrawPrompt(Canvas& canvas, const std::string& prompt, int top, int pixels, int question) {
  const std::vector<std::string> text = {WithNonBreakingSpaces(prompt)};
  const PageFont font = Font(pixels);
  // Measured against the fixed caption at 352, with no second try at a smaller size. The matrix,
  // the series and the sample check for themselves whether the room left is enough.
  const Stack stack = StackLines(text, font, Margin, InnerWidth, top, OptionsLabelTop, 0);
  if (stack.TooWide >= 0 || stack.TooLow >= 0) {
    throw Overflow(question, "the text does not fit: " + prompt);
  }
  canvas.SetFont(font);
  canvas.SetPen(Pen{Ink});
  DrawWrapped(canvas, stack.Lines.front(), TextAlign::TopLeft, font, text.front());
  return top + stack.Height;
}

// A story is the whole question: it is set large and stands in the middle of the room it has.
void LayOutStory(const TextPage& page, TextPageLayout& layout) {
  const int bottom = layout.OptionsTop - 12;
  for (int pixels = StoryLargest;; --pixels) {
    const Stack story =
        StackLines(layout.PromptTexts, Font(pixels), Margin, InnerWidth, PromptTop, bottom, 0);
    if (story.TooWide < 0 && story.TooLow < 0) {
      // Two fifths of the spare height go above the story and three below: a story 102 high with
      // `bottom` at 340 has 180 to spare and moves down by 72.
      const int shift = (bottom - PromptTop - story.Height) * 2 / 5;
      layout.PromptPixels = pixels;
      for (const PageRect& line : story.Lines)
        layout.PromptLines.push_back(line.Translated(0, shift));
      return;
    }
    if (pixels > StorySmallest) continue;
    if (story.TooWide >= 0) {
      Refuse(page.Number, PageOverflow::Part::PromptTooWide, story.TooWide, pixels,
             "a word of the story is too wide");
    }
    Refuse(page.Number, PageOverflow::Part::PromptTooLong, story.TooLow, pixels,
           "the story does not fit");
  }
}

// Stem lines centred at the largest size at which the widest fits (series, pairs, word lists), or
// statements one under another, wrapped. Lays them out from 0 and returns the height they take.
int LayOutStem(const TextPage& page, TextPageLayout& layout, int room) {
  if (page.Stem.empty()) return 0;
  layout.StemStatements = page.Statements;
  std::vector<int> source;  // the stem line each row is drawn from
  const std::vector<std::string> stem = Prepared(page.Stem);
  for (std::size_t line = 0; line < stem.size(); ++line) {
    // A list too long for one line at a comfortable size goes on two, broken at the middle comma.
    const std::string& text = stem[line];
    // Distances count characters, not bytes.
    const auto characters = [&](std::size_t bytes) {
      return static_cast<long>(CountCharacters(std::string_view(text).substr(0, bytes)));
    };
    const long middle = characters(text.size()) / 2;
    std::size_t split = std::string::npos;
    // Finds the comma nearest the middle; of two equally near, the earlier stays. "one, two,
    // three, four" has 21 characters, its middle is 10 and its commas are at 3, 8 and 15, so the
    // split is at 8.
    for (std::size_t at = text.find(", "); at != std::string::npos; at = text.find(", ", at + 1)) {
      if (split == std::string::npos ||
          std::abs(characters(at) - middle) < std::abs(characters(split) - middle)) {
        split = at;
      }
    }
    if (!page.Statements && split != std::string::npos &&
        TextAdvance(Font(22), text) > InnerWidth) {
      // The comma stays at the end of the first row and the space after it is dropped, hence + 1
      // and + 2.
      layout.StemTexts.push_back(text.substr(0, split + 1));
      layout.StemTexts.push_back(text.substr(split + 2));
      // Both halves point back to the same stem line, since a refusal gives an index into
      // page.Stem and StemTexts may be longer.
      source.insert(source.end(), 2, int(line));
    } else {
      layout.StemTexts.push_back(text);
      source.push_back(int(line));
    }
  }
  const auto at = [&](int row) { return source.at(static_cast<std::size_t>(row)); };
  if (page.Statements) {
    for (int pixels = StatementsLargest;; --pixels) {
      const Stack statements = StackLines(layout.StemTexts, Font(pixels), Margin + 8,
                                          InnerWidth - 16, 0, room, pixels / 2);
      if (statements.TooWide < 0 && statements.TooLow < 0) {
        layout.StemPixels = pixels;
        layout.StemLines = statements.Lines;
        return statements.Height;
      }
      if (pixels > StatementsSmallest) continue;
      if (statements.TooWide >= 0) {
        Refuse(page.Number, PageOverflow::Part::StemTooWide, at(statements.TooWide), pixels,
               "a word of the statements is too wide");
      }
      Refuse(page.Number, PageOverflow::Part::StemTooLong, at(statements.TooLow), pixels,
             "the statements do not fit");
    }
  }
  // One size serves all the rows. It can go down but not up from row to row, so a row that fitted
  // earlier still fits at the end.
  int pixels = StemLargest;
  for (std::size_t row = 0; row < layout.StemTexts.size(); ++row) {
    const std::string& text = layout.StemTexts[row];
    while (pixels > StemSmallest && TextAdvance(Font(pixels), text) > InnerWidth) --pixels;
    if (TextAdvance(Font(pixels), text) > InnerWidth) {
      Refuse(page.Number, PageOverflow::Part::StemTooWide, at(int(row)), pixels,
             "\"" + text + "\" is too wide");
    }
  }
  const int step = pixels * 3 / 2;
  const int rows = static_cast<int>(layout.StemTexts.size());
  // Rows are 39 pixels high at size 26 and 24 at size 16. The size is not lowered for want of
  // height here; LayOutTextPage tries again with a smaller prompt, which can leave more room.
  if (step * rows > room) {
    // room / step is the first row that does not fit: with 100 pixels and three rows of 39 it is
    // row 2, counted from 0. Under a long prompt the room can be negative, hence the max.
    Refuse(page.Number, PageOverflow::Part::StemTooLong, at(std::max(room / step, 0)), pixels,
           "the question lines do not fit");
  }
  layout.StemPixels = pixels;
  for (int row = 0; row < rows; ++row)
    layout.StemLines.push_back({Margin, row * step, InnerWidth, step});
  return step * rows;
}

PictureSize FittedPicture(PictureSize natural, int room) {
  // The 1.0 keeps a small picture from being enlarged. A natural size of 636 by 400 gives a scale
  // of 318 / 636 = 0.5 and so 318 by 200; room of zero or less gives a size of zero.
  const double scale = std::min(
      {1.0, double(InnerWidth) / natural.Width, double(std::max(room, 0)) / natural.Height});
  return {int(natural.Width * scale + 0.5), int(natural.Height * scale + 0.5)};
}

// The prompt at the given size, then the stem and the picture centred together in the room left
// above the options.
TextPageLayout LayOutAtPromptSize(const TextPage& page, int pixels) {
  TextPageLayout layout;
  // The options come first because their top bounds everything above them. Neither they nor a
  // story depend on `pixels`, so a refusal from them comes back at each prompt size until the last
  // one lets it out.
  LayOutOptions(page, layout);
  layout.PromptTexts = Prepared(page.Prompt);
  const bool hasPicture = !page.Picture.Empty();
  if (page.Stem.empty() && !hasPicture) {
    LayOutStory(page, layout);
    return layout;
  }
  const int bottom = layout.OptionsTop - 8;
  const Stack prompt =
      StackLines(layout.PromptTexts, Font(pixels), Margin, InnerWidth, PromptTop, bottom, 0);
  if (prompt.TooWide >= 0) {
    Refuse(page.Number, PageOverflow::Part::PromptTooWide, prompt.TooWide, pixels,
           "a word of the prompt is too wide");
  }
  if (prompt.TooLow >= 0) {
    Refuse(page.Number, PageOverflow::Part::PromptTooLong, prompt.TooLow, pixels,
           "the text does not fit");
  }
  layout.PromptPixels = pixels;
  layout.PromptLines = prompt.Lines;
  const int top = PromptTop + prompt.Height + 10;
  const int room = bottom - top;
  const PictureSize wanted =
      hasPicture ? FittedPicture(page.Picture.Natural(), Height) : PictureSize();
  // A picture that is less than 80 high at its full size need only keep that height, so a small
  // one is not refused for being small.
  const int least = std::min(wanted.Height, PictureLeast);
  const int gap = page.Stem.empty() ? 0 : PictureGap;
  // The stem is offered the room less the gap and the picture's least height, so it cannot squeeze
  // the picture out; the picture then gets what the stem did not use.
  const int stemHeight = LayOutStem(page, layout, hasPicture ? room - gap - least : room);
  int block = stemHeight;
  PictureSize fitted;
  if (hasPicture) {
    fitted = FittedPicture(page.Picture.Natural(), room - stemHeight - gap);
    // Needed above all without a stem, when LayOutStem returns 0 without looking at the room.
    if (fitted.Height < least) {
      Refuse(page.Number, PageOverflow::Part::Picture, -1, pixels, "the picture does not fit");
    }
    block += gap + fitted.Height;
  }
  const int y = top + (room - block) / 2;
  // The stem was laid out from 0, as its place depends on the picture's final height; now it moves
  // to where the block begins.
  for (PageRect& line : layout.StemLines) line = line.Translated(0, y);
  if (hasPicture) {
    layout.Picture = {Margin + (InnerWidth - fitted.Width) / 2, y + stemHeight + gap, fitted.Width,
                      fitted.Height};
  }
  return layout;
}

void DrawTextOptions(Canvas& canvas, const TextPageLayout& layout) {
  DrawCaption(canvas, layout.OptionsTop);
  for (int option = 1; option <= OptionCount; ++option) {
    const auto at = static_cast<std::size_t>(option - 1);
    const PageRect& box = layout.OptionBoxes[at];
    canvas.SetPen(Pen{Frame, 1.5});
    canvas.SetBrush(White);
    canvas.DrawRoundedRect(Shrunk(PageRectF(box), 0.75), 8);
    DrawBadge(canvas,
              PageRectF(box.X + 10, MiddleY(box) + 0.5 - BadgeSide / 2.0, BadgeSide, BadgeSide),
              option);
    // DrawBadge has changed the font and the pen, so both are set again for each option's text.
    const PageFont font = Font(layout.OptionPixels);
    canvas.SetFont(font);
    canvas.SetPen(Pen{Ink});
    DrawWrapped(canvas, layout.OptionAreas[at],
                layout.OptionGrid ? TextAlign::Centre : TextAlign::MiddleLeft, font,
                layout.OptionTexts[at]);
  }
}

// The kinds whose stem lines are wrapped as paragraphs from the left; the others have theirs
// centred in rows of one line.
bool StatementsOf(QuestionKind kind) {
  return kind == QuestionKind::SyllogismKind || kind == QuestionKind::OrderingKind;
}

}  // namespace

PageOverflow::PageOverflow(const std::string& what, Part part, int index, int pixels)
    : std::runtime_error(what), part_(part), index_(index), pixels_(pixels) {}

// The part common to text and figure pages: the heading, the rule under it at 47 and 48, and the
// note at the bottom. The prompt at 58 clears the rule. The caller owns the canvas and draws the
// rest on it.
std::unique_ptr<Canvas> QuestionPage(int number) {
  std::unique_ptr<Canvas> canvas = NewCanvas({Width, Height}, White);
  canvas->SetPen(Pen{Accent});
  canvas->SetFont(Font(21, true));
  canvas->DrawText(PageRectF(Margin, 12, InnerWidth, 30), TextAlign::MiddleLeft,
                   {"Вопрос " + std::to_string(number) + " из " + std::to_string(QuestionCount)});
  canvas->FillRect({Margin, 47, InnerWidth, 2}, Accent);
  canvas->SetPen(Pen{Muted});
  canvas->SetFont(Font(14));
  // The note does not pass through WithNonBreakingSpaces, so its non-breaking spaces are written
  // out; they hold the bracketed numbers together on one line.
  DrawWrapped(*canvas, {Margin, NoteTop, InnerWidth, Height - NoteTop - 6}, TextAlign::TopCentre,
              Font(14),
              "Введите номер выбранного варианта "
              "(1,\u00a02,\u00a03\u00a0или\u00a04) "
              "в\u00a0поле для\u00a0ответов.");
  return canvas;
}

// The prompt keeps the sample's size when the page allows it and gives way a pixel at a time.
TextPageLayout LayOutTextPage(const TextPage& page) {
  // A refusal by any part is tried again, not just one by the prompt, because a smaller prompt
  // leaves more height to the stem and the picture. Each try builds a new layout, so nothing half
  // filled is kept; at SmallestTextPixels the refusal goes out unchanged.
  for (int pixels = PromptLargest;; --pixels) {
    try {
      return LayOutAtPromptSize(page, pixels);
    } catch (const PageOverflow&) {
      if (pixels == SmallestTextPixels) throw;
    }
  }
}

// Does not check whether anything fits, so `layout` must have been made for this same page: the
// number and the picture come from the page, the texts, sizes and boxes from the layout.
Picture DrawTextPage(const TextPage& page, const TextPageLayout& layout) {
  const std::unique_ptr<Canvas> canvas = QuestionPage(page.Number);
  const PageFont prompt = Font(layout.PromptPixels);
  canvas->SetPen(Pen{Ink});
  canvas->SetFont(prompt);
  for (std::size_t i = 0; i < layout.PromptLines.size(); ++i) {
    DrawWrapped(*canvas, layout.PromptLines[i], TextAlign::TopLeft, prompt, layout.PromptTexts[i]);
  }
  const PageFont stem = Font(layout.StemPixels);
  if (!layout.StemLines.empty()) canvas->SetFont(stem);
  for (std::size_t i = 0; i < layout.StemLines.size(); ++i) {
    if (layout.StemStatements) {
      DrawWrapped(*canvas, layout.StemLines[i], TextAlign::TopLeft, stem, layout.StemTexts[i]);
    } else {
      // A row was measured as a single line, so it is drawn unbroken; only statements are wrapped
      // again.
      canvas->DrawText(PageRectF(layout.StemLines[i]), TextAlign::Centre, {layout.StemTexts[i]});
    }
  }
  if (!page.Picture.Empty()) canvas->DrawPicture(layout.Picture, page.Picture);
  DrawTextOptions(*canvas, layout);
  return canvas->Result();
}

Picture DrawQuestion(const Question& question) {
  const int number = question.Number;
  const std::string& prompt = question.Prompt;
  const std::vector<Figure> figures = OptionFigures(question);
  // An empty list means that the options are texts, and the page is laid out to fit. The figure
  // page below keeps its sizes and throws Overflow when a part has no room.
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
  if (std::holds_alternative<OddFigure>(question.Body)) {
    // The options are the whole question, so they are drawn large in the middle of the page.
    constexpr int side = 112;
    // Two rows take 2 * (112 + 22) + 14 = 282. With the prompt ending at 100, the numbers start at
    // 100 + 24 + (510 - 100 - 282) / 2 = 188, the caption at 164, and the lower row ends at 470.
    const int height = 2 * (side + FigureOptionsTop - FigureNumbersTop) + 14;
    const int numbersTop = promptBottom + LabelHeight + (NoteTop - promptBottom - height) / 2;
    DrawCaption(canvas, numbersTop - LabelHeight);
    DrawFigureOptions(canvas, figures, numbersTop, number, side);
  } else {
    const int top = promptBottom + 10, bottom = OptionsLabelTop - 8;
    if (const auto* matrix = std::get_if<FigureMatrix>(&question.Body)) {
      DrawMatrix(canvas, *matrix, top, bottom, number);
    } else if (const auto* series = std::get_if<FigureSeries>(&question.Body)) {
      DrawSeriesRow(canvas, *series, top, bottom, number);
    } else if (const auto* transform = std::get_if<FigureTransform>(&question.Body)) {
      DrawSample(canvas, *transform, top, bottom, number);
    }
    DrawCaption(canvas, OptionsLabelTop);
    DrawFigureOptions(canvas, figures, FigureNumbersTop, number);
  }
  return canvas.Result();
}

// The stride is three bytes for each stored pixel, so the rows must follow one another from Row(0)
// without padding. The size comes from the picture, not from Width and Height. Full chroma keeps
// the colour of thin lines and letters from smearing.
std::vector<unsigned char> EncodeQuestionPicture(const Picture& page, std::string_view words) {
  return EncodeJpeg(page.Row(0), page.Stored().Width, page.Stored().Height,
                    static_cast<std::size_t>(page.Stored().Width) * 3,
                    {.Quality = 95, .FullChroma = true, .Description = words});
}
