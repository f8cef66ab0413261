#pragma once

#include "gui/win32/Win32Bridge.h"

// The layer speaks designed pixels, those of a 96-ppi display; a window speaks the device pixels
// of its own DPI. Every conversion between the two happens here, at the API call.
inline constexpr int kDesignedDpi = 96;

class DeviceScale {
 public:
  constexpr DeviceScale() = default;
  explicit constexpr DeviceScale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignedDpi) {}

  int Dpi() const { return dpi_; }
  bool Unscaled() const { return dpi_ == kDesignedDpi; }
  // Rounded half away from zero, as the platform's MulDiv rounds.
  int ToDevice(int designed) const { return MulDiv(designed, dpi_, kDesignedDpi); }
  int ToDesigned(int device) const { return MulDiv(device, kDesignedDpi, dpi_); }
  // Position and size each scaled, so that a control's size does not depend on where it is.
  RECT ToDevice(const RECT& designed) const;
  RECT ToDesigned(const RECT& device) const;
  POINT ToDevice(POINT designed) const { return {ToDevice(designed.x), ToDevice(designed.y)}; }
  POINT ToDesigned(POINT device) const { return {ToDesigned(device.x), ToDesigned(device.y)}; }

  friend bool operator==(const DeviceScale&, const DeviceScale&) = default;

 private:
  int dpi_ = kDesignedDpi;
};

// The scale of the displays as the system gives it to windows not yet made.
DeviceScale SystemScale();
// The scale a made window draws at.
DeviceScale ScaleOfWindow(HWND window);

// The frame a window of these styles has at a DPI: what it adds to a client rectangle on each
// side (left and top negative).
RECT FrameAt(int dpi, DWORD style, DWORD extendedStyle);
// A system metric (SM_CXSMICON...) as it is at a DPI.
int MetricAt(int index, int dpi);

// Declares the process aware of each monitor's DPI (v2), else of the system's, for programs that
// carry no manifest saying so, such as the test programs. The program itself says it in its
// manifest.
void DeclareDpiAwareness();
