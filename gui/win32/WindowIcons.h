#pragma once

#include <vector>

#include "gui/win32/Win32Bridge.h"
#include "pictures/Picture.h"

// A window's title-bar and Alt+Tab icons, made from one picture at the sizes the system asks for
// at a DPI; the ones shown before are destroyed when new ones are shown, the last with this.
class WindowIcons {
 public:
  WindowIcons() = default;
  ~WindowIcons();
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;

  void Show(HWND window, const Picture& picture, int dpi);

 private:
  std::vector<HICON> icons_;
};
