#include "gui/win32/ThemedButtonFrame.h"

#include <uxtheme.h>
#include <vssym32.h>

void DrawPushButtonFrame(const DRAWITEMSTRUCT& item) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  RECT frame = item.rcItem;
  // Without common controls 6 or with the classic look, there is no style to open.
  HTHEME theme = IsAppThemed() ? OpenThemeData(item.hwndItem, L"Button") : nullptr;
  if (theme == nullptr) {
    DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    return;
  }
  const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
  // The style's rounded corners show the form behind them, not the button's old pixels.
  if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state)) {
    DrawThemeParentBackground(item.hwndItem, item.hDC, &frame);
  }
  DrawThemeBackground(theme, item.hDC, BP_PUSHBUTTON, state, &frame, nullptr);
  CloseThemeData(theme);
}
