#pragma once

#include <windows.h>

// The frame of an owner-drawn push button as the visual style draws a push button's, where a
// style is on; the classic raised frame otherwise.
void DrawPushButtonFrame(const DRAWITEMSTRUCT& item);
