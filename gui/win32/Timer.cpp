#include "gui/Timer.h"

#include <map>

#include "gui/win32/Win32Bridge.h"

namespace {

// Thread timers: their WM_TIMER is dispatched by every message loop of the thread, an error
// report's own included.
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
  UINT_PTR id = 0;
};

TTimer::TTimer(TForm&) : impl_(std::make_unique<Impl>()) {
  Schedule();
}

TTimer::~TTimer() {
  enabled_ = false;
  Schedule();
}

void TTimer::Schedule() {
  if (impl_->id != 0) {
    KillTimer(nullptr, impl_->id);
    Running().erase(impl_->id);
    impl_->id = 0;
  }
  if (Runs()) {
    impl_->id = SetTimer(nullptr, 0, static_cast<UINT>(interval_), &Elapsed);
    if (impl_->id != 0) Running()[impl_->id] = this;
  }
}
