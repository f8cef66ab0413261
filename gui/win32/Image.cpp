#include "gui/Image.h"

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
};

std::unique_ptr<TControl::Impl> MakeImage() {
  auto site = std::make_unique<ImageSite>();
  ImageSite* painted = site.get();
  site->paint = [painted](HDC dc, const DeviceScale& scale) {
    if (painted->shown == nullptr) return;
    const RECT box = scale.ToDevice(painted->bounds);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (painted->shown->Dpi() == scale.Dpi() &&
        DrawPictureRows(dc, *painted->shown, box.left, box.top, width, height)) {
      return;
    }
    if (!painted->convertedSet) {
      painted->converted.SetPicture(*painted->shown);
      painted->convertedSet = true;
    }
    painted->converted.At(scale.Dpi()).Draw(dc, box.left, box.top, width, height);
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
  WindowOf(Owner()).Invalidate(site.bounds);
}

int TImage::DisplayDpi() const {
  return WindowOf(Owner()).Scale().Dpi();
}

// A device-independent bitmap's own, in the 32-bit form the window system composes in.
PixelLayout TImage::DisplayLayout() const {
  return PixelLayout::Bgra32;
}
