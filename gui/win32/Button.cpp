#include "gui/Button.h"

#include "gui/Form.h"
#include "gui/win32/ButtonSite.h"
#include "gui/win32/Win32Application.h"

namespace {

// No caption carries an accelerator: every "&" is shown as written.
std::string Doubled(const std::string& caption, const std::string& from, const std::string& to) {
  std::string result;
  for (std::size_t at = 0; at < caption.size();) {
    if (caption.compare(at, from.size(), from) == 0) {
      result += to;
      at += from.size();
    } else {
      result += caption[at++];
    }
  }
  return result;
}

}  // namespace

FormWindow& FormWindowOf(const TForm& form) {
  return *FormWindow::FromHandle(NativeWindowOf(form));
}

void MakeButtonWindow(TForm& owner, ControlSite& site, DWORD style,
                      const std::function<void()>& onClick) {
  // BS_NOTIFY: the form hears of the focus, to give it back later.
  site.window = FormWindowOf(owner).CreateChild(L"BUTTON", style | BS_NOTIFY, 0);
  site.click = [&onClick] {
    // A copy, so that a handler that replaces itself finishes running.
    const auto handler = onClick;
    if (handler) handler();
  };
}

ControlSite* MakeButtonSite(TForm& owner, DWORD style, const std::function<void()>& onClick) {
  auto* site = new ControlSite;
  MakeButtonWindow(owner, *site, style, onClick);
  return site;
}

TButton::TButton(TForm& owner)
    : TControl(owner, reinterpret_cast<QWidget*>(MakeButtonSite(owner, BS_PUSHBUTTON, OnClick))) {}

std::string TButton::Caption() const {
  return Doubled(WindowTextOf(SiteOf(*this).window), "&&", "&");
}

void TButton::SetCaption(const std::string& caption) {
  SetWindowTextOf(SiteOf(*this).window, Doubled(caption, "&", "&&"));
}
