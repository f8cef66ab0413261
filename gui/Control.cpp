/*
 * Forwards the tab order to the owning form, and passes accessible texts to the back end only when
 * they change, so repeating a text notifies nobody.
 */
#include "gui/Control.h"

#include "gui/Form.h"

void TControl::SetTabOrder(int order) {
  owner_.SetControlTabOrder(this, order);
}

bool TControl::CanTakeFocus() const {
  return TakesFocus() && Enabled() && Visible();
}

void TControl::SetAccessibleName(const std::string& name) {
  if (name == accessibleName_) return;
  accessibleName_ = name;
  TellAccessibleName();
}

void TControl::SetAccessibleDescription(const std::string& description) {
  if (description == accessibleDescription_) return;
  accessibleDescription_ = description;
  TellAccessibleDescription();
}
