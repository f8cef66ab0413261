/*
 * Converts between designed and device pixels and asks the system for DPI, frames and metrics.
 * Functions that older systems lack are looked up by name once and kept in statics; where one is
 * missing, a call without a DPI takes its place. A window's scale falls back to the system's, and
 * that one to the DPI of the screen's device context.
 */
#include "gui/win32/DeviceUnits.h"

namespace {

// Functions of newer systems (Windows 10 1607 and later), found when they are there; older ones
// have one DPI for the whole desktop.
template <typename Function>
Function* User32Function(const char* name) {
  static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 != nullptr
             ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
             : nullptr;
}

using GetDpiForWindowFunction = UINT WINAPI(HWND);
using GetDpiForSystemFunction = UINT WINAPI();
using AdjustForDpiFunction = BOOL WINAPI(LPRECT, DWORD, BOOL, DWORD, UINT);
using MetricForDpiFunction = int WINAPI(int, UINT);
using SetAwarenessContextFunction = BOOL WINAPI(HANDLE);
using SetAwareFunction = BOOL WINAPI();

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

// At 120 dpi a control from 1 to 2 keeps a width of 1, as 1.25 rounds to 1. Scaling its right edge
// by itself would give 2.5, rounded to 3, and a width of 2.
RECT DeviceScale::ToDevice(const RECT& designed) const {
  const int left = ToDevice(static_cast<int>(designed.left));
  const int top = ToDevice(static_cast<int>(designed.top));
  return {left, top, left + ToDevice(static_cast<int>(designed.right - designed.left)),
          top + ToDevice(static_cast<int>(designed.bottom - designed.top))};
}

// Above 96 dpi device pixels can fall together: at 120, both 2 (1.6) and 3 (2.4) become 2, so a
// device rectangle may not survive the way there and back.
RECT DeviceScale::ToDesigned(const RECT& device) const {
  const int left = ToDesigned(static_cast<int>(device.left));
  const int top = ToDesigned(static_cast<int>(device.top));
  return {left, top, left + ToDesigned(static_cast<int>(device.right - device.left)),
          top + ToDesigned(static_cast<int>(device.bottom - device.top))};
}

DeviceScale SystemScale() {
  static auto* const forSystem = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
  return DeviceScale(forSystem != nullptr ? static_cast<int>(forSystem()) : ScreenDpi());
}

DeviceScale ScaleOfWindow(HWND window) {
  static auto* const forWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (forWindow != nullptr && window != nullptr) {
    // The system answers 0 for a handle that is no window; the system's scale then stands in.
    if (const UINT dpi = forWindow(window); dpi != 0) return DeviceScale(static_cast<int>(dpi));
  }
  return SystemScale();
}

RECT FrameAt(int dpi, DWORD style, DWORD extendedStyle) {
  static auto* const adjust = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  // Grown from an empty client rectangle, the result is the frame alone. The FALSE below means no
  // menu bar is counted.
  RECT frame{0, 0, 0, 0};
  if (adjust != nullptr) {
    adjust(&frame, style, FALSE, extendedStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
  }
  return frame;
}

int MetricAt(int index, int dpi) {
  static auto* const metric = User32Function<MetricForDpiFunction>("GetSystemMetricsForDpi");
  return metric != nullptr ? metric(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

// Must run before the first window is made, since the awareness cannot be changed once the process
// has relied on it. The older call is made only when the newer is absent or refuses.
void DeclareDpiAwareness() {
  static auto* const context =
      User32Function<SetAwarenessContextFunction>("SetProcessDpiAwarenessContext");
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, named by its value for older headers.
  if (context != nullptr && context(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
  static auto* const aware = User32Function<SetAwareFunction>("SetProcessDPIAware");
  if (aware != nullptr) aware();
}
