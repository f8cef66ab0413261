#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QWidget>
#include <stdexcept>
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

// Desktop themes ask Fusion for icons on dialog buttons; the offscreen platform does not.
class ButtonIconStyle : public QProxyStyle {
 public:
  ButtonIconStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

using ReportBoxTest = GuiTest;

// The report belongs to the form whose action failed: a dialog of that window, centred over it,
// with a plain OK as a message box has.
TEST_F(ReportBoxTest, OpensCentredOverTheActiveFormWithAPlainOk) {
  app_.SetErrorReporter({});
  QApplication::setStyle(new ButtonIconStyle);
  TForm form;
  form.SetBounds(420, 260, 300, 200);
  TForm other;
  other.SetBounds(20, 20, 200, 150);
  other.Show();
  ShowAndActivate(form);
  const QRect window = WindowOf(form)->frameGeometry();

  QWidget* owner = nullptr;
  QPoint centre;
  bool okHasIcon = true;
  const TestInput::RunLater inspect(form, 1, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    owner = box->parentWidget();
    centre = box->frameGeometry().center();
    okHasIcon = !box->button(QMessageBox::Ok)->icon().isNull();
    TestInput::DismissReport();
  });
  const TestInput::RunLater watchdog(form, 10000, [] { TestInput::DismissReport(); });

  app_.RunHandler([] { throw std::runtime_error("Cannot open file imagelib/qwe2.jpg"); });

  EXPECT_EQ(owner, WindowOf(form));
  EXPECT_LE((centre - window.center()).manhattanLength(), 2)
      << centre.x() << "," << centre.y() << " against " << window.center().x() << ","
      << window.center().y();
  EXPECT_FALSE(okHasIcon);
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
