#include "gui/Application.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "gui/Form.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"
#include "gui/win32/Win32Bridge.h"

TApplication* Application = nullptr;

namespace {

std::string ProgramBaseName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (name.size() >= 4 &&
      CompareStringOrdinal(name.c_str() + name.size() - 4, 4, L".exe", 4, TRUE) == CSTR_EQUAL) {
    name.resize(name.size() - 4);
  }
  return Narrow(name);
}

// The report boxes on screen, innermost last; each is caught as it comes up.
std::vector<HWND> openReports;
bool catchingReport = false;

LRESULT CALLBACK CatchReportWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && catchingReport) {
    auto* window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) == L"#32770" &&
        std::find(openReports.begin(), openReports.end(), window) == openReports.end()) {
      openReports.push_back(window);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

struct TApplication::Impl {
  std::optional<std::string> title;
  ErrorReporter reporter;
  bool terminated = false;
  int loopDepth = 0;
};

TApplication::TApplication(int&, char**) : impl_(std::make_unique<Impl>()) {
  Application = this;
}

TApplication::~TApplication() {
  mainForm_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  TForm* created = form.get();
  forms_.push_back(std::move(form));
  if (mainForm_ == nullptr) mainForm_ = created;
  RunHandler([created] { created->DoCreate(); });
}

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
  if (impl_->loopDepth > 0) PostQuitMessage(0);
}

std::string TApplication::Title() const {
  return impl_->title ? *impl_->title : ProgramBaseName();
}

void TApplication::SetTitle(const std::string& title) {
  impl_->title = title;
}

void TApplication::ShowException(const std::exception& error) {
  const std::string caption = Title();
  const std::string text = ErrorReportText(error.what());
  try {
    if (impl_->reporter) {
      impl_->reporter(caption, text);
      return;
    }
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
    std::vector<HWND> disabled;
    for (const auto& form : forms_) {
      HWND window = NativeWindowOf(*form);
      if (window != owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled.push_back(window);
      }
    }
    const std::size_t before = openReports.size();
    catchingReport = true;
    HHOOK hook = SetWindowsHookExW(WH_CBT, &CatchReportWindow, nullptr, GetCurrentThreadId());
    const std::wstring wideText = Widen(text);
    const std::wstring wideCaption = Widen(caption);
    MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(),
                MB_OK | MB_ICONERROR | (owner == nullptr ? MB_TASKMODAL : 0));
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    catchingReport = before > 0;
    openReports.resize(std::min(before, openReports.size()));
    for (HWND window : disabled) EnableWindow(window, TRUE);
    if (owner != nullptr && IsWindowVisible(owner)) SetActiveWindow(owner);
  } catch (...) {
    // A report that cannot be shown must not unwind through a window procedure.
  }
}

void TApplication::SetErrorReporter(ErrorReporter reporter) {
  impl_->reporter = std::move(reporter);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

std::string ErrorReportText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::vector<HWND> OpenReportWindows() {
  return openReports;
}
