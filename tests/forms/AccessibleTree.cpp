/*
 * Holds the expected side of the accessibility tests: the words for each kind of element, the
 * printouts shown when a comparison fails, and the table of what a reader should find for each
 * control. The table keys its rows by the addresses of controls in the global forms, so it can be
 * built only after the forms are created, and its rows are good only while those forms live. Tests
 * look rows up by control, so their order carries no meaning.
 */
#include "AccessibleTree.h"

#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"

std::string RoleText(AccessibleKind kind) {
  switch (kind) {
    case AccessibleKind::Window:
      return "window";
    case AccessibleKind::Dialog:
      return "dialog";
    case AccessibleKind::Button:
      return "button";
    case AccessibleKind::Edit:
      return "edit";
    case AccessibleKind::Text:
      return "text";
    case AccessibleKind::Status:
      return "status";
    case AccessibleKind::Picture:
      return "picture";
  }
  // The switch has no default, so a compiler can warn when a new kind lacks a word; a value
  // outside the enumeration ends here with an empty role.
  return {};
}

void PrintTo(const ScreenReaderKind& kind, std::ostream* out) {
  *out << kind.name;
}

// GoogleTest finds this overload by the argument's type and uses it in failure messages. Each
// level of depth indents by two spaces, so a button at depth 1, placed at (8, 8) and 75 by 25 in
// size, prints its place as (8, 8)-(83, 33).
void PrintTo(const AccessibleElement& element, std::ostream* out) {
  const AccessiblePlace& place = element.place;
  *out << std::string(static_cast<std::size_t>(element.depth) * 2, ' ') << element.role << " \""
       << element.name << "\"" << (element.readOnly ? " read-only" : "") << " at (" << place.left
       << ", " << place.top << ")-(" << place.right << ", " << place.bottom << ")";
  if (!element.description.empty()) *out << " described \"" << element.description << "\"";
}

// An edit or picture button takes its name from the labels beside or above it, so renaming a label
// means changing the control's row too: "Поле для " and "ответов" together name the test window's
// edit. Fields left out of a row mean not read-only and no description.
std::vector<ExpectedAccessible> ExpectedAccessibleTree() {
  using enum AccessibleKind;
  return {
      {&Form1->registr, Button, "Регистрация"},
      {&Form1->Test, Button, "Пройти тест"},
      {&Form1->Exit, Button, "Выход"},
      {&Form1->Image1, Picture, ""},
      {&Form1->Label1, Text, "Знаете ли вы Кальмирова?"},

      {&Form3->Label1, Text, "Фамилия"},
      {&Form3->Label2, Text, "Имя"},
      {&Form3->Edit1, Edit, "Фамилия"},
      {&Form3->Edit2, Edit, "Имя"},
      {&Form3->Button1, Button, "Готово!"},

      {&Form2->Image1, Picture, ""},
      {&Form2->BitBtn1, Button, "Предыдущий вопрос"},
      {&Form2->BitBtn2, Button, "Следующий вопрос"},
      {&Form2->BitBtn3, Button, "Результат"},
      {&Form2->BitBtn4, Button, "Выход"},
      {&Form2->Edit1, Edit, "Поле для ответов"},
      {&Form2->Label1, Status, "Прошло времени"},
      {&Form2->Label2, Text, "Время"},
      {&Form2->Label3, Text, "Поле для "},
      {&Form2->Label4, Text, "ответов"},
      {&Form2->Label5, Text, "Следующий"},
      {&Form2->Label6, Text, "вопрос"},
      {&Form2->Label7, Text, "Предыдущий"},
      {&Form2->Label8, Text, "вопрос"},
      {&Form2->Label9, Text, "Результат"},
      {&Form2->Label10, Text, "Выход"},

      {&Form5->Button1, Button, "Готово!"},
      {&Form5->Edit1, Edit, "Колличество правильных ответов"},
      // Both name fields stand under the greeting, and say which name each holds.
      {&Form5->Edit2, Edit, "Уважаемый(ая), фамилия"},
      {&Form5->Edit3, Edit, "Уважаемый(ая), имя"},
      {&Form5->Label1, Text, "Уважаемый(ая)"},
      {&Form5->Label2, Text, "Колличество"},
      {&Form5->Label3, Text, "правильных ответов"},
      {&Form5->Label4, Text, ""},
      {&Form5->Image1, Picture, ""},
      {&Form5->Label5, Text, "Оценка IQ"},
      {&Form5->Edit4, Edit, "Оценка IQ", true},
  };
}
