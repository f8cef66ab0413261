#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/Control.h"
#include "gui/Form.h"
#include "gui/Graphics.h"
#include "gui/win32/DeviceUnits.h"
#include "gui/win32/Win32Bridge.h"
#include "gui/win32/WindowIcons.h"
#include "pictures/Picture.h"

// One control as its form sees it: a child window of its own (buttons, edits) or a rectangle the
// form paints (labels, image boxes). A child window is made with its form's window; until then
// the site holds what the window will be made with.
struct TControl::Impl {
  Impl() = default;
  virtual ~Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  TControl* control = nullptr;
  // The window class of a control with a child window; none for a painted one.
  const wchar_t* windowClass = nullptr;
  DWORD style = 0;
  DWORD extendedStyle = 0;
  int id = 0;
  HWND window = nullptr;
  // The text the child window is made with; the window holds it from then on.
  std::wstring text;
  // After the child window is made, for what its kind sets on it.
  std::function<void()> made;
  // In designed pixels, as the layer gives and reads them.
  RECT bounds{};
  bool visible = true;
  bool enabled = true;
  int tabOrder = -1;
  std::optional<TFont> font;
  TCursor cursor = TCursor::Default;
  // Painted controls draw themselves here in device pixels, clipped to their bounds, in creation
  // order.
  std::function<void(HDC, const DeviceScale&)> paint;
  // A click of a child window, as BN_CLICKED reports it.
  std::function<void()> click;
  std::function<void(const DRAWITEMSTRUCT&)> drawItem;
  // After the visual style changed, for a control that keeps what it draws with.
  std::function<void()> styleChanged;
  // After the font that applies changed.
  std::function<void()> fontChanged;
  // Pixels a painted control may draw beyond its bounds on either side: the installed faces'
  // antialiased glyphs reach past their advance widths.
  int overhang = 0;

  bool Painted() const { return windowClass == nullptr; }
  RECT PaintArea() const {
    return {bounds.left - overhang, bounds.top, bounds.right + overhang, bounds.bottom};
  }
};

using ControlSite = TControl::Impl;

// The top-level window of a form: its window class, frame and message handling. The window and
// the child windows of its controls are made when first needed (to be shown, or asked about),
// so that forms not yet shown cost the start-up nothing but their design.
class FormWindow {
 public:
  explicit FormWindow(TForm& form);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // The window, made now if it is not yet.
  HWND Handle();
  // The window if it is made, else none.
  HWND Existing() const { return window_; }
  static FormWindow* FromHandle(HWND window);
  // The form a window belongs to, itself or through its parents.
  static FormWindow* Containing(HWND window);

  void Add(ControlSite* site);
  void Remove(ControlSite* site);

  // What the form last announced to a screen reader, and whether its window already holds the
  // element that says it as a live region.
  std::string announcement;
  bool announcementLive = false;
  const std::vector<ControlSite*>& Sites() const { return sites_; }
  ControlSite* SiteOf(HWND child) const;

  // The designed outer rectangle and the icon the window is made with, or set on it once it is.
  void SetBounds(const RECT& outer);
  void SetIcon(const Picture& icon);
  // Shown by the program, though a minimised application may hide it for a while.
  bool Shown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  // The scale the window draws at; before it is made, the system's.
  DeviceScale Scale() const { return window_ != nullptr ? DeviceScale(dpi_) : SystemScale(); }
  // The window's outer rectangle and client size read back in designed pixels.
  RECT DesignedOuter() const;
  SIZE DesignedClient() const;
  // The device outer size of a designed one, the frame as it is at the window's DPI.
  SIZE DeviceOuterSize(int width, int height) const;
  // A control's rectangle in the window's device pixels.
  RECT DeviceBounds(const ControlSite& site) const { return Scale().ToDevice(site.bounds); }
  // Moves a control's child window to its bounds.
  void PlaceChild(const ControlSite& site);

  void SetFont(const TFont& font);
  const TFont& Font() const { return font_; }
  const TFont& FontOf(const ControlSite& site) const { return site.font ? *site.font : font_; }
  void ApplyFont(ControlSite& site);

  // Without erasing, for a control that paints all of its area itself.
  void Invalidate(const RECT& area, bool erase = true);
  void PaintSites(HDC dc, const RECT& area);

  // Tab and Shift+Tab, from the control that has the focus.
  void MoveFocus(bool forward);
  void RestoreFocus();
  ControlSite* FocusedSite() const;
  ControlSite* LastFocused() const { return lastFocused_; }
  void Remember(ControlSite* site) { lastFocused_ = site; }

  TForm& form;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Makes the child window of a control, with the font that applies to it.
  void MakeChild(ControlSite& site);
  // The window where its designed outer rectangle lies at its DPI.
  void Place();
  // Everything drawn again at a new DPI: frame, controls, fonts, pictures, icons.
  void Rescale(int dpi);
  void ShowIcons();

  HWND window_ = nullptr;
  int dpi_ = kDesignedDpi;
  bool shown_ = false;
  std::optional<RECT> outer_;
  Picture icon_;
  WindowIcons icons_;
  TFont font_;
  std::vector<ControlSite*> sites_;
  ControlSite* lastFocused_ = nullptr;
};

struct TForm::Impl {
  explicit Impl(TForm& form) : window(form) {}
  FormWindow window;
};

inline FormWindow& WindowOf(const TForm& form) {
  return form.Backend().window;
}
inline HWND NativeWindowOf(const TForm& form) {
  return form.Backend().window.Handle();
}
// The site of a control whose form's window is made, made now if it is not yet.
inline ControlSite& SiteOf(const TControl& control) {
  WindowOf(control.Owner()).Handle();
  return control.Backend();
}
