/*
 * Leaves Tab positions to the form and works out focusability afresh from the control's current
 * state.
 */
#include "gui/Control.h"

#include "gui/Form.h"

void TControl::SetTabOrder(int order) {
  owner_.SetControlTabOrder(this, order);
}

bool TControl::CanTakeFocus() const {
  return TakesFocus() && Enabled() && Visible();
}
