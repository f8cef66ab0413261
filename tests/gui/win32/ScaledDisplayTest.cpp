// The Win32 back end at the display's scale (Wine's LogPixels in the test environment: 96, 120,
// 144 or 192): the layer keeps speaking designed pixels, the windows draw in device pixels.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/BitBtn.h"
#include "gui/Button.h"
#include "gui/Edit.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/win32/DeviceUnits.h"
#include "gui/win32/FormWindow.h"
#include "pictures/Picture.h"

namespace {

// Red and blue pixels, alternating: enlarged by any factor, smoothly, they blend; repeated, they
// stay pure.
Picture RedBlueChecker(int width, int height) {
  Picture picture({width, height}, {width, height});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      const bool red = (x + y) % 2 == 0;
      pixel[0] = red ? 255 : 0;
      pixel[1] = 0;
      pixel[2] = red ? 0 : 255;
    }
  }
  return picture;
}

// A blend of the red and the blue, which only filtering between them makes.
bool IsBlend(std::uint32_t rgb) {
  const int red = static_cast<int>(rgb >> 16 & 0xFF);
  const int green = static_cast<int>(rgb >> 8 & 0xFF);
  const int blue = static_cast<int>(rgb & 0xFF);
  return green < 40 && red > 60 && red < 200 && blue > 60 && blue < 200;
}

int BlendsIn(const TestInput::Snapshot& shot) {
  int blends = 0;
  for (std::uint32_t pixel : shot.Pixels) blends += IsBlend(pixel);
  return blends;
}

// Every 2 x 2 block of pixels, on either grid, of one colour: what doubling each pixel makes.
bool LooksPixelDoubled(const TestInput::Snapshot& shot) {
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      bool uniform = true;
      for (int y = dy; y + 1 < shot.Height && uniform; y += 2) {
        for (int x = dx; x + 1 < shot.Width && uniform; x += 2) {
          const std::uint32_t first = shot.At(x, y);
          uniform = shot.At(x + 1, y) == first && shot.At(x, y + 1) == first &&
                    shot.At(x + 1, y + 1) == first;
        }
      }
      if (uniform) return true;
    }
  }
  return false;
}

int InkIn(const TestInput::Snapshot& shot, std::uint32_t background) {
  int ink = 0;
  for (std::uint32_t pixel : shot.Pixels) ink += pixel != background;
  return ink;
}

