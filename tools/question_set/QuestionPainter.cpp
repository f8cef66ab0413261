#include "tools/question_set/QuestionPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/TestState.h"

namespace {

constexpr int Width = 350;
constexpr int Height = 560;
constexpr int Margin = 16;
constexpr int InnerWidth = Width - 2 * Margin;

constexpr int PromptTop = 58;
constexpr int OptionsLabelTop = 352;
constexpr int TextOptionsTop = 376;
constexpr int TextOptionHeight = 56;
constexpr int TextOptionGap = 10;
constexpr int FigureNumbersTop = 378;
constexpr int FigureOptionsTop = 400;
constexpr int FigureOptionSide = 72;
constexpr int NoteTop = 510;

constexpr int Cell = 72;        // one matrix cell, and one figure option
constexpr int FigureSize = 24;  // one shape inside a cell, whatever the count

const QColor Ink(0x1a, 0x1a, 0x1a);
const QColor Accent(0x1f, 0x4e, 0x8c);
const QColor Frame(0x8a, 0x96, 0xa8);
const QColor Muted(0x55, 0x5d, 0x68);
const QColor GreyPaint(0xa0, 0xa0, 0xa0);

class Overflow : public std::runtime_error {
 public:
  Overflow(int question, const std::string& what)
      : std::runtime_error("question " + std::to_string(question) + ": " + what) {}
};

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

// The largest size from `largest` down to `smallest` at which the text fits the width.
QFont FittingFont(int question, const QString& text, int width, int largest, int smallest,
                  bool bold = false) {
  for (int pixels = largest; pixels >= smallest; --pixels) {
    const QFont font = Font(pixels, bold);
    if (QFontMetrics(font).horizontalAdvance(text) <= width) return font;
  }
  throw Overflow(question, "\"" + text.toStdString() + "\" is too wide");
}

// Draws wrapped text from the top of the rectangle and returns the height it took.
int DrawWrapped(QPainter& painter, const QRect& area, const QString& text, int question) {
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  const QRect needed = painter.fontMetrics().boundingRect(area, flags, text);
  if (needed.height() > area.height() || needed.width() > area.width()) {
    throw Overflow(question, "the text does not fit: " + text.toStdString());
  }
  painter.drawText(area, flags, text);
  return needed.height();
}

void DrawShape(QPainter& painter, Shape form, Fill paint, QPointF centre) {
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
  const double r = FigureSize / 2.0;
  switch (form) {
    case Shape::Circle:
      painter.drawEllipse(centre, r, r);
      break;
    case Shape::Square:
      painter.drawRect(QRectF(centre.x() - r * 0.9, centre.y() - r * 0.9, r * 1.8, r * 1.8));
      break;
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

void DrawFigure(QPainter& painter, const Figure& figure, const QRectF& cell, int question) {
  const QPointF c = cell.center();
  const double d = FigureSize * 0.75;
  std::vector<QPointF> places;
  switch (figure.Count) {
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
  for (const QPointF& place : places) DrawShape(painter, figure.Form, figure.Paint, place);
}

void DrawBadge(QPainter& painter, const QRectF& circle, int option) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Accent);
  painter.drawEllipse(circle);
  painter.setPen(Qt::white);
  painter.setFont(Font(15, true));
  painter.drawText(circle, Qt::AlignCenter, QString::number(option));
}

void DrawMatrix(QPainter& painter, const FigureMatrix& matrix, int top, int bottom, int question) {
  const int size = matrix.Rule.Size;
  const int side = size * Cell;
  if (bottom - top < side) throw Overflow(question, "the matrix does not fit under the prompt");
  const int left = (Width - side) / 2;
  const int y0 = top + (bottom - top - side) / 2;
  painter.setPen(QPen(Frame, 1.5));
  painter.setBrush(QColor(0xfb, 0xfc, 0xfe));
  painter.drawRect(QRectF(left, y0, side, side));
  for (int i = 1; i < size; ++i) {
    painter.drawLine(QPointF(left + i * Cell, y0), QPointF(left + i * Cell, y0 + side));
    painter.drawLine(QPointF(left, y0 + i * Cell), QPointF(left + side, y0 + i * Cell));
  }
  for (std::size_t i = 0; i < matrix.Shown.size(); ++i) {
    const int row = static_cast<int>(i) / size;
    const int column = static_cast<int>(i) % size;
    DrawFigure(painter, matrix.Shown[i], QRectF(left + column * Cell, y0 + row * Cell, Cell, Cell),
               question);
  }
  painter.setPen(Accent);
  painter.setFont(Font(40, true));
  painter.drawText(QRectF(left + (size - 1) * Cell, y0 + (size - 1) * Cell, Cell, Cell),
                   Qt::AlignCenter, QStringLiteral("?"));
}

// A list too long for one line at a comfortable size goes on two, broken at the middle comma.
std::vector<std::string> Balanced(const std::vector<std::string>& lines) {
  std::vector<std::string> balanced;
  for (const std::string& line : lines) {
    std::size_t split = std::string::npos;
    for (std::size_t at = line.find(", "); at != std::string::npos; at = line.find(", ", at + 1)) {
      if (split == std::string::npos ||
          std::abs(2 * static_cast<long>(at) - static_cast<long>(line.size())) <
              std::abs(2 * static_cast<long>(split) - static_cast<long>(line.size()))) {
        split = at;
      }
    }
    if (split == std::string::npos ||
        QFontMetrics(Font(22)).horizontalAdvance(Q(line)) <= InnerWidth) {
      balanced.push_back(line);
    } else {
      balanced.push_back(line.substr(0, split + 1));
      balanced.push_back(line.substr(split + 2));
    }
  }
  return balanced;
}

void DrawStem(QPainter& painter, const std::vector<std::string>& stemLines, int top, int bottom,
              int question) {
  if (stemLines.empty()) return;
  const std::vector<std::string> lines = Balanced(stemLines);
  QFont font = Font(26);
  for (const std::string& line : lines) {
    const QFont fitting = FittingFont(question, Q(line), InnerWidth, 26, 16);
    if (fitting.pixelSize() < font.pixelSize()) font = fitting;
  }
  const int step = font.pixelSize() * 3 / 2;
  const int needed = step * static_cast<int>(lines.size());
  if (needed > bottom - top) throw Overflow(question, "the question lines do not fit");
  int y = top + (bottom - top - needed) / 2;
  painter.setFont(font);
  painter.setPen(Ink);
  for (const std::string& line : lines) {
    painter.drawText(QRect(Margin, y, InnerWidth, step), Qt::AlignCenter, Q(line));
    y += step;
  }
}

void DrawTextOptions(QPainter& painter, const Question& question) {
  const int boxWidth = (InnerWidth - TextOptionGap) / 2;
  for (int option = 1; option <= OptionCount; ++option) {
    const int column = (option - 1) % 2;
    const int row = (option - 1) / 2;
    const QRectF box(Margin + column * (boxWidth + TextOptionGap),
                     TextOptionsTop + row * (TextOptionHeight + TextOptionGap), boxWidth,
                     TextOptionHeight);
    painter.setPen(QPen(Frame, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 8, 8);
    const double badge = 28;
    DrawBadge(painter, QRectF(box.left() + 10, box.center().y() - badge / 2, badge, badge), option);
    const QRectF textArea(box.left() + 10 + badge + 6, box.top(), box.width() - badge - 26,
                          box.height());
    const QString text = Q(OptionText(question, option));
    painter.setFont(FittingFont(question.Number, text, int(textArea.width()), 22, 14));
    painter.setPen(Ink);
    painter.drawText(textArea, Qt::AlignCenter, text);
  }
}

void DrawFigureOptions(QPainter& painter, const FigureMatrix& matrix, int question) {
  const int gap = (InnerWidth - OptionCount * FigureOptionSide) / (OptionCount - 1);
  for (int option = 1; option <= OptionCount; ++option) {
    const int left = Margin + (option - 1) * (FigureOptionSide + gap);
    const QRectF box(left, FigureOptionsTop, FigureOptionSide, FigureOptionSide);
    DrawBadge(painter, QRectF(box.center().x() - 11, FigureNumbersTop, 22, 22), option);
    painter.setPen(QPen(Frame, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 6, 6);
    DrawFigure(painter, matrix.Options[static_cast<std::size_t>(option - 1)], box, question);
  }
}

}  // namespace

QImage DrawQuestion(const Question& question) {
  QImage image(Width, Height, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  painter.setPen(Accent);
  painter.setFont(Font(21, true));
  painter.drawText(QRect(Margin, 12, InnerWidth, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Вопрос %1 из %2").arg(question.Number).arg(QuestionCount));
  painter.setPen(QPen(Accent, 2));
  painter.drawLine(Margin, 48, Width - Margin, 48);

  painter.setPen(Ink);
  // A story is the whole question, so it gets the room a series would take.
  painter.setFont(Font(question.Kind == QuestionKind::ArithmeticPuzzle ? 19 : 17));
  const int promptHeight = DrawWrapped(painter, QRect(Margin, PromptTop, InnerWidth, 200),
                                       Q(question.Prompt), question.Number);
  const int stemTop = PromptTop + promptHeight + 10;

  const auto* matrix = std::get_if<FigureMatrix>(&question.Body);
  painter.setPen(Muted);
  painter.setFont(Font(14));
  painter.drawText(QRect(Margin, OptionsLabelTop, InnerWidth, 20), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Варианты ответа:"));
  if (matrix != nullptr) {
    DrawMatrix(painter, *matrix, stemTop, OptionsLabelTop - 6, question.Number);
    DrawFigureOptions(painter, *matrix, question.Number);
  } else {
    DrawStem(painter, StemLines(question), stemTop, OptionsLabelTop - 6, question.Number);
    DrawTextOptions(painter, question);
  }

  painter.setPen(Muted);
  painter.setFont(Font(14));
  painter.drawText(QRect(Margin, NoteTop, InnerWidth, Height - NoteTop - 6),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("Наберите номер выбранного ответа "
                                  "(1,\u00a02,\u00a03\u00a0или\u00a04) в\u00a0поле ответа."));
  painter.end();
  return image;
}

namespace {

constexpr int PromptLargest = 17;
constexpr int StoryLargest = 19;  // a prompt that is the whole question, as the sample's stories
constexpr int DisplayLargest = 26;
constexpr int StemBottom = OptionsLabelTop - 6;
constexpr int PictureGap = 10;
constexpr int PictureLeast = 80;  // a picture is never squeezed below this height to make room
constexpr int OptionLargest = 22;
constexpr int BadgeSide = 28;
constexpr int PromptFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QRect TextOptionBox(int position) {
  const int boxWidth = (InnerWidth - TextOptionGap) / 2;
  return QRect(Margin + position % 2 * (boxWidth + TextOptionGap),
               TextOptionsTop + position / 2 * (TextOptionHeight + TextOptionGap), boxWidth,
               TextOptionHeight);
}

QRect TextOptionArea(const QRect& box) {
  return QRect(box.left() + 10 + BadgeSide + 6, box.top(), box.width() - BadgeSide - 26,
               box.height());
}

QSize FittedPicture(QSize natural, int room) {
  const double scale = std::min(
      {1.0, double(InnerWidth) / natural.width(), double(std::max(room, 0)) / natural.height()});
  return QSize(int(natural.width() * scale + 0.5), int(natural.height() * scale + 0.5));
}

// Lines laid out at one size, with the first lines that keep them from fitting there.
struct Attempt {
  std::vector<QRect> Lines;
  int Bottom = 0;
  int TooWide = -1;  // first line holding a word (a display line: any text) wider than the page
  int TooLow = -1;   // first line that runs past the room above the options
  bool Fits() const { return TooWide < 0 && TooLow < 0; }
};

Attempt TryPrompt(const TextQuestionPage& page, int pixels) {
  const QFontMetrics metrics(Font(pixels));
  Attempt attempt;
  attempt.Bottom = PromptTop;
  for (std::size_t i = 0; i < page.PromptLines.size(); ++i) {
    const QRect needed = metrics.boundingRect(QRect(Margin, attempt.Bottom, InnerWidth, Height),
                                              PromptFlags, Q(page.PromptLines[i]));
    if (needed.width() > InnerWidth && attempt.TooWide < 0) attempt.TooWide = int(i);
    attempt.Lines.emplace_back(Margin, attempt.Bottom, InnerWidth, needed.height());
    attempt.Bottom += needed.height();
    if (attempt.Bottom > StemBottom && attempt.TooLow < 0) attempt.TooLow = int(i);
  }
  return attempt;
}

// Display lines are the sample set's stem lines: one row each, or two for a long list, centred,
// at a step of 1.5 sizes.
Attempt TryDisplay(const TextQuestionPage& page, int pixels, int top,
                   std::vector<std::string>* rows) {
  const QFontMetrics metrics(Font(pixels));
  const int step = pixels * 3 / 2;
  Attempt attempt;
  attempt.Bottom = top;
  rows->clear();
  for (std::size_t i = 0; i < page.DisplayLines.size(); ++i) {
    for (const std::string& row : Balanced({page.DisplayLines[i]})) {
      if (metrics.horizontalAdvance(Q(row)) > InnerWidth && attempt.TooWide < 0) {
        attempt.TooWide = int(i);
      }
      rows->push_back(row);
      attempt.Lines.emplace_back(Margin, attempt.Bottom, InnerWidth, step);
      attempt.Bottom += step;
      if (attempt.Bottom > StemBottom && attempt.TooLow < 0) attempt.TooLow = int(i);
    }
  }
  return attempt;
}

}  // namespace

PageOverflow::PageOverflow(Part part, int index)
    : std::runtime_error("the question does not fit the page"), part_(part), index_(index) {}

// The prompt keeps the largest size it can, then the display lines, then the picture takes the
// room left between them and the options; the display lines and the picture are centred in it.
TextQuestionLayout LayOutTextQuestion(const TextQuestionPage& page) {
  TextQuestionLayout layout;
  const bool hasPicture = !page.Picture.isNull();
  const QSize wanted = hasPicture ? FittedPicture(page.Picture.size(), Height) : QSize();
  bool found = false;
  const bool story = page.DisplayLines.empty() && !hasPicture;
  for (int promptPixels = story ? StoryLargest : PromptLargest; !found; --promptPixels) {
    const Attempt prompt = TryPrompt(page, promptPixels);
    const bool last = promptPixels == SmallestTextPixels;
    if (!prompt.Fits()) {
      if (!last) continue;
      if (prompt.TooWide >= 0)
        throw PageOverflow(PageOverflow::Part::PromptTooWide, prompt.TooWide);
      throw PageOverflow(PageOverflow::Part::PromptTooLong, prompt.TooLow);
    }
    const int bandTop = prompt.Bottom + PictureGap;
    for (int displayPixels = DisplayLargest; displayPixels >= SmallestTextPixels && !found;
         --displayPixels) {
      std::vector<std::string> rows;
      const Attempt display = TryDisplay(page, displayPixels, bandTop, &rows);
      if (!display.Fits()) {
        if (last && displayPixels == SmallestTextPixels) {
          if (display.TooWide >= 0) {
            throw PageOverflow(PageOverflow::Part::DisplayTooWide, display.TooWide);
          }
          throw PageOverflow(PageOverflow::Part::DisplayTooLong, display.TooLow);
        }
        continue;
      }
      QSize fitted;
      const int gap = page.DisplayLines.empty() ? 0 : PictureGap;
      int used = display.Bottom - bandTop;
      if (hasPicture) {
        fitted = FittedPicture(page.Picture.size(), StemBottom - display.Bottom - gap);
        if (fitted.height() < std::min(wanted.height(), PictureLeast)) {
          if (last && displayPixels == SmallestTextPixels) {
            throw PageOverflow(PageOverflow::Part::Picture, -1);
          }
          continue;
        }
        used += gap + fitted.height();
      }
      const int shift = (StemBottom - bandTop - used) / 2;
      layout.PromptPixels = promptPixels;
      layout.PromptLines = prompt.Lines;
      layout.DisplayPixels = displayPixels;
      layout.DisplayTexts = rows;
      for (const QRect& line : display.Lines)
        layout.DisplayLines.push_back(line.translated(0, shift));
      if (hasPicture) {
        layout.Picture =
            QRect(QPoint(Margin + (InnerWidth - fitted.width()) / 2, display.Bottom + shift + gap),
                  fitted);
      }
      found = true;
    }
  }
  for (int position = 0; position < OptionCount; ++position) {
    const auto at = static_cast<std::size_t>(position);
    layout.OptionBoxes[at] = TextOptionBox(position);
    layout.OptionTexts[at] = TextOptionArea(layout.OptionBoxes[at]);
    const QString text = Q(page.Options[at]);
    for (int pixels = OptionLargest; pixels >= SmallestTextPixels && !layout.OptionPixels[at];
         --pixels) {
      if (QFontMetrics(Font(pixels)).horizontalAdvance(text) <= layout.OptionTexts[at].width()) {
        layout.OptionPixels[at] = pixels;
      }
    }
    if (!layout.OptionPixels[at]) throw PageOverflow(PageOverflow::Part::Option, position);
  }
  return layout;
}

QImage DrawTextQuestion(const TextQuestionPage& page, const TextQuestionLayout& layout) {
  QImage image(Width, Height, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);

  painter.setPen(Accent);
  painter.setFont(Font(21, true));
  painter.drawText(QRect(Margin, 12, InnerWidth, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Вопрос %1 из %2").arg(page.Number).arg(QuestionCount));
  painter.setPen(QPen(Accent, 2));
  painter.drawLine(Margin, 48, Width - Margin, 48);

  painter.setPen(Ink);
  painter.setFont(Font(layout.PromptPixels));
  for (std::size_t i = 0; i < layout.PromptLines.size(); ++i) {
    painter.drawText(layout.PromptLines[i], PromptFlags, Q(page.PromptLines[i]));
  }
  painter.setFont(Font(layout.DisplayPixels));
  for (std::size_t i = 0; i < layout.DisplayLines.size(); ++i) {
    painter.drawText(layout.DisplayLines[i], Qt::AlignCenter, Q(layout.DisplayTexts[i]));
  }
  if (!page.Picture.isNull()) painter.drawImage(layout.Picture, page.Picture);

  painter.setPen(Muted);
  painter.setFont(Font(14));
  painter.drawText(QRect(Margin, OptionsLabelTop, InnerWidth, 20), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Варианты ответа:"));
  for (int position = 0; position < OptionCount; ++position) {
    const auto at = static_cast<std::size_t>(position);
    const QRectF box(layout.OptionBoxes[at]);
    painter.setPen(QPen(Frame, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 8, 8);
    DrawBadge(painter,
              QRectF(box.left() + 10, box.center().y() - BadgeSide / 2.0, BadgeSide, BadgeSide),
              position + 1);
    painter.setFont(Font(layout.OptionPixels[at]));
    painter.setPen(Ink);
    painter.drawText(layout.OptionTexts[at], Qt::AlignCenter, Q(page.Options[at]));
  }

  painter.setPen(Muted);
  painter.setFont(Font(14));
  painter.drawText(QRect(Margin, NoteTop, InnerWidth, Height - NoteTop - 6),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("Наберите номер выбранного ответа "
                                  "(1,\u00a02,\u00a03\u00a0или\u00a04) в\u00a0поле ответа."));
  painter.end();
  return image;
}
