#pragma once

#include <string>

#include "gui/win32/Win32Bridge.h"

class TControl;
class TForm;
class TLabel;

// What accessibility clients ask a window for through WM_GETOBJECT. A form's client object has
// its controls as children: a windowed one as its own window's object, a painted one (label,
// image box) as an element of the form's. Every control has the role of its kind and the name
// AccessibleNameOf gives it. Returns 0 where the standard object answers.
LRESULT ServeFormAccessible(HWND form, WPARAM wParam, LPARAM lParam);

// Makes a control's child window serve its own client object, named by the shared rule.
void ServeControlAccessible(HWND child);

// Tells accessibility clients what changed with a label: its name, when its caption changed, and
// the names of the edits and picture buttons that follow it.
void AnnounceLabelChange(const TLabel& label, bool renamed);

// Tells accessibility clients that a control's own name or its description changed.
void TellNameChange(const TControl& control);
void TellDescriptionChange(const TControl& control);
// The same for a form's name and description.
void TellFormTextChange(const TForm& form);

// Says `text` through a live region of the form's client object that is none of its children
// and shows nothing: a reader says it politely, once.
void AnnounceForForm(const TForm& form, const std::string& text);
