#pragma once

#include <functional>
#include <vector>

#include "gui/win32/FormWindow.h"

// A push button child window of the form (PushButtonWindow.h) that is never a default button; a
// click runs the handler as it stands at that moment, through the event boundary.
void MakeButtonWindow(ControlSite& site, DWORD style, const std::function<void()>& onClick);

TForm* FormOfWindow(HWND window);
// Enters the application's single-threaded apartment, once, before an object is served.
void EnterApartment();
// The error report boxes on screen, innermost last.
std::vector<HWND> OpenReportWindows();
