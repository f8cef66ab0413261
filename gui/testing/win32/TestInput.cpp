/*
 * Plays the user on native windows and reads what the forms show. Mouse and key input is posted to
 * the window that real input would reach, then ProcessEvents pumps the queue, so its handlers have
 * run when the call returns; DismissReport only posts. Controls are laid out in designed pixels,
 * and DeviceBounds and Scale turn these into the device pixels that messages and grabs use.
 * Painted controls have no window, so clicks, hit tests and grabs reach them through their form
 * and its sites.
 */
#include "gui/testing/TestInput.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "gui/Control.h"
#include "gui/Edit.h"
#include "gui/Form.h"
#include "gui/Timer.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"
#include "gui/win32/Win32Bridge.h"

namespace TestInput {

namespace {

// A test program carries no manifest: it says what the program's manifest says itself, when it
// is loaded, before any window is made (not every test program holds a Session).
const bool declaredDpiAwareness = [] {
  DeclareDpiAwareness();
  return true;
}();

POINT CentreOf(const RECT& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Each coordinate gets 16 bits; -3 travels as 0xFFFD, which a receiver reading signed halves takes
// as -3 again.
LPARAM PointParam(POINT p) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x)),
                    static_cast<WORD>(static_cast<SHORT>(p.y)));
}

// The window a real click at a point of the form reaches: disabled and hidden children let it
// through to the form.
HWND WindowUnder(HWND form, POINT client) {
  // The call gives the form itself where no child lies and null for a point outside it; both end
  // as the form.
  HWND child = ChildWindowFromPointEx(form, client, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
  return child != nullptr ? child : form;
}

void PostKey(HWND target, UINT virtualKey, bool system = false) {
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // The layout of a key message: repeat count 1 in the low word, scan code from bit 16, bit 29 for
  // Alt held, bits 30 and 31 on release. Tab, with scan code 0x0F, goes down as 0x000F0001 and up
  // as 0xC00F0001.
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (system ? (1 << 29) : 0);
  const LPARAM up = down | (1 << 30) | (static_cast<LPARAM>(1) << 31);
  PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, down);
  PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, virtualKey, up);
  // Pumped here, while a HeldKeys of the caller is still in force: handlers ask for the key state
  // when the message is processed, not when it is posted.
  ProcessEvents();
}

// Modifier keys as the thread sees them, for the keys posted meanwhile.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<UINT> keys) {
    GetKeyboardState(saved_);
    BYTE held[256];
    std::copy(std::begin(saved_), std::end(saved_), held);
    // The high bit marks a key as down. SetKeyboardState changes this thread's table only, so
    // GetKeyState sees the key held and GetAsyncKeyState does not.
    for (UINT key : keys) held[key] |= 0x80;
    SetKeyboardState(held);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256]{};
};

HWND KeyTarget(TForm& form) {
  // The thread's focus may lie in another form; the keys then go to this form's own window
  // instead.
  HWND focus = GetFocus();
  if (focus != nullptr && FormWindow::Containing(focus) == &WindowOf(form)) return focus;
  return NativeWindowOf(form);
}

// A 32-bit bitmap selected into a memory DC, for windows to draw into and Take to read. Sizes are
// raised to at least 1, so that an empty control still gets a bitmap.
struct MemoryCanvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;

  MemoryCanvas(int w, int h) : width(std::max(1, w)), height(std::max(1, h)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height orders the rows top to bottom, as Snapshot has them. At 32 bits a row has
    // no padding, so the pixels can be copied as one run.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    void* pixels = nullptr;
    bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    bits = static_cast<std::uint32_t*>(pixels);
    old = SelectObject(dc, bitmap);
  }
  ~MemoryCanvas() {
    // A bitmap still selected into a DC cannot be deleted, so the former one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  Snapshot Take() const {
    // GDI may hold drawing calls back in a batch; they must be carried out before the bits are
    // read directly.
    GdiFlush();
    Snapshot shot;
    shot.Width = width;
    shot.Height = height;
    shot.Pixels.assign(bits, bits + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : shot.Pixels) pixel &= 0xFFFFFF;  // BGRX in memory is 0x00RRGGBB
    return shot;
  }
};

// A child window as it draws itself, frame included, with its top-left corner at (x, y).
void PrintChild(HDC dc, HWND child, int x, int y) {
  POINT previous;
  // The child draws from its own (0, 0), so the origin is moved to its place for the call and
  // restored afterwards.
  SetViewportOrgEx(dc, x, y, &previous);
  SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

}  // namespace

// Empty, as this back end keeps nothing for the session; it completes the type the header
// declares.
struct Session::Impl {};

