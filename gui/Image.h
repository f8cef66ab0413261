#pragma once

#include <string>

#include "gui/Control.h"
#include "pictures/Picture.h"

// Shows a picture at natural size from its top-left corner, clipped to the box; the rest of the
// box shows the form's background.
class TImage : public TControl {
 public:
  explicit TImage(TForm& owner);

  void SetPicture(::Picture picture);
  const ::Picture& CurrentPicture() const { return picture_; }
  void Clear();

  // Decodes no more than the box shows, at the scale the back end draws it at. On failure the box
  // keeps its picture and the error propagates.
  void LoadFromFile(const std::string& path);

  bool TakesFocus() const override { return false; }

 private:
  // The back end shows picture_ anew.
  void ShowPicture();
  // The display density the back end draws the box at, in pictures' terms (Picture::Dpi), and
  // the byte order it draws a picture from without turning it into another.
  int DisplayDpi() const;
  PixelLayout DisplayLayout() const;

  ::Picture picture_;
};
