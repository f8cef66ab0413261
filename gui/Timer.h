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

  bool Enabled() const;
  void SetEnabled(bool enabled);
  int Interval() const;
  void SetInterval(int milliseconds);

  std::function<void()> OnTimer;

  // Delivers one timer event as the event loop would, when enabled; tests drive time with it.
  void DeliverTimerEvent();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