Session::Session(int&, char**) : impl_(std::make_unique<Impl>()) {}
Session::~Session() = default;

namespace {

struct ClickTarget {
  HWND window;
  LPARAM at;
};

// The window a click at the control's centre reaches and the point in it, the pointer moved
// there; an inactive form under it is activated first, as the window system does.
ClickTarget AimAt(TControl& control) {
  TForm& form = control.Owner();
  HWND formWindow = NativeWindowOf(form);
  const POINT inForm = CentreOf(WindowOf(form).DeviceBounds(SiteOf(control)));
  HWND target = WindowUnder(formWindow, inForm);
  POINT local = inForm;
  // For a child at (40, 60), the form's point (50, 70) becomes (10, 10); when the target is the
  // form itself, nothing changes.
  MapWindowPoints(formWindow, target, &local, 1);
  POINT onScreen = inForm;
  ClientToScreen(formWindow, &onScreen);
  // Code that asks for the pointer's position then finds the same point the messages carry.
  SetCursorPos(onScreen.x, onScreen.y);
  // A disabled form, as under a modal window, is left inactive. Activation is pumped through
  // before the caller posts its click.
  if (GetActiveWindow() != formWindow && IsWindowVisible(formWindow) &&
      IsWindowEnabled(formWindow)) {
    SetActiveWindow(formWindow);
    ProcessEvents();
  }
  return {target, PointParam(local)};
}

}  // namespace

void Click(TControl& control) {
  const ClickTarget target = AimAt(control);
  // Queued together, press and release come before any timer event, as one click does.
  PostMessageW(target.window, WM_MOUSEMOVE, 0, target.at);
  PostMessageW(target.window, WM_LBUTTONDOWN, MK_LBUTTON, target.at);
  PostMessageW(target.window, WM_LBUTTONUP, 0, target.at);
  ProcessEvents();
}

// The messages the system turns a double-click into: the second press a double-click for a
// window of a class with CS_DBLCLKS, a press again for any other.
void DoubleClick(TControl& control) {
  const ClickTarget target = AimAt(control);
  const bool doubleClicks = (GetClassLongPtrW(target.window, GCL_STYLE) & CS_DBLCLKS) != 0;
  PostMessageW(target.window, WM_MOUSEMOVE, 0, target.at);
  PostMessageW(target.window, WM_LBUTTONDOWN, MK_LBUTTON, target.at);
  PostMessageW(target.window, WM_LBUTTONUP, 0, target.at);
  PostMessageW(target.window, doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON,
               target.at);
  PostMessageW(target.window, WM_LBUTTONUP, 0, target.at);
  ProcessEvents();
}

void TypeText(TEdit& edit, const std::string& utf8) {
  HWND window = SiteOf(edit).window;
  const std::wstring text = WideFromUtf8(utf8);
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A code point outside the basic plane comes as its two halves, as a keyboard sends it.
    PostMessageW(window, WM_CHAR, text[at], 1);
  }
  ProcessEvents();
}

void PressKey(TForm& form, Key key) {
  HWND target = KeyTarget(form);
  switch (key) {
    case Key::Tab:
      PostKey(target, VK_TAB);
      break;
    case Key::ShiftTab: {
      // Held to the end of the case, so Shift is still down while PostKey pumps. The general and
      // the left key are both set, since code may ask for either.
      const HeldKeys shift{VK_SHIFT, VK_LSHIFT};
      PostKey(target, VK_TAB);
      break;
    }
    case Key::Return:
      PostKey(target, VK_RETURN);
      break;
    case Key::KeypadEnter: {
      const UINT scan = MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
      // The keypad's Enter has the same virtual key as Return and differs in bit 24, which PostKey
      // does not set: scan code 0x1C gives 0x011C0001.
      const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (1 << 24);  // extended key
      PostMessageW(target, WM_KEYDOWN, VK_RETURN, down);
      PostMessageW(target, WM_KEYUP, VK_RETURN, down | (1 << 30) | (static_cast<LPARAM>(1) << 31));
      ProcessEvents();
      break;
    }
    case Key::Escape:
      PostKey(target, VK_ESCAPE);
      break;
    case Key::Space:
      PostKey(target, VK_SPACE);
      break;
  }
}

void PressAltLetter(TForm& form, char letter) {
  const HeldKeys alt{VK_MENU, VK_LMENU};
  // A letter's virtual key is its upper-case ASCII code, so 'f' is sent as 'F', 0x46; other
  // characters pass unchanged.
  const auto key = static_cast<UINT>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
  // As a system key with Alt held, the press is translated to WM_SYSCHAR, the message that
  // mnemonics answer to.
  PostKey(KeyTarget(form), key, true);
}

