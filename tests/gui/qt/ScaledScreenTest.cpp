// Pictures on a screen that scales by 2: smoothly scaled, not pixel-doubled. A binary of its own,
// since the scale is fixed when the platform starts.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "gui/Application.h"
#include "gui/BitBtn.h"
#include "gui/Form.h"
#include "gui/Image.h"
#include "gui/qt/QtBridge.h"
#include "gui/testing/TestInput.h"
#include "pictures/Picture.h"

namespace {

// Red and blue squares of 4 x 4 pixels, alternating.
Picture RedBlueChecker(int width, int height) {
  Picture picture({width, height}, {width, height});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      const bool red = ((x / 4) + (y / 4)) % 2 == 0;
      pixel[0] = red ? 255 : 0;
      pixel[1] = 0;
      pixel[2] = red ? 0 : 255;
    }
  }
  return picture;
}

// A blend of the red and the blue, which only filtering between them makes; the style's own
// colours are greys and blues, never red with blue.
bool ShowsBlends(QWidget& widget) {
  const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb pixel = shown.pixel(x, y);
      if (qGreen(pixel) < 40 && qRed(pixel) > 60 && qRed(pixel) < 200 && qBlue(pixel) > 60 &&
          qBlue(pixel) < 200) {
        return true;
      }
    }
  }
  return false;
}

class ScaledScreen : public testing::Test {
 protected:
  int argc_ = 1;
  char name_[16] = "gui_scaled";
  char* argv_[2] = {name_, nullptr};
  TApplication app_{argc_, argv_};
  TForm form_;
};

TEST_F(ScaledScreen, PictureAndGlyphAreFilteredNotDoubled) {
  TImage image(form_);
  image.SetBounds(0, 0, 16, 16);
  image.SetPicture(RedBlueChecker(16, 16));
  TBitBtn button(form_);
  button.SetBounds(20, 0, 73, 65);
  button.SetGlyph(RedBlueChecker(40, 40));
  form_.SetBounds(100, 100, 200, 120);
  ASSERT_TRUE(TestInput::ShowAndActivate(form_));
  ASSERT_EQ(WindowOf(form_)->devicePixelRatioF(), 2.0);

  EXPECT_TRUE(ShowsBlends(*WidgetOf(image)));
  EXPECT_TRUE(ShowsBlends(*WidgetOf(button)));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  qputenv("QT_SCALE_FACTOR", "2");
  const TestInput::Session session(argc, argv);
  return RUN_ALL_TESTS();
}