RECT ChildRect(const TControl& control) {
  HWND child = SiteOf(control).window;
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT Scaled(const DeviceScale& scale, int left, int top, int width, int height) {
  return {scale.ToDevice(left), scale.ToDevice(top), scale.ToDevice(left) + scale.ToDevice(width),
          scale.ToDevice(top) + scale.ToDevice(height)};
}

void ExpectRect(const RECT& shown, const RECT& expected) {
  EXPECT_EQ(shown.left, expected.left);
  EXPECT_EQ(shown.top, expected.top);
  EXPECT_EQ(shown.right, expected.right);
  EXPECT_EQ(shown.bottom, expected.bottom);
}

using ScaledDisplay = GuiTest;

// The test environment says which scale it set; a run that did not get it must not pass as one.
TEST_F(ScaledDisplay, TheDisplayHasTheScaleTheTestEnvironmentSet) {
  const char* asked = std::getenv("IQTEST_TEST_DPI");
  const int expected = asked != nullptr ? std::atoi(asked) : kDesignedDpi;
  TForm form;
  ShowAndActivate(form);
  EXPECT_EQ(WindowOf(form).Scale().Dpi(), expected);
  EXPECT_EQ(TestInput::Grab(form).Dpi, expected);
}

// At 100 % a picture is drawn as it is; above it, enlarged smoothly, never pixel-doubled.
TEST_F(ScaledDisplay, PictureAndGlyphAreResampledSmoothlyNotDoubled) {
  TForm form;
  form.SetBounds(100, 100, 200, 120);
  TImage image(form);
  image.SetBounds(0, 0, 16, 16);
  image.SetPicture(RedBlueChecker(16, 16));
  TBitBtn button(form);
  button.SetBounds(20, 0, 73, 65);
  button.SetGlyph(RedBlueChecker(40, 40));
  ShowAndActivate(form);
  const DeviceScale scale = WindowOf(form).Scale();

  const TestInput::Snapshot picture = TestInput::Grab(image);
  ASSERT_EQ(picture.Width, scale.ToDevice(16));
  const TestInput::Snapshot glyph = TestInput::Grab(button);
  if (scale.Unscaled()) {
    EXPECT_EQ(BlendsIn(picture), 0);
    EXPECT_EQ(BlendsIn(glyph), 0);
  } else {
    EXPECT_GT(BlendsIn(picture), 0);
    EXPECT_GT(BlendsIn(glyph), 0);
  }
}

// Captions are set in fonts made for the scale, in the designed bitmap face as in a scalable one:
// drawn larger as the scale grows, never a 96-ppi rendering with its pixels doubled.
TEST_F(ScaledDisplay, TextIsSetAtTheScaleNotPixelDoubled) {
  TForm form;
  form.SetBounds(100, 100, 300, 120);
  TLabel bitmapFace(form);
  bitmapFace.SetPosition(8, 8);
  bitmapFace.SetCaption("Предыдущий вопрос");
  TLabel scalableFace(form);
  scalableFace.SetPosition(8, 40);
  scalableFace.SetFont({.Name = "Arial", .Height = 19, .Bold = true, .Italic = true});
  scalableFace.SetCaption("Знаете ли вы Кальмирова?");
  ShowAndActivate(form);
  const DeviceScale scale = WindowOf(form).Scale();
  const std::uint32_t background = TestInput::FormBackground(form);
  for (TLabel* label : {&bitmapFace, &scalableFace}) {
    SCOPED_TRACE(label->Caption());
    const TestInput::Snapshot shown = TestInput::Grab(*label);
    EXPECT_EQ(shown.Height, scale.ToDevice(label->Height()));
    EXPECT_GT(InkIn(shown, background), 0);
    EXPECT_FALSE(LooksPixelDoubled(shown));
  }
  // The bitmap face keeps the sizes it has for this scale, larger than its 96-ppi 13 pixels.
  if (!scale.Unscaled()) {
    EXPECT_GT(scale.ToDevice(bitmapFace.Height()), 13);
  }
}

// Windows and controls are the design times the scale; what the layer reads back is the design.
TEST_F(ScaledDisplay, GeometryIsTheDesignScaledAndReadsBackAsDesigned) {
  TForm form;
  form.SetBounds(181, 100, 459, 348);
  TButton button(form);
  button.SetBounds(305, 50, 129, 41);
  TEdit edit(form);
  edit.SetBounds(8, 24, 73, 21);
  TLabel label(form);
  label.SetPosition(16, 8);
  label.SetFont({.Name = "Arial", .Height = 13});
  label.SetCaption("Поле для ");
  ShowAndActivate(form);
  HWND window = NativeWindowOf(form);
  const DeviceScale scale = WindowOf(form).Scale();
  const RECT designedFrame = FrameAt(kDesignedDpi, GetWindowLongW(window, GWL_STYLE), 0);
  const int clientWidth = 459 - (designedFrame.right - designedFrame.left);
  const int clientHeight = 348 - (designedFrame.bottom - designedFrame.top);

  RECT client{};
  GetClientRect(window, &client);
  ExpectRect(client, Scaled(scale, 0, 0, clientWidth, clientHeight));
  RECT outer{};
  GetWindowRect(window, &outer);
  const RECT frame = FrameAt(scale.Dpi(), GetWindowLongW(window, GWL_STYLE), 0);
  ExpectRect(outer,
             {scale.ToDevice(181), scale.ToDevice(100),
              scale.ToDevice(181) + scale.ToDevice(clientWidth) + frame.right - frame.left,
              scale.ToDevice(100) + scale.ToDevice(clientHeight) + frame.bottom - frame.top});
  ExpectRect(ChildRect(button), Scaled(scale, 305, 50, 129, 41));
  ExpectRect(ChildRect(edit), Scaled(scale, 8, 24, 73, 21));

  EXPECT_EQ(form.Left(), 181);
  EXPECT_EQ(form.Top(), 100);
  EXPECT_EQ(form.Width(), 459);
  EXPECT_EQ(form.Height(), 348);
  EXPECT_EQ(form.ClientWidth(), clientWidth);
  EXPECT_EQ(form.ClientHeight(), clientHeight);
  EXPECT_EQ(button.Left(), 305);
  EXPECT_EQ(button.Width(), 129);
  // Measured in device pixels in a scalable face, near its 96-ppi measure (62 x 15): hinting at
  // each size rounds the letters' advances its own way.
  EXPECT_NEAR(label.Width(), 62, 4);
  EXPECT_NEAR(label.Height(), 15, 1);
  // A click reaches the control the design puts there.
  EXPECT_EQ(TestInput::ControlAt(form, 306, 51), &button);
  EXPECT_EQ(TestInput::ControlAt(form, 433, 90), &button);
  EXPECT_EQ(TestInput::ControlAt(form, 17, 9), &label);
}

// Dragged to a monitor of another scale, the window is laid out anew there, at the size the
// system suggests: controls, fonts and pictures at the new scale, read-backs unchanged.
TEST_F(ScaledDisplay, AChangeOfScaleLaysTheFormOutAgain) {
  TForm form;
  form.SetBounds(100, 80, 300, 200);
  TButton button(form);
  button.SetBounds(10, 20, 80, 30);
  TImage image(form);
  image.SetBounds(100, 20, 16, 16);
  image.SetPicture(RedBlueChecker(16, 16));
  TLabel label(form);
  label.SetPosition(10, 60);
  // A scalable face: a bitmap face has its own sizes, which the font mapper picks from.
  label.SetFont({.Name = "Arial", .Height = 13});
  label.SetCaption("Время");
  ShowAndActivate(form);
  HWND window = NativeWindowOf(form);
  const int labelHeight = label.Height();
  const DeviceScale next(WindowOf(form).Scale().Dpi() * 2);

  // As the system asks it: the size first, then the change with the rectangle it suggests.
  SIZE size{};
  ASSERT_TRUE(SendMessageW(window, 0x02E4, next.Dpi(), reinterpret_cast<LPARAM>(&size)));
  const RECT suggested{next.ToDevice(100), next.ToDevice(80), next.ToDevice(100) + size.cx,
                       next.ToDevice(80) + size.cy};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(next.Dpi(), next.Dpi()),
               reinterpret_cast<LPARAM>(&suggested));
  TestInput::ProcessEvents();

  RECT outer{};
  GetWindowRect(window, &outer);
  ExpectRect(outer, suggested);
  const RECT frame = FrameAt(next.Dpi(), GetWindowLongW(window, GWL_STYLE), 0);
  EXPECT_EQ(size.cx, next.ToDevice(300 - 8) + frame.right - frame.left);
  ExpectRect(ChildRect(button), Scaled(next, 10, 20, 80, 30));
  EXPECT_EQ(TestInput::Grab(image).Width, next.ToDevice(16));
  EXPECT_GT(BlendsIn(TestInput::Grab(image)), 0);
  // The caption's font follows: twice as many device pixels, about as many designed ones.
  EXPECT_NEAR(label.Height(), labelHeight, 1);
  EXPECT_EQ(TestInput::Grab(label).Height, next.ToDevice(label.Height()));
  EXPECT_EQ(button.Left(), 10);
  EXPECT_EQ(form.Left(), 100);
  EXPECT_EQ(form.Top(), 80);
}

}  // namespace
