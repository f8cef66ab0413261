// The four windows as a screen reader reads them through the platform's accessibility interface
// (MSAA): every control a child of its form's client object, with the role of its kind and the
// name users read, read-only fields as such, and the running time announced as it changes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

TEST_F(Accessibility, EveryControlOfTheFourWindowsHasItsRoleAndTheNameUsersRead) {
  constexpr LONG Button = ROLE_SYSTEM_PUSHBUTTON;
  constexpr LONG Edit = ROLE_SYSTEM_TEXT;
  constexpr LONG Text = ROLE_SYSTEM_STATICTEXT;
  constexpr LONG Picture = ROLE_SYSTEM_GRAPHIC;
  const std::map<const TControl*, Seen> expected = {
      {&Form1->registr, {Button, "Регистрация"}},
      {&Form1->Test, {Button, "Пройти тест"}},
      {&Form1->Exit, {Button, "Выход"}},
      {&Form1->Image1, {Picture, ""}},
      {&Form1->Label1, {Text, "Знаете ли вы Кальмирова?"}},

      {&Form3->Label1, {Text, "Фамилия"}},
      {&Form3->Label2, {Text, "Имя"}},
      {&Form3->Edit1, {Edit, "Фамилия"}},
      {&Form3->Edit2, {Edit, "Имя"}},
      {&Form3->Button1, {Button, "Готово!"}},

      {&Form2->Image1, {Picture, ""}},
      {&Form2->BitBtn1, {Button, "Предыдущий вопрос"}},
      {&Form2->BitBtn2, {Button, "Следующий вопрос"}},
      {&Form2->BitBtn3, {Button, "Результат"}},
      {&Form2->BitBtn4, {Button, "Выход"}},
      {&Form2->Edit1, {Edit, "Поле для ответов"}},
      {&Form2->Label1, {Text, ""}},
      {&Form2->Label2, {Text, "Время"}},
      {&Form2->Label3, {Text, "Поле для "}},
      {&Form2->Label4, {Text, "ответов"}},
      {&Form2->Label5, {Text, "Следующий"}},
      {&Form2->Label6, {Text, "вопрос"}},
      {&Form2->Label7, {Text, "Предыдущий"}},
      {&Form2->Label8, {Text, "вопрос"}},
      {&Form2->Label9, {Text, "Результат"}},
      {&Form2->Label10, {Text, "Выход"}},

      {&Form5->Button1, {Button, "Готово!"}},
      {&Form5->Edit1, {Edit, "Колличество правильных ответов"}},
      // Both name fields stand under the greeting.
      {&Form5->Edit2, {Edit, "Уважаемый(ая)"}},
      {&Form5->Edit3, {Edit, "Уважаемый(ая)"}},
      {&Form5->Label1, {Text, "Уважаемый(ая)"}},
      {&Form5->Label2, {Text, "Колличество"}},
      {&Form5->Label3, {Text, "правильных ответов"}},
      {&Form5->Label4, {Text, ""}},
      {&Form5->Image1, {Picture, ""}},
      {&Form5->Label5, {Text, "Оценка IQ"}},
      {&Form5->Edit4, {Edit, "Оценка IQ", true}},
  };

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