void CloseFromTitleBar(TForm& form) {
  // Sent, not posted: the call returns only when the command has been handled, including any modal
  // loop run meanwhile. The default handling of SC_CLOSE sends the window WM_CLOSE.
  SendMessageW(NativeWindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  ProcessEvents();
}

void ResizeFromFrame(TForm& form, int width, int height) {
  HWND window = NativeWindowOf(form);
  // The outer size is given in designed pixels, while SetWindowPos wants device pixels.
  const SIZE device = WindowOf(form).DeviceOuterSize(width, height);
  SetWindowPos(window, nullptr, 0, 0, device.cx, device.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ProcessEvents();
}

void ActivateByUser(TForm& form) {
  HWND window = NativeWindowOf(form);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(window);
  ProcessEvents();
}

void DeliverTimerEvent(TTimer& timer) {
  timer.DeliverTimerEvent();
}

void ProcessEvents() {
  PumpMessages();
}

void Wait(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    ProcessEvents();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    // Wakes early for a new message and otherwise sleeps at most 10 ms, or what is left of the
    // time if that is less.
    MsgWaitForMultipleObjects(
        0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 10)), QS_ALLINPUT);
  }
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    ProcessEvents();
    // Tried before the clock is read, so even a timeout of 0 processes events and tests the
    // condition once.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    // A short sleep, since the condition may come true without any message to wake the thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

bool WaitUntilActive(TForm& form, int timeoutMilliseconds) {
  HWND window = NativeWindowOf(form);
  // The active window is the calling thread's own, which need not be the desktop's foreground
  // window.
  return WaitUntil([window] { return GetActiveWindow() == window; }, timeoutMilliseconds);
}

TForm* ActiveForm() {
  return FormOfWindow(GetActiveWindow());
}

TControl* FocusedControl() {
  HWND focus = GetFocus();
  FormWindow* form = FormWindow::Containing(focus);
  // A focused window counts only inside the active form. Focus on the form itself has no site and
  // gives null below.
  if (form == nullptr || form->Handle() != GetActiveWindow()) return nullptr;
  ControlSite* site = form->SiteOf(focus);
  return site != nullptr ? site->control : nullptr;
}

TControl* ControlAt(TForm& form, int x, int y) {
  FormWindow& window = WindowOf(form);
  // Disabled children are not skipped here, unlike in WindowUnder: they take no click but still
  // show at the point.
  HWND child = ChildWindowFromPointEx(window.Handle(), window.Scale().ToDevice(POINT{x, y}),
                                      CWP_SKIPINVISIBLE);
  if (child != nullptr && child != window.Handle()) {
    if (ControlSite* site = window.SiteOf(child)) return site->control;
  }
  // Painted controls: the later one lies above.
  const std::vector<ControlSite*>& sites = window.Sites();
  for (auto it = sites.rbegin(); it != sites.rend(); ++it) {
    const ControlSite* site = *it;
    // Site bounds are in designed pixels like x and y, so nothing is scaled. PtInRect leaves out
    // the right and bottom edges: bounds from 10 to 30 take x from 10 to 29.
    if (site->Painted() && site->visible && PtInRect(&site->bounds, {x, y})) return site->control;
  }
  return nullptr;
}

ScreenRect ClientRectOnScreen(TForm& form) {
  HWND window = NativeWindowOf(form);
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return {static_cast<int>(origin.x), static_cast<int>(origin.y), static_cast<int>(client.right),
          static_cast<int>(client.bottom)};
}

