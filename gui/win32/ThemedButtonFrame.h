#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <uxtheme.h>

// The frame of a push button as the visual style draws a push button's, where a style is on;
// the classic raised frame otherwise. The style's data is opened once for the button and its
// scale, not at every draw, and again after the style changed.
class PushButtonFrame {
 public:
  PushButtonFrame() = default;
  ~PushButtonFrame();
  PushButtonFrame(const PushButtonFrame&) = delete;
  PushButtonFrame& operator=(const PushButtonFrame&) = delete;

  // The style's data for the button at a scale; none without a style.
  HTHEME Theme(HWND button, int dpi);
  // An owner-drawn button's frame: normal, pressed or disabled.
  void Draw(const DRAWITEMSTRUCT& item, int dpi);
  // The style's face of a push button in one of its states (PBS_...), the form showing behind
  // its rounded corners.
  static void DrawFace(HTHEME theme, HWND button, HDC dc, const RECT& frame, int state);
  // The style changed, or was switched on or off.
  void StyleChanged();

 private:
  HTHEME theme_ = nullptr;
  // The scale the style's data was opened for; 0 while none was.
  int dpi_ = 0;
};
