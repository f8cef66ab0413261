#include "gui/win32/PushButtonWindow.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <string>

#include "gui/win32/DeviceUnits.h"
#include "gui/win32/ThemedButtonFrame.h"

namespace {

constexpr wchar_t kClassName[] = L"IqtestButton";

// What one button window holds beside its window: BST_PUSHED, BST_FOCUS and BST_HOT as
// BM_GETSTATE gives them, and whether a press of the mouse or of Space is under way.
struct Button {
  LRESULT state = 0;
  bool pressing = false;
  bool tracking = false;
  HFONT font = nullptr;
  PushButtonFrame frame;
};

Button* ButtonOf(HWND window) {
  return reinterpret_cast<Button*>(GetWindowLongPtrW(window, 0));
}

LONG_PTR TypeOf(HWND window) {
  return GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
}

bool OwnerDrawn(HWND window) {
  return TypeOf(window) == BS_OWNERDRAW;
}

void Notify(HWND window, WORD code) {
  SendMessageW(GetParent(window), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
               reinterpret_cast<LPARAM>(window));
}

void SetPushed(HWND window, Button& button, bool pushed) {
  if (((button.state & BST_PUSHED) != 0) == pushed) return;
  button.state ^= BST_PUSHED;
  InvalidateRect(window, nullptr, FALSE);
  // The state a screen reader reads (pressed) changed.
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT UiState(HWND window) {
  return SendMessageW(window, WM_QUERYUISTATE, 0, 0);
}

// Focused push buttons show the style's defaulted face, as the dialog manager makes the
// focused one the default; and so does one made the default with BM_SETSTYLE.
int FaceState(HWND window, const Button& button) {
  if (IsWindowEnabled(window) == FALSE) return PBS_DISABLED;
  if ((button.state & BST_PUSHED) != 0) return PBS_PRESSED;
  if ((button.state & BST_HOT) != 0) return PBS_HOT;
  if ((button.state & BST_FOCUS) != 0 || TypeOf(window) == BS_DEFPUSHBUTTON) return PBS_DEFAULTED;
  return PBS_NORMAL;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

BOOL CALLBACK DrawTextState(HDC dc, LPARAM text, WPARAM format, int width, int height) {
  RECT area{0, 0, width, height};
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(text), -1, &area, static_cast<UINT>(format));
  return TRUE;
}

void PaintThemed(HWND window, const Button& button, HTHEME theme, HDC dc, const RECT& client,
                 UINT format) {
  const int state = FaceState(window, button);
  RECT content = client;
  GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &client, &content);
  PushButtonFrame::DrawFace(theme, window, dc, client, state);
  const std::wstring text = TextOf(window);
  if (!text.empty()) {
    DrawThemeText(theme, dc, BP_PUSHBUTTON, state, text.c_str(), static_cast<int>(text.size()),
                  format, 0, &content);
  }
  if ((button.state & BST_FOCUS) != 0 && (UiState(window) & UISF_HIDEFOCUS) == 0) {
    MARGINS margins{};
    GetThemeMargins(theme, dc, BP_PUSHBUTTON, state, TMT_CONTENTMARGINS, nullptr, &margins);
    RECT focus{client.left + margins.cxLeftWidth, client.top + margins.cyTopHeight,
               client.right - margins.cxRightWidth, client.bottom - margins.cyBottomHeight};
    DrawFocusRect(dc, &focus);
  }
}

// The classic look: the raised frame (in black, and flat when pressed, for the default button),
// the text embossed when disabled and moved a pixel when pressed.
void PaintClassic(HWND window, const Button& button, HDC dc, const RECT& client, UINT format) {
  const bool pushed = (button.state & BST_PUSHED) != 0;
  const bool byDefault = TypeOf(window) == BS_DEFPUSHBUTTON;
  RECT frame = client;
  if (byDefault) {
    const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ brush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    InflateRect(&frame, -1, -1);
  }
  UINT look = DFCS_BUTTONPUSH;
  if (pushed) look |= byDefault ? DFCS_FLAT : DFCS_PUSHED;
  DrawFrameControl(dc, &frame, DFC_BUTTON, look);
  const std::wstring text = TextOf(window);
  if (text.empty()) return;
  RECT label = frame;
  InflateRect(&label, -2, -2);
  RECT measured{0, 0, label.right - label.left, 0};
  DrawTextW(dc, text.c_str(), -1, &measured, (format & ~DT_VCENTER) | DT_CALCRECT);
  const int width = static_cast<int>(measured.right - measured.left);
  const int height = static_cast<int>(measured.bottom - measured.top);
  int left =
      static_cast<int>(label.left) + (static_cast<int>(label.right - label.left) - width) / 2;
  int top = static_cast<int>(label.top) + (static_cast<int>(label.bottom - label.top) - height) / 2;
  if (pushed) {
    ++left;
    ++top;
  }
  const COLORREF color = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const int mode = SetBkMode(dc, TRANSPARENT);
  DrawStateW(dc, nullptr, &DrawTextState, reinterpret_cast<LPARAM>(text.c_str()), format, left, top,
             width, height, IsWindowEnabled(window) != FALSE ? DSS_NORMAL : DSS_DISABLED);
  SetBkMode(dc, mode);
  SetTextColor(dc, color);
  if ((button.state & BST_FOCUS) != 0 && (UiState(window) & UISF_HIDEFOCUS) == 0) {
    DrawFocusRect(dc, &label);
  }
}

// An owner-drawn button is drawn by its parent, clipped to the button, as the system's class has
// it drawn.
void PaintOwnerDrawn(HWND window, const Button& button, HDC dc, const RECT& client) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  item.itemAction = ODA_DRAWENTIRE;
  if ((button.state & BST_FOCUS) != 0) {
    item.itemState |= ODS_FOCUS;
    if ((UiState(window) & UISF_HIDEFOCUS) != 0) item.itemState |= ODS_NOFOCUSRECT;
  }
  if ((button.state & BST_PUSHED) != 0) item.itemState |= ODS_SELECTED;
  if (IsWindowEnabled(window) == FALSE) item.itemState |= ODS_DISABLED;
  item.hwndItem = window;
  item.hDC = dc;
  item.rcItem = client;
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  SendMessageW(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND window, Button& button, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  const int saved = SaveDC(dc);
  if (OwnerDrawn(window)) {
    PaintOwnerDrawn(window, button, dc, client);
  } else {
    if (button.font != nullptr) SelectObject(dc, button.font);
    const UINT format = kTextFormat | ((UiState(window) & UISF_HIDEACCEL) != 0 ? DT_HIDEPREFIX : 0);
    if (HTHEME theme = button.frame.Theme(window, ScaleOfWindow(window).Dpi())) {
      PaintThemed(window, button, theme, dc, client, format);
    } else {
      PaintClassic(window, button, dc, client, format);
    }
  }
  RestoreDC(dc, saved);
}

// The hot face while the pointer is over the button; an owner-drawn one draws none.
void SetHot(HWND window, Button& button, bool hot) {
  if (((button.state & BST_HOT) != 0) == hot) return;
  button.state ^= BST_HOT;
  if (!OwnerDrawn(window)) InvalidateRect(window, nullptr, FALSE);
}

bool Inside(HWND window, LPARAM at) {
  RECT client{};
  GetClientRect(window, &client);
  const POINT point{static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at))};
  return PtInRect(&client, point) != FALSE;
}

