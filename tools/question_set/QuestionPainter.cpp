/*
 * Lays out and paints a question as a 350 by 560 page image, and encodes such an image as JPEG.
 * DrawQuestion sends a question whose options are figures straight to the figure painters; any
 * other becomes a TextPage, which LayOutTextPage measures into a TextPageLayout and DrawTextPage
 * paints without measuring again. Both routes start from QuestionPage, which paints the heading
 * and the note. Text found not to fit raises an exception instead of being cut: Overflow on the
 * figure route, PageOverflow on the text route. Within a text layout the options come first,
 * because they bound the room for everything above them.
 */
#include "tools/question_set/QuestionPainter.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TestState.h"
#include "tools/jpeg-writer/JpegWriter.h"

namespace {

constexpr int Width = 350;
constexpr int Height = 560;
constexpr int Margin = 16;
// 350 - 2 * 16 = 318 pixels, the width that prompts, stems, pictures and option rows have to
// share.
constexpr int InnerWidth = Width - 2 * Margin;

constexpr int PromptTop = 58;
constexpr int OptionsLabelTop = 352;
// Two rows of 56 with a gap of 10 end at 376 + 122 = 498, above the note at 510.
constexpr int TextOptionsTop = 376;
constexpr int TextOptionHeight = 56;
constexpr int TextOptionGap = 10;
constexpr int FigureNumbersTop = 378;
constexpr int FigureOptionsTop = 400;
// Four of these leave 318 - 288 = 30 pixels, which makes three gaps of 10. DrawFigureOptions takes
// any larger side to mean two per row.
constexpr int FigureOptionSide = 72;
constexpr int NoteTop = 510;
constexpr int LabelHeight = 24;  // the caption above the options and the room under it
constexpr int BadgeSide = 28;

constexpr int Cell = 72;         // one matrix cell, and one figure option
constexpr int SampleSide = 104;  // the figure a turn or a mirror image starts from

const QColor Ink(0x1a, 0x1a, 0x1a);
const QColor Accent(0x1f, 0x4e, 0x8c);
const QColor Frame(0x8a, 0x96, 0xa8);
const QColor Muted(0x55, 0x5d, 0x68);
const QColor GreyPaint(0xa0, 0xa0, 0xa0);
const QColor PieceColour(0x9f, 0xb6, 0xd6);
const QColor CellPaper(0xfb, 0xfc, 0xfe);

// Raised on the figure route, where the prompt size is fixed and no smaller one is tried.
// LayOutTextPage catches only PageOverflow, so this type is not part of its retries.
class Overflow : public std::runtime_error {
 public:
  Overflow(int question, const std::string& what)
      : std::runtime_error("question " + std::to_string(question) + ": " + what) {}
};

// Sizes are in pixels, so the layout does not depend on the image's resolution setting. Measuring
// and painting both take their font from here; a font made elsewhere could wrap differently from
// what was measured.
QFont Font(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QString Q(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Shared by measuring and painting, so that lines break at the same words in both.
constexpr int WrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The rectangle's height does not cap the result: text longer than a page still reports its full
// height, which the fit tests rely on.
int WrappedHeight(const QFont& font, int width, const QString& text) {
  return QFontMetrics(font).boundingRect(QRect(0, 0, width, Height), WrapFlags, text).height();
}

// Wrapping breaks only between words, so the bounding box exceeds the width only when a single
// word, or a run joined by non-breaking spaces, is too long for it.
bool WrapsWithin(const QFont& font, int width, const QString& text) {
  return QFontMetrics(font).boundingRect(QRect(0, 0, width, Height), WrapFlags, text).width() <=
         width;
}

void DrawBadge(QPainter& painter, const QRectF& circle, int option) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Accent);
  painter.drawEllipse(circle);
  painter.setPen(Qt::white);
  painter.setFont(Font(15, true));
  painter.drawText(circle, Qt::AlignCenter, QString::number(option));
}

// ---- Figures ------------------------------------------------------------------------------------

// The geometry of a figure's box, in whole pixels so that upright and level strokes stay sharp.
struct BoxGeometry {
  int Left, Top, Right, Bottom, CentreX, CentreY;
  double Scale;

  explicit BoxGeometry(const QRect& box) {
    // A fifth of the box is kept clear on each side. A 72-pixel box has an inset of 14, so the
    // drawing runs from 14 to 58 with its centre at 36.
    const int inset = static_cast<int>(std::lround(box.width() * 0.2));
    Left = box.left() + inset;
    Top = box.top() + inset;
    // Written as left + width because QRect::right() is one pixel less than that.
    Right = box.left() + box.width() - inset;
    Bottom = box.top() + box.height() - inset;
    CentreX = (Left + Right) / 2;
    CentreY = (Top + Bottom) / 2;
    Scale = box.width() / double(Cell);
  }

