#include "gui/testing/TestInput.h"

#include <algorithm>

#include "gui/Timer.h"

namespace TestInput {

// An interval of 0 gives no timer events at all, so the shortest wait is 1 ms.
RunLater::RunLater(TForm& owner, int milliseconds, std::function<void()> action)
    : timer_(std::make_unique<TTimer>(owner)) {
  timer_->SetInterval(std::max(1, milliseconds));
  timer_->OnTimer = [this, action = std::move(action)] {
    timer_->SetEnabled(false);
    action();
  };
}

RunLater::~RunLater() = default;

}  // namespace TestInput
