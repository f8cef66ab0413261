#pragma once

#include <string>

#include "gui/Control.h"

// A single-line edit with no length limit and no input filter.
class TEdit : public TControl {
 public:
  explicit TEdit(TForm& owner);

  std::string Text() const;
  void SetText(const std::string& text);
  void SetReadOnly(bool readOnly);
};
