#pragma once

#include <vector>

#include "gui/win32/Win32Bridge.h"

class TControl;
class TForm;
struct ControlSite;

// How the layer's objects meet their windows, for the back end itself and its test input.
HWND NativeWindowOf(const TForm& form);
TForm* FormOfWindow(HWND window);
ControlSite& SiteOf(const TControl& control);
// The error report boxes on screen, innermost last.
std::vector<HWND> OpenReportWindows();
