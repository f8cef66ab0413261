#include "gui/Button.h"

#include "gui/CaptionText.h"
#include "gui/win32/Win32Application.h"

void MakeButtonWindow(TForm& owner, ControlSite& site, DWORD style,
                      const std::function<void()>& onClick) {
  // BS_NOTIFY: the form hears of the focus, to give it back later.
  site.window = WindowOf(owner).CreateChild(L"BUTTON", style | BS_NOTIFY, 0);
  site.click = [&onClick] {
    // A copy, so that a handler that replaces itself finishes running.
    const auto handler = onClick;
    if (handler) handler();
  };
}

namespace {

std::unique_ptr<TControl::Impl> MakePushButton(TForm& owner, const std::function<void()>& onClick) {
  auto site = std::make_unique<TControl::Impl>();
  MakeButtonWindow(owner, *site, BS_PUSHBUTTON, onClick);
  return site;
}

}  // namespace

TButton::TButton(TForm& owner) : TControl(owner, MakePushButton(owner, OnClick)) {}

// The BUTTON class reads "&x" as an accelerator; doubled, every "&" shows as written.
void TButton::ShowCaption() {
  SetWindowTextOf(Backend().window, AmpersandsAsWritten(caption_));
}
