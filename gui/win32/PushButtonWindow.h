#pragma once

#include "gui/win32/Win32Bridge.h"

// The window class of the forms' push buttons, the picture buttons included: a push button as
// the system's button class is one to its users and to the form (press, capture, Space, the
// BM_ messages, BN_CLICKED and with BS_NOTIFY the focus notifications), drawn as the visual style
// draws a push button, or with BS_OWNERDRAW by its parent through WM_DRAWITEM. Of the system's
// class it takes no common controls library, which the program's manifest would load with the
// first such button. Registered at the first call; no CS_DBLCLKS, so that every press is a press.
const wchar_t* PushButtonClass();
