#pragma once

#include "gui/win32/Win32Bridge.h"

class TControl;
class TLabel;

// What accessibility clients ask a window for through WM_GETOBJECT. A form's client object has
// its controls as children: a windowed one as its own window's object, a painted one (label,
// image box) as an element of the form's. Every control has the role of its kind and the name
// AccessibleNameOf gives it. Returns 0 where the standard object answers.
LRESULT ServeFormAccessible(HWND form, WPARAM wParam, LPARAM lParam);

// Makes a control's child window serve its own client object, named by the shared rule.
void ServeControlAccessible(HWND child);

// Tells accessibility clients what changed with a label: its name, when its caption changed, as
// a live region's (so that a reader says the running time unasked), and the names of the edits
// and picture buttons that follow it. `markedLive` is the label's own: whether its form's window
// already holds it as a live region.
void AnnounceLabelChange(const TLabel& label, bool renamed, bool& markedLive);
