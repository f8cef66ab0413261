#include "gui/win32/ApplicationWindow.h"

#include <algorithm>
#include <vector>

#include "gui/Application.h"
#include "gui/win32/DeviceUnits.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/WindowIcons.h"

namespace {

constexpr wchar_t kApplicationClass[] = L"IqtestApplication";
// Posted to itself: the activation is handed on once the system has finished giving it.
constexpr UINT kHandActivationOn = WM_APP + 1;

HWND window = nullptr;
// The forms in the order they were last active, the latest first; a hidden form leaves it.
std::vector<HWND> activeOrder;
Picture iconPicture;
WindowIcons icons;

// The windows of the forms the program shows, whether or not a minimised program hides them.
std::vector<HWND> ShownForms() {
  std::vector<HWND> shown;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND top, LPARAM context) -> BOOL {
        const FormWindow* form = FormWindow::FromHandle(top);
        if (form != nullptr && form->Shown()) {
          reinterpret_cast<std::vector<HWND>*>(context)->push_back(top);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

void ShowIcons() {
  if (window != nullptr) icons.Show(window, iconPicture, ScaleOfWindow(window).Dpi());
}

HWND LastActive() {
  return activeOrder.empty() ? nullptr : activeOrder.front();
}

// The form of FORMS last active, else the frontmost of them.
HWND LastActiveOf(const std::vector<HWND>& forms) {
  for (HWND active : activeOrder) {
    if (std::ranges::find(forms, active) != forms.end()) return active;
  }
  return forms.empty() ? nullptr : forms.front();
}

// Where the taskbar's button, or a form hidden while active, sends the activation: the form last
// active but the one hiding, else the frontmost shown, or what that form shows over itself (an
// error report).
HWND ActivationTarget(HWND hiding = nullptr) {
  HWND form = nullptr;
  for (HWND active : activeOrder) {
    if (active != hiding && IsWindowVisible(active)) {
      form = active;
      break;
    }
  }
  for (HWND top = GetTopWindow(nullptr); form == nullptr && top != nullptr;
       top = GetWindow(top, GW_HWNDNEXT)) {
    if (top != hiding && FormWindow::FromHandle(top) != nullptr && IsWindowVisible(top)) form = top;
  }
  if (form == nullptr) return nullptr;
  HWND popup = GetLastActivePopup(form);
  return popup != nullptr && IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup : form;
}

LRESULT CALLBACK Procedure(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(self, kHandActivationOn, 0, 0);
      return 0;
    case kHandActivationOn:
      if (GetActiveWindow() == self) {
        if (HWND target = ActivationTarget()) SetActiveWindow(target);
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(self)) {
        ApplicationWindow::Restore();
        return 0;
      }
      break;
    case WM_GETICON:
      return IconOfWindow(self, wParam, lParam);
    case WM_DPICHANGED:
      // Its taskbar icons at the sizes of the new scale; a window of no size has nothing to move.
      ShowIcons();
      return 0;
    case WM_CLOSE:
      // The taskbar's "Close window" closes the form in front as its title bar would; the
      // window itself is never destroyed before the program ends.
      if (HWND front = LastActive(); front != nullptr && IsWindowVisible(front)) {
        PostMessageW(front, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(self, message, wParam, lParam);
}

}  // namespace

namespace ApplicationWindow {

HWND Handle() {
  if (window != nullptr) return window;
  static const ATOM registered = [] {
    // With the forms' icon as it stands, at the system's scale, where a new window opens.
    const ClassIcons classIcons = ClassIconsFor(iconPicture, SystemScale().Dpi());
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = classIcons.big;
    windowClass.hIconSm = classIcons.small;
    windowClass.lpszClassName = kApplicationClass;
    return RegisterClassExW(&windowClass);
  }();
  if (registered == 0) return nullptr;
  const std::string title = Application != nullptr ? Application->Title() : std::string();
  // A popup of no size in the middle of the screen: nothing of it is ever seen but its button.
  window = CreateWindowExW(0, kApplicationClass, WideFromUtf8(title).c_str(),
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                           0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowIcons();
  return window;
}

void SetIcon(const Picture& icon) {
  iconPicture = icon;
  ShowIcons();
}

void FollowForms() {
  if (Handle() == nullptr) return;
  if (!ShownForms().empty()) {
    const std::string title = Application != nullptr ? Application->Title() : std::string();
    if (WindowTextOf(window) != title) SetWindowTextOf(window, title);
    if (!IsWindowVisible(window)) {
      // Shown without being activated and without a size, so that it never covers a form.
      SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
  } else if (IsWindowVisible(window)) {
    ShowWindow(window, SW_HIDE);
  }
}

// The system hides only owned pop-ups with their owner, so the forms are hidden and shown here.
void Minimize() {
  if (window == nullptr || !IsWindowVisible(window) || IsIconic(window)) return;
  // Hiding the active form activates another for a moment; the order to come back to stays.
  const std::vector<HWND> order = activeOrder;
  for (HWND form : ShownForms()) ShowWindow(form, SW_HIDE);
  ShowWindow(window, SW_MINIMIZE);
  activeOrder = order;
}

void Restore() {
  if (window == nullptr || !IsIconic(window)) return;
  ShowWindow(window, SW_RESTORE);
  // Back bottom first, each raised over the last, so that they stand as they stood: a window
  // manager stacks each window it maps on top.
  const std::vector<HWND> shown = ShownForms();
  const HWND toActivate = LastActiveOf(shown);
  for (auto form = shown.rbegin(); form != shown.rend(); ++form) {
    // The window manager has not mapped a form again yet when it hands the activation on from
    // the taskbar's window, and giving the focus to a window not yet mapped fails; the form to
    // be activated is mapped as an entry of its own, which the manager activates once mapped.
    const LONG_PTR extended = GetWindowLongPtrW(*form, GWL_EXSTYLE);
    const bool asEntry =
        *form == toActivate && ActivatedByAWindowManager() && (extended & WS_EX_APPWINDOW) == 0;
    if (asEntry) SetWindowLongPtrW(*form, GWL_EXSTYLE, extended | WS_EX_APPWINDOW);
    ShowWindow(*form, SW_SHOWNA);
    SetWindowPos(*form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (asEntry) SetWindowLongPtrW(*form, GWL_EXSTYLE, extended);
  }
  if (HWND target = ActivationTarget()) {
    SetForegroundWindow(target);
    SetActiveWindow(target);
  }
}

bool Minimized() {
  return window != nullptr && IsIconic(window) != FALSE;
}

void FormActivated(HWND form) {
  std::erase(activeOrder, form);
  activeOrder.insert(activeOrder.begin(), form);
}

HWND FormHiding(HWND form) {
  const HWND next = GetActiveWindow() == form ? ActivationTarget(form) : nullptr;
  std::erase(activeOrder, form);
  return next;
}

bool ActivatedByAWindowManager() {
  static const bool wine = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

void Release() {
  // Hidden, not destroyed: a form that outlives the application object stays owned by it.
  if (window != nullptr) ShowWindow(window, SW_HIDE);
  activeOrder.clear();
}

}  // namespace ApplicationWindow
