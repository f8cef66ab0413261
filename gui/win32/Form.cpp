#include "gui/Form.h"

#include <algorithm>

#include "gui/Control.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"
#include "gui/win32/Win32Bridge.h"

namespace {

RECT OuterRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

}  // namespace

TForm::TForm() : impl_(std::make_unique<Impl>(*this)) {
  SetFont(TFont{});
}

TForm::~TForm() = default;

// The designed outer rectangle goes to the window as it stands; the frame takes what it takes.
void TForm::SetBounds(int left, int top, int width, int height) {
  impl_->window.SetBounds({left, top, left + std::max(0, width), top + std::max(0, height)});
}

int TForm::Left() const {
  return static_cast<int>(OuterRect(impl_->window.Handle()).left);
}
int TForm::Top() const {
  return static_cast<int>(OuterRect(impl_->window.Handle()).top);
}
int TForm::Width() const {
  const RECT r = OuterRect(impl_->window.Handle());
  return static_cast<int>(r.right - r.left);
}
int TForm::Height() const {
  const RECT r = OuterRect(impl_->window.Handle());
  return static_cast<int>(r.bottom - r.top);
}
int TForm::ClientWidth() const {
  return static_cast<int>(ClientRect(impl_->window.Handle()).right);
}
int TForm::ClientHeight() const {
  return static_cast<int>(ClientRect(impl_->window.Handle()).bottom);
}

void TForm::ShowCaption() {
  if (HWND window = impl_->window.Existing()) SetWindowTextOf(window, caption_);
}

void TForm::SetFont(const TFont& font) {
  impl_->window.SetFont(font);
}

void TForm::SetIcon(const Picture& icon) {
  impl_->window.SetIcon(IconFor(icon));
}

void TForm::Show() {
  HWND window = impl_->window.Handle();
  if (IsIconic(window)) {
    ShowWindow(window, SW_RESTORE);
  } else if (!IsWindowVisible(window)) {
    ShowWindow(window, SW_SHOW);
  }
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
  SetActiveWindow(window);
}

void TForm::Hide() {
  if (HWND window = impl_->window.Existing()) ShowWindow(window, SW_HIDE);
}

bool TForm::Visible() const {
  HWND window = impl_->window.Existing();
  return window != nullptr && IsWindowVisible(window) != FALSE;
}

TControl* TForm::ActiveControl() const {
  if (ControlSite* focused = impl_->window.FocusedSite()) return focused->control;
  ControlSite* last = impl_->window.LastFocused();
  return last != nullptr ? last->control : nullptr;
}

TForm* FormOfWindow(HWND window) {
  FormWindow* form = FormWindow::Containing(window);
  return form != nullptr ? &form->form : nullptr;
}
