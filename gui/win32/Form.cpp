#include "gui/Form.h"

#include <algorithm>

#include "gui/Control.h"
#include "gui/win32/Accessible.h"
#include "gui/win32/ApplicationWindow.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"
#include "gui/win32/Win32Bridge.h"

TForm::TForm() : impl_(std::make_unique<Impl>(*this)) {
  SetFont(TFont{});
}

TForm::~TForm() = default;

// The designed outer rectangle is that of a 96-ppi frame: at another DPI the window keeps its
// designed client area scaled, and the frame is the one of that DPI.
void TForm::SetBounds(int left, int top, int width, int height) {
  // A negative size counts as 0: left 10 with width -5 gives an empty rectangle from 10 to 10,
  // never one turned inside out.
  impl_->window.SetBounds({left, top, left + std::max(0, width), top + std::max(0, height)});
}

namespace {

RECT DesignedOuter(FormWindow& window) {
  window.Handle();
  return window.DesignedOuter();
}

SIZE DesignedClient(FormWindow& window) {
  window.Handle();
  return window.DesignedClient();
}

}  // namespace

int TForm::Left() const {
  return static_cast<int>(DesignedOuter(impl_->window).left);
}
int TForm::Top() const {
  return static_cast<int>(DesignedOuter(impl_->window).top);
}
int TForm::Width() const {
  const RECT r = DesignedOuter(impl_->window);
  return static_cast<int>(r.right - r.left);
}
int TForm::Height() const {
  const RECT r = DesignedOuter(impl_->window);
  return static_cast<int>(r.bottom - r.top);
}
int TForm::ClientWidth() const {
  return static_cast<int>(DesignedClient(impl_->window).cx);
}
int TForm::ClientHeight() const {
  return static_cast<int>(DesignedClient(impl_->window).cy);
}

void TForm::ShowCaption() {
  if (HWND window = impl_->window.Existing()) SetWindowTextOf(window, caption_);
}

void TForm::SetFont(const TFont& font) {
  impl_->window.SetFont(font);
}

void TForm::SetIcon(const Picture& icon) {
  impl_->window.SetIcon(icon);
}

void TForm::Show() {
  HWND window = impl_->window.Handle();
  impl_->window.SetShown(true);
  ApplicationWindow::Restore();
  const bool mapped = IsIconic(window) || !IsWindowVisible(window);
  const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
  // A form is shown as an entry of its own for the moment it is mapped, so that the window manager
  // gives it the activation the program gives it.
  const bool asEntry =
      mapped && ApplicationWindow::ActivatedByAWindowManager() && (extended & WS_EX_APPWINDOW) == 0;
  if (asEntry) SetWindowLongPtrW(window, GWL_EXSTYLE, extended | WS_EX_APPWINDOW);
  if (IsIconic(window)) {
    ShowWindow(window, SW_RESTORE);
  } else if (!IsWindowVisible(window)) {
    ShowWindow(window, SW_SHOW);
  }
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  if (asEntry) SetWindowLongPtrW(window, GWL_EXSTYLE, extended);
  // The taskbar's button comes after the form: the first form is on screen sooner, and the
  // button, shown without activation, takes nothing from it.
  ApplicationWindow::FollowForms();
}

void TForm::Hide() {
  HWND window = impl_->window.Existing();
  if (window == nullptr) return;
  impl_->window.SetShown(false);
  // The form active before this one takes the activation back before this one goes; the system
  // would give it to the owner, the taskbar's window of no size.
  if (HWND next = ApplicationWindow::FormHiding(window)) {
    SetForegroundWindow(next);
    SetActiveWindow(next);
  }
  ShowWindow(window, SW_HIDE);
  ApplicationWindow::FollowForms();
}

// While the program is minimised its forms are hidden with it, and still shown to the program.
bool TForm::Visible() const {
  HWND window = impl_->window.Existing();
  if (window == nullptr) return false;
  return IsWindowVisible(window) != FALSE ||
         (impl_->window.Shown() && ApplicationWindow::Minimized());
}

TControl* TForm::ActiveControl() const {
  if (ControlSite* focused = impl_->window.FocusedSite()) return focused->control;
  // With the focus outside the form, the control that last had it still counts as active; the
  // result is null if there is none.
  ControlSite* last = impl_->window.LastFocused();
  return last != nullptr ? last->control : nullptr;
}

TForm* FormOfWindow(HWND window) {
  FormWindow* form = FormWindow::Containing(window);
  return form != nullptr ? &form->form : nullptr;
}

void TForm::TellAccessibleText() {
  TellFormTextChange(*this);
}

void TForm::Announce(const std::string& text) {
  AnnounceForForm(*this, text);
}
