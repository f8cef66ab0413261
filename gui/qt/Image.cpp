/*
 * Shows a picture through a small custom widget. ShowPicture converts the stored picture to a
 * QImage and hands it over; the widget keeps it and draws it unscaled from the top-left corner at
 * each paint event.
 */
#include "gui/Image.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "gui/qt/QtBridge.h"

namespace {

// Leaves its background unpainted, so the form's shows wherever the picture does not reach.
class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {}

  void Set(QImage image) {
    image_ = std::move(image);
    // Schedules a repaint; without it the old image would stay on screen.
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // An empty picture arrives as a null image and paints nothing.
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  QImage image_;
};

}  // namespace

TImage::TImage(TForm& owner)
    : TControl(owner, std::make_unique<Impl>(new ImageWidget(WindowOf(owner)))) {
  StackUnderWindowedControls(*WidgetOf(*this));
}

void TImage::ShowPicture() {
  static_cast<ImageWidget*>(WidgetOf(*this))->Set(MakeQImage(picture_));
}
