#include "gui/Image.h"

#include "gui/win32/Win32Application.h"

namespace {

// Painted by the form: the picture from the top-left corner, clipped to the box; the rest shows
// the form's background.
struct ImageSite : TControl::Impl {
  DeviceBitmap bitmap;
};

std::unique_ptr<TControl::Impl> MakeImage() {
  auto site = std::make_unique<ImageSite>();
  const ImageSite* painted = site.get();
  site->paint = [painted](HDC dc) {
    const RECT& box = painted->bounds;
    painted->bitmap.Draw(dc, box.left, box.top, box.right - box.left, box.bottom - box.top);
  };
  return site;
}

}  // namespace

TImage::TImage(TForm& owner) : TControl(owner, MakeImage()) {}

void TImage::ShowPicture() {
  auto& site = static_cast<ImageSite&>(Backend());
  site.bitmap = DeviceBitmap(picture_);
  WindowOf(Owner()).Invalidate(site.bounds);
}
