#include "gui/Image.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "gui/qt/QtBridge.h"

namespace {

// Holds the picture in the screen's own pixel format, converted once when it is set, so that a
// repaint is a plain copy; scaled smoothly, once per ratio, when the screen scales. Leaves its
// background unpainted, so the form's shows wherever the picture does not reach.
class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {}

  void Set(const Picture& picture) {
    image_ = ViewOfPicture(picture).convertToFormat(QImage::Format_RGB32);
    scaled_ = QImage();
    MarkOpaqueWhenFilled();
    update();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { MarkOpaqueWhenFilled(); }

  void paintEvent(QPaintEvent*) override {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, Shown(devicePixelRatioF()));
  }

 private:
  // Nothing of the form shows through a picture that fills the box, so it need not be drawn.
  void MarkOpaqueWhenFilled() {
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !image_.isNull() && image_.width() >= width() && image_.height() >= height());
  }

  const QImage& Shown(qreal ratio) {
    if (ratio == 1.0) return image_;
    if (scaled_.isNull() || scaled_.devicePixelRatio() != ratio) {
      scaled_ = SmoothlyScaled(image_, ratio);
    }
    return scaled_;
  }

  QImage image_;
  QImage scaled_;
};

QAccessibleInterface* ImageAccessibleFactory(const QString&, QObject* object) {
  auto* image = dynamic_cast<ImageWidget*>(object);
  return image != nullptr ? new QAccessibleWidget(image, QAccessible::Graphic) : nullptr;
}

// Before the widget exists, which a reader may ask for at once; again for each new QApplication,
// which forgets the factories of the last.
ImageWidget* MakeImageWidget(TForm& owner) {
  QAccessible::installFactory(&ImageAccessibleFactory);
  return new ImageWidget(WindowOf(owner));
}

}  // namespace

TImage::TImage(TForm& owner) : TControl(owner, std::make_unique<Impl>(MakeImageWidget(owner))) {
  StackUnderWindowedControls(*WidgetOf(*this));
}

void TImage::ShowPicture() {
  static_cast<ImageWidget*>(WidgetOf(*this))->Set(picture_);
}

// Qt scales the picture by the screen's ratio as it paints, from the file's own pixels.
int TImage::DisplayDpi() const {
  return PictureDpi;
}

// Turned into the screen's format once, when it is set.
PixelLayout TImage::DisplayLayout() const {
  return PixelLayout::Rgb24;
}
