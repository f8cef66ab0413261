#include "forms/resultatUnit.h"

#include "engine/DecimalText.h"
#include "engine/TestState.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "pictures/BuiltinPictures.h"

TForm5* Form5 = nullptr;

TForm5::TForm5()
    : Button1(*this),
      Edit1(*this),
      Edit2(*this),
      Edit3(*this),
      Label1(*this),
      Label2(*this),
      Label3(*this),
      Label4(*this),
      Image1(*this),
      Label5(*this),
      Edit4(*this) {
  SetBounds(176, 117, 389, 335);
  SetCaption("Результаты");
  SetFont({.Name = "MS Sans Serif", .Height = 11});
  SetIcon(WindowIcon());

  Label1.SetPosition(32, 24);
  Label1.SetCaption("Уважаемый(ая)");
  Image1.SetBounds(160, 32, 201, 249);
  Image1.SetPicture(ResultsPortrait());

  Edit2.SetBounds(16, 48, 113, 21);
  Edit2.SetText("Edit2");
  Edit2.SetTabOrder(2);
  Edit2.SetAccessibleName("Уважаемый(ая), фамилия");
  Edit3.SetBounds(16, 80, 113, 21);
  Edit3.SetText("Edit3");
  Edit3.SetTabOrder(3);
  Edit3.SetAccessibleName("Уважаемый(ая), имя");

  Label2.SetPosition(40, 120);
  Label2.SetCaption("Колличество");
  Label3.SetPosition(24, 136);
  Label3.SetCaption("правильных ответов");
  Edit1.SetBounds(16, 160, 113, 21);
  Edit1.SetTabOrder(1);

  // The IQ estimate sits in the free space between the count and the confirm button.
  Label5.SetPosition(44, 192);
  Label5.SetCaption("Оценка IQ");
  Edit4.SetBounds(16, 208, 113, 21);
  Edit4.SetReadOnly(true);
  Edit4.SetTabOrder(4);

  Button1.SetBounds(24, 256, 113, 25);
  Button1.SetCaption("Готово!");
  Button1.SetTabOrder(0);
  Button1.OnClick = [this] { Button1Click(); };

  Label4.SetPosition(8, 264);
}

void TForm5::ShowResults(int correctCount, const std::string& surname,
                         const std::string& firstName) {
  const std::string count = DecimalText(static_cast<unsigned>(correctCount));
  const std::string estimate = DecimalText(static_cast<unsigned>(IqEstimate(correctCount)));
  Edit1.SetText(count);
  Edit4.SetText(estimate);
  // What a sighted user takes in at a glance, for a screen reader to say as the window opens.
  // A reader is told that the time ran out just as this window opens, and may cut that short.
  const bool timeRanOut = Clock.ElapsedTicks >= TimeLimitTicks;
  SetAccessibleDescription(std::string(timeRanOut ? "Время вышло. " : "") + "Уважаемый(ая) " +
                           surname + " " + firstName + ". Правильных ответов: " + count + " из " +
                           DecimalText(static_cast<unsigned>(QuestionCount)) +
                           ". Оценка IQ: " + estimate + ".");
  Show();
  Edit2.SetText(surname);
  Edit3.SetText(firstName);
}

void TForm5::Button1Click() {
  // TestClick disabled this button when the test began; enabling it here lets the next person
  // register.
  Form1->registr.SetEnabled(true);
  // The registration edits keep their text between showings, so the previous names are cleared
  // here.
  Form3->Edit1.SetText("");
  Form3->Edit2.SetText("");
  Close();
}
