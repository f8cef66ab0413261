#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GuiFixture.h"
#include "gui/BitBtn.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "gui/testing/win32/AccessibleReader.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Bridge.h"
// After the back end's headers, which set up <windows.h>.
#include <oleacc.h>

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
    plain.SetBounds(200, 256, 73, 65);  // apart from the column, with no words above it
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

std::string AccessibleName(const TControl& control) {
  const auto read = AccessibleReader::ReadObject(SiteOf(control).window, OBJID_CLIENT);
  return read ? read->name : "(no accessible object)";
}

POINT ScreenCentreOf(const TControl& control) {
  const RECT device = WindowOf(control.Owner()).DeviceBounds(SiteOf(control));
  POINT centre{(device.left + device.right) / 2, (device.top + device.bottom) / 2};
  ClientToScreen(NativeWindowOf(control.Owner()), &centre);
  return centre;
}

using Win32BackEndTest = GuiTest;

// Screen readers name a picture button by the words above it, as they stand when asked.
TEST_F(Win32BackEndTest, PictureButtonsAreNamedByTheWordsAboveThem) {
  ColumnForm form;
  ShowAndActivate(form);
  EXPECT_EQ(AccessibleName(form.next), "Следующий вопрос");
  EXPECT_EQ(AccessibleName(form.previous), "Предыдущий вопрос");
  EXPECT_EQ(AccessibleName(form.plain), "");
  form.nextSecond.SetCaption("шаг");
  EXPECT_EQ(AccessibleName(form.next), "Следующий шаг");
}

// Pointing at the form reaches what lies under the pointer: a painted label by its caption, a
// child window through its own object.
TEST_F(Win32BackEndTest, PointingReadsTheControlUnderThePointer) {
  ColumnForm form;
  ShowAndActivate(form);
  const std::vector<std::pair<const TControl*, std::string>> cases = {
      {&form.fieldCaption, "Поле для "}, {&form.field, "Поле для"}, {&form.nextFirst, "Следующий"},
      {&form.next, "Следующий вопрос"},  {&form.aside, "Время"},
  };
  for (const auto& [control, name] : cases) {
    SCOPED_TRACE(name);
    const auto child =
        AccessibleReader::ReadChildAt(NativeWindowOf(form), ScreenCentreOf(*control));
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->read.name, name);
    EXPECT_EQ(child->window, SiteOf(*control).window);
  }
}

// A client may keep an object after its form is gone: it is told so, and nothing else happens.
TEST_F(Win32BackEndTest, ObjectsKeptPastTheirFormAnswerThatItIsGone) {
  IAccessible* client = nullptr;
  IAccessible* button = nullptr;
  {
    ColumnForm form;
    ShowAndActivate(form);
    ASSERT_HRESULT_SUCCEEDED(
        AccessibleObjectFromWindow(NativeWindowOf(form), static_cast<DWORD>(OBJID_CLIENT),
                                   __uuidof(IAccessible), reinterpret_cast<void**>(&client)));
    ASSERT_HRESULT_SUCCEEDED(
        AccessibleObjectFromWindow(SiteOf(form.next).window, static_cast<DWORD>(OBJID_CLIENT),
                                   __uuidof(IAccessible), reinterpret_cast<void**>(&button)));
  }
  BSTR name = nullptr;
  EXPECT_EQ(button->get_accName(AccessibleReader::ChildId(CHILDID_SELF), &name),
            RPC_E_DISCONNECTED);
  EXPECT_EQ(client->get_accName(AccessibleReader::ChildId(1), &name), RPC_E_DISCONNECTED);
  EXPECT_EQ(name, nullptr);
  LONG count = -1;
  EXPECT_EQ(client->get_accChildCount(&count), RPC_E_DISCONNECTED);
  button->Release();
  client->Release();
}

// A bitmap face cannot be drawn narrower: asked to condense, a caption in it is set at the face's
// own widths, letter for letter as it is uncondensed, not pushed together.
TEST_F(Win32BackEndTest, ACaptionInABitmapFaceKeepsItsWidthsWhenAskedToCondense) {
  TForm form;
  form.SetBounds(100, 100, 300, 200);
  TLabel plain(form);
  TLabel condensed(form);
  plain.SetPosition(8, 8);
  condensed.SetPosition(8, 40);
  plain.SetFont({.Name = "MS Sans Serif", .Height = 8});
  condensed.SetFont({.Name = "MS Sans Serif", .Height = 8, .Stretch = 95});
  plain.SetCaption("Предыдущий");
  condensed.SetCaption("Предыдущий");
  ShowAndActivate(form);
  EXPECT_EQ(condensed.Width(), plain.Width());
  EXPECT_EQ(TestInput::Grab(condensed).Pixels, TestInput::Grab(plain).Pixels);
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
