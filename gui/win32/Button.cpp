#include "gui/Button.h"

#include "gui/CaptionText.h"
#include "gui/win32/Win32Application.h"

namespace {

// Never destroyed, as a window may be destroyed after the program's static objects are.
ReplacedProcedures& ButtonProcedures() {
  static auto* const procedures = new ReplacedProcedures;
  return *procedures;
}

// The BUTTON class takes a fast second press for a double-click, which an owner-drawn button and
// one with BS_NOTIFY only report, so the second click would be lost. Pressed again, the button
// shows it and clicks on the release, as the class does for buttons of neither style.
LRESULT CALLBACK EveryPressAClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return ButtonProcedures().PassOn(window, message, wParam, lParam);
}

}  // namespace

void MakeButtonWindow(ControlSite& site, DWORD style, const std::function<void()>& onClick) {
  // BS_NOTIFY: the form hears of the focus, to give it back later.
  site.windowClass = L"BUTTON";
  site.style = style | BS_NOTIFY;
  site.made = [&site] { ButtonProcedures().Replace(site.window, &EveryPressAClick); };
  site.click = [&onClick] {
    // A copy, so that a handler that replaces itself finishes running.
    const auto handler = onClick;
    if (handler) handler();
  };
}

namespace {

std::unique_ptr<TControl::Impl> MakePushButton(const std::function<void()>& onClick) {
  auto site = std::make_unique<TControl::Impl>();
  MakeButtonWindow(*site, BS_PUSHBUTTON, onClick);
  return site;
}

}  // namespace

TButton::TButton(TForm& owner) : TControl(owner, MakePushButton(OnClick)) {}

// The BUTTON class reads "&x" as an accelerator; doubled, every "&" shows as written.
void TButton::ShowCaption() {
  ControlSite& site = Backend();
  const std::string shown = AmpersandsAsWritten(caption_);
  if (site.window != nullptr) {
    SetWindowTextOf(site.window, shown);
  } else {
    site.text = WideFromUtf8(shown);
  }
}
