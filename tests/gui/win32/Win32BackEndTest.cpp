#include <stdexcept>
#include <string>

#include "GuiFixture.h"
#include "gui/BitBtn.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Bridge.h"

namespace {

// A column like the test window's: an edit, then labels over each picture button.
struct ColumnForm : TForm {
  ColumnForm()
      : field(*this),
        next(*this),
        previous(*this),
        plain(*this),
        nextFirst(*this),
        nextSecond(*this),
        fieldCaption(*this),
        previousFirst(*this),
        previousSecond(*this),
        aside(*this) {
    SetBounds(100, 50, 300, 420);
    fieldCaption.SetPosition(16, 8);
    fieldCaption.SetCaption("Поле для ");
    field.SetBounds(8, 24, 73, 21);
    nextFirst.SetPosition(16, 48);
    nextFirst.SetCaption("Следующий");
    nextSecond.SetPosition(16, 64);
    nextSecond.SetCaption("вопрос");
    next.SetBounds(8, 80, 73, 65);
    previousFirst.SetPosition(16, 152);
    previousFirst.SetCaption("Предыдущий");
    previousSecond.SetPosition(16, 168);
    previousSecond.SetCaption("вопрос");
    aside.SetPosition(200, 168);  // beside the column, not above the button
    aside.SetCaption("Время");
    previous.SetBounds(8, 184, 73, 65);
    plain.SetBounds(8, 256, 73, 65);
  }
  TEdit field;
  TBitBtn next;
  TBitBtn previous;
  TBitBtn plain;
  TLabel nextFirst;
  TLabel nextSecond;
  TLabel fieldCaption;
  TLabel previousFirst;
  TLabel previousSecond;
  TLabel aside;
};

std::string WindowText(const TControl& control) {
  return WindowTextOf(SiteOf(control).window);
}

using Win32BackEndTest = GuiTest;

// Screen readers name a picture button by its window text, which the button does not draw.
TEST_F(Win32BackEndTest, PictureButtonsAreNamedByTheWordsAboveThem) {
  ColumnForm form;
  ShowAndActivate(form);
  EXPECT_EQ(WindowText(form.next), "Следующий вопрос");
  EXPECT_EQ(WindowText(form.previous), "Предыдущий вопрос");
  EXPECT_EQ(WindowText(form.plain), "");
}

RECT OuterOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// The box belongs to the form whose action failed: centred over it, above it, and every form of
// the program takes no input until it is dismissed.
TEST_F(Win32BackEndTest, ReportIsOwnedByTheActiveFormAndCentredOverIt) {
  app_.SetErrorReporter({});
  TForm other;
  other.SetBounds(600, 400, 200, 150);
  ColumnForm failing;
  ShowAndActivate(other);
  ShowAndActivate(failing);
  HWND owner = nullptr;
  RECT box{};
  bool otherTookInput = true;
  bool failingTookInput = true;
  const TestInput::RunLater inspect(failing, 50, [&] {
    ASSERT_TRUE(TestInput::WaitUntil([] { return TestInput::OpenReport().has_value(); }));
    HWND shown = GetActiveWindow();
    owner = GetWindow(shown, GW_OWNER);
    box = OuterOf(shown);
    otherTookInput = IsWindowEnabled(NativeWindowOf(other)) != FALSE;
    failingTookInput = IsWindowEnabled(NativeWindowOf(failing)) != FALSE;
    TestInput::DismissReport();
  });
  app_.RunHandler([] { throw std::runtime_error("Cannot open file imagelib/qwe1.jpg"); });

  EXPECT_EQ(owner, NativeWindowOf(failing));
  const RECT form = OuterOf(NativeWindowOf(failing));
  EXPECT_NEAR((box.left + box.right) / 2, (form.left + form.right) / 2, 2);
  EXPECT_NEAR((box.top + box.bottom) / 2, (form.top + form.bottom) / 2, 2);
  EXPECT_FALSE(otherTookInput);
  EXPECT_FALSE(failingTookInput);
  EXPECT_TRUE(IsWindowEnabled(NativeWindowOf(other)));
  EXPECT_TRUE(IsWindowEnabled(NativeWindowOf(failing)));
}

}  // namespace
