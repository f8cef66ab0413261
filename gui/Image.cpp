/*
 * Replaces the box's picture and shows it, through SetPicture.
 */
#include "gui/Image.h"

#include "pictures/PictureFile.h"

void TImage::SetPicture(::Picture picture) {
  picture_ = std::move(picture);
  ShowPicture();
}

void TImage::Clear() {
  SetPicture(::Picture());
}

void TImage::LoadFromFile(const std::string& path) {
  ::Picture loaded = LoadPictureFile(path, {Width(), Height()}, DisplayDpi(), DisplayLayout());
  // If loading throws, this is not reached and the old picture stays.
  SetPicture(std::move(loaded));
}
