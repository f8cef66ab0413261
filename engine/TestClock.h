#pragma once

#include <cstdint>
#include <string>

inline constexpr int TickInterval = 1000;  // milliseconds between two ticks
inline constexpr int TimeLimitTicks = 1800;

struct TickResult {
  std::string Text;
  bool LimitReached;
};

// Counts timer events, not wall-clock time: a late or merged event still adds exactly one tick.
struct TestClock {
  std::int32_t ElapsedTicks = 0;
  bool Running = false;

  void StartClock();
  void StopClock();
  TickResult Tick();
};

// "m:ss": minutes without leading zeros (never wrapping into hours), seconds always two digits.
std::string ClockText(int ticks);
