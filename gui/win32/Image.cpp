#include "gui/Image.h"

#include "gui/Form.h"
#include "gui/win32/ButtonSite.h"
#include "gui/win32/Win32Application.h"
#include "pictures/PictureFile.h"

namespace {

// Painted by the form: the picture from the top-left corner, clipped to the box; the rest shows
// the form's background.
struct ImageSite : ControlSite {
  ::Picture picture;
  DeviceBitmap bitmap;
  FormWindow* form = nullptr;

  void Set(::Picture replacement) {
    bitmap = DeviceBitmap(replacement);
    picture = std::move(replacement);
    form->Invalidate(bounds);
  }
};

ControlSite* MakeImage(TForm& owner) {
  auto* site = new ImageSite;
  site->form = &FormWindowOf(owner);
  site->paint = [site](HDC dc) {
    site->bitmap.Draw(dc, site->bounds.left, site->bounds.top,
                      site->bounds.right - site->bounds.left,
                      site->bounds.bottom - site->bounds.top);
  };
  return site;
}

ImageSite& Site(const TImage& image) {
  return static_cast<ImageSite&>(SiteOf(image));
}

}  // namespace

TImage::TImage(TForm& owner) : TControl(owner, reinterpret_cast<QWidget*>(MakeImage(owner))) {}

void TImage::SetPicture(::Picture picture) {
  Site(*this).Set(std::move(picture));
}

const ::Picture& TImage::CurrentPicture() const {
  return Site(*this).picture;
}

void TImage::Clear() {
  Site(*this).Set(::Picture());
}

void TImage::LoadFromFile(const std::string& path) {
  ::Picture loaded = LoadPictureFile(path, {Width(), Height()});
  SetPicture(std::move(loaded));
}
