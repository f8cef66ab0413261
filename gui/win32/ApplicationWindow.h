#pragma once

#include "gui/win32/Win32Bridge.h"

// The program's one button on the taskbar and its one Alt+Tab entry: a window of no size that
// owns every form, captioned with the application's title and showing the forms' icon. Owned
// windows get no button of their own, so the forms keep their own captions (the main form's is
// empty) and a hidden form leaves nothing behind. It shows while any form does.
namespace ApplicationWindow {

// The window, made when first asked for.
HWND Handle();
// Its icon: the picture at the sizes the system asks for.
void SetIcon(const Picture& icon);
// Shown while a form is, hidden when none is, captioned with the title as it stands.
void FollowForms();
// Minimised, the forms with it, or given back from the taskbar.
void Minimize();
void Restore();
bool Minimized();
// The form the taskbar's button gives the activation back to.
void FormActivated(HWND form);
// A form about to be hidden leaves the order; when it is the active one, the window to activate
// in its place: the form active before it, or what that form shows over itself.
HWND FormHiding(HWND form);
// Under Wine the window manager activates the windows: a window it maps it activates only when
// that is a taskbar entry or a dialog, and Wine marks an owned window as no entry. Windows
// activates a form itself.
bool ActivatedByAWindowManager();
// When the application object ends: no button is left.
void Release();

}  // namespace ApplicationWindow
