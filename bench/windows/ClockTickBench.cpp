// What telling screen readers adds to a tick of the clock: the time label's caption changed on
// a form without its window (measured only), on the shown test window (measured, repainted, the
// names that follow the label checked, the events raised), and there again once a reader has
// asked for the window's object, in one run, in that order (no interleaving: a reader that has
// asked stays known). The time is no live region: a tick tells a name change only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "forms/MainUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/Application.h"
#include "gui/Label.h"
#include "gui/testing/TestInput.h"
#include "gui/win32/FormWindow.h"
// After the back end's headers, which set up <windows.h>.
#include <oleacc.h>

namespace {

int argc = 1;
char programName[] = "clock_tick_bench";
char* argv[] = {programName, nullptr};

const std::string kTimes[] = {"0:01", "0:02"};

// One program for the run, as the real one lives: its forms made once.
void StartProgram() {
  static const auto application = [] {
    auto made = std::make_unique<TApplication>(argc, argv);
    made->Initialize();
    CreateForms(*made);
    return made;
  }();
}

void ChangeCaptions(benchmark::State& state, TLabel& label) {
  int tick = 0;
  for (auto _ : state) {
    label.SetCaption(kTimes[tick++ & 1]);
    // What the changes queued (paints, events) is handled as the loop would, now and then.
    if ((tick & 63) == 0) TestInput::ProcessEvents();
  }
  TestInput::ProcessEvents();
}

// A label of the results window, which is not made until it is first shown.
void TimeLabelWithoutWindow(benchmark::State& state) {
  StartProgram();
  ChangeCaptions(state, Form5->Label4);
}

void TimeLabelShown(benchmark::State& state) {
  StartProgram();
  Form2->Show();
  TestInput::ProcessEvents();
  ChangeCaptions(state, Form2->Label1);
}

// Runs last: once a reader has asked, the program knows of one from then on.
void TimeLabelShownToAReader(benchmark::State& state) {
  StartProgram();
  Form2->Show();
  TestInput::ProcessEvents();
  IAccessible* client = nullptr;
  if (FAILED(AccessibleObjectFromWindow(NativeWindowOf(*Form2), static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&client)))) {
    state.SkipWithError("the window served no object");
    return;
  }
  ChangeCaptions(state, Form2->Label1);
  client->Release();
}

BENCHMARK(TimeLabelWithoutWindow);
BENCHMARK(TimeLabelShown);
BENCHMARK(TimeLabelShownToAReader);

}  // namespace

BENCHMARK_MAIN();
