#include "gui/qt/QtBridge.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

#include "gui/AccessibleName.h"
#include "gui/Boundary.h"
#include "gui/Label.h"
#include "pictures/Picture.h"
#include "pictures/PictureRows.h"

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

namespace {

struct FaceMapping {
  const char* designed;
  const char* installed;
  bool bitmapSizes;
};

// Liberation shares Arial's, Times New Roman's and Courier New's advance widths. MS Sans Serif is
// a bitmap face, so a request snaps to one of its sizes; Liberation Sans at that size comes within
// a few pixels of its widths for Cyrillic text.
constexpr FaceMapping kFaces[] = {
    {"Arial", "Liberation Sans", false},
    {"MS Sans Serif", "Liberation Sans", true},
    {"Times New Roman", "Liberation Serif", false},
    {"Courier New", "Liberation Mono", false},
};

constexpr const char* kFallbackFace = "DejaVu Sans";

// Character heights of MS Sans Serif's bitmaps at 96 dpi (8, 10, 12, 14, 18 and 24 points).
// The font mapper takes the largest not above the request, or the smallest.
int BitmapCharacterHeight(int requested) {
  constexpr int kHeights[] = {11, 13, 16, 19, 24, 32};
  int chosen = kHeights[0];
  for (int height : kHeights) {
    if (height <= requested) chosen = height;
  }
  return chosen;
}

}  // namespace

QFont MakeQFont(const TFont& font) {
  QString family = ToQString(font.Name);
  int pixelSize = font.Height;
  for (const FaceMapping& face : kFaces) {
    if (font.Name == face.designed) {
      family = QString::fromLatin1(face.installed);
      if (face.bitmapSizes) pixelSize = BitmapCharacterHeight(pixelSize);
      break;
    }
  }
  QFont result;
  result.setFamilies({family, QString::fromLatin1(kFallbackFace)});
  result.setPixelSize(qMax(1, pixelSize));
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  if (font.Stretch != 100) result.setStretch(font.Stretch);
  // Whole-pixel advances, as the designed layouts were measured with.
  result.setHintingPreference(QFont::PreferFullHinting);
  return result;
}

void ApplyFontColor(QWidget& widget, TColor color) {
  const QColor text = color == TColor::Red ? QColor(255, 0, 0)
                                           : QApplication::palette().color(QPalette::WindowText);
  QPalette palette = widget.palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, text);
    palette.setColor(QPalette::Inactive, role, text);
  }
  widget.setPalette(palette);
}

void StackUnderWindowedControls(QWidget& graphic) {
  QWidget* parent = graphic.parentWidget();
  if (parent == nullptr) return;
  // children() runs from the bottom of the stack up; windowed controls are those taking focus.
  for (QObject* child : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(child);
    if (sibling != nullptr && sibling != &graphic && !sibling->isWindow() &&
        sibling->focusPolicy() != Qt::NoFocus) {
      graphic.stackUnder(sibling);
      return;
    }
  }
}

QImage MakeQImage(const Picture& picture) {
  if (picture.Empty()) return QImage();
  const PictureSize size = picture.Stored();
  QImage image(size.Width, size.Height, QImage::Format_RGB888);
  WritePictureRows(picture, PixelLayout::Rgb24, image.bits(),
                   static_cast<std::size_t>(image.bytesPerLine()));
  return image;
}

void RefreshAccessibleNames(const TForm& form) {
  for (const TControl* control : form.Controls()) {
    if (dynamic_cast<const TLabel*>(control) != nullptr) continue;
    const QString name = ToQString(AccessibleNameOf(*control));
    QWidget* widget = WidgetOf(*control);
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
  }
}

QImage ViewOfPicture(const Picture& picture) {
  if (picture.Empty()) return QImage();
  const PictureSize size = picture.Stored();
  const QImage::Format format = picture.Layout() == PixelLayout::Bgra32  ? QImage::Format_RGB32
                                : picture.Layout() == PixelLayout::Bgr24 ? QImage::Format_BGR888
                                                                         : QImage::Format_RGB888;
  return QImage(picture.Row(0), size.Width, size.Height, static_cast<qsizetype>(picture.Stride()),
                format);
}

QImage SmoothlyScaled(const QImage& image, qreal ratio) {
  QImage scaled = image.scaled(qRound(image.width() * ratio), qRound(image.height() * ratio),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(ratio);
  return scaled;
}

QPushButton* MakePushButton(QWidget& parent, const std::function<void()>& onClick) {
  auto* button = new QPushButton(&parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setFocusPolicy(Qt::ClickFocus);
  QObject::connect(button, &QPushButton::clicked, [&onClick] {
    // A copy, so that a handler that replaces itself finishes running.
    const auto handler = onClick;
    RunAtBoundary(handler);
  });
  return button;
}

TControl* ControlOf(const TForm& form, const QWidget* widget) {
  for (; widget != nullptr && widget != WindowOf(form); widget = widget->parentWidget()) {
    for (TControl* control : form.Controls()) {
      if (WidgetOf(*control) == widget) return control;
    }
  }
  return nullptr;
}
