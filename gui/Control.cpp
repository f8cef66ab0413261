#include "gui/Control.h"

#include <QCursor>
#include <QWidget>
#include <algorithm>

#include "gui/Form.h"
#include "gui/QtBridge.h"

TControl::TControl(TForm& owner, QWidget* widget) : owner_(owner), widget_(widget) {
  owner_.AddControl(this);
  widget_->show();
}

TControl::~TControl() {
  owner_.RemoveControl(this);
  delete widget_;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
  AdjustBounds();
}

int TControl::Left() const {
  return widget_->x();
}
int TControl::Top() const {
  return widget_->y();
}
int TControl::Width() const {
  return widget_->width();
}
int TControl::Height() const {
  return widget_->height();
}

bool TControl::Enabled() const {
  return widget_->isEnabled();
}
void TControl::SetEnabled(bool enabled) {
  widget_->setEnabled(enabled);
}

// A control's own flag: a control of a hidden form is still visible.
bool TControl::Visible() const {
  return !widget_->isHidden();
}

void TControl::SetFont(const TFont& font) {
  widget_->setFont(MakeQFont(font));
  ApplyFontColor(*widget_, font.Color);
  AdjustBounds();
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == TCursor::HandPoint) {
    widget_->setCursor(Qt::PointingHandCursor);
  } else {
    widget_->unsetCursor();
  }
}

void TControl::SetTabOrder(int order) {
  owner_.SetControlTabOrder(this, order);
}

bool TControl::Focused() const {
  return widget_->hasFocus();
}

void TControl::SetFocus() {
  widget_->setFocus(Qt::OtherFocusReason);
}
