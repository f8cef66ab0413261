#pragma once

#include <functional>
#include <memory>

class TForm;

// Each timer event runs OnTimer once, however late it comes.
class TTimer {
 public:
  explicit TTimer(TForm& owner);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);

  std::function<void()> OnTimer;

  // Delivers one timer event as the event loop would, when enabled; tests drive time with it.
  void DeliverTimerEvent();
  // A test that drives time itself holds the platform's own events, so that a slow run sees no
  // tick it did not deliver. Enabled() and Interval() read as before.
  void HoldPlatformEvents(bool held);

  struct Impl;

 private:
  // The back end starts the platform timer when Runs(), else stops it.
  void Schedule();
  bool Runs() const { return enabled_ && interval_ > 0 && !held_; }

  std::unique_ptr<Impl> impl_;
  // Enabled when made, as a timer is expected to be; forms that want it idle say so.
  bool enabled_ = true;
  int interval_ = 1000;
  bool held_ = false;
};
