/*
 * Counts ticks and turns the count into clock text; the caller supplies the ticks, and Tick itself
 * does not consult Running.
 */
#include "engine/TestClock.h"

#include "engine/DecimalText.h"

void TestClock::StartClock() {
  ElapsedTicks = 0;
  Running = true;
}

void TestClock::StopClock() {
  Running = false;
}

TickResult TestClock::Tick() {
  ++ElapsedTicks;
  // Equality reports the limit on tick 1800 alone, with the text 30:00; the ticks before and after
  // it return false.
  return {ClockText(ElapsedTicks), ElapsedTicks == TimeLimitTicks};
}

std::string ClockText(int ticks) {
  const auto minutes = static_cast<std::uint32_t>(ticks / 60);
  const auto seconds = static_cast<std::uint32_t>(ticks % 60);
  return DecimalText(minutes) + (seconds < 10 ? ":0" : ":") + DecimalText(seconds);
}
