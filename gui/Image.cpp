#include "gui/Image.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "gui/Form.h"
#include "gui/QtBridge.h"
#include "pictures/PictureFile.h"

namespace {

// Leaves its background unpainted, so the form's shows wherever the picture does not reach.
class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {}

  const Picture& Current() const { return picture_; }
  void Set(Picture picture) {
    image_ = MakeQImage(picture);
    picture_ = std::move(picture);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  Picture picture_;
  QImage image_;
};

ImageWidget& Box(QWidget* widget) {
  return *static_cast<ImageWidget*>(widget);
}

}  // namespace

TImage::TImage(TForm& owner) : TControl(owner, new ImageWidget(owner.Widget())) {
  StackUnderWindowedControls(*Widget());
}

void TImage::SetPicture(::Picture picture) {
  Box(Widget()).Set(std::move(picture));
}

const ::Picture& TImage::CurrentPicture() const {
  return Box(Widget()).Current();
}

void TImage::Clear() {
  Box(Widget()).Set(::Picture());
}

void TImage::LoadFromFile(const std::string& path) {
  ::Picture loaded = LoadPictureFile(path, {Width(), Height()});
  SetPicture(std::move(loaded));
}
