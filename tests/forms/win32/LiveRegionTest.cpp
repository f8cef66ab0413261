// What only MSAA needs: a reader says a static text's new name unasked only when it is a live
// region's, and the running time is one.
#include <gtest/gtest.h>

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

TEST_F(LiveRegion, RunningTimeIsSaidAsTheClockShowsIt) {
  Register("Иванова", "Анна");
  StartTest();
  // The clock is the test's to tick.
  Form2->Timer1.SetInterval(0);
  AccessibleReader::NameChanges said(NativeWindowOf(*Form2), EVENT_OBJECT_LIVEREGIONCHANGED);
  for (int tick = 0; tick < 2; ++tick) {
    Ticks(1);
    TestInput::ProcessEvents();
  }
  EXPECT_EQ(said.Names(), (std::vector<std::string>{"0:01", "0:02"}));
}

// A name that follows a label is not a live region's: a reader says it when it reaches the field.
TEST_F(LiveRegion, NamesThatFollowALabelAreNotSaidUnasked) {
  Form3->Show();
  TestInput::ProcessEvents();
  AccessibleReader::NameChanges said(NativeWindowOf(*Form3), EVENT_OBJECT_LIVEREGIONCHANGED);
  Form3->Label1.SetCaption("Ф.И.О.");
  TestInput::ProcessEvents();
  EXPECT_EQ(said.Names(), (std::vector<std::string>{"Ф.И.О."}));
}

}  // namespace
