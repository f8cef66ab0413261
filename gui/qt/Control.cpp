/*
 * Forwards a control's geometry, state, font and focus to the Qt widget in impl_, and the getters
 * read them back from it, so no second copy can drift. A control joins its form's list when made
 * and leaves it when destroyed, so the form must still exist then. Changes of bounds or font go on
 * to AdjustBounds.
 */
#include "gui/Control.h"

#include <QAccessible>
#include <QCursor>
#include <QWidget>
#include <algorithm>

#include "gui/Form.h"
#include "gui/Label.h"
#include "gui/qt/QtBridge.h"

TControl::TControl(TForm& owner, std::unique_ptr<Impl> impl)
    : owner_(owner), impl_(std::move(impl)) {
  owner_.AddControl(this);
  // Qt keeps a child hidden when it is added to a window already on screen, until it is shown
  // itself.
  impl_->widget->show();
}

TControl::~TControl() {
  owner_.RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // A negative size becomes 0: a width of -3 gives a box 0 wide.
  impl_->widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
  // Comes after the geometry, so that a label's measured size replaces the one passed in.
  AdjustBounds();
  // A hidden form can wait: TForm::Show refreshes the names before the window appears.
  if (owner_.Visible()) RefreshAccessibleNames(owner_);
}

int TControl::Left() const {
  return impl_->widget->x();
}
int TControl::Top() const {
  return impl_->widget->y();
}
int TControl::Width() const {
  return impl_->widget->width();
}
int TControl::Height() const {
  return impl_->widget->height();
}

bool TControl::Enabled() const {
  return impl_->widget->isEnabled();
}
void TControl::SetEnabled(bool enabled) {
  impl_->widget->setEnabled(enabled);
}

// A control's own flag: a control of a hidden form is still visible.
bool TControl::Visible() const {
  return !impl_->widget->isHidden();
}

void TControl::SetFont(const TFont& font) {
  impl_->widget->setFont(MakeQFont(font));
  ApplyFontColor(*impl_->widget, font.Color);
  AdjustBounds();
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == TCursor::HandPoint) {
    impl_->widget->setCursor(Qt::PointingHandCursor);
  } else {
    // Without a cursor of its own the widget shows its parent's.
    impl_->widget->unsetCursor();
  }
}

bool TControl::Focused() const {
  return impl_->widget->hasFocus();
}

void TControl::SetFocus() {
  impl_->widget->setFocus(Qt::OtherFocusReason);
}

void TControl::TellAccessibleName() {
  if (dynamic_cast<const TLabel*>(this) == nullptr) {
    RefreshAccessibleNames(owner_);
    return;
  }
  // A label's interface reads its name from the label itself.
  QAccessibleEvent event(impl_->widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

// Qt tells the reader; one whose focus this is says the new description.
void TControl::TellAccessibleDescription() {
  impl_->widget->setAccessibleDescription(ToQString(accessibleDescription_));
}
