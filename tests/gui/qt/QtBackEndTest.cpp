#include <QFontInfo>
#include <QWidget>
#include <string>

#include "GuiFixture.h"
#include "gui/Label.h"
#include "gui/qt/QtBridge.h"

namespace {

struct StandIn {
  std::string label;
  TFont designed;
  std::string installed;
  int pixelSize;
};

void PrintTo(const StandIn& c, std::ostream* out) {
  *out << c.label;
}

class StandInFaceTest : public GuiTest, public testing::WithParamInterface<StandIn> {};

// The designed faces are not installed here; each must reach the face its widths were matched to.
TEST_P(StandInFaceTest, DesignedFaceRendersInItsInstalledStandIn) {
  TForm form;
  TLabel label(form);
  label.SetFont(GetParam().designed);
  label.SetCaption("Время");
  const QFontInfo shown(WidgetOf(label)->font());
  EXPECT_EQ(shown.family().toStdString(), GetParam().installed);
  EXPECT_EQ(shown.pixelSize(), GetParam().pixelSize);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, StandInFaceTest,
    testing::Values(StandIn{"WindowFont", {}, "Liberation Sans", 11},
                    // A bitmap face: a request snaps to the largest of its sizes not above it.
                    StandIn{"BitmapSnapsDown", {"MS Sans Serif", 15}, "Liberation Sans", 13},
                    StandIn{"BitmapBelowSmallest", {"MS Sans Serif", 8}, "Liberation Sans", 11},
                    StandIn{"Arial", {"Arial", 19, true, true}, "Liberation Sans", 19},
                    StandIn{"TimesNewRoman", {"Times New Roman", 16}, "Liberation Serif", 16},
                    StandIn{"CourierNew", {"Courier New", 13}, "Liberation Mono", 13},
                    StandIn{"Unknown", {"Nonexistent Face", 14}, "DejaVu Sans", 14}),
    [](const testing::TestParamInfo<StandIn>& info) { return info.param.label; });

using FrameModelTest = GuiTest;

// Qt places the client area; the designed outer rectangle reaches it through the frame model.
TEST_F(FrameModelTest, ClientAreaLiesInsideTheDesignedFrame) {
  TForm form;
  form.SetBounds(41, -1, 456, 592);
  ShowAndActivate(form);
  EXPECT_EQ(TestInput::ClientRectOnScreen(form), (TestInput::ScreenRect{45, 22, 448, 565}));
  TestInput::ResizeFromFrame(form, 208, 127);
  EXPECT_EQ(TestInput::ClientRectOnScreen(form), (TestInput::ScreenRect{45, 22, 200, 100}));
}

struct PlatformCase {
  std::string label;
  const char* waylandDisplay;
  const char* chosenPlatform;
  const char* x11Display;
  std::string expected;
};

void PrintTo(const PlatformCase& c, std::ostream* out) {
  *out << c.label;
}

class PlatformChoiceTest : public testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformChoiceTest, XWaylandOnlyWhenNothingIsChosen) {
  const PlatformCase& c = GetParam();
  const auto environment = [&c](const char* name) -> const char* {
    const std::string variable = name;
    if (variable == "WAYLAND_DISPLAY") return c.waylandDisplay;
    if (variable == "QT_QPA_PLATFORM") return c.chosenPlatform;
    if (variable == "DISPLAY") return c.x11Display;
    return nullptr;
  };
  EXPECT_EQ(PreferredQtPlatform(environment), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformChoiceTest,
    testing::Values(PlatformCase{"WaylandWithXWayland", "wayland-0", nullptr, ":0", "xcb"},
                    PlatformCase{"EmptyChoiceIsNoChoice", "wayland-0", "", ":0", "xcb"},
                    PlatformCase{"UserChoseWayland", "wayland-0", "wayland", ":0", ""},
                    PlatformCase{"WaylandWithoutXWayland", "wayland-0", nullptr, nullptr, ""},
                    PlatformCase{"EmptyDisplayIsNoX11", "wayland-0", nullptr, "", ""},
                    PlatformCase{"PlainX11", nullptr, nullptr, ":0", ""}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return info.param.label; });

}  // namespace
