#pragma once

#include <vector>

#include "gui/win32/Win32Bridge.h"
#include "pictures/Picture.h"

// A window's title-bar and Alt+Tab icons, made from one picture at the sizes the system asks for
// at a DPI; the ones shown before are destroyed when new ones are shown, the last with this.
// Nothing is sent while the window has none of its own and its class's are the same picture at
// the same DPI (ClassIcons).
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

// The icons a window class is registered with: the window system takes a class's icons as it
// makes a window, where icons given to the window afterwards cost a round of it each (under Wine,
// both icons converted and sent to the X server again, twice per window). Made once for a picture
// at a DPI and kept until the program ends; none for an empty picture.
struct ClassIcons {
  HICON big = nullptr;
  HICON small = nullptr;
};
ClassIcons ClassIconsFor(const Picture& picture, int dpi);

// What WM_GETICON answers for a window whose class may carry its icons: its own icon, else its
// class's, which is what it shows.
LRESULT IconOfWindow(HWND window, WPARAM kind, LPARAM lParam);
