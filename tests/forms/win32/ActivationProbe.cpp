// What another program on the desktop sees of the active window, printed as one line:
//   foreground=CLASS "CAPTION" focus=CLASS@X,Y x=ID stack="CAPTION">...
// The focus is the control with the keyboard focus in the foreground window's thread, placed by
// its top-left corner in its window's client area; the stack lists the visible forms and boxes
// of the program, frontmost first; under Wine, ID is the X window the foreground window is drawn
// in (0 elsewhere), which the X server's window manager should hold active and draw the caption
// of as active. (Wine answers GetWindowInfo's caption state for the asking thread's own active
// window, so another program cannot read it there.)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "text/Utf16.h"

namespace {

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return Utf8FromWide(name);
}

std::string CaptionOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8FromWide(text);
}

bool Ours(HWND window) {
  const std::string name = ClassOf(window);
  return name == "IqtestForm" || name == "#32770";
}

std::string Focus(HWND foreground) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &thread) ||
      thread.hwndFocus == nullptr) {
    return "none";
  }
  HWND root = GetAncestor(thread.hwndFocus, GA_ROOT);
  if (root == thread.hwndFocus) return ClassOf(root);
  RECT bounds{};
  GetWindowRect(thread.hwndFocus, &bounds);
  POINT corner{bounds.left, bounds.top};
  ScreenToClient(root, &corner);
  return ClassOf(thread.hwndFocus) + "@" + std::to_string(corner.x) + "," +
         std::to_string(corner.y);
}

}  // namespace

int main() {
  HWND foreground = GetForegroundWindow();
  std::string line = "foreground=";
  if (foreground == nullptr) {
    line += "none";
  } else {
    line += ClassOf(foreground) + " \"" + CaptionOf(foreground) + "\" focus=" + Focus(foreground) +
            " x=" +
            std::to_string(
                reinterpret_cast<std::uintptr_t>(GetPropW(foreground, L"__wine_x11_whole_window")));
  }
  std::string stack;
  for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
    RECT bounds{};
    GetWindowRect(top, &bounds);
    if (!IsWindowVisible(top) || IsRectEmpty(&bounds) || !Ours(top)) continue;
    stack += (stack.empty() ? "" : ">") + ("\"" + CaptionOf(top) + "\"");
  }
  line += " stack=" + stack + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  return 0;
}
