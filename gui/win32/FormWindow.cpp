/*
 * Runs the top-level window of a form and connects it to the sites of the form's controls.
 * Handle() makes the window on first use and then the child windows of the sites already added;
 * what was set earlier waits in members until then. Procedure finds the object through the
 * window's user data and passes messages to the private Handle, which paints windowless sites,
 * forwards notifications by window handle and keeps track of focus. Sizes are kept in designed
 * pixels and converted with dpi_, so dpi_ has to be current before anything is placed, measured or
 * given a font.
 */
#include "gui/win32/FormWindow.h"

#include <algorithm>

#include "gui/Boundary.h"
#include "gui/win32/Accessible.h"
#include "gui/win32/ApplicationWindow.h"

namespace {

constexpr wchar_t kFormClass[] = L"IqtestForm";
constexpr int kFirstChildId = 100;
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Not yet in every SDK's headers.
constexpr UINT kGetDpiScaledSize = 0x02E4;

// Registered when first asked for; by the first form to make its window, with that form's icons at
// the system's scale, where a new window opens.
ATOM FormClass(WNDPROC procedure, const Picture& icon = Picture()) {
  // The static is initialised once, so the procedure and icon passed by later calls are ignored;
  // ShowIcons gives a window the icons of its own form.
  static const ATOM atom = [procedure, &icon] {
    const ClassIcons icons = ClassIconsFor(icon, SystemScale().Dpi());
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icons.big;
    windowClass.hIconSm = icons.small;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A class brush may be a system colour index plus one, so that index 0 differs from no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kFormClass;
    return RegisterClassExW(&windowClass);
  }();
  return atom;
}

bool Intersects(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

bool PointIn(const RECT& r, POINT p) {
  return PtInRect(&r, p) != FALSE;
}

}  // namespace

FormWindow::FormWindow(TForm& owner) : form(owner) {}

FormWindow::~FormWindow() {
  if (window_ != nullptr) {
    ApplicationWindow::FormHiding(window_);
    // Cleared before DestroyWindow, which sends further messages: with no pointer, Procedure hands
    // them to the default handling instead of to an object being destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

HWND FormWindow::Handle() {
  if (window_ != nullptr) return window_;
  FormClass(&FormWindow::Procedure, icon_);
  // Made at the system's scale, where a new window opens; placed again below if the monitor it
  // opened on has another.
  dpi_ = SystemScale().Dpi();
  int left = CW_USEDEFAULT;
  int top = CW_USEDEFAULT;
  int width = CW_USEDEFAULT;
  int height = CW_USEDEFAULT;
  // Without designed bounds the system picks position and size. dpi_ is set before this because
  // messages that arrive during creation already scale with it.
  if (outer_) {
    const DeviceScale scale(dpi_);
    const SIZE size = DeviceOuterSize(static_cast<int>(outer_->right - outer_->left),
                                      static_cast<int>(outer_->bottom - outer_->top));
    left = scale.ToDevice(static_cast<int>(outer_->left));
    top = scale.ToDevice(static_cast<int>(outer_->top));
    width = static_cast<int>(size.cx);
    height = static_cast<int>(size.cy);
  }
  // Owned by the application's window, which alone has a button on the taskbar.
  CreateWindowExW(0, kFormClass, WideFromUtf8(form.Caption()).c_str(), kFormStyle, left, top, width,
                  height, ApplicationWindow::Handle(), nullptr, GetModuleHandleW(nullptr), this);
  // Procedure sets window_ while CreateWindowExW runs, from the pointer passed as the last
  // argument, so the returned handle is not needed.
  if (window_ == nullptr) return nullptr;
  // A designed left of 100 was placed at 150 for a system scale of 144; if the window opened at
  // 192, Place moves it to 200. A window without designed bounds keeps the place the system gave
  // it.
  if (const int opened = ScaleOfWindow(window_).Dpi(); opened != dpi_) {
    dpi_ = opened;
    Place();
  }
  ShowIcons();
  // Sites added before the window existed get their child windows here; Add makes those of later
  // ones.
  for (ControlSite* site : sites_) {
    if (!site->Painted()) MakeChild(*site);
  }
  return window_;
}

// The frame does not grow in proportion to the DPI, so just the client area is scaled. If frames
// are 16 wide at 96 and 22 at 144, a designed width of 816 gives a client of 800, scaled to 1200,
// and an outer width of 1222, not 1224. A size smaller than the frame gives a client of 0.
SIZE FormWindow::DeviceOuterSize(int width, int height) const {
  const DeviceScale scale = Scale();
  const RECT designedFrame = FrameAt(kDesignedDpi, kFormStyle, 0);
  const RECT frame = FrameAt(scale.Dpi(), kFormStyle, 0);
  const int clientWidth =
      std::max(0, width - static_cast<int>(designedFrame.right - designedFrame.left));
  const int clientHeight =
      std::max(0, height - static_cast<int>(designedFrame.bottom - designedFrame.top));
  return {scale.ToDevice(clientWidth) + (frame.right - frame.left),
          scale.ToDevice(clientHeight) + (frame.bottom - frame.top)};
}

// The reverse of DeviceOuterSize: it starts from the client area and adds the 96-ppi frame, so
// 1222 in that example reads back as 816. The window must exist; the form's getters call Handle
// first.
RECT FormWindow::DesignedOuter() const {
  RECT outer{};
  GetWindowRect(window_, &outer);
  const DeviceScale scale = Scale();
  const SIZE client = DesignedClient();
  const RECT designedFrame = FrameAt(kDesignedDpi, kFormStyle, 0);
  const int left = scale.ToDesigned(static_cast<int>(outer.left));
  const int top = scale.ToDesigned(static_cast<int>(outer.top));
  return {left, top, left + client.cx + (designedFrame.right - designedFrame.left),
          top + client.cy + (designedFrame.bottom - designedFrame.top)};
}

SIZE FormWindow::DesignedClient() const {
  RECT client{};
  GetClientRect(window_, &client);
  const DeviceScale scale = Scale();
  // A client rectangle starts at 0,0, so its right and bottom are its width and height.
  return {scale.ToDesigned(static_cast<int>(client.right)),
          scale.ToDesigned(static_cast<int>(client.bottom))};
}

void FormWindow::Place() {
  if (window_ == nullptr || !outer_) return;
  const DeviceScale scale = Scale();
  const SIZE size = DeviceOuterSize(static_cast<int>(outer_->right - outer_->left),
                                    static_cast<int>(outer_->bottom - outer_->top));
  SetWindowPos(window_, nullptr, scale.ToDevice(static_cast<int>(outer_->left)),
               scale.ToDevice(static_cast<int>(outer_->top)), size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// outer_ holds the bounds last asked for and does not follow a window the user moves or sizes;
// DesignedOuter reads the window itself for that.
void FormWindow::SetBounds(const RECT& outer) {
  outer_ = outer;
  Place();
}

void FormWindow::SetIcon(const Picture& icon) {
  icon_ = icon;
  ApplicationWindow::SetIcon(icon);
  ShowIcons();
}

void FormWindow::ShowIcons() {
  icons_.Show(window_, icon_, dpi_);
}

void FormWindow::PlaceChild(const ControlSite& site) {
  // True of painted sites and of children not yet made; MakeChild reads the bounds when it makes
  // one.
  if (site.window == nullptr) return;
  const RECT r = DeviceBounds(site);
  MoveWindow(site.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void FormWindow::Rescale(int dpi) {
  // Set first, because the icons, child rectangles and fonts below are all worked out from dpi_.
  dpi_ = dpi;
  ShowIcons();
  for (ControlSite* site : sites_) {
    PlaceChild(*site);
    ApplyFont(*site);
  }
  InvalidateRect(window_, nullptr, TRUE);
}

FormWindow* FormWindow::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  // Another process's windows may be of a class with our name; their data is not ours to read.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return nullptr;
  // User data holds a FormWindow pointer just for windows of this class, so the class is checked
  // before the cast. The result may still be null, before WM_NCCREATE or during destruction.
  if (GetClassLongPtrW(window, GCW_ATOM) != FormClass(&FormWindow::Procedure)) return nullptr;
  return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

FormWindow* FormWindow::Containing(HWND window) {
  if (window == nullptr) return nullptr;
  // GA_ROOT follows parents but not owners, so a window merely owned by a form does not count as
  // inside it.
  return FromHandle(GetAncestor(window, GA_ROOT));
}

// Identifiers can repeat after a Remove: with 100, 101 and 102 given and one site removed, the
// next gets 102 again. Sites are therefore looked up by window handle, not by identifier.
void FormWindow::Add(ControlSite* site) {
  // Child identifiers start above the dialog manager's IDOK and IDCANCEL.
  site->id = kFirstChildId + static_cast<int>(sites_.size());
  sites_.push_back(site);
  if (window_ != nullptr && !site->Painted()) MakeChild(*site);
}

// The form does not own its sites: the pointer is dropped here and the child window is left alone.
// lastFocused_ is cleared so that it cannot outlive the site.
void FormWindow::Remove(ControlSite* site) {
  std::erase(sites_, site);
  if (lastFocused_ == site) lastFocused_ = nullptr;
}

ControlSite* FormWindow::SiteOf(HWND child) const {
  if (child == nullptr) return nullptr;
  for (ControlSite* site : sites_) {
    // IsChild also matches windows nested inside a control, so their messages and focus count as
    // the control's.
    if (site->window != nullptr && (site->window == child || IsChild(site->window, child))) {
      return site;
    }
  }
  return nullptr;
}

void FormWindow::MakeChild(ControlSite& site) {
  const RECT r = DeviceBounds(site);
  const DWORD style = WS_CHILD | WS_VISIBLE | site.style | (site.enabled ? 0 : WS_DISABLED);
  // For a child window the menu argument carries the control's identifier.
  site.window = CreateWindowExW(site.extendedStyle, site.windowClass, site.text.c_str(), style,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(site.id)),
                                GetModuleHandleW(nullptr), nullptr);
  site.text.clear();
  if (site.window == nullptr) return;
  SendMessageW(site.window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(FontOf(site), dpi_)),
               FALSE);
  ServeControlAccessible(site.window);
  // Run last, since the hook relies on site.window being set; the edit's sends its messages to it.
  if (site.made) site.made();
}

void FormWindow::SetFont(const TFont& font) {
  font_ = font;
  for (ControlSite* site : sites_) {
    // A site with a font of its own keeps it. Painted sites have no window to tell, so the whole
    // form is redrawn below.
    if (!site->font) ApplyFont(*site);
  }
  if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::ApplyFont(ControlSite& site) {
  if (site.window != nullptr) {
    SendMessageW(site.window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(FontOf(site), dpi_)),
                 TRUE);
  }
  // Also called for painted sites and before any window exists, so the hook cannot assume one.
  if (site.fontChanged) site.fontChanged();
}

void FormWindow::Invalidate(const RECT& area, bool erase) {
  // Nothing is lost by returning: the first paint of a new window covers its whole client area.
  if (window_ == nullptr) return;
  const RECT device = Scale().ToDevice(area);
  InvalidateRect(window_, &device, erase ? TRUE : FALSE);
}

void FormWindow::PaintSites(HDC dc, const RECT& area) {
  const DeviceScale scale = Scale();
  for (ControlSite* site : sites_) {
    const RECT clip = scale.ToDevice(site->PaintArea());
    // Both rectangles are in device pixels. With bounds from 10 to 50 across and an overhang of 2,
    // the painted span is 8 to 52, or 12 to 78 at 144 ppi.
    if (!site->Painted() || !site->visible || !site->paint || !Intersects(clip, area)) continue;
    // Saved and restored around each site, because clip regions only narrow: without it the next
    // site would be cut to this one's area.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    site->paint(dc, scale);
    RestoreDC(dc, saved);
  }
}

ControlSite* FormWindow::FocusedSite() const {
  return SiteOf(GetFocus());
}

void FormWindow::MoveFocus(bool forward) {
  ControlSite* focused = FocusedSite();
  TControl* target = form.NextInTabOrder(focused != nullptr ? focused->control : nullptr, forward);
  if (target == nullptr) return;
  HWND window = target->Backend().window;
  SetFocus(window);
  // As a dialog does: an edit reached by Tab has its text selected.
  if (SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    // From 0 to -1 selects the whole text.
    SendMessageW(window, EM_SETSEL, 0, -1);
  }
}

void FormWindow::RestoreFocus() {
  TControl* target = form.FocusOnActivation();
  HWND window = target != nullptr ? target->Backend().window : nullptr;
  // The form's own window is the fallback. When called from WM_SETFOCUS it already has the focus,
  // so setting it again sends no new message and does not loop.
  SetFocus(window != nullptr ? window : window_);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<FormWindow*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE has stored the pointer.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      PaintSites(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      // Asked for a part of it, as a styled button asks for what lies behind its corners at each
      // draw, the form paints only that part.
      auto* dc = reinterpret_cast<HDC>(wParam);
      RECT area;
      const int clip = GetClipBox(dc, &area);
      if (clip == NULLREGION) return 0;
      if (clip == ERROR) GetClientRect(window_, &area);
      // BeginPaint has the background erased through the class brush; a print request does not, so
      // it is filled by hand.
      FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
      PaintSites(dc, area);
      return 0;
    }
    case WM_THEMECHANGED:
      for (ControlSite* site : sites_) {
        if (site->styleChanged) site->styleChanged();
      }
      break;
    case WM_COMMAND: {
      auto* child = reinterpret_cast<HWND>(lParam);
      ControlSite* site = SiteOf(child);
      if (site == nullptr) return 0;  // no menu, no IDOK or IDCANCEL of a dialog manager
      switch (HIWORD(wParam)) {
        case BN_CLICKED:
          RunAtBoundary(site->click);
          break;
        case BN_SETFOCUS:
        case EN_SETFOCUS:
          // Kept for TForm::ActiveControl, which answers with it when no control of the form has
          // the focus.
          lastFocused_ = site;
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      ControlSite* site = SiteOf(item->hwndItem);
      if (site != nullptr && site->drawItem) site->drawItem(*item);
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // The default handling sets its own colours in the device context, so the text colour is set
      // after it. Read-only and disabled edits arrive as WM_CTLCOLORSTATIC, hence the shared case.
      const LRESULT brush = DefWindowProcW(window_, message, wParam, lParam);
      ControlSite* site = SiteOf(reinterpret_cast<HWND>(lParam));
      if (site != nullptr)
        SetTextColor(reinterpret_cast<HDC>(wParam), ColorOf(FontOf(*site).Color));
      return brush;
    }
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT) break;
      auto* under = reinterpret_cast<HWND>(wParam);
      const ControlSite* site = nullptr;
      if (under == window_) {
        POINT device;
        GetCursorPos(&device);
        ScreenToClient(window_, &device);
        const POINT at = Scale().ToDesigned(device);
        // The loop runs to the end on purpose: sites paint in this order, so the last match is the
        // one seen on top.
        for (const ControlSite* painted : sites_) {
          if (painted->Painted() && painted->visible && PointIn(painted->bounds, at)) {
            site = painted;
          }
        }
      } else {
        site = SiteOf(under);
      }
      if (site != nullptr && site->cursor == TCursor::HandPoint) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
        // TRUE also stops a child window, whose default handling asks its parent first, from
        // setting its own cursor.
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (ControlSite* focused = FocusedSite()) lastFocused_ = focused;
      } else {
        ApplicationWindow::FormActivated(window_);
        // A nonzero high word means the window is minimised, when no control should take the
        // focus. Returning 0 below skips the default handling, which would put the focus on the
        // form itself.
        if (HIWORD(wParam) == 0) RestoreFocus();
      }
      return 0;
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing.
    case WM_SYSCOMMAND:
      // An owned window minimised alone would lie on the desktop; the program goes to its
      // taskbar button whole, as one program does.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ApplicationWindow::Minimize();
        return 0;
      }
      break;
    case kGetDpiScaledSize: {
      // The size the window is to have at the new DPI: its design scaled, not its outer size.
      const RECT designed = DesignedOuter();
      // DeviceOuterSize scales with dpi_, so the new value is lent to it and then put back; the
      // window changes over in WM_DPICHANGED. The designed size is read first, while dpi_ still
      // matches the window.
      const int previous = dpi_;
      dpi_ = static_cast<int>(wParam);
      *reinterpret_cast<SIZE*>(lParam) =
          DeviceOuterSize(static_cast<int>(designed.right - designed.left),
                          static_cast<int>(designed.bottom - designed.top));
      dpi_ = previous;
      return TRUE;
    }
    case WM_DPICHANGED: {
      Rescale(static_cast<int>(LOWORD(wParam)));
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // The suggested rectangle has the size answered to the message above, so the client area
      // keeps its designed size.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_GETICON:
      return IconOfWindow(window_, wParam, lParam);
    case WM_GETOBJECT:
      // Zero means the request was not served, and the default handling answers it.
      if (const LRESULT served = ServeFormAccessible(window_, wParam, lParam)) return served;
      break;
    case WM_CLOSE:
      // The title bar's close control does what Close does; the window is hidden, never
      // destroyed, and stays when the close handler fails.
      RunAtBoundary([this] { form.Close(); });
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// True means the message is used up: PumpMessages then neither translates nor dispatches it.
bool PreTranslateFormMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_CHAR && message.message != WM_KEYUP) {
    return false;
  }
  FormWindow* form = FormWindow::Containing(message.hwnd);
  if (form == nullptr) return false;
  // A character code for WM_CHAR, a virtual key for the other two, so they are tested separately.
  const auto key = static_cast<UINT>(message.wParam);
  if (message.message == WM_CHAR) {
    // The characters of Tab, Enter and Esc reach no control.
    return key == L'\t' || key == L'\r' || key == L'\n' || key == 0x1B;
  }
  if (key == VK_RETURN || key == VK_ESCAPE) return true;
  if (key == VK_TAB) {
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (control || alt) return false;
    // Focus moves on the press; the release is swallowed too, or the newly focused control would
    // get the end of a key press it did not see begin.
    if (message.message == WM_KEYDOWN) form->MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) == 0);
    return true;
  }
  return false;
}

void PumpMessages() {
  MSG message;
  // Empties the queue without waiting and returns once nothing is left.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the event loop that waits for it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (PreTranslateFormMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
