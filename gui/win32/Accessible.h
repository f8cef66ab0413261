#pragma once

#include "gui/win32/Win32Bridge.h"

class TControl;

// What accessibility clients ask a window for through WM_GETOBJECT. A form's client object has
// its controls as children: a windowed one as its own window's object, a painted one (label,
// image box) as an element of the form's. Every control has the role of its kind and the name
// AccessibleNameOf gives it. Returns 0 where the standard object answers.
LRESULT ServeFormAccessible(HWND form, WPARAM wParam, LPARAM lParam);

// Makes a control's child window serve its own client object, named by the shared rule.
void ServeControlAccessible(HWND child);

// Tells accessibility clients that what a control shows as its name changed, so that it is read
// again (a label's caption: the running time).
void AnnounceNameChange(const TControl& control);
