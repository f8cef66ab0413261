#pragma once

#include <string>

#include "gui/Control.h"

// Sizes itself to its caption and font; only its position is set.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm& owner);

  void SetPosition(int left, int top);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  bool TakesFocus() const override { return false; }

 private:
  // The back end measures and draws caption_, or one space when it is empty.
  void AdjustBounds() override;

  std::string caption_;
};
