#include "gui/Timer.h"

#include <map>

#include "gui/win32/Win32Bridge.h"

namespace {

// Thread timers: their WM_TIMER is dispatched by any message loop of the thread, a report's
// own included.
std::map<UINT_PTR, TTimer*>& Running() {
  static std::map<UINT_PTR, TTimer*> timers;
  return timers;
}

void CALLBACK Elapsed(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Running().find(id);
  if (found != Running().end()) found->second->DeliverTimerEvent();
}

}  // namespace

struct TTimer::Impl {
  TTimer* owner = nullptr;
  UINT_PTR id = 0;
  bool enabled = true;
  int interval = 1000;

  // An interval of 0 means no events.
  void Update() {
    if (id != 0) {
      KillTimer(nullptr, id);
      Running().erase(id);
      id = 0;
    }
    if (enabled && interval > 0) {
      id = SetTimer(nullptr, 0, static_cast<UINT>(interval), &Elapsed);
      if (id != 0) Running()[id] = owner;
    }
  }
};

// Enabled when made, as a timer is expected to be; forms that want it idle say so.
TTimer::TTimer(TForm&) : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->Update();
}

TTimer::~TTimer() {
  impl_->enabled = false;
  impl_->Update();
}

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
