/*
 * Runs a form timer on a precise QTimer whose timeouts call DeliverTimerEvent; Schedule starts it
 * with interval_ while Runs() holds, else stops it.
 */
#include "gui/Timer.h"

#include <QTimer>

struct TTimer::Impl {
  QTimer timer;
};

TTimer::TTimer(TForm&) : impl_(std::make_unique<Impl>()) {
  impl_->timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { DeliverTimerEvent(); });
  Schedule();
}

TTimer::~TTimer() = default;

void TTimer::Schedule() {
  if (Runs()) {
    impl_->timer.start(interval_);
  } else {
    impl_->timer.stop();
  }
}
