#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/Graphics.h"
#include "pictures/Picture.h"
#include "text/Utf16.h"

// Text is converted at the API call (text/Utf16.h); everything outside gui/ holds UTF-8.
std::string WindowTextOf(HWND window);
void SetWindowTextOf(HWND window, const std::string& text);

// The designed face by its own name, at its character height scaled to the DPI (a negative
// lfHeight), Cyrillic. Fonts are made once per design and DPI and live until the program ends.
HFONT FontFor(const TFont& font, int dpi);
COLORREF ColorOf(TColor color);

// A picture as a 24-bit DIB section, drawn 1:1 from its top-left corner.
class DeviceBitmap {
 public:
  DeviceBitmap() = default;
  explicit DeviceBitmap(const Picture& picture);
  ~DeviceBitmap();
  DeviceBitmap(DeviceBitmap&& other) noexcept;
  DeviceBitmap& operator=(DeviceBitmap&& other) noexcept;

  bool Empty() const { return bitmap_ == nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws at most maxWidth x maxHeight pixels from the bitmap's top-left corner at (x, y).
  void Draw(HDC dc, int x, int y, int maxWidth, int maxHeight) const;

 private:
  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Draws at most maxWidth x maxHeight pixels of a picture from its top-left corner at (x, y),
// straight from its memory; false for a picture whose rows a device-independent bitmap cannot
// hold (R G B), which is drawn through a DeviceBitmap instead.
bool DrawPictureRows(HDC dc, const Picture& picture, int x, int y, int maxWidth, int maxHeight);

// A picture as a bitmap at a window's scale, resampled once for each scale it is asked at other
// than the one it was decoded for.
class ScaledBitmap {
 public:
  void SetPicture(const Picture& picture);
  // Empty while no picture is set.
  const DeviceBitmap& At(int dpi);

 private:
  Picture picture_;
  int dpi_ = 0;
  DeviceBitmap bitmap_;
};

// The look of a picture button whose glyph is disabled: grey and faded, from the glyph itself.
Picture DisabledLook(const Picture& glyph);

// A new icon of the picture at a size (its width and height), opaque, the picture smoothly
// reduced or enlarged to it; the caller destroys it.
HICON IconFor(const Picture& picture, int size);

// Window procedures put in front of the ones windows have (subclassing), each passing on what it
// does not handle to the one it replaced. That one is kept here, in the program, not as a window
// property: every read of a property is a round trip to the window system (under Wine to its
// server), and it is read for every message.
class ReplacedProcedures {
 public:
  // Puts `procedure` in front of the window's own.
  void Replace(HWND window, WNDPROC procedure);
  // Passes a message on to the procedure the window had before, forgotten after WM_NCDESTROY.
  LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The procedure the window had before; null for a window not replaced here.
  WNDPROC Before(HWND window) const;

 private:
  std::unordered_map<HWND, WNDPROC> before_;
};

// Keyboard handling shared by the event loop and by anything that pumps messages (a test, a
// report's own loop does its own): Tab and Shift+Tab move through the form's Tab order, Enter and
// Esc do nothing. Returns true when the message was consumed.
bool PreTranslateFormMessage(const MSG& message);

// Processes everything queued now, the way the event loop would.
void PumpMessages();
