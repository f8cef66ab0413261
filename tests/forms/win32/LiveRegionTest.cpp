// What only MSAA needs: a reader says a static text's new name unasked only when it is a live
// region's, and only announcements are.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FormsFixture.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "gui/testing/TestInput.h"
#include "gui/testing/win32/AccessibleReader.h"
#include "gui/win32/FormWindow.h"

namespace {

using LiveRegion = FormsTest;

struct Unasked {
  const char* what;
  TForm* (*form)();
  std::function<void()> change;
};

// A reader says a live region's new text unasked; neither the running time nor a label's new
// caption is one.
TEST_F(LiveRegion, TimeAndCaptionsAreNotSaidUnasked) {
  const std::vector<Unasked> changes{
      {"two ticks", []() -> TForm* { return Form2; },
       [this] {
         Register("Иванова", "Анна");
         StartTest();
         Form2->Timer1.SetInterval(0);
         Ticks(2);
       }},
      {"a label renamed", []() -> TForm* { return Form3; },
       [] { Form3->Label1.SetCaption("Ф.И.О."); }},
  };
  for (const Unasked& change : changes) {
    SCOPED_TRACE(change.what);
    change.form()->Show();
    TestInput::ProcessEvents();
    AccessibleReader::NameChanges said(NativeWindowOf(*change.form()),
                                       EVENT_OBJECT_LIVEREGIONCHANGED);
    change.change();
    TestInput::ProcessEvents();
    EXPECT_EQ(said.Names(), std::vector<std::string>{});
  }
}

}  // namespace
