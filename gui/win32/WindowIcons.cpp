/*
 * Makes icons from a picture, for a window class or a single window, and answers queries for them.
 * ClassIconsFor adds its results to a list shared by the whole program, which Show consults before
 * it makes anything. Icons made by Show belong to its object and die with it; those in the list
 * are never destroyed here.
 */
#include "gui/win32/WindowIcons.h"

#include <algorithm>

#include "gui/win32/DeviceUnits.h"

namespace {

struct MadeClassIcons {
  Picture picture;
  int dpi = 0;
  ClassIcons icons;
};

std::vector<MadeClassIcons>& MadeForClasses() {
  static std::vector<MadeClassIcons> made;
  return made;
}

bool SamePicture(const Picture& a, const Picture& b) {
  return a.Stored() == b.Stored() && a.Dpi() == b.Dpi() && std::ranges::equal(a.Rgb(), b.Rgb());
}

const MadeClassIcons* MadeFor(const Picture& picture, int dpi) {
  for (const MadeClassIcons& made : MadeForClasses()) {
    if (made.dpi == dpi && SamePicture(made.picture, picture)) return &made;
  }
  return nullptr;
}

}  // namespace

WindowIcons::~WindowIcons() {
  for (HICON icon : icons_) DestroyIcon(icon);
}

void WindowIcons::Show(HWND window, const Picture& picture, int dpi) {
  if (window == nullptr || picture.Empty()) return;
  // Icons the window was given itself take precedence over its class's, so once it has some, a new
  // picture must be sent even if the class carries it.
  if (icons_.empty()) {
    const MadeClassIcons* ofClass = MadeFor(picture, dpi);
    if (ofClass != nullptr &&
        reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)) == ofClass->icons.big) {
      return;
    }
  }
  std::vector<HICON> made = {IconFor(picture, MetricAt(SM_CXICON, dpi)),
                             IconFor(picture, MetricAt(SM_CXSMICON, dpi))};
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made[0]));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made[1]));
  // The old pair goes only after the window has the new one, so that it is not left showing a
  // destroyed icon.
  for (HICON old : icons_) DestroyIcon(old);
  icons_ = std::move(made);
}

ClassIcons ClassIconsFor(const Picture& picture, int dpi) {
  if (picture.Empty()) return {};
  if (const MadeClassIcons* made = MadeFor(picture, dpi)) return made->icons;
  const ClassIcons icons{IconFor(picture, MetricAt(SM_CXICON, dpi)),
                         IconFor(picture, MetricAt(SM_CXSMICON, dpi))};
  MadeForClasses().push_back({picture, dpi, icons});
  return icons;
}

LRESULT IconOfWindow(HWND window, WPARAM kind, LPARAM lParam) {
  if (const LRESULT own = DefWindowProcW(window, WM_GETICON, kind, lParam)) return own;
  return static_cast<LRESULT>(
      GetClassLongPtrW(window, kind == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
}
