// The four windows as a screen reader reads them, through Qt's accessibility interfaces: every
// control's role and name, read-only fields as such, and the running time announced.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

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

TEST_F(Accessibility, EveryControlOfTheFourWindowsHasItsRoleAndTheNameUsersRead) {
  constexpr auto Button = QAccessible::PushButton;
  constexpr auto Edit = QAccessible::EditableText;
  constexpr auto Text = QAccessible::StaticText;
  constexpr auto Picture = QAccessible::Graphic;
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
