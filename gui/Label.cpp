/*
 * Every setter ends in AdjustBounds, SetPosition through SetBounds, so the size follows the
 * caption.
 */
#include "gui/Label.h"

void TLabel::SetPosition(int left, int top) {
  SetBounds(left, top, Width(), Height());
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  AdjustBounds();
}

void TLabel::SetStatusTitle(const std::string& title) {
  statusTitle_ = title;
  AdjustBounds();
}
