#pragma once

#include <functional>

#include "gui/win32/FormWindow.h"

class TForm;

// A BUTTON child window that is never a default button; a click runs the handler as it stands at
// that moment, through the error boundary.
ControlSite* MakeButtonSite(TForm& owner, DWORD style, const std::function<void()>& onClick);
// The same with a site of the caller's own type.
void MakeButtonWindow(TForm& owner, ControlSite& site, DWORD style,
                      const std::function<void()>& onClick);

// The site behind a form, for the controls being made in it.
FormWindow& FormWindowOf(const TForm& form);
