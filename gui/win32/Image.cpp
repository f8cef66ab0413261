#include "gui/Image.h"

#include <algorithm>

#include "gui/win32/Win32Application.h"

namespace {

// Painted by the form: the picture from the top-left corner, clipped to the box; the rest shows
// the form's background. A picture decoded at the window's scale in a bitmap's byte order is drawn
// straight from the control's own; any other is turned into a bitmap at that scale once (smoothly
// enlarged at a scaled display), when it is first painted.
struct ImageSite : TControl::Impl {
  const Picture* shown = nullptr;
  ScaledBitmap converted;
  bool convertedSet = false;
  // The box is invalidated and not yet painted: a picture set again before the paint (emptied,
  // then loaded) needs no second round trip to the window system.
  bool paintPending = false;

  // The size drawn from the box's corner.
  SIZE Draw(HDC dc, const DeviceScale& scale, const RECT& box) {
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (shown == nullptr || shown->Empty()) return {0, 0};
    if (shown->Dpi() == scale.Dpi() &&
        DrawPictureRows(dc, *shown, box.left, box.top, width, height)) {
      return {std::min(shown->Stored().Width, width), std::min(shown->Stored().Height, height)};
    }
    if (!convertedSet) {
      converted.SetPicture(*shown);
      convertedSet = true;
    }
    const DeviceBitmap& bitmap = converted.At(scale.Dpi());
    bitmap.Draw(dc, box.left, box.top, width, height);
    return {std::min(bitmap.Width(), width), std::min(bitmap.Height(), height)};
  }
};

std::unique_ptr<TControl::Impl> MakeImage() {
  auto site = std::make_unique<ImageSite>();
  ImageSite* painted = site.get();
  site->paint = [painted](HDC dc, const DeviceScale& scale) {
    painted->paintPending = false;
    const RECT box = scale.ToDevice(painted->bounds);
    const SIZE drawn = painted->Draw(dc, scale, box);
    // The box is invalidated without its background erased, so that a picture that fills it is
    // drawn once and not over a fill: what it leaves of the box is filled here.
    HBRUSH background = GetSysColorBrush(COLOR_BTNFACE);
    const RECT right{box.left + drawn.cx, box.top, box.right, box.bottom};
    const RECT below{box.left, box.top + drawn.cy, box.left + drawn.cx, box.bottom};
    if (right.left < right.right) FillRect(dc, &right, background);
    if (below.top < below.bottom) FillRect(dc, &below, background);
  };
  return site;
}

}  // namespace

TImage::TImage(TForm& owner) : TControl(owner, MakeImage()) {}

void TImage::ShowPicture() {
  auto& site = static_cast<ImageSite&>(Backend());
  site.shown = &picture_;
  site.converted = ScaledBitmap();
  site.convertedSet = false;
  FormWindow& form = WindowOf(Owner());
  if (site.paintPending && form.Existing() != nullptr) return;
  form.Invalidate(site.bounds, false);
  site.paintPending = form.Existing() != nullptr;
}

int TImage::DisplayDpi() const {
  return WindowOf(Owner()).Scale().Dpi();
}

// A device-independent bitmap's own, in the 32-bit form the window system composes in.
PixelLayout TImage::DisplayLayout() const {
  return PixelLayout::Bgra32;
}