  // The eight places clockwise from the top-left corner.
  QPoint Place(int index) const {
    // Index 0 is the top-left corner, 1 the middle of the top side, and so on to 7, the middle of
    // the left side. The remainder makes 8 mean 0 again, but a negative index would stay negative;
    // DrawFigure skips those before they get here.
    static constexpr int xs[] = {0, 1, 2, 2, 2, 1, 0, 0};
    static constexpr int ys[] = {0, 0, 0, 1, 2, 2, 2, 1};
    const int xsAt[] = {Left, CentreX, Right};
    const int ysAt[] = {Top, CentreY, Bottom};
    return {xsAt[xs[index % 8]], ysAt[ys[index % 8]]};
  }
};

void DrawShape(QPainter& painter, Shape form, Fill paint, QPointF centre, double r) {
  painter.setPen(QPen(Ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
  switch (paint) {
    case Fill::Empty:
      painter.setBrush(Qt::white);
      break;
    case Fill::Grey:
      painter.setBrush(GreyPaint);
      break;
    case Fill::Black:
      painter.setBrush(Ink);
      break;
  }
  switch (form) {
    case Shape::Circle:
      painter.drawEllipse(centre, r, r);
      break;
    case Shape::Square: {
      // Half-side and centre are both rounded so that the edges fall on whole pixels: r = 12 gives
      // 10.8, drawn as 11.
      const double half = std::round(r * 0.9);
      painter.drawRect(
          QRectF(std::round(centre.x()) - half, std::round(centre.y()) - half, 2 * half, 2 * half));
      break;
    }
    case Shape::Triangle:
      painter.drawPolygon(QPolygonF({QPointF(centre.x(), centre.y() - r),
                                     QPointF(centre.x() + r * 1.05, centre.y() + r * 0.85),
                                     QPointF(centre.x() - r * 1.05, centre.y() + r * 0.85)}));
      break;
    case Shape::Diamond:
      painter.drawPolygon(QPolygonF(
          {QPointF(centre.x(), centre.y() - r * 1.1), QPointF(centre.x() + r * 0.85, centre.y()),
           QPointF(centre.x(), centre.y() + r * 1.1), QPointF(centre.x() - r * 0.85, centre.y())}));
      break;
  }
}

void DrawShapes(QPainter& painter, const Figure& figure, const QRect& box, int question) {
  const BoxGeometry g(box);
  const QPointF c(box.left() + box.width() / 2.0, box.top() + box.height() / 2.0);
  // At scale 1 four circles have their centres 18 either side of the middle and reach 12 further,
  // which leaves 12 pixels between neighbours and 6 to the edge of the box.
  const double r = 12 * g.Scale;
  const double d = 18 * g.Scale;
  std::vector<QPointF> places;
  switch (figure.Count) {
    // 0 is a valid count and leaves the cell to strokes, a piece or marks.
    case 0:
      return;
    case 1:
      places = {c};
      break;
    case 2:
      places = {c + QPointF(-d, 0), c + QPointF(d, 0)};
      break;
    case 3:
      places = {c + QPointF(0, -d), c + QPointF(-d, d * 0.85), c + QPointF(d, d * 0.85)};
      break;
    case 4:
      places = {c + QPointF(-d, -d), c + QPointF(d, -d), c + QPointF(-d, d), c + QPointF(d, d)};
      break;
    default:
      throw Overflow(question, "a cell can hold one to four shapes");
  }
  for (const QPointF& place : places) DrawShape(painter, figure.Form, figure.Paint, place, r);
}

// lines is a set of bits, one for each stroke, so strokes combine freely and 0 draws nothing.
// Square caps fill the corners where two sides meet.
void DrawStrokes(QPainter& painter, int lines, const BoxGeometry& g) {
  painter.setPen(QPen(Ink, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  const auto line = [&](int bit, QPoint from, QPoint to) {
    if ((lines & bit) != 0) painter.drawLine(from, to);
  };
  const QPoint tl(g.Left, g.Top), tr(g.Right, g.Top), br(g.Right, g.Bottom), bl(g.Left, g.Bottom);
  line(Stroke::Top, tl, tr);
  line(Stroke::Right, tr, br);
  line(Stroke::Bottom, bl, br);
  line(Stroke::Left, tl, bl);
  line(Stroke::Falling, tl, br);
  line(Stroke::Rising, bl, tr);
  line(Stroke::Upright, QPoint(g.CentreX, g.Top), QPoint(g.CentreX, g.Bottom));
  line(Stroke::Level, QPoint(g.Left, g.CentreY), QPoint(g.Right, g.CentreY));
}

void DrawHand(QPainter& painter, int place, const BoxGeometry& g) {
  const QPointF centre(g.CentreX, g.CentreY);
  // The hand stops nine tenths of the way to its place: a corner 22 pixels off on each axis gives
  // an end 19.8 pixels off.
  const QPointF end = centre + (QPointF(g.Place(place)) - centre) * 0.9;
  painter.setPen(QPen(Accent, 4 * g.Scale, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, end);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Accent);
  painter.drawEllipse(centre, 3.5 * g.Scale, 3.5 * g.Scale);
}

void DrawDot(QPainter& painter, int place, const BoxGeometry& g) {
  const double r = 5.5 * g.Scale;
  // The white rim keeps the dot apart from any stroke it lies on.
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(Ink);
  painter.drawEllipse(QPointF(g.Place(place)), r, r);
}

std::vector<QPoint> PieceCells(Piece piece) {
  std::vector<QPoint> cells;
  for (const auto& [x, y] : PieceSquares(piece)) cells.emplace_back(x, y);
  return cells;
}

// Mirrors first and turns second; swapping the two can give a different picture when the number of
// quarter turns is odd. The result is then scaled and centred in the box. The arithmetic expects
// the piece's coordinates to start at 0.
void DrawPiece(QPainter& painter, const Figure& figure, const QRect& box) {
  std::vector<QPoint> cells = PieceCells(figure.Shown);
  if (cells.empty()) return;
  // Measured afresh from the current cells on each call, because a quarter turn swaps width and
  // height.
  const auto extent = [&] {
    int w = 0, h = 0;
    for (const QPoint& c : cells) {
      w = std::max(w, c.x() + 1);
      h = std::max(h, c.y() + 1);
    }
    return QSize(w, h);
  };
  if (figure.Mirrored) {
    const int w = extent().width();
    for (QPoint& c : cells) c.setX(w - 1 - c.x());
  }
  for (int turn = 0; turn < figure.Turn; ++turn) {
    const int h = extent().height();
    // A quarter turn clockwise: the left column becomes the top row. In a piece 3 high, (0, 2)
    // goes to (0, 0) and (0, 0) goes to (2, 0).
    for (QPoint& c : cells) c = QPoint(h - 1 - c.y(), c.x());
  }
  const QSize size = extent();
  // The longer side takes up to 62 percent of the box, in whole pixels per square. A 72-pixel box
  // allows 44, so a piece 3 squares long gets squares of 14.
  const int unit = static_cast<int>(box.width() * 0.62) / std::max(size.width(), size.height());
  const int left = box.left() + (box.width() - size.width() * unit) / 2;
  const int top = box.top() + (box.height() - size.height() * unit) / 2;
  // The squares lie on whole pixels and need no smoothing. It is switched back on at the end,
  // because the painters that follow draw circles and slanting lines with it.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const QPoint& c : cells) {
    const QRect square(left + c.x() * unit, top + c.y() * unit, unit, unit);
    painter.fillRect(square, Ink);
    painter.fillRect(square.adjusted(1, 1, -1, -1), PieceColour);
  }
  // The outline is drawn twice as thick as the seams between squares.
  for (const QPoint& c : cells) {
    const QRect square(left + c.x() * unit, top + c.y() * unit, unit, unit);
    const auto has = [&](int dx, int dy) {
      return std::find(cells.begin(), cells.end(), c + QPoint(dx, dy)) != cells.end();
    };
    // Only a side without a neighbouring square belongs to the outline. Each strip straddles the
    // edge, one pixel inside and one outside; bottom() and right() name the last pixel inside, so
    // those two strips start there.
    if (!has(0, -1)) painter.fillRect(square.left(), square.top() - 1, unit, 2, Ink);
    if (!has(0, 1)) painter.fillRect(square.left(), square.bottom(), unit, 2, Ink);
    if (!has(-1, 0)) painter.fillRect(square.left() - 1, square.top(), 2, unit, Ink);
    if (!has(1, 0)) painter.fillRect(square.right(), square.top(), 2, unit, Ink);
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
}

// Later layers cover earlier ones, so the hand and the dot stay visible over strokes, shapes and
// pieces. A negative Hand or Dot means there is none.
void DrawFigure(QPainter& painter, const Figure& figure, const QRect& box, int question) {
  const BoxGeometry g(box);
  DrawStrokes(painter, figure.Lines, g);
  DrawShapes(painter, figure, box, question);
  DrawPiece(painter, figure, box);
  if (figure.Hand >= 0) DrawHand(painter, figure.Hand, g);
  if (figure.Dot >= 0) DrawDot(painter, figure.Dot, g);
}

void DrawCellBox(QPainter& painter, const QRect& box) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Frame, 1));
  painter.setBrush(CellPaper);
  // A one-pixel pen paints one pixel beyond the rectangle's width and height, hence the shrinking
  // by one.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setRenderHint(QPainter::Antialiasing, true);
}

void DrawQuestionMark(QPainter& painter, const QRect& box) {
  painter.setPen(Accent);
  painter.setFont(Font(box.width() * 5 / 9, true));
  painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

void DrawMatrix(QPainter& painter, const FigureMatrix& matrix, int top, int bottom, int question) {
  const int side = MatrixSize * Cell;
  // Matrix cells have a fixed size, so a prompt that takes too much room is an error here, not a
  // reason to shrink.
  if (bottom - top < side) throw Overflow(question, "the matrix does not fit under the prompt");
  const int left = (Width - side) / 2;
  const int y0 = top + (bottom - top - side) / 2;
  for (int i = 0; i < MatrixSize * MatrixSize; ++i) {
    // Boxes are one pixel larger than their step, so neighbours share a border line instead of
    // doubling it. The figure below gets the plain 72-pixel box, which keeps its scale at 1.
    const QRect box(left + i % MatrixSize * Cell, y0 + i / MatrixSize * Cell, Cell + 1, Cell + 1);
    DrawCellBox(painter, box);
    // Cells run row by row, and a place past the last stored one gets the question mark.
    if (i < static_cast<int>(matrix.Cells.size())) {
      DrawFigure(painter, matrix.Cells[static_cast<std::size_t>(i)], box.adjusted(0, 0, -1, -1),
                 question);
    } else {
      DrawQuestionMark(painter, box);
    }
  }
}

void DrawSeriesRow(QPainter& painter, const FigureSeries& series, int top, int bottom,
                   int question) {
  const int count = static_cast<int>(series.Cells.size()) + 1;
  constexpr int gap = 8;
  // Cells shrink to fit the row: five, the question mark included, share 318 - 32 = 286 pixels and
  // come out 57 wide, while four could have 73 and are held at 72.
  const int side = std::min(Cell, (InnerWidth - (count - 1) * gap) / count);
  if (bottom - top < side) throw Overflow(question, "the series does not fit under the prompt");
  const int left = (Width - count * side - (count - 1) * gap) / 2;
  const int y = top + (bottom - top - side) / 2;
  for (int i = 0; i < count; ++i) {
    const QRect box(left + i * (side + gap), y, side, side);
    DrawCellBox(painter, box);
    if (i + 1 < count) {
      DrawFigure(painter, series.Cells[static_cast<std::size_t>(i)], box, question);
    } else {
      DrawQuestionMark(painter, box);
    }
  }
}

void DrawSample(QPainter& painter, const FigureTransform& transform, int top, int bottom,
                int question) {
  if (bottom - top < SampleSide) throw Overflow(question, "the sample does not fit");
  const int y = top + (bottom - top - SampleSide) / 2;
  // With a mirror the sample moves left, to 56, to make room for the pane beside it; otherwise it
  // is centred, at 123.
  const int left = transform.Mirror ? Margin + 40 : (Width - SampleSide) / 2;
  const QRect box(left, y, SampleSide, SampleSide);
  DrawCellBox(painter, box);
  DrawFigure(painter, transform.Sample, box, question);
  if (transform.Mirror) {
    // The mirror: a pane seen edge-on, hatched on its back.
    const int x = box.right() + 24;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(x, y - 8, 4, SampleSide + 16, Accent);
    painter.setPen(QPen(Accent, 1));
    for (int hatch = y - 4; hatch < y + SampleSide + 8; hatch += 8) {
      painter.drawLine(x + 4, hatch, x + 10, hatch - 6);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
  }
}

// Four figure options in a row under their numbers, or two by two when `side` allows only two.
void DrawFigureOptions(QPainter& painter, const std::vector<Figure>& figures, int numbersTop,
                       int question, int side = FigureOptionSide) {
  const int perRow = side > FigureOptionSide ? 2 : OptionCount;
  // For a side of 112, two boxes and a gap of 36 take 260 pixels and start at 45.
  const int gap =
      perRow == OptionCount ? (InnerWidth - OptionCount * side) / (OptionCount - 1) : 36;
  const int left0 = (Width - perRow * side - (perRow - 1) * gap) / 2;
  // A row is made of 22 pixels for the number, the box itself and 14 of space: 148 for a side of
  // 112.
  const int rowStep = side + FigureOptionsTop - FigureNumbersTop + 14;
  for (int option = 1; option <= OptionCount; ++option) {
    const int column = (option - 1) % perRow, row = (option - 1) / perRow;
    const int badgeTop = numbersTop + row * rowStep;
    const QRect box(left0 + column * (side + gap), badgeTop + FigureOptionsTop - FigureNumbersTop,
                    side, side);
    DrawBadge(painter, QRectF(box.center().x() - 10.5, badgeTop, 22, 22), option);
    painter.setPen(QPen(Frame, 1.5));
    painter.setBrush(Qt::white);
    // Moving in by half the pen's width keeps the whole frame inside the box.
    painter.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    DrawFigure(painter, figures.at(static_cast<std::size_t>(option - 1)), box, question);
  }
}

// ---- Text ---------------------------------------------------------------------------------------

constexpr int PromptLargest = 17;
// Each search for a text size starts at the largest value and refuses the page when the smallest
// fails too. The prompt and the listed options have no smallest of their own and go down to
// SmallestTextPixels.
constexpr int StoryLargest = 24, StorySmallest = 16;
constexpr int StemLargest = 26, StemSmallest = 16;
constexpr int StatementsLargest = 20, StatementsSmallest = 15;
constexpr int GridLargest = 22, GridSmallest = 18;
constexpr int ListLargest = 20;
constexpr int PictureGap = 10;
constexpr int PictureLeast = 80;  // a picture is never squeezed below this height to make room

// Ends a size search that has run out of sizes. As it does not return, the loops that call it need
// no end condition and no value after them. index names the line or option at fault and is -1 for
// the picture.
[[noreturn]] void Refuse(int question, PageOverflow::Part part, int index, int pixels,
                         const std::string& what) {
  throw PageOverflow("question " + std::to_string(question) + ": " + what, part, index, pixels);
}

void DrawCaption(QPainter& painter, int top) {
  painter.setPen(Muted);
  painter.setFont(Font(14));
  painter.drawText(QRect(Margin, top, InnerWidth, 20), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Варианты ответа:"));
}

// The text starts after 10 pixels, the badge and 6 more, and stops 10 short of the right edge: a
// 154-pixel box leaves 100.
QRect GridTextArea(const QRect& box) {
  return QRect(box.left() + 10 + BadgeSide + 6, box.top(), box.width() - BadgeSide - 26,
               box.height());
}

// Here 10 pixels follow the badge, so a box 318 wide leaves 260 for text. The 6 pixels above and
// below come out of the 14 that LayOutOptions adds to the height.
QRect ListTextArea(const QRect& box) {
  return QRect(box.left() + 10 + BadgeSide + 10, box.top() + 6,
               box.width() - BadgeSide - 10 - 10 - 10, box.height() - 12);
}

// Spaces are joined before anything is measured and the layout keeps the result, so the painted
// text is the one that was measured.
std::vector<QString> Prepared(const std::vector<QString>& lines) {
  std::vector<QString> prepared;
  std::transform(lines.begin(), lines.end(), std::back_inserter(prepared), WithNonBreakingSpaces);
  return prepared;
}

// The options at one size: two by two when each fits on one line of a half-width box, else one
// under another across the page at the largest size at which each wraps to at most two lines.
void LayOutOptions(const TextPage& page, TextPageLayout& layout) {
  std::transform(page.Options.begin(), page.Options.end(), layout.OptionTexts.begin(),
                 WithNonBreakingSpaces);
  const std::array<QString, OptionCount>& options = layout.OptionTexts;
  const int boxWidth = (InnerWidth - TextOptionGap) / 2;
  const int gridTextWidth = GridTextArea(QRect(0, 0, boxWidth, TextOptionHeight)).width();
  for (int pixels = GridLargest; pixels >= GridSmallest; --pixels) {
    const QFontMetrics metrics(Font(pixels));
    // One size serves all four options, so the longest decides. If it is too long even at 18, the
    // grid is given up for the list.
    if (std::all_of(options.begin(), options.end(), [&](const QString& text) {
          return metrics.horizontalAdvance(text) <= gridTextWidth;
        })) {
      layout.OptionGrid = true;
      layout.OptionPixels = pixels;
      for (int i = 0; i < OptionCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        layout.OptionBoxes[at] = QRect(Margin + i % 2 * (boxWidth + TextOptionGap),
                                       TextOptionsTop + i / 2 * (TextOptionHeight + TextOptionGap),
                                       boxWidth, TextOptionHeight);
        layout.OptionAreas[at] = GridTextArea(layout.OptionBoxes[at]);
      }
      layout.OptionsTop = OptionsLabelTop;
      return;
    }
  }
  layout.OptionGrid = false;
  const int listTextWidth = ListTextArea(QRect(0, 0, InnerWidth, 100)).width();
  for (int pixels = ListLargest;; --pixels) {
    const QFont font = Font(pixels);
    const int lineHeight = QFontMetrics(font).lineSpacing();
    std::array<int, OptionCount> heights{};
    int misfit = -1;
    for (std::size_t i = 0; i < options.size(); ++i) {
      heights[i] = WrappedHeight(font, listTextWidth, options[i]);
      // More than two lines, or a word wider than the text area, makes a misfit. The first one is
      // kept so that the error can name it.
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
    // Boxes are placed from the last one upwards, ending 10 pixels above the note, so short
    // options leave more room for the question.
    int bottom = NoteTop - 10;
    for (int i = OptionCount - 1; i >= 0; --i) {
      const auto at = static_cast<std::size_t>(i);
      const int height = std::max(BadgeSide, heights[at]) + 14;
      layout.OptionBoxes[at] = QRect(Margin, bottom - height, InnerWidth, height);
      layout.OptionAreas[at] = ListTextArea(layout.OptionBoxes[at]);
      bottom -= height + gap;
    }
    layout.OptionPixels = pixels;
    // The loop has taken off one gap too many, so it is put back before the caption's room is
    // subtracted. Four boxes of 42 leave bottom at 300; the first box starts at 308 and the
    // caption at 284.
    layout.OptionsTop = bottom + gap - LabelHeight;
    return;
  }
}

// Lines one under another from `top`, each wrapped on its own, with the first that holds a word
// wider than `width` and the first that ends below `bottom`.
struct Stack {
  std::vector<QRect> Lines;
  int Height = 0;
  // Both stay at -1 when everything fits.
  int TooWide = -1, TooLow = -1;
};

Stack StackLines(const std::vector<QString>& lines, const QFont& font, int left, int width, int top,
                 int bottom, int gap) {
  Stack stack;
  int y = top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) y += gap;
    const int height = WrappedHeight(font, width, lines[i]);
    if (stack.TooWide < 0 && !WrapsWithin(font, width, lines[i])) stack.TooWide = int(i);
    stack.Lines.emplace_back(left, y, width, height);
    y += height;
    // A line ending exactly at bottom still fits. The loop goes on after a misfit, so the caller
    // learns of both kinds from one pass.
    if (stack.TooLow < 0 && y > bottom) stack.TooLow = int(i);
  }
  stack.Height = y - top;
  return stack;
}

// A prompt of one paragraph, as the figure questions have; returns the bottom it reached.
int DrawPrompt(QPainter& painter, const QString& prompt, int top, int pixels, int question) {
  const std::vector<QString> text = {WithNonBreakingSpaces(prompt)};
  const QFont font = Font(pixels);
  const Stack stack = StackLines(text, font, Margin, InnerWidth, top, OptionsLabelTop, 0);
  // The figure route calls this with one fixed size, so a misfit ends the drawing instead of
  // leading to a smaller prompt.
  if (stack.TooWide >= 0 || stack.TooLow >= 0) {
    throw Overflow(question, "the text does not fit: " + prompt.toStdString());
  }
  painter.setFont(font);
  painter.setPen(Ink);
  painter.drawText(stack.Lines.front(), WrapFlags, text.front());
  return top + stack.Height;
}

// A story is the whole question: it is set large and stands in the middle of the room it has.
void LayOutStory(const TextPage& page, TextPageLayout& layout) {
  // Relies on OptionsTop, so LayOutOptions must have run before.
  const int bottom = layout.OptionsTop - 12;
  for (int pixels = StoryLargest;; --pixels) {
    const Stack story =
        StackLines(layout.PromptTexts, Font(pixels), Margin, InnerWidth, PromptTop, bottom, 0);
    if (story.TooWide < 0 && story.TooLow < 0) {
      // Two fifths of the spare height go above the story: 100 spare pixels put 40 above it and 60
      // below.
      const int shift = (bottom - PromptTop - story.Height) * 2 / 5;
      layout.PromptPixels = pixels;
      for (const QRect& line : story.Lines) layout.PromptLines.push_back(line.translated(0, shift));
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
  const std::vector<QString> stem = Prepared(page.Stem);
  for (std::size_t line = 0; line < stem.size(); ++line) {
    // A list too long for one line at a comfortable size goes on two, broken at the middle comma.
    const QString& text = stem[line];
    const qsizetype middle = text.size() / 2;
    qsizetype split = -1;
    for (qsizetype at = text.indexOf(QStringLiteral(", ")); at >= 0;
         at = text.indexOf(QStringLiteral(", "), at + 1)) {
      // Keeps the comma nearest the middle, and the earlier one on a tie.
      if (split < 0 || std::abs(at - middle) < std::abs(split - middle)) split = at;
    }
    if (!page.Statements && split >= 0 &&
        QFontMetrics(Font(22)).horizontalAdvance(text) > InnerWidth) {
      // The comma stays on the first row and the space after it is dropped: a split at 5 puts
      // characters 0 to 5 on the first row and starts the second at 7.
      layout.StemTexts.push_back(text.left(split + 1));
      layout.StemTexts.push_back(text.mid(split + 2));
      // Both halves point to the same stem line, so an error gives the index within page.Stem, not
      // the row on the image.
      source.insert(source.end(), 2, int(line));
    } else {
      layout.StemTexts.push_back(text);
      source.push_back(int(line));
    }
  }
  const auto at = [&](int row) { return source.at(static_cast<std::size_t>(row)); };
  if (page.Statements) {
    for (int pixels = StatementsLargest;; --pixels) {
      // Laid out from 0, with room as the bottom; LayOutAtPromptSize moves the lines down once it
      // knows the height of the whole block. Statements are half a text size apart.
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
  int pixels = StemLargest;
  for (std::size_t row = 0; row < layout.StemTexts.size(); ++row) {
    const QString& text = layout.StemTexts[row];
    // pixels carries over from row to row, so all rows end at the size the widest one needs. It
    // only goes down, so a row that passed earlier still fits.
    while (pixels > StemSmallest &&
           QFontMetrics(Font(pixels)).horizontalAdvance(text) > InnerWidth) {
      --pixels;
    }
    if (QFontMetrics(Font(pixels)).horizontalAdvance(text) > InnerWidth) {
      Refuse(page.Number, PageOverflow::Part::StemTooWide, at(int(row)), pixels,
             "\"" + text.toStdString() + "\" is too wide");
    }
  }
  const int step = pixels * 3 / 2;
  const int rows = static_cast<int>(layout.StemTexts.size());
  if (step * rows > room) {
    // room / step is the first row that does not fit: with a step of 39 and 80 pixels of room,
    // rows 0 and 1 fit and row 2 is named. Negative room names row 0.
    Refuse(page.Number, PageOverflow::Part::StemTooLong, at(std::max(room / step, 0)), pixels,
           "the question lines do not fit");
  }
  layout.StemPixels = pixels;
  for (int row = 0; row < rows; ++row)
    layout.StemLines.emplace_back(Margin, row * step, InnerWidth, step);
  return step * rows;
}

QSize FittedPicture(QSize natural, int room) {
  // Shrinks but does not enlarge. A 636 by 400 picture with 300 pixels of height is limited by the
  // width: min(1, 0.5, 0.75) gives 318 by 200. Negative room counts as 0 and yields an empty
  // height, which the caller can test.
  const double scale = std::min(
      {1.0, double(InnerWidth) / natural.width(), double(std::max(room, 0)) / natural.height()});
  return QSize(int(natural.width() * scale + 0.5), int(natural.height() * scale + 0.5));
}

// The prompt at the given size, then the stem and the picture centred together in the room left
// above the options.
TextPageLayout LayOutAtPromptSize(const TextPage& page, int pixels) {
  TextPageLayout layout;
  // Has to come first: it sets OptionsTop, the lower limit for the prompt, the stem and the
  // picture.
  LayOutOptions(page, layout);
  layout.PromptTexts = Prepared(page.Prompt);
  const bool hasPicture = !page.Picture.isNull();
  // A prompt standing alone is a story. It chooses its own size, so pixels has no effect on this
  // branch.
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
  const QSize wanted = hasPicture ? FittedPicture(page.Picture.size(), Height) : QSize();
  // A picture that is lower than 80 pixels at its fitted width need only keep that height: 400 by
  // 50 fits as 318 by 40, so 40 is enough. Without a picture the value goes unused.
  const int least = std::min(wanted.height(), PictureLeast);
  const int gap = page.Stem.empty() ? 0 : PictureGap;
  // The stem may use what remains once the gap and the least picture height are set aside; the
  // picture then takes what the stem leaves over.
  const int stemHeight = LayOutStem(page, layout, hasPicture ? room - gap - least : room);
  int block = stemHeight;
  QSize fitted;
  if (hasPicture) {
    fitted = FittedPicture(page.Picture.size(), room - stemHeight - gap);
    if (fitted.height() < least) {
      Refuse(page.Number, PageOverflow::Part::Picture, -1, pixels, "the picture does not fit");
    }
    block += gap + fitted.height();
  }
  // Stem and picture move as one block, with equal space above and below. The stem lines were laid
  // out from 0, so adding y puts them in place.
  const int y = top + (room - block) / 2;
  for (QRect& line : layout.StemLines) line.translate(0, y);
  if (hasPicture) {
    layout.Picture =
        QRect(QPoint(Margin + (InnerWidth - fitted.width()) / 2, y + stemHeight + gap), fitted);
  }
  return layout;
}

void DrawTextOptions(QPainter& painter, const TextPageLayout& layout) {
  DrawCaption(painter, layout.OptionsTop);
  for (int option = 1; option <= OptionCount; ++option) {
    const auto at = static_cast<std::size_t>(option - 1);
    const QRect& box = layout.OptionBoxes[at];
    painter.setPen(QPen(Frame, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    DrawBadge(
        painter,
        QRectF(box.left() + 10, box.center().y() + 0.5 - BadgeSide / 2.0, BadgeSide, BadgeSide),
        option);
    painter.setFont(Font(layout.OptionPixels));
    painter.setPen(Ink);
    painter.drawText(
        layout.OptionAreas[at],
        (layout.OptionGrid ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextWordWrap,
        layout.OptionTexts[at]);
  }
}

// These two kinds have whole sentences for a stem, which are wrapped and set to the left; other
// stems are centred rows.
bool StatementsOf(QuestionKind kind) {
  return kind == QuestionKind::SyllogismKind || kind == QuestionKind::OrderingKind;
}

}  // namespace

// Keeps the part, the line or option and the text size beside the message, so a handler need not
// take the message apart.
PageOverflow::PageOverflow(const std::string& what, Part part, int index, int pixels)
    : std::runtime_error(what), part_(part), index_(index), pixels_(pixels) {}

QString WithNonBreakingSpaces(const QString& text) {
  // Ties a word of one or two letters, or a number, to the word after it, so that "в" or "5" does
  // not end a line. The Unicode option makes \w cover Russian letters.
  static const QRegularExpression shortWord(
      QStringLiteral("(^|[\\s\\x{00a0}(«„\"])(\\w{1,2}|\\d+) "),
      QRegularExpression::UseUnicodePropertiesOption);
  // A dash stays on the line of the word before it.
  static const QRegularExpression beforeDash(QStringLiteral(" (—|–)"));
  // These particles stay with the word before them. The lookahead leaves out longer words that
  // merely begin with the same letters.
  static const QRegularExpression particle(QStringLiteral(" (же|ли|бы)(?=\\W|$)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
  QString result = text;
  // Twice, because a match consumes the space a following short word would start from.
  for (int pass = 0; pass < 2; ++pass) {
    // In "и в лесу" the first pass joins "и" to "в", and the second joins "в" to "лесу".
    result.replace(shortWord, QStringLiteral("\\1\\2\u00a0"));
  }
  result.replace(beforeDash, QStringLiteral("\u00a0\\1"));
  result.replace(particle, QStringLiteral("\u00a0\\1"));
  return result;
}

QImage QuestionPage(int number) {
  QImage image(Width, Height, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Accent);
  painter.setFont(Font(21, true));
  painter.drawText(QRect(Margin, 12, InnerWidth, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Вопрос %1 из %2").arg(number).arg(QuestionCount));
  painter.fillRect(Margin, 47, InnerWidth, 2, Accent);
  painter.setPen(Muted);
  painter.setFont(Font(14));
  painter.drawText(QRect(Margin, NoteTop, InnerWidth, Height - NoteTop - 6),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("Введите номер выбранного варианта "
                                  "(1,\u00a02,\u00a03\u00a0или\u00a04) "
                                  "в\u00a0поле для\u00a0ответов."));
  // Ended here so that the caller can open its own painter on the returned image.
  painter.end();
  return image;
}

// The prompt keeps the sample's size when the page allows it and gives way a pixel at a time.
TextPageLayout LayOutTextPage(const TextPage& page) {
  for (int pixels = PromptLargest;; --pixels) {
    try {
      return LayOutAtPromptSize(page, pixels);
    } catch (const PageOverflow&) {
      // Any part may have failed, as a smaller prompt leaves more room for the stem and the
      // picture. The test is for equality, so PromptLargest must not start below
      // SmallestTextPixels, or the loop would miss its end.
      if (pixels == SmallestTextPixels) throw;
    }
  }
}

QImage DrawTextPage(const TextPage& page, const TextPageLayout& layout) {
  QImage image = QuestionPage(page.Number);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Ink);
  painter.setFont(Font(layout.PromptPixels));
  // The layout must come from this same page: texts and rectangles are read from it by matching
  // index, while the number and the picture come from the page.
  for (std::size_t i = 0; i < layout.PromptLines.size(); ++i) {
    painter.drawText(layout.PromptLines[i], WrapFlags, layout.PromptTexts[i]);
  }
  if (!layout.StemLines.empty()) painter.setFont(Font(layout.StemPixels));
  for (std::size_t i = 0; i < layout.StemLines.size(); ++i) {
    painter.drawText(layout.StemLines[i], layout.StemStatements ? WrapFlags : Qt::AlignCenter,
                     layout.StemTexts[i]);
  }
  if (!page.Picture.isNull()) {
    // The picture may be larger than its rectangle and is scaled while being painted, hence the
    // smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(layout.Picture, page.Picture);
  }
  DrawTextOptions(painter, layout);
  painter.end();
  return image;
}

QImage DrawQuestion(const Question& question) {
  const int number = question.Number;
  const QString prompt = Q(question.Prompt);
  const std::vector<Figure> figures = OptionFigures(question);
  // No option figures means that the options are text, so the question goes through the measured
  // layout.
  if (figures.empty()) {
    TextPage page;
    page.Number = number;
    page.Prompt = {prompt};
    for (const std::string& line : StemLines(question)) page.Stem.push_back(Q(line));
    page.Statements = StatementsOf(question.Kind);
    for (int option = 1; option <= OptionCount; ++option) {
      page.Options[static_cast<std::size_t>(option - 1)] = Q(OptionText(question, option));
    }
    return DrawTextPage(page, LayOutTextPage(page));
  }

  QImage image = QuestionPage(number);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const int promptBottom = DrawPrompt(painter, prompt, PromptTop, PromptLargest, number);
  if (std::holds_alternative<OddFigure>(question.Body)) {
    // The options are the whole question, so they are drawn large in the middle of the page.
    constexpr int side = 112;
    // Two rows of 134 with 14 between them make 282. After a prompt ending at 98 the numbers start
    // at 98 + 24 + (510 - 98 - 282) / 2 = 187, and the caption at 163.
    const int height = 2 * (side + FigureOptionsTop - FigureNumbersTop) + 14;
    const int numbersTop = promptBottom + LabelHeight + (NoteTop - promptBottom - height) / 2;
    DrawCaption(painter, numbersTop - LabelHeight);
    DrawFigureOptions(painter, figures, numbersTop, number, side);
  } else {
    // The strip between the prompt and the caption; each painter below centres its figures in it
    // and throws when it is too low.
    const int top = promptBottom + 10, bottom = OptionsLabelTop - 8;
    if (const auto* matrix = std::get_if<FigureMatrix>(&question.Body)) {
      DrawMatrix(painter, *matrix, top, bottom, number);
    } else if (const auto* series = std::get_if<FigureSeries>(&question.Body)) {
      DrawSeriesRow(painter, *series, top, bottom, number);
    } else if (const auto* transform = std::get_if<FigureTransform>(&question.Body)) {
      DrawSample(painter, *transform, top, bottom, number);
    }
    DrawCaption(painter, OptionsLabelTop);
    DrawFigureOptions(painter, figures, FigureNumbersTop, number);
  }
  painter.end();
  return image;
}

QString PageFontStandIn() {
  // QFontInfo reports the family really in use, while the QFont keeps the one asked for. They
  // differ when the system has substituted another font, whose letter widths can change how text
  // wraps.
  const QString family = QFontInfo(Font(14)).family();
  return family == Font(14).family() ? QString() : family;
}

std::vector<unsigned char> EncodeQuestionPicture(const QImage& page) {
  // QImage pads each row to a multiple of 4 bytes: 350 pixels take 1050 bytes, but rows start 1052
  // apart. The encoder is therefore given bytesPerLine as its stride, not width * 3.
  const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
  return EncodeJpeg(rgb.constBits(), rgb.width(), rgb.height(),
                    static_cast<std::size_t>(rgb.bytesPerLine()),
                    {.Quality = 95, .FullChroma = true});
}
