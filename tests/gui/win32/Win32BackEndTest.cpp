/*
 * Drives the toolkit's controls as real Win32 windows and checks them from outside: accessible
 * names, states and actions, WM_COMMAND notifications, mouse capture, painted pixels and the error
 * report box. Each test builds its forms as locals, shows and activates them, then uses the
 * helpers here to turn a control into its window or a screen point. Posted input takes effect when
 * events are processed, so checks of its results follow TestInput::ProcessEvents. Objects that
 * watch a form, such as the notification hook, are declared after it and so are destroyed before
 * it.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GuiFixture.h"
#include "gui/BitBtn.h"
#include "gui/Button.h"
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
  // Members are built in the order they are declared, edit and buttons before labels, so the order
  // of creation does not match the order down the column. The names expected by the tests have to
  // come from positions.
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
    // The trailing space is deliberate test data: pointing at the label must give "Поле для " with
    // it, while the edit below must be named "Поле для" without it.
    fieldCaption.SetCaption("Поле для ");
    field.SetBounds(8, 24, 73, 21);
    nextFirst.SetPosition(16, 48);
    nextFirst.SetCaption("Следующий");
    nextSecond.SetPosition(16, 64);
    nextSecond.SetCaption("вопрос");
    next.SetBounds(8, 80, 73, 65);
    // These two captions start at 152, below the bottom edge of the upper button (80 + 65 = 145),
    // and above the lower button at 184. The second shares its top, 168, with the label set aside,
    // so those two differ in horizontal place alone.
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

// A failed read gives a text of its own rather than an empty string, because an empty name is a
// valid expected result for the button with no words above it.
std::string AccessibleName(const TControl& control) {
  const auto read = AccessibleReader::ReadObject(SiteOf(control).window, OBJID_CLIENT);
  return read ? read->name : "(no accessible object)";
}

// Works from the control's bounds inside its form, not from a window of its own, so it also serves
// painted labels. If the edit's bounds came through unscaled, 8 to 81 across and 24 to 45 down,
// the centre would be (44, 34) before ClientToScreen moves it to the screen.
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
  // Changes the label after the button's name has been read once. A name stored at the first
  // reading would still end in "вопрос" here.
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
    // Must stop the test on failure, since the next lines read through the optional.
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->read.name, name);
    // The name alone does not prove which object answered, so the window behind it is compared
    // too.
    EXPECT_EQ(child->window, SiteOf(*control).window);
  }
}

// A client may keep an object after its form is gone: it is told so, and nothing else happens.
TEST_F(Win32BackEndTest, ObjectsKeptPastTheirFormAnswerThatItIsGone) {
  // Both pointers are declared outside the inner block so that the references outlive the form,
  // which is destroyed at the block's closing brace.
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
  // The failed calls above must leave the string untouched: it went in null, and a value here
  // would be one that nobody frees.
  EXPECT_EQ(name, nullptr);
  LONG count = -1;
  EXPECT_EQ(client->get_accChildCount(&count), RPC_E_DISCONNECTED);
  button->Release();
  client->Release();
}

// What a push button tells its form: the WM_COMMAND notifications it sends, in order.
class Notifications {
 public:
  // A WH_CALLWNDPROC hook sees messages sent to this thread's windows before their window
  // procedures do; messages taken from the queue do not pass through it. The hook procedure
  // receives no context pointer, so the object publishes itself in a static first, and one
  // instance can record at a time.
  Notifications(HWND form, HWND button) : form_(form), button_(button) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId());
  }
  ~Notifications() {
    // Unhook before clearing the pointer, so the procedure is not left installed for an object
    // that is going away.
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  // A copy would remove the same hook a second time and clear the shared pointer while the first
  // object still records.
  Notifications(const Notifications&) = delete;
  Notifications& operator=(const Notifications&) = delete;

  const std::vector<WORD>& Codes() const { return codes_; }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The order of the tests matters: lParam points to a CWPSTRUCT for HC_ACTION, so the code is
    // checked before anything is read through it. Comparing both the form and the sending button
    // keeps out commands from other controls.
    if (code == HC_ACTION && current_ != nullptr && sent->message == WM_COMMAND &&
        sent->hwnd == current_->form_ &&
        reinterpret_cast<HWND>(sent->lParam) == current_->button_) {
      // For a control's WM_COMMAND the high word of wParam is the notification code; the low word
      // is the control's identifier.
      current_->codes_.push_back(HIWORD(sent->wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline Notifications* current_ = nullptr;
  HWND form_;
  HWND button_;
  HHOOK hook_ = nullptr;
  std::vector<WORD> codes_;
};

enum class Act {
  Press,
  MoveOut,
  MoveIn,
  Release,
  ReleaseOutside,
  CaptureTaken,
  Focus,
  Tab,
  SpaceDown,
  SpaceUp,
  SendClick,
  MouseClick
};

struct Step {
  Act act;
  // Checked once the step's messages have been processed, so it is the settled state and not a
  // passing one.
  bool pressedAfter;
};

struct InputCase {
  const char* name;
  bool enabled;
  std::vector<Step> steps;
  int clicks;
  // Compared as a whole, so an extra, missing or reordered notification fails the case.
  std::vector<WORD> told;
};

// Performs one act and processes events before returning, so the caller can check its effect at
// once. Mouse and Space messages are posted straight to the button's window, which makes the
// coordinates in the message count, not the real cursor.
void Do(Act act, TForm& form, TControl& control) {
  HWND button = SiteOf(control).window;
  const RECT client = [button] {
    RECT r{};
    GetClientRect(button, &r);
    return r;
  }();
  // Client coordinates, x in the low word and y in the high. A client area of 97 by 25 gives (48,
  // 12) inside and (117, 12) outside, 20 past the right edge.
  const LPARAM inside =
      MAKELPARAM(static_cast<WORD>(client.right / 2), static_cast<WORD>(client.bottom / 2));
  const LPARAM outside =
      MAKELPARAM(static_cast<WORD>(client.right + 20), static_cast<WORD>(client.bottom / 2));
  switch (act) {
    case Act::Press:
      PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
      break;
    case Act::MoveOut:
      PostMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, outside);
      break;
    case Act::MoveIn:
      PostMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, inside);
      break;
    case Act::Release:
      PostMessageW(button, WM_LBUTTONUP, 0, inside);
      break;
    case Act::ReleaseOutside:
      PostMessageW(button, WM_LBUTTONUP, 0, outside);
      break;
    case Act::CaptureTaken:
      // Giving capture to the form takes it from the button, which Windows tells with
      // WM_CAPTURECHANGED.
      SetCapture(NativeWindowOf(form));
      break;
    case Act::Focus:
      control.SetFocus();
      break;
    case Act::Tab:
      TestInput::PressKey(form, TestInput::Key::Tab);
      break;
    case Act::SpaceDown:
      PostMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
      break;
    case Act::SpaceUp:
      // A real key-up carries a repeat count of 1 with bit 30 (the key was down) and bit 31 (it is
      // being released) set.
      PostMessageW(button, WM_KEYUP, VK_SPACE, 1 | (1 << 30) | (static_cast<LPARAM>(1) << 31));
      break;
    case Act::SendClick:
      // Sent, not posted, so the whole simulated press and release is over when the call returns;
      // the table therefore expects the button raised after it.
      SendMessageW(button, BM_CLICK, 0, 0);
      break;
    case Act::MouseClick:
      TestInput::Click(control);
      break;
  }
  TestInput::ProcessEvents();
}

// A push button takes presses as the system's does: a click is a press and a release over it,
// by the mouse or by Space; moved off while pressed it shows raised and does not click on a
// release there; a press whose capture is taken away is cancelled; a disabled one takes none.
TEST_F(Win32BackEndTest, APushButtonClicksOnlyForAPressReleasedOverIt) {
  constexpr WORD kSetFocus = BN_SETFOCUS;
  constexpr WORD kKillFocus = BN_KILLFOCUS;
  constexpr WORD kClicked = BN_CLICKED;
  const std::vector<InputCase> cases = {
      {"released over it",
       true,
       {{Act::Press, true}, {Act::Release, false}},
       1,
       {kSetFocus, kClicked}},
      {"moved off and released there",
       true,
       {{Act::Press, true}, {Act::MoveOut, false}, {Act::ReleaseOutside, false}},
       0,
       {kSetFocus}},
      {"moved off and back",
       true,
       {{Act::Press, true}, {Act::MoveOut, false}, {Act::MoveIn, true}, {Act::Release, false}},
       1,
       {kSetFocus, kClicked}},
      {"capture taken away",
       true,
       {{Act::Press, true}, {Act::CaptureTaken, false}, {Act::Release, false}},
       0,
       {kSetFocus}},
      {"Space",
       true,
       {{Act::Focus, false}, {Act::SpaceDown, true}, {Act::SpaceUp, false}},
       1,
       {kSetFocus, kClicked}},
      {"BM_CLICK", true, {{Act::SendClick, false}}, 1, {kSetFocus, kClicked}},
      {"focus left by Tab",
       true,
       {{Act::Focus, false}, {Act::Tab, false}},
       0,
       {kSetFocus, kKillFocus}},
      {"disabled", false, {{Act::MouseClick, false}, {Act::SendClick, false}}, 0, {}},
  };
  // Every case gets a new form, so focus, capture and pressed state do not carry over from the one
  // before.
  for (const InputCase& input : cases) {
    SCOPED_TRACE(input.name);
    TForm form;
    form.SetBounds(100, 100, 300, 200);
    TEdit before(form);
    before.SetBounds(8, 8, 97, 21);
    TButton button(form);
    button.SetBounds(8, 40, 97, 25);
    button.SetCaption("Готово!");
    before.SetTabOrder(0);
    button.SetTabOrder(1);
    int clicks = 0;
    button.OnClick = [&clicks] { ++clicks; };
    button.SetEnabled(input.enabled);
    ShowAndActivate(form);
    // Focus starts on the edit, and the resulting messages are processed before the hook is set.
    // The button's later gain of focus is then a real change, and none of the setup is recorded.
    before.SetFocus();
    TestInput::ProcessEvents();
    const Notifications told(NativeWindowOf(form), SiteOf(button).window);
    for (const Step& step : input.steps) {
      Do(step.act, form, button);
      EXPECT_EQ(TestInput::IsPressed(button), step.pressedAfter) << static_cast<int>(step.act);
      if (step.act == Act::Press) {
        // Capture is what brings moves and releases outside the button back to it, so a press has
        // to take it.
        EXPECT_EQ(GetCapture(), SiteOf(button).window);
      }
    }
    EXPECT_EQ(clicks, input.clicks);
    EXPECT_EQ(told.Codes(), input.told);
    EXPECT_NE(GetCapture(), SiteOf(button).window);
    // The case that hands capture to the form ends with the form still holding it; the next case
    // must not begin that way.
    ReleaseCapture();
  }
}

// What the standard object gives the system's buttons only, a push button gives itself: its
// default action, which clicks it, and its pressed state, told as it changes.
TEST_F(Win32BackEndTest, AButtonTellsItsDefaultActionAndPressedState) {
  TForm form;
  form.SetBounds(100, 100, 300, 200);
  TButton button(form);
  button.SetBounds(8, 40, 97, 25);
  button.SetCaption("Готово!");
  int clicks = 0;
  button.OnClick = [&clicks] { ++clicks; };
  ShowAndActivate(form);
  HWND window = SiteOf(button).window;
  IAccessible* object = nullptr;
  ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                      __uuidof(IAccessible),
                                                      reinterpret_cast<void**>(&object)));
  const VARIANT self = AccessibleReader::ChildId(CHILDID_SELF);
  BSTR action = nullptr;
  ASSERT_EQ(object->get_accDefaultAction(self, &action), S_OK);
  EXPECT_EQ(Utf8FromWide(action), "Нажать");
  SysFreeString(action);

  // Reads the state afresh at each call, and reports a failed read as not pressed.
  const auto pressed = [&] {
    const auto read = AccessibleReader::ReadObject(window, OBJID_CLIENT);
    return read.has_value() && (read->state & STATE_SYSTEM_PRESSED) != 0;
  };
  {
    const AccessibleReader::NameChanges changes(NativeWindowOf(form), EVENT_OBJECT_STATECHANGE);
    EXPECT_FALSE(pressed());
    // BM_SETSTATE changes the pressed look without clicking. The click count of 1 after the
    // default action below confirms that these two messages added none.
    SendMessageW(window, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(pressed());
    SendMessageW(window, BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(pressed());
    TestInput::ProcessEvents();
    // One change for the press and one for the release, each recorded under the button's caption;
    // the reads in between must add nothing.
    EXPECT_EQ(changes.Names(), (std::vector<std::string>{"Готово!", "Готово!"}));
  }

  EXPECT_EQ(object->accDoDefaultAction(self), S_OK);
  TestInput::ProcessEvents();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button.Focused());
  object->Release();

  // And so does the form's object, naming the button as its child.
  IAccessible* client = nullptr;
  ASSERT_HRESULT_SUCCEEDED(
      AccessibleObjectFromWindow(NativeWindowOf(form), static_cast<DWORD>(OBJID_CLIENT),
                                 __uuidof(IAccessible), reinterpret_cast<void**>(&client)));
  ASSERT_EQ(client->get_accDefaultAction(AccessibleReader::ChildId(1), &action), S_OK);
  EXPECT_EQ(Utf8FromWide(action), "Нажать");
  SysFreeString(action);
  EXPECT_EQ(client->accDoDefaultAction(AccessibleReader::ChildId(1)), S_OK);
  TestInput::ProcessEvents();
  EXPECT_EQ(clicks, 2);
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
  // The two fonts differ in Stretch alone, so any difference in width or pixels comes from
  // condensing.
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
  // Kept well apart from the failing form: with these bounds the centres are (700, 475) and (250,
  // 260), so a box centred over the wrong form fails clearly.
  other.SetBounds(600, 400, 200, 150);
  ColumnForm failing;
  ShowAndActivate(other);
  // Activated last, which makes it the active form when the handler throws.
  ShowAndActivate(failing);
  HWND owner = nullptr;
  RECT box{};
  // Both flags start as true, the failing answer, so the test cannot pass if the inspection does
  // not run.
  bool otherTookInput = true;
  bool failingTookInput = true;
  // Scheduled before the failure because the handler does not return while the box is open. The
  // inspection copies what it needs into locals and then dismisses the box, and the checks follow
  // afterwards.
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
  // Halving whole pixels can shift a centre slightly, hence the tolerance of 2.
  EXPECT_NEAR((box.left + box.right) / 2, (form.left + form.right) / 2, 2);
  EXPECT_NEAR((box.top + box.bottom) / 2, (form.top + form.bottom) / 2, 2);
  EXPECT_FALSE(otherTookInput);
  EXPECT_FALSE(failingTookInput);
  EXPECT_TRUE(IsWindowEnabled(NativeWindowOf(other)));
  EXPECT_TRUE(IsWindowEnabled(NativeWindowOf(failing)));
}

}  // namespace
