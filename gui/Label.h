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

  // Makes the label its window's status line, which a screen reader finds when asked for it,
  // named `title` followed by the caption, as it stands at each reading.
  void SetStatusTitle(const std::string& title);
  bool IsStatus() const { return !statusTitle_.empty(); }
  const std::string& StatusTitle() const { return statusTitle_; }

 private:
  // The back end measures and draws caption_, or one space when it is empty.
  void AdjustBounds() override;

  std::string caption_;
  std::string statusTitle_;
};
