#include "gui/Button.h"

#include "gui/CaptionText.h"
#include "gui/win32/PushButtonWindow.h"
#include "gui/win32/Win32Application.h"

void MakeButtonWindow(ControlSite& site, DWORD style, const std::function<void()>& onClick) {
  // BS_NOTIFY: the form hears of the focus, to give it back later.
  site.windowClass = PushButtonClass();
  site.style = style | BS_NOTIFY;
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

// A push button reads "&x" as an accelerator; doubled, every "&" shows as written.
void TButton::ShowCaption() {
  ControlSite& site = Backend();
  const std::string shown = AmpersandsAsWritten(caption_);
  if (site.window != nullptr) {
    SetWindowTextOf(site.window, shown);
  } else {
    site.text = WideFromUtf8(shown);
  }
}
