#include "forms/MainUnit.h"

#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/Application.h"
#include "pictures/BuiltinPictures.h"

TForm1* Form1 = nullptr;
TestState CurrentTest;
Registrant CurrentRegistrant;
TestClock Clock;

TForm1::TForm1() : registr(*this), Test(*this), Exit(*this), Image1(*this), Label1(*this) {
  SetBounds(181, 100, 459, 348);
  SetCaption("");
  // The caption stays blank as designed; a screen reader still needs to say which program this is.
  SetAccessibleName("Тест IQ");
  SetFont({.Name = "Arial", .Height = 48, .Bold = true, .Italic = true});
  SetIcon(WindowIcon());
  OnCreate = [this] { FormCreate(); };

  Image1.SetBounds(32, 56, 201, 249);
  Image1.SetPicture(MainPortrait());

  // Arial's metric twin sets this caption 269 pixels wide; condensed, it ends before the buttons
  // at its designed 240.
  Label1.SetFont({.Name = "Arial", .Height = 19, .Bold = true, .Italic = true, .Stretch = 89});
  Label1.SetPosition(8, 16);
  Label1.SetCaption("Знаете ли вы Кальмирова?");

  const TFont buttonFont{.Name = "Arial", .Height = 21};
  struct ButtonDesign {
    TButton& button;
    int top;
    const char* caption;
    void (TForm1::*click)();
  };
  const ButtonDesign buttons[] = {
      {registr, 24, "Регистрация", &TForm1::registrClick},
      {Test, 80, "Пройти тест", &TForm1::TestClick},
      {Exit, 264, "Выход", &TForm1::ExitClick},
  };
  int tabOrder = 0;
  for (const ButtonDesign& design : buttons) {
    design.button.SetBounds(272, design.top, 161, 49);
    design.button.SetCaption(design.caption);
    design.button.SetFont(buttonFont);
    design.button.SetCursor(TCursor::HandPoint);
    design.button.SetTabOrder(tabOrder++);
    design.button.OnClick = [this, click = design.click] { (this->*click)(); };
  }
  Test.SetEnabled(false);
}

void TForm1::FormCreate() {
  CurrentTest.FillAnswerKey();
}

void TForm1::registrClick() {
  Form3->Show();
}

// StartTest comes before the picture is loaded, since it sets the question number that the file
// name is built from. The clock starts after the load, so an error thrown there leaves the clock
// stopped and registration enabled.
void TForm1::TestClick() {
  // A click during a running test is ignored; otherwise it would wipe the answers given so far.
  if (Clock.Running) return;
  CurrentTest.StartTest();
  // A new test never inherits text left in the answer field by the last one.
  Form2->Edit1.SetText("");
  Form2->Show();
  Form2->LoadQuestionPicture();
  Form2->StartClock();
  registr.SetEnabled(false);
}

void TForm1::ExitClick() {
  Close();
}

void CreateForms(TApplication& application) {
  // TApplication::Adopt takes the first form it receives as the main one, so Form1 must stay
  // first.
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.CreateForm(Form3);
  application.CreateForm(Form5);
}

int RunProgram(int argc, char** argv) {
  TApplication application(argc, argv);
  application.Initialize();
  CreateForms(application);
  application.Run();
  return 0;
}
