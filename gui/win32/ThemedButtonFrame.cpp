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

HTHEME PushButtonFrame::Theme(HWND button, int dpi) {
  if (dpi != dpi_) {
    StyleChanged();
    dpi_ = dpi;
    // With the classic look, there is no style to open.
    theme_ = IsAppThemed() ? OpenThemeData(button, L"Button") : nullptr;
  }
  return theme_;
}

void PushButtonFrame::DrawFace(HTHEME theme, HWND button, HDC dc, const RECT& frame, int state) {
  // The style's rounded corners show the form behind them, not the button's old pixels.
  if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state)) {
    RECT behind = frame;
    DrawThemeParentBackground(button, dc, &behind);
  }
  DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &frame, nullptr);
}

void PushButtonFrame::Draw(const DRAWITEMSTRUCT& item, int dpi) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  RECT frame = item.rcItem;
  HTHEME theme = Theme(item.hwndItem, dpi);
  if (theme == nullptr) {
    DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    return;
  }
  DrawFace(theme, item.hwndItem, item.hDC, frame,
           disabled  ? PBS_DISABLED
           : pressed ? PBS_PRESSED
                     : PBS_NORMAL);
}
