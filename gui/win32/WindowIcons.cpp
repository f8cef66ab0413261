#include "gui/win32/WindowIcons.h"

#include "gui/win32/DeviceUnits.h"

WindowIcons::~WindowIcons() {
  for (HICON icon : icons_) DestroyIcon(icon);
}

void WindowIcons::Show(HWND window, const Picture& picture, int dpi) {
  if (window == nullptr || picture.Empty()) return;
  std::vector<HICON> made = {IconFor(picture, MetricAt(SM_CXICON, dpi)),
                             IconFor(picture, MetricAt(SM_CXSMICON, dpi))};
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made[0]));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made[1]));
  for (HICON old : icons_) DestroyIcon(old);
  icons_ = std::move(made);
}
