#include "gui/Timer.h"

#include <QTimer>

#include "gui/QtBridge.h"

struct TTimer::Impl {
  QTimer timer;
  bool enabled = true;
  int interval = 1000;

  // An interval of 0 means no events.
  void Update() {
    if (enabled && interval > 0) {
      timer.start(interval);
    } else {
      timer.stop();
    }
  }
};

// Enabled when made, as a timer is expected to be; forms that want it idle say so.
TTimer::TTimer(TForm&) : impl_(std::make_unique<Impl>()) {
  impl_->timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { DeliverTimerEvent(); });
  impl_->Update();
}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const {
  return impl_->enabled;
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == impl_->enabled) return;
  impl_->enabled = enabled;
  impl_->Update();
}

int TTimer::Interval() const {
  return impl_->interval;
}

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == impl_->interval) return;
  impl_->interval = milliseconds;
  impl_->Update();
}

void TTimer::DeliverTimerEvent() {
  if (!impl_->enabled) return;
  const auto handler = OnTimer;
  RunAtBoundary(handler);
}
