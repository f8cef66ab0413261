// The least Win32 program with a window: one top-level window of the default frame, shown at once.
// The start-up benchmark holds iqtest.exe's time to its first window against this one's. Given
// the argument "buttons", the window holds three push buttons where the main form has its own:
// what the common controls alone cost (the manifest's visual styles load them with the first).
#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"LeastWindow";
  if (RegisterClassW(&windowClass) == 0) return 1;
  HWND window = CreateWindowExW(0, L"LeastWindow", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 459, 348, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  if (std::wcscmp(arguments, L"buttons") == 0) {
    constexpr int kTops[] = {24, 80, 264};
    for (const int top : kTops) {
      CreateWindowExW(0, L"BUTTON", L"Кнопка", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                      272, top, 161, 49, window, nullptr, instance, nullptr);
    }
  }
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
