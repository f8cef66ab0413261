#pragma once

#include <string>

#include "gui/Control.h"

// Sizes itself to its caption and font; only its position is set.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm& owner);

  void SetPosition(int left, int top);
  std::string Caption() const;
  void SetCaption(const std::string& caption);

 private:
  void AdjustBounds() override;
};
