#pragma once

#include <functional>
#include <string>

#include "gui/Control.h"

class TButton : public TControl {
 public:
  explicit TButton(TForm& owner);

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  std::function<void()> OnClick;

 private:
  // The back end shows caption_, every "&" as written.
  void ShowCaption();

  std::string caption_;
};
