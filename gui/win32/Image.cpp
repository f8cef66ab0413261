#include "gui/Image.h"

#include "gui/win32/Win32Application.h"

namespace {

// Painted by the form: the picture from the top-left corner, clipped to the box; the rest shows
// the form's background.
// At a scaled display the picture is drawn smoothly enlarged: loaded at that scale, or resampled
// once for it.
struct ImageSite : TControl::Impl {
  ScaledBitmap picture;
};

std::unique_ptr<TControl::Impl> MakeImage() {
  auto site = std::make_unique<ImageSite>();
  ImageSite* painted = site.get();
  site->paint = [painted](HDC dc, const DeviceScale& scale) {
    const RECT box = scale.ToDevice(painted->bounds);
    painted->picture.At(scale.Dpi())
        .Draw(dc, box.left, box.top, box.right - box.left, box.bottom - box.top);
  };
  return site;
}

}  // namespace

TImage::TImage(TForm& owner) : TControl(owner, MakeImage()) {}

void TImage::ShowPicture() {
  auto& site = static_cast<ImageSite&>(Backend());
  site.picture.SetPicture(picture_);
  WindowOf(Owner()).Invalidate(site.bounds);
}

int TImage::DisplayDpi() const {
  return WindowOf(Owner()).Scale().Dpi();
}
