#include "gui/Application.h"

#include <algorithm>

#include "gui/Form.h"
#include "gui/win32/ApplicationWindow.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"
#include "gui/win32/Win32Bridge.h"
// After the bridge, which sets up <windows.h>.
#include <objbase.h>

namespace {

// The report boxes on screen, innermost last; each is caught as it comes up.
std::vector<HWND> openReports;
bool catchingReports = false;

// The thread enters a single-threaded apartment when a client first asks a window for its object,
// so that accessibility clients in other processes reach the objects its windows serve. Entered
// at start-up it would hold up the first window for a round of the COM services that no one may
// ever need.
enum class Apartment { NotAsked, Entered, Refused };
Apartment apartment = Apartment::NotAsked;

// The box stands centred over the form it belongs to, inside the screen that form is on.
void CentreOverOwner(HWND box) {
  HWND owner = GetWindow(box, GW_OWNER);
  if (owner == nullptr || !IsWindowVisible(owner)) return;
  RECT over{};
  RECT own{};
  GetWindowRect(owner, &over);
  GetWindowRect(box, &own);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& screen = monitor.rcWork;
  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  LONG left = (over.left + over.right - width) / 2;
  LONG top = (over.top + over.bottom - height) / 2;
  left = std::max(screen.left, std::min(left, screen.right - width));
  top = std::max(screen.top, std::min(top, screen.bottom - height));
  SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The forms a report disables while it is up: every visible one of this thread but its owner.
struct Disabling {
  HWND owner;
  std::vector<HWND> disabled;
};

BOOL CALLBACK DisableForm(HWND window, LPARAM context) {
  auto& state = *reinterpret_cast<Disabling*>(context);
  if (window != state.owner && FormWindow::FromHandle(window) != nullptr &&
      IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    state.disabled.push_back(window);
  }
  return TRUE;
}

LRESULT CALLBACK CatchReportWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && catchingReports) {
    auto* window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) == L"#32770" &&
        std::find(openReports.begin(), openReports.end(), window) == openReports.end()) {
      openReports.push_back(window);
      CentreOverOwner(window);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

struct TApplication::Impl {
  bool terminated = false;
  int loopDepth = 0;
};

TApplication::TApplication(int&, char**) : impl_(std::make_unique<Impl>()) {
  Application = this;
}

TApplication::~TApplication() {
  ReleaseForms();
  ApplicationWindow::Release();
  if (apartment == Apartment::Entered) CoUninitialize();
  apartment = Apartment::NotAsked;
}

// Window classes are registered with the first form; nothing else to set up.
void TApplication::Initialize() {}

void TApplication::Run() {
  if (mainForm_ == nullptr || impl_->terminated) return;
  mainForm_->Show();
  if (impl_->terminated) return;
  ++impl_->loopDepth;
  MSG message;
  while (!impl_->terminated && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslateFormMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  --impl_->loopDepth;
}

void TApplication::Terminate() {
  impl_->terminated = true;
  // The program ends at once, also from under an error report's box.
  for (HWND box : openReports) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Only a running loop is told: a quit left queued would end the next one at once.
  if (impl_->loopDepth > 0) PostQuitMessage(0);
}

std::string TApplication::ProgramFilePath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

void TApplication::ShowReportBox(const std::string& caption, const std::string& text) {
  if (impl_->terminated) return;
  // Owned by the active form, so that it stands over the window whose action failed; the other
  // forms are disabled while it is up, as the box disables its owner.
  HWND owner = nullptr;
  if (FormWindow* active = FormWindow::Containing(GetActiveWindow());
      active != nullptr && IsWindowVisible(active->Handle())) {
    owner = active->Handle();
  } else if (mainForm_ != nullptr && mainForm_->Visible()) {
    owner = NativeWindowOf(*mainForm_);
  }
  Disabling disabling{owner, {}};
  EnumThreadWindows(GetCurrentThreadId(), &DisableForm, reinterpret_cast<LPARAM>(&disabling));
  const std::vector<HWND>& disabled = disabling.disabled;
  const std::size_t outer = openReports.size();
  const bool wasCatching = catchingReports;
  catchingReports = true;
  HHOOK hook = SetWindowsHookExW(WH_CBT, &CatchReportWindow, nullptr, GetCurrentThreadId());
  const std::wstring wideText = WideFromUtf8(text);
  const std::wstring wideCaption = WideFromUtf8(caption);
  MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(),
              MB_OK | MB_ICONERROR | (owner == nullptr ? MB_TASKMODAL : 0));
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  catchingReports = wasCatching;
  openReports.resize(std::min(outer, openReports.size()));
  for (HWND window : disabled) EnableWindow(window, TRUE);
}

void EnterApartment() {
  if (Application == nullptr || apartment != Apartment::NotAsked) return;
  apartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) ? Apartment::Entered
                                                                           : Apartment::Refused;
}

std::vector<HWND> OpenReportWindows() {
  return openReports;
}