// The focus for a press. The button knows whether it has it, which the system would be asked.
void TakeFocus(HWND window, const Button& button) {
  if ((button.state & BST_FOCUS) == 0) SetFocus(window);
}

// The end of a press: released over the button (or by Space), it clicks.
void Release(HWND window, Button& button, bool clicks) {
  if (!button.pressing) return;
  button.pressing = false;
  const bool pushed = (button.state & BST_PUSHED) != 0;
  SetPushed(window, button, false);
  ReleaseCapture();
  if (pushed && clicks) Notify(window, BN_CLICKED);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Button* button = ButtonOf(window);
  if (button == nullptr) {
    if (message != WM_NCCREATE) return DefWindowProcW(window, message, wParam, lParam);
    button = new Button;
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(button));
  }
  switch (message) {
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, 0, 0);
      delete button;
      break;
    case WM_GETDLGCODE:
      switch (TypeOf(window)) {
        case BS_PUSHBUTTON:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        default:
          return DLGC_BUTTON;
      }
    case WM_ERASEBKGND:
      // The face covers all of the button.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      Paint(window, *button, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(window, *button, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_THEMECHANGED:
      button->frame.StyleChanged();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_UPDATEUISTATE: {
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_SETFONT:
      button->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(button->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_LBUTTONDOWN:
      SetCapture(window);
      TakeFocus(window, *button);
      button->pressing = true;
      SetPushed(window, *button, true);
      return 0;
    case WM_MOUSEMOVE:
      if (!button->tracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        button->tracking = TrackMouseEvent(&track) != FALSE;
      }
      // Pressed and moved off, it shows raised, not hot.
      SetHot(window, *button, Inside(window, lParam));
      if ((wParam & MK_LBUTTON) != 0 && button->pressing && GetCapture() == window) {
        SetPushed(window, *button, Inside(window, lParam));
      }
      return 0;
    case WM_MOUSELEAVE:
      button->tracking = false;
      SetHot(window, *button, false);
      return 0;
    case WM_LBUTTONUP:
      Release(window, *button, Inside(window, lParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        SetCapture(window);
        button->pressing = true;
        SetPushed(window, *button, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) Release(window, *button, true);
      return 0;
    case WM_CAPTURECHANGED:
      // Taken away by another window, the press is cancelled.
      if (reinterpret_cast<HWND>(lParam) != window && button->pressing) {
        button->pressing = false;
        SetPushed(window, *button, false);
      }
      return 0;
    case WM_SETFOCUS:
      button->state |= BST_FOCUS;
      InvalidateRect(window, nullptr, FALSE);
      if ((GetWindowLongPtrW(window, GWL_STYLE) & BS_NOTIFY) != 0) Notify(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      button->state &= ~BST_FOCUS;
      InvalidateRect(window, nullptr, FALSE);
      if (button->pressing && GetCapture() == window) ReleaseCapture();
      if ((GetWindowLongPtrW(window, GWL_STYLE) & BS_NOTIFY) != 0) Notify(window, BN_KILLFOCUS);
      return 0;
    case BM_GETSTATE:
      return button->state;
    case BM_SETSTATE:
      SetPushed(window, *button, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
      SetWindowLongPtrW(window, GWL_STYLE,
                        (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) |
                            static_cast<LONG_PTR>(wParam & BS_TYPEMASK));
      if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case BM_CLICK:
      // A press and release no one sees drawn: the focus, then the click. A disabled button
      // does not click, as it takes no press.
      if (IsWindowEnabled(window) == FALSE) return 0;
      TakeFocus(window, *button);
      Notify(window, BN_CLICKED);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

const wchar_t* PushButtonClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.cbWndExtra = sizeof(Button*);
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  static_cast<void>(registered);
  return kClassName;
}
