#pragma once

#include <string>

class TControl;

// The name a screen reader gives a control: what a sighted user reads as its name in the window.
// A label or a button with a caption is named by its caption. An edit or a picture button is
// named by the labels stacked just above it (each less than one and a half of its lines above the
// next), read top to bottom as one line; failing those, by
// the label just to its left on the same line; failing that, it shares the name of a control of
// its kind just above it in the same column, as fields under one heading do. An image box has no
// name. A control given a name of its own has that one; a status line is named by its title and
// its caption. Names are derived from the form as it stands, so they follow caption and layout
// changes.
std::string AccessibleNameOf(const TControl& control);
