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

}  // namespace
