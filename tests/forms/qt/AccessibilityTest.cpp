// The four windows as a screen reader reads them, through Qt's accessibility interfaces: every
// control's role and name, read-only fields as such, and the running time announced.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "AccessibleTree.h"
#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/qt/QtBridge.h"
#include "gui/testing/TestInput.h"

namespace {

using Accessibility = FormsTest;

struct Seen {
  QAccessible::Role role;
  std::string name;
  bool readOnly = false;
};

QAccessibleInterface* InterfaceOf(const TControl& control) {
  return QAccessible::queryAccessibleInterface(WidgetOf(control));
}

QAccessible::Role RoleOf(AccessibleKind kind) {
  switch (kind) {
    case AccessibleKind::Button:
      return QAccessible::PushButton;
    case AccessibleKind::Edit:
      return QAccessible::EditableText;
    case AccessibleKind::Text:
      return QAccessible::StaticText;
    case AccessibleKind::Picture:
      return QAccessible::Graphic;
  }
  return QAccessible::NoRole;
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
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WindowOf(*form));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), form->Caption());

    for (const TControl* control : form->Controls()) {
      const auto row = expected.find(control);
      ASSERT_NE(row, expected.end()) << "a control with no expected name";
      QAccessibleInterface* shown = InterfaceOf(*control);
      ASSERT_NE(shown, nullptr);
      SCOPED_TRACE(row->second.name);
      EXPECT_EQ(shown->role(), row->second.role);
      EXPECT_EQ(shown->text(QAccessible::Name).toStdString(), row->second.name);
      EXPECT_EQ(static_cast<bool>(shown->state().readOnly), row->second.readOnly);
      // Reached from the window, as a screen reader walks it.
      EXPECT_EQ(window->indexOfChild(shown) >= 0, true);
    }
  }
}

// A screen reader reads the running time as it stands after each tick. (The change is also
// announced as a name-change event, which Qt delivers only while a screen reader is attached.)
TEST_F(Accessibility, RunningTimeReadsAsTheClockShowsIt) {
  Register("Иванова", "Анна");
  StartTest();
  QAccessibleInterface* time = InterfaceOf(Form2->Label1);
  ASSERT_NE(time, nullptr);
  std::vector<std::string> read;
  for (int tick = 0; tick < 2; ++tick) {
    Ticks(1);
    read.push_back(time->text(QAccessible::Name).toStdString());
  }
  EXPECT_EQ(read, (std::vector<std::string>{"0:01", "0:02"}));
}

}  // namespace
