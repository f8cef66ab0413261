#include "gui/Timer.h"

#include "gui/Boundary.h"

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Schedule();
}

// An interval of 0 means no events.
void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Schedule();
}

void TTimer::HoldPlatformEvents(bool held) {
  if (held == held_) return;
  held_ = held;
  Schedule();
}

void TTimer::DeliverTimerEvent() {
  if (!enabled_) return;
  // A copy, so that a handler that replaces itself finishes running.
  const auto handler = OnTimer;
  RunAtBoundary(handler);
}
