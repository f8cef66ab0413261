/*
 * Stores the caption before showing it, because ShowCaption reads caption_ and takes no argument.
 */
#include "gui/Button.h"

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  ShowCaption();
}
