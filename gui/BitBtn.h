#pragma once

#include <functional>

#include "gui/Control.h"

class Picture;

// A button showing one glyph and no caption; its disabled and pressed looks derive from the glyph.
class TBitBtn : public TControl {
 public:
  explicit TBitBtn(TForm& owner);

  void SetGlyph(const Picture& glyph);

  std::function<void()> OnClick;
};
