// The four windows as a screen reader reads them through the platform's accessibility interface
// (MSAA): every control a child of its form's client object, with the role of its kind and the
// name users read, read-only fields as such, and the running time announced as it changes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AccessibleTree.h"
#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/testing/TestInput.h"
#include "gui/testing/win32/AccessibleReader.h"
#include "gui/win32/FormWindow.h"
// After the back end's headers, which set up <windows.h>.
#include <oleacc.h>

namespace {

using Accessibility = FormsTest;

struct Seen {
  LONG role;
  std::string name;
  bool readOnly = false;

  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "role " << seen.role << " \"" << seen.name << "\"" << (seen.readOnly ? " read-only" : "");
}

RECT ScreenRectOf(const TControl& control) {
  POINT origin{control.Left(), control.Top()};
  ClientToScreen(NativeWindowOf(control.Owner()), &origin);
  return {origin.x, origin.y, origin.x + control.Width(), origin.y + control.Height()};
}

// The control a child of the form's client object stands for: its window, or its place.
const TControl* ControlOf(const TForm& form, const AccessibleReader::Child& child) {
  const TControl* found = nullptr;
  for (const TControl* control : form.Controls()) {
    const RECT place = ScreenRectOf(*control);
    const bool same = child.window != nullptr ? SiteOf(*control).window == child.window
                                              : SiteOf(*control).window == nullptr &&
                                                    EqualRect(&child.location, &place) != FALSE;
    if (!same) continue;
    if (found != nullptr) return nullptr;  // not told apart
    found = control;
  }
  return found;
}

LONG RoleOf(AccessibleKind kind) {
  switch (kind) {
    case AccessibleKind::Button:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleKind::Edit:
      return ROLE_SYSTEM_TEXT;
    case AccessibleKind::Text:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleKind::Picture:
      return ROLE_SYSTEM_GRAPHIC;
  }
  return 0;
}

TEST_F(Accessibility, EveryControlOfTheFourWindowsHasItsRoleAndTheNameUsersRead) {
  std::map<const TControl*, Seen> expected;
  for (const ExpectedAccessible& row : ExpectedAccessibleTree()) {
    expected[row.control] = {RoleOf(row.kind), row.name, row.readOnly};
  }

  for (TForm* form : std::vector<TForm*>{Form1, Form3, Form2, Form5}) {
    form->Show();
    TestInput::ProcessEvents();
    SCOPED_TRACE(form->Caption());
    HWND window = NativeWindowOf(*form);
    const auto frame = AccessibleReader::ReadObject(window, OBJID_WINDOW);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->role, ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(frame->name, form->Caption());

    std::map<const TControl*, Seen> seen;
    for (const AccessibleReader::Child& child : AccessibleReader::ReadChildren(window)) {
      const TControl* control = ControlOf(*form, child);
      ASSERT_NE(control, nullptr) << "a child that is no control: " << child.read.name;
      const bool readOnly = (child.read.state & STATE_SYSTEM_READONLY) != 0;
      EXPECT_TRUE(seen.emplace(control, Seen{child.read.role, child.read.name, readOnly}).second)
          << "a control twice: " << child.read.name;
    }
    std::map<const TControl*, Seen> expectedHere;
    for (const TControl* control : form->Controls()) {
      const auto row = expected.find(control);
      ASSERT_NE(row, expected.end()) << "a control with no expected name";
      expectedHere.insert(*row);
    }
    EXPECT_EQ(seen, expectedHere);
  }
}

// A screen reader reads the running time as it stands after each tick, told by the change.
TEST_F(Accessibility, RunningTimeIsAnnouncedAsTheClockShowsIt) {
  Register("Иванова", "Анна");
  StartTest();
  AccessibleReader::NameChanges announced(NativeWindowOf(*Form2));
  for (int tick = 0; tick < 2; ++tick) {
    Ticks(1);
    TestInput::ProcessEvents();
  }
  EXPECT_EQ(announced.Names(), (std::vector<std::string>{"0:01", "0:02"}));
}

}  // namespace
