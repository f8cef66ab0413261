/*
 * Writes UTF-8 text to a handle, converting it to UTF-16 when GetConsoleMode succeeds, which marks
 * the handle as a console.
 */
#include "tools/author/win32/ConsoleText.h"

#include "text/Utf16.h"

void WriteText(HANDLE to, const std::string& text) {
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(to, &mode)) {
    const std::wstring wide = WideFromUtf8(text);
    WriteConsoleW(to, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(to, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}
