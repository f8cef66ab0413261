// The four windows at the display's scale (Wine's LogPixels in the test environment): each form
// and each of its controls is its design times the scale, as a user and a screen reader find it,
// and the layer reads the design back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/testing/TestInput.h"
#include "gui/testing/win32/AccessibleReader.h"
#include "gui/win32/DeviceUnits.h"
#include "gui/win32/FormWindow.h"

namespace {

// Sizes are of the whole window, frame included, in pixels at kDesignedDpi; the client size is
// worked out from them in the test.
struct Design {
  TForm* form;
  int left;
  int top;
  int width;
  int height;
};

// RECT has no operator== and no printer, so rectangles are compared as text, which also shows all
// four edges on a mismatch.
std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

using ScaledGeometry = FormsTest;

TEST_F(ScaledGeometry, EveryWindowAndControlIsItsDesignTimesTheScale) {
  const char* asked = std::getenv("IQTEST_TEST_DPI");
  // With the variable unset the expected scale is the designed one. The layer's own scale is
  // compared with this below, so the variable and the display must agree.
  const DeviceScale scale(asked != nullptr ? std::atoi(asked) : kDesignedDpi);
  const Design designs[] = {{Form1, 181, 100, 459, 348},
                            {Form3, 179, 106, 316, 206},
                            {Form2, 41, -1, 456, 592},
                            {Form5, 176, 117, 389, 335}};
  for (const Design& design : designs) {
    TForm& form = *design.form;
    SCOPED_TRACE(form.Caption());
    ASSERT_TRUE(TestInput::ShowAndActivate(form));
    HWND window = NativeWindowOf(form);
    ASSERT_EQ(WindowOf(form).Scale(), scale);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    // The frame is measured at each dpi, not multiplied by the scale. If the designed frame were 6
    // wide, Form1's 459 would leave a client of 453; at twice the dpi that is 906 plus the frame's
    // width there.
    const RECT designedFrame = FrameAt(kDesignedDpi, style, 0);
    const RECT frame = FrameAt(scale.Dpi(), style, 0);
    const int clientWidth = design.width - (designedFrame.right - designedFrame.left);
    const int clientHeight = design.height - (designedFrame.bottom - designedFrame.top);

    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, scale.ToDevice(clientWidth));
    EXPECT_EQ(client.bottom, scale.ToDevice(clientHeight));
    RECT outer{};
    GetWindowRect(window, &outer);
    const RECT expectedOuter{
        scale.ToDevice(design.left), scale.ToDevice(design.top),
        scale.ToDevice(design.left) + scale.ToDevice(clientWidth) + frame.right - frame.left,
        scale.ToDevice(design.top) + scale.ToDevice(clientHeight) + frame.bottom - frame.top};
    EXPECT_EQ(Describe(outer), Describe(expectedOuter));
    // The properties must still give the exact design numbers, whatever rounding the device pixels
    // took.
    EXPECT_EQ(form.Left(), design.left);
    EXPECT_EQ(form.Top(), design.top);
    EXPECT_EQ(form.Width(), design.width);
    EXPECT_EQ(form.Height(), design.height);
    EXPECT_EQ(form.ClientWidth(), clientWidth);
    EXPECT_EQ(form.ClientHeight(), clientHeight);

    // Where each control stands on screen, child window or painted, as a screen reader asks.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const std::vector<AccessibleReader::Child> children = AccessibleReader::ReadChildren(window);
    const std::vector<TControl*>& controls = form.Controls();
    // Children are paired with controls by index, so the counts must match before the loop, and
    // ReadChildren must list them in the order of Controls().
    ASSERT_EQ(children.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const TControl& control = *controls[i];
      const int left = origin.x + scale.ToDevice(control.Left());
      const int top = origin.y + scale.ToDevice(control.Top());
      // Position and size are scaled separately. At a scale of 1.5, left 1 and width 1 each need
      // rounding, while a right edge of 2 would be exactly 3, so scaling the edges instead could
      // differ by a pixel.
      const RECT expected{left, top, left + scale.ToDevice(control.Width()),
                          top + scale.ToDevice(control.Height())};
      EXPECT_EQ(Describe(children[i].location), Describe(expected))
          << "control " << i << " \"" << children[i].read.name << "\"";
    }
    form.Close();
  }
}

}  // namespace
