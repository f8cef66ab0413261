#pragma once

#include <windows.h>

#include <string>

// Text to a console as UTF-16, which it shows whatever its code page; to a file or a pipe as
// UTF-8, the bytes the Linux command writes.
void WriteText(HANDLE to, const std::string& text);
