#include "gui/win32/ThemedButtonFrame.h"

#include <vssym32.h>

PushButtonFrame::~PushButtonFrame() {
  StyleChanged();
}

void PushButtonFrame::StyleChanged() {
  if (theme_ != nullptr) CloseThemeData(theme_);
  theme_ = nullptr;
  dpi_ = 0;
}

void PushButtonFrame::Draw(const DRAWITEMSTRUCT& item, int dpi) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  RECT frame = item.rcItem;
  if (dpi != dpi_) {
    StyleChanged();
    dpi_ = dpi;
    // Without common controls 6 or with the classic look, there is no style to open.
    theme_ = IsAppThemed() ? OpenThemeData(item.hwndItem, L"Button") : nullptr;
  }
  if (theme_ == nullptr) {
    DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    return;
  }
  const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
  // The style's rounded corners show the form behind them, not the button's old pixels.
  if (IsThemeBackgroundPartiallyTransparent(theme_, BP_PUSHBUTTON, state)) {
    DrawThemeParentBackground(item.hwndItem, item.hDC, &frame);
  }
  DrawThemeBackground(theme_, item.hDC, BP_PUSHBUTTON, state, &frame, nullptr);
}