Snapshot Grab(TForm& form) {
  FormWindow& window = WindowOf(form);
  RECT client{};
  GetClientRect(window.Handle(), &client);
  MemoryCanvas canvas(client.right, client.bottom);
  // PRF_CLIENT alone does not ask for child windows, so the loop below prints each visible one
  // over the form's own drawing.
  SendMessageW(window.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
  for (ControlSite* site : window.Sites()) {
    if (site->window != nullptr && site->visible) {
      const RECT at = window.DeviceBounds(*site);
      PrintChild(canvas.dc, site->window, at.left, at.top);
    }
  }
  Snapshot shot = canvas.Take();
  shot.Dpi = window.Scale().Dpi();
  return shot;
}

Snapshot Grab(TControl& control) {
  ControlSite& site = SiteOf(control);
  FormWindow& form = WindowOf(control.Owner());
  const RECT at = form.DeviceBounds(site);
  MemoryCanvas canvas(at.right - at.left, at.bottom - at.top);
  if (site.window != nullptr) {
    PrintChild(canvas.dc, site.window, 0, 0);
  } else {
    RECT all{0, 0, canvas.width, canvas.height};
    FillRect(canvas.dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // A painted control draws in the form's coordinates. For one at device (40, 60) the origin
    // moves to (-40, -60), so its corner lands on the canvas's (0, 0); the clip then cuts off
    // drawing beyond its bounds.
    SetViewportOrgEx(canvas.dc, -at.left, -at.top, nullptr);
    IntersectClipRect(canvas.dc, at.left, at.top, at.right, at.bottom);
    if (site.paint) site.paint(canvas.dc, form.Scale());
  }
  Snapshot shot = canvas.Take();
  shot.Dpi = form.Scale().Dpi();
  return shot;
}

std::uint32_t FormBackground(TForm&) {
  // A COLORREF has red in its low byte, the reverse of a Snapshot pixel: 0x302010 comes out as
  // 0x102030.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return Rgb(GetRValue(face), GetGValue(face), GetBValue(face));
}

bool IsPressed(TControl& button) {
  HWND window = SiteOf(button).window;
  // The answer holds other state bits too, so only the pushed one is tested. A painted control has
  // no window and is never pressed.
  return window != nullptr && (SendMessageW(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

Pointer PointerOver(TControl& control) {
  ControlSite& site = SiteOf(control);
  HWND formWindow = NativeWindowOf(control.Owner());
  POINT onScreen = CentreOf(WindowOf(control.Owner()).DeviceBounds(site));
  ClientToScreen(formWindow, &onScreen);
  SetCursorPos(onScreen.x, onScreen.y);
  HWND under = site.window != nullptr ? site.window : formWindow;
  // Cleared first, so that a cursor left from earlier is not taken for the answer to this message.
  // WM_SETCURSOR carries no coordinates: a form answering for a painted control has only the
  // pointer's position, set above, to go by.
  SetCursor(nullptr);
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  HCURSOR shown = GetCursor();
  // System cursors are shared: loading one again gives the same handle, so handles can be
  // compared.
  if (shown == LoadCursorW(nullptr, MAKEINTRESOURCEW(32649))) return Pointer::Hand;
  if (shown == LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))) return Pointer::Arrow;
  return Pointer::Other;
}

namespace {

HWND InnermostReport() {
  const std::vector<HWND> reports = OpenReportWindows();
  for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
    // Walked from the end of the list, past handles whose window is gone or hidden.
    if (IsWindow(*it) && IsWindowVisible(*it)) return *it;
  }
  return nullptr;
}

struct ReportParts {
  std::string text;
  bool errorIcon = false;
};

// Called for each child window of the report; returning TRUE keeps the enumeration going to the
// next.
BOOL CALLBACK ReadReportPart(HWND child, LPARAM context) {
  auto& parts = *reinterpret_cast<ReportParts*>(context);
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (CompareStringOrdinal(name, -1, L"Static", -1, TRUE) != CSTR_EQUAL) return TRUE;
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  if ((style & SS_TYPEMASK) == SS_ICON) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    parts.errorIcon = parts.errorIcon || icon == LoadIconW(nullptr, MAKEINTRESOURCEW(32513));
  } else if (parts.text.empty()) {
    // The first static that yields text is kept as the message; later ones are passed over.
    parts.text = WindowTextOf(child);
  }
  return TRUE;
}

}  // namespace

std::optional<ShownReport> OpenReport() {
  HWND box = InnermostReport();
  if (box == nullptr) return std::nullopt;
  ReportParts parts;
  EnumChildWindows(box, &ReadReportPart, reinterpret_cast<LPARAM>(&parts));
  ShownReport report;
  report.Caption = WindowTextOf(box);
  report.Text = parts.text;
  report.ErrorIcon = parts.errorIcon;
  // Modal for the whole program: no visible form takes input while it is up.
  bool allDisabled = true;
  HWND owner = GetWindow(box, GW_OWNER);
  for (HWND window = GetTopWindow(nullptr); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    // FromHandle singles out the form windows among the desktop's top-level ones. With no visible
    // form at all, the report still counts as modal, unless it has an enabled owner.
    if (FormWindow::FromHandle(window) != nullptr && IsWindowVisible(window) &&
        IsWindowEnabled(window)) {
      allDisabled = false;
    }
  }
  report.ApplicationModal = allDisabled && (owner == nullptr || !IsWindowEnabled(owner));
  return report;
}

bool DismissReport() {
  HWND box = InnermostReport();
  if (box == nullptr) return false;
  // The command a click on OK gives. It is only posted, so the box is still open on return and
  // closes once messages are processed.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return true;
}

}  // namespace TestInput
