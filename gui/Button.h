#pragma once

#include <functional>
#include <string>

#include "gui/Control.h"

class TButton : public TControl {
 public:
  explicit TButton(TForm& owner);

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  std::function<void()> OnClick;
};
