/*
 * Draws and measures question pages with Qt, wholly in memory. A canvas keeps one QPainter open on
 * one RGB888 image: each drawing call changes that image, and the finished pixels are read out as
 * a Picture. Measuring builds its fonts with the same helper as drawing, so lines broken by
 * measured width fit when they are painted. A CanvasSession has to come first, because Qt's font
 * code needs a QGuiApplication.
 */
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "pictures/PictureRows.h"
#include "questions/canvas/Canvas.h"

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Newlines between the lines, none after the last: drawText and boundingRect both start a new line
// at each one.
QString Joined(const TextLines& lines) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += QChar('\n');
    text += Q(lines[i]);
  }
  return text;
}

QFont Font(const PageFont& page) {
  QFont font(QStringLiteral("Liberation Sans"));
  // Pixels rather than points, so that the screen's DPI does not change the layout.
  font.setPixelSize(page.Pixels);
  font.setBold(page.Bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QColor Q(Colour colour) {
  return QColor(colour.R, colour.G, colour.B);
}
QRectF Q(const PageRectF& r) {
  return QRectF(r.X, r.Y, r.Width, r.Height);
}
QRect Q(const PageRect& r) {
  return QRect(r.X, r.Y, r.Width, r.Height);
}

int Flags(TextAlign align) {
  switch (align) {
    case TextAlign::TopLeft:
      return Qt::AlignLeft | Qt::AlignTop;
    case TextAlign::TopCentre:
      return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlign::Centre:
      return Qt::AlignCenter;
    case TextAlign::MiddleLeft:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

Qt::PenCapStyle Q(LineCap cap) {
  switch (cap) {
    case LineCap::Flat:
      return Qt::FlatCap;
    case LineCap::Square:
      return Qt::SquareCap;
    case LineCap::Round:
      return Qt::RoundCap;
  }
  return Qt::SquareCap;
}

QImage Q(const Picture& picture) {
  const PictureSize stored = picture.Stored();
  QImage image(stored.Width, stored.Height, QImage::Format_RGB888);
  // QImage pads its rows to four bytes, so its own stride is passed on: 350 pixels take 1050 bytes
  // in a row of 1052.
  WritePictureRows(picture, PixelLayout::Rgb24, image.bits(),
                   static_cast<std::size_t>(image.bytesPerLine()));
  return image;
}

Picture FromImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  return PictureFromRows(rgb.constBits(), rgb.bytesPerLine(), PixelLayout::Rgb24,
                         {rgb.width(), rgb.height()});
}

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

class QtCanvas final : public Canvas {
 public:
  QtCanvas(PictureSize size, Colour paper)
      : image_(size.Width, size.Height, QImage::Format_RGB888) {
    image_.fill(Q(paper));
    // The paper is filled before the painter opens on the image.
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  }

  void SetAntialiasing(bool on) override { painter_.setRenderHint(QPainter::Antialiasing, on); }
  void SetPen(std::optional<Pen> pen) override {
    // Without a pen shapes get no outline, and text, which Qt draws in the pen's colour, does not
    // appear at all.
    if (!pen) {
      painter_.setPen(Qt::NoPen);
      return;
    }
    painter_.setPen(QPen(Q(pen->Ink), pen->Width, Qt::SolidLine, Q(pen->Cap),
                         pen->Join == LineJoin::Miter ? Qt::MiterJoin : Qt::BevelJoin));
  }
  void SetBrush(std::optional<Colour> brush) override {
    painter_.setBrush(brush ? QBrush(Q(*brush)) : QBrush(Qt::NoBrush));
  }
  void SetFont(const PageFont& font) override { painter_.setFont(Font(font)); }

  void FillRect(const PageRect& area, Colour colour) override {
    painter_.fillRect(Q(area), Q(colour));
  }
  void DrawLine(PagePoint from, PagePoint to) override {
    painter_.drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
  }
  void DrawLine(PagePointF from, PagePointF to) override {
    painter_.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
  }
  void DrawRect(const PageRect& box) override { painter_.drawRect(Q(box)); }
  void DrawRect(const PageRectF& box) override { painter_.drawRect(Q(box)); }
  void DrawRoundedRect(const PageRectF& box, double radius) override {
    painter_.drawRoundedRect(Q(box), radius, radius);
  }
  void DrawEllipse(const PageRectF& bounds) override { painter_.drawEllipse(Q(bounds)); }
  void DrawPolygon(const std::vector<PagePointF>& corners) override {
    QPolygonF polygon;
    for (const PagePointF& corner : corners) polygon << QPointF(corner.X, corner.Y);
    painter_.drawPolygon(polygon);
  }
  void DrawText(const PageRectF& box, TextAlign align, const TextLines& lines) override {
    painter_.drawText(Q(box), Flags(align), Joined(lines));
  }
  void DrawPicture(const PageRect& area, const Picture& picture) override {
    QImage image = Q(picture);
    // Resized before painting, so that drawImage copies pixel for pixel. The painter's own
    // bilinear transform would skip source pixels in a strong reduction.
    if (image.size() != QSize(area.Width, area.Height)) {
      image =
          image.scaled(area.Width, area.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter_.drawImage(Q(area), image);
  }

  Picture Result() const override { return FromImage(image_); }

 private:
  // The order matters: the painter is destroyed before the image it is open on.
  QImage image_;
  QPainter painter_;
};

}  // namespace

int TextAdvance(const PageFont& font, std::string_view line) {
  return QFontMetrics(Font(font)).horizontalAdvance(Q(line));
}

int TextFitWidth(const PageFont& font, std::string_view line) {
  const QFontMetrics metrics(Font(font));
  const QString text = Q(line);
  // An empty string has no last character to ask the bearing of.
  if (text.isEmpty()) return 0;
  // A negative right bearing is ink reaching past the advance. An advance of 100 with a bearing of
  // -2 needs 102 pixels; with a bearing of 1 it stays 100.
  return metrics.horizontalAdvance(text) + std::max(0, -metrics.rightBearing(text.back()));
}

int TextHeight(const PageFont& font, const TextLines& lines) {
  // The rectangle, 1048576 pixels a side, is only there to be larger than the text.
  return QFontMetrics(Font(font))
      .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, Joined(lines))
      .height();
}

int LineSpacing(const PageFont& font) {
  return QFontMetrics(Font(font)).lineSpacing();
}

std::string PageFontStandIn() {
  const QFont wanted = Font({});
  // QFont repeats the family asked for, while QFontInfo names the one Qt found. An empty result
  // means they agree.
  const QString family = QFontInfo(wanted).family();
  return family == wanted.family() ? std::string() : family.toStdString();
}

// QGuiApplication keeps references to argc and argv, so they live beside it and are declared
// first, to be destroyed after it.
struct CanvasSession::State {
  int argc = 1;
  char name[16] = "iqtest";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> application;
};

CanvasSession::CanvasSession() : state_(std::make_unique<State>()) {
  // Installed before the application is made, so that messages from its start are dropped too.
  qInstallMessageHandler(Quiet);
  // Drawing needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The constructor reads the platform from the environment, so the variable must be set by now.
  // An application that already exists is used and not owned.
  if (QGuiApplication::instance() == nullptr) {
    state_->application = std::make_unique<QGuiApplication>(state_->argc, state_->argv);
  }
}

// Defined here because the deleter of the state needs the complete type.
CanvasSession::~CanvasSession() = default;

std::unique_ptr<Canvas> NewCanvas(PictureSize size, Colour paper) {
  return std::make_unique<QtCanvas>(size, paper);
}

Picture ScaledSmoothly(const Picture& picture, PictureSize size) {
  return FromImage(
      Q(picture).scaled(size.Width, size.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
