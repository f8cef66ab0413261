#pragma once

#include <span>
#include <string_view>

#include "pictures/Picture.h"

// The pictures stored inside the program. Each is decoded once, on first use, through the same
// decoders as a question picture, and lives until the program ends.
const Picture& WindowIcon();       // 48 x 48, from a 24-bit icon
const Picture& MainPortrait();     // 200 x 243, from a 24-bit BMP
const Picture& ResultsPortrait();  // 200 x 247, from a baseline JFIF JPEG
const Picture& PreviousGlyph();    // 40 x 40, a hand pointing left
const Picture& NextGlyph();        // 40 x 40, a hand pointing right
const Picture& ResultGlyph();      // 40 x 40, thumb and forefinger forming a ring
const Picture& ExitGlyph();        // 40 x 40, an open palm

enum class BuiltinPicture {
  WindowIcon,
  MainPortrait,
  ResultsPortrait,
  PreviousGlyph,
  NextGlyph,
  ResultGlyph,
  ExitGlyph,
};

// The stored file, byte for byte, and the extension that selects its decoder ("ico", "bmp", "jpg").
std::span<const unsigned char> BuiltinPictureBytes(BuiltinPicture which);
std::string_view BuiltinPictureExtension(BuiltinPicture which);

// The same picture as the named function above returns.
const Picture& BuiltinPictureOf(BuiltinPicture which);
