#include "gui/Form.h"

#include <algorithm>

#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"
#include "gui/win32/Win32Bridge.h"
#include "pictures/Picture.h"

struct TForm::Impl {
  FormWindow window;
  std::string caption;
};

TForm::TForm() : impl_(std::make_unique<Impl>()) {
  impl_->window.form = this;
  impl_->window.onCloseRequest = [this] { Close(); };
  SetFont(TFont{});
}

TForm::~TForm() = default;

// The designed outer rectangle goes to the window as it stands; the frame takes what it takes.
void TForm::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(impl_->window.Handle(), nullptr, left, top, std::max(0, width), std::max(0, height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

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

std::string TForm::Caption() const {
  return impl_->caption;
}

void TForm::SetCaption(const std::string& caption) {
  impl_->caption = caption;
  SetWindowTextOf(impl_->window.Handle(), caption);
}

void TForm::SetFont(const TFont& font) {
  impl_->window.SetFont(font);
}

void TForm::SetIcon(const Picture& icon) {
  HICON handle = IconFor(icon);
  HWND window = impl_->window.Handle();
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(handle));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(handle));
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

void TForm::Close() {
  if (OnClose) OnClose();
  ShowWindow(impl_->window.Handle(), SW_HIDE);
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

bool TForm::Visible() const {
  return IsWindowVisible(impl_->window.Handle()) != FALSE;
}

TControl* TForm::ActiveControl() const {
  if (ControlSite* focused = impl_->window.FocusedSite()) return focused->control;
  ControlSite* last = impl_->window.LastFocused();
  return last != nullptr ? last->control : nullptr;
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate();
}

QWidget* TForm::Widget() const {
  return reinterpret_cast<QWidget*>(impl_->window.Handle());
}

void TForm::AddControl(TControl* control) {
  SiteOf(*control).control = control;
  impl_->window.Add(&SiteOf(*control));
}

void TForm::RemoveControl(TControl* control) {
  impl_->window.Remove(&SiteOf(*control));
}

void TForm::SetControlTabOrder(TControl* control, int order) {
  ControlSite& site = SiteOf(*control);
  site.tabOrder = order;
  if (site.window != nullptr) {
    const LONG_PTR style = GetWindowLongPtrW(site.window, GWL_STYLE);
    SetWindowLongPtrW(site.window, GWL_STYLE,
                      order >= 0 ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

HWND NativeWindowOf(const TForm& form) {
  return reinterpret_cast<HWND>(form.Widget());
}

TForm* FormOfWindow(HWND window) {
  FormWindow* form = FormWindow::Containing(window);
  return form != nullptr ? form->form : nullptr;
}
