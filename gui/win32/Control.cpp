/*
 * Keeps a control's state in its backend and the screen in step with it. A painted control has no
 * window and is shown by invalidating its area in the form; a windowed one is changed through its
 * child window, which may not be made yet. Construction enters the control with its form and the
 * form's window, and destruction takes it out of both.
 */
#include "gui/Control.h"

#include <algorithm>

#include "gui/Form.h"
#include "gui/win32/Accessible.h"
#include "gui/win32/FormWindow.h"

TControl::TControl(TForm& owner, std::unique_ptr<Impl> impl)
    : owner_(owner), impl_(std::move(impl)) {
  impl_->control = this;
  impl_->fontChanged = [this] { AdjustBounds(); };
  owner_.AddControl(this);
  WindowOf(owner_).Add(impl_.get());
}

TControl::~TControl() {
  // The site leaves the form before its window is destroyed, so messages sent during the
  // destruction no longer find it there.
  WindowOf(owner_).Remove(impl_.get());
  owner_.RemoveControl(this);
  if (impl_->Painted()) {
    WindowOf(owner_).Invalidate(impl_->PaintArea());
  } else if (impl_->window != nullptr) {
    DestroyWindow(impl_->window);
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  FormWindow& form = WindowOf(owner_);
  // The area left behind is marked while the old bounds still stand, or the old image would stay
  // on screen.
  if (impl_->Painted()) form.Invalidate(impl_->PaintArea());
  // A negative size counts as zero: left 10 with width -3 stores right 10, and Width() gives 0.
  impl_->bounds = {left, top, left + std::max(0, width), top + std::max(0, height)};
  if (impl_->Painted()) {
    form.Invalidate(impl_->PaintArea());
  } else {
    form.PlaceChild(*impl_);
  }
  AdjustBounds();
}

int TControl::Left() const {
  return static_cast<int>(impl_->bounds.left);
}
int TControl::Top() const {
  return static_cast<int>(impl_->bounds.top);
}
int TControl::Width() const {
  return static_cast<int>(impl_->bounds.right - impl_->bounds.left);
}
int TControl::Height() const {
  return static_cast<int>(impl_->bounds.bottom - impl_->bounds.top);
}

bool TControl::Enabled() const {
  return impl_->enabled;
}

void TControl::SetEnabled(bool enabled) {
  impl_->enabled = enabled;
  if (impl_->Painted()) {
    WindowOf(owner_).Invalidate(impl_->PaintArea());
    return;
  }
  if (impl_->window == nullptr) return;  // made disabled
  // Asked before disabling, which can itself take the focus away.
  const bool hadFocus = GetFocus() == impl_->window;
  EnableWindow(impl_->window, enabled ? TRUE : FALSE);
  // The focus moves on through the Tab order, or to the form itself, where keys still arrive.
  if (hadFocus && !enabled) {
    // With no other control to go to, next is null and the form's window gets the focus.
    TControl* next = owner_.NextInTabOrder(this, true);
    ::SetFocus(next != nullptr ? next->Backend().window : WindowOf(owner_).Handle());
  }
}

// A control's own flag: a control of a hidden form is still visible.
bool TControl::Visible() const {
  return impl_->visible;
}

void TControl::SetFont(const TFont& font) {
  impl_->font = font;
  WindowOf(owner_).ApplyFont(*impl_);
}

void TControl::SetCursor(TCursor cursor) {
  impl_->cursor = cursor;
}

bool TControl::Focused() const {
  return impl_->window != nullptr && GetFocus() == impl_->window;
}

void TControl::SetFocus() {
  if (impl_->Painted()) return;
  // In a hidden form the control is remembered and takes the focus when the form is activated.
  if (!owner_.Visible()) {
    WindowOf(owner_).Remember(impl_.get());
    return;
  }
  ::SetFocus(impl_->window);
}

void TControl::TellAccessibleName() {
  TellNameChange(*this);
}

void TControl::TellAccessibleDescription() {
  TellDescriptionChange(*this);
}
