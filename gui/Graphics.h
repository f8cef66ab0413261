#pragma once

#include <string>

enum class TColor { WindowText, Red };

enum class TCursor { Default, HandPoint };

// Height is the character height in pixels at 96 dpi, as the windows are designed.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = 11;
  bool Bold = false;
  bool Italic = false;
  TColor Color = TColor::WindowText;
  // Width of the letters in percent of the face's own, for text that must fit a designed width.
  int Stretch = 100;
};
