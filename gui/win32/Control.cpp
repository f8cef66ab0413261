#include "gui/Control.h"

#include <algorithm>

#include "gui/Form.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"

namespace {

FormWindow& WindowOf(const TForm& form) {
  return *FormWindow::FromHandle(NativeWindowOf(form));
}

}  // namespace

ControlSite& SiteOf(const TControl& control) {
  return *reinterpret_cast<ControlSite*>(control.Widget());
}

TControl::TControl(TForm& owner, QWidget* widget) : owner_(owner), widget_(widget) {
  ControlSite& site = SiteOf(*this);
  site.fontChanged = [this] { AdjustBounds(); };
  owner_.AddControl(this);
}

TControl::~TControl() {
  ControlSite* site = &SiteOf(*this);
  owner_.RemoveControl(this);
  if (site->Painted()) {
    WindowOf(owner_).Invalidate(site->PaintArea());
  } else {
    DestroyWindow(site->window);
  }
  delete site;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  ControlSite& site = SiteOf(*this);
  FormWindow& form = WindowOf(owner_);
  if (site.Painted()) form.Invalidate(site.PaintArea());
  site.bounds = {left, top, left + std::max(0, width), top + std::max(0, height)};
  if (site.Painted()) {
    form.Invalidate(site.PaintArea());
  } else {
    MoveWindow(site.window, left, top, std::max(0, width), std::max(0, height), TRUE);
  }
  AdjustBounds();
}

int TControl::Left() const {
  return static_cast<int>(SiteOf(*this).bounds.left);
}
int TControl::Top() const {
  return static_cast<int>(SiteOf(*this).bounds.top);
}
int TControl::Width() const {
  const RECT& r = SiteOf(*this).bounds;
  return static_cast<int>(r.right - r.left);
}
int TControl::Height() const {
  const RECT& r = SiteOf(*this).bounds;
  return static_cast<int>(r.bottom - r.top);
}

bool TControl::Enabled() const {
  return SiteOf(*this).enabled;
}

void TControl::SetEnabled(bool enabled) {
  ControlSite& site = SiteOf(*this);
  site.enabled = enabled;
  if (site.Painted()) {
    WindowOf(owner_).Invalidate(site.PaintArea());
    return;
  }
  const bool hadFocus = GetFocus() == site.window;
  EnableWindow(site.window, enabled ? TRUE : FALSE);
  // The keys must still reach the form, which moves the focus on from there.
  if (hadFocus && !enabled) ::SetFocus(WindowOf(owner_).Handle());
}

// A control's own flag: a control of a hidden form is still visible.
bool TControl::Visible() const {
  return SiteOf(*this).visible;
}

void TControl::SetFont(const TFont& font) {
  ControlSite& site = SiteOf(*this);
  site.font = font;
  WindowOf(owner_).ApplyFont(site);
}

void TControl::SetCursor(TCursor cursor) {
  SiteOf(*this).cursor = cursor;
}

void TControl::SetTabOrder(int order) {
  owner_.SetControlTabOrder(this, order);
}

bool TControl::Focused() const {
  const ControlSite& site = SiteOf(*this);
  return site.window != nullptr && GetFocus() == site.window;
}

void TControl::SetFocus() {
  ControlSite& site = SiteOf(*this);
  if (site.window == nullptr) return;
  // In a hidden form the control is remembered and takes the focus when the form is activated.
  if (!owner_.Visible()) {
    WindowOf(owner_).Remember(&site);
    return;
  }
  ::SetFocus(site.window);
}
