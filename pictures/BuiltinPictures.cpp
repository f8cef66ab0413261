/*
 * Gives access to the pictures compiled into the program, both as raw file bytes and as decoded
 * pictures. An enumerator selects the bytes and the extension, and a template decodes that pair on
 * first request and keeps the result in a static. The named functions and the lookup by enumerator
 * end at the same statics, so both return the same object.
 */
#include "pictures/BuiltinPictures.h"

#include <cstddef>

#include "pictures/PictureFile.h"

namespace BuiltinData {
// Each array is declared without a length, so sizeof cannot be used on it here; the matching count
// carries the size.
extern const unsigned char WindowIconBytes[];
extern const std::size_t WindowIconByteCount;
extern const unsigned char MainPortraitBytes[];
extern const std::size_t MainPortraitByteCount;
extern const unsigned char ResultsPortraitBytes[];
extern const std::size_t ResultsPortraitByteCount;
extern const unsigned char PreviousGlyphBytes[];
extern const std::size_t PreviousGlyphByteCount;
extern const unsigned char NextGlyphBytes[];
extern const std::size_t NextGlyphByteCount;
extern const unsigned char ResultGlyphBytes[];
extern const std::size_t ResultGlyphByteCount;
extern const unsigned char ExitGlyphBytes[];
extern const std::size_t ExitGlyphByteCount;
}  // namespace BuiltinData

namespace {

// Built-in pictures are shown whole, whatever box they go into.
constexpr PictureSize Whole{65535, 65535};

// The enumerator is a template parameter so that each picture gets its own static; an ordinary
// function argument would make them share one.
template <BuiltinPicture Which>
const Picture& DecodedOnce() {
  // Initialisation of a local static is thread-safe and happens once. If decoding throws, the
  // static stays unset, the exception reaches the caller and the next call tries again.
  static const Picture picture =
      DecodePicture(BuiltinPictureBytes(Which), BuiltinPictureExtension(Which), Whole);
  return picture;
}

}  // namespace

std::span<const unsigned char> BuiltinPictureBytes(BuiltinPicture which) {
  using namespace BuiltinData;
  switch (which) {
    case BuiltinPicture::WindowIcon:
      return {WindowIconBytes, WindowIconByteCount};
    case BuiltinPicture::MainPortrait:
      return {MainPortraitBytes, MainPortraitByteCount};
    case BuiltinPicture::ResultsPortrait:
      return {ResultsPortraitBytes, ResultsPortraitByteCount};
    case BuiltinPicture::PreviousGlyph:
      return {PreviousGlyphBytes, PreviousGlyphByteCount};
    case BuiltinPicture::NextGlyph:
      return {NextGlyphBytes, NextGlyphByteCount};
    case BuiltinPicture::ResultGlyph:
      return {ResultGlyphBytes, ResultGlyphByteCount};
    case BuiltinPicture::ExitGlyph:
      return {ExitGlyphBytes, ExitGlyphByteCount};
  }
  // Reached only by a value outside the enumeration, which gets an empty span.
  return {};
}

std::string_view BuiltinPictureExtension(BuiltinPicture which) {
  switch (which) {
    case BuiltinPicture::WindowIcon:
      return "ico";
    case BuiltinPicture::ResultsPortrait:
      return "jpg";
    // A new enumerator falls here and is treated as a BMP unless it is given its own case.
    default:
      return "bmp";
  }
}

const Picture& BuiltinPictureOf(BuiltinPicture which) {
  switch (which) {
    case BuiltinPicture::WindowIcon:
      return WindowIcon();
    case BuiltinPicture::MainPortrait:
      return MainPortrait();
    case BuiltinPicture::ResultsPortrait:
      return ResultsPortrait();
    case BuiltinPicture::PreviousGlyph:
      return PreviousGlyph();
    case BuiltinPicture::NextGlyph:
      return NextGlyph();
    case BuiltinPicture::ResultGlyph:
      return ResultGlyph();
    case BuiltinPicture::ExitGlyph:
      // Leaves the switch for the final return, so a value outside the enumeration also gets the
      // exit glyph and the function always has a reference to return.
      break;
  }
  return ExitGlyph();
}

// The reference stays valid until static destruction at program exit, so callers may keep it
// without copying the picture.
const Picture& WindowIcon() {
  return DecodedOnce<BuiltinPicture::WindowIcon>();
}
const Picture& MainPortrait() {
  return DecodedOnce<BuiltinPicture::MainPortrait>();
}
const Picture& ResultsPortrait() {
  return DecodedOnce<BuiltinPicture::ResultsPortrait>();
}
const Picture& PreviousGlyph() {
  return DecodedOnce<BuiltinPicture::PreviousGlyph>();
}
const Picture& NextGlyph() {
  return DecodedOnce<BuiltinPicture::NextGlyph>();
}
const Picture& ResultGlyph() {
  return DecodedOnce<BuiltinPicture::ResultGlyph>();
}
const Picture& ExitGlyph() {
  return DecodedOnce<BuiltinPicture::ExitGlyph>();
}
