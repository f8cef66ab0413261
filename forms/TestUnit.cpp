#include "forms/TestUnit.h"

#include "engine/DecimalText.h"
#include "forms/MainUnit.h"
#include "forms/resultatUnit.h"
#include "pictures/BuiltinPictures.h"

TForm2* Form2 = nullptr;

namespace {

// When a screen reader is told that time is running out.
constexpr int WarningTicks = TimeLimitTicks - 5 * 60;

std::string QuestionTitle(int question) {
  return "Вопрос " + DecimalText(static_cast<unsigned>(question)) + " из " +
         DecimalText(static_cast<unsigned>(QuestionCount));
}

}  // namespace

TForm2::TForm2()
    : Image1(*this),
      BitBtn1(*this),
      BitBtn2(*this),
      BitBtn3(*this),
      BitBtn4(*this),
      Edit1(*this),
      Label1(*this),
      Timer1(*this),
      Label2(*this),
      Label3(*this),
      Label4(*this),
      Label5(*this),
      Label6(*this),
      Label7(*this),
      Label8(*this),
      Label9(*this),
      Label10(*this) {
  SetBounds(41, -1, 456, 592);
  SetCaption("Тест IQ");
  SetFont({.Name = "MS Sans Serif", .Height = 11});
  SetIcon(WindowIcon());
  OnClose = [this] { FormClose(); };

  Image1.SetBounds(8, 0, 350, 560);

  const TFont small{.Name = "MS Sans Serif", .Height = 8};
  struct LabelDesign {
    TLabel& label;
    int left;
    int top;
    const char* caption;
    bool small;
  };
  const LabelDesign labels[] = {
      {Label2, 384, 16, "Время", false},    {Label3, 376, 120, "Поле для ", false},
      {Label4, 384, 136, "ответов", false}, {Label5, 376, 176, "Следующий", true},
      {Label6, 384, 192, "вопрос", true},   {Label7, 376, 280, "Предыдущий", true},
      {Label8, 384, 296, "вопрос", false},  {Label9, 376, 392, "Результат", false},
      {Label10, 384, 480, "Выход", false},
  };
  for (const LabelDesign& design : labels) {
    if (design.small) design.label.SetFont(small);
    design.label.SetPosition(design.left, design.top);
    design.label.SetCaption(design.caption);
  }
  // Set in the stand-in face this caption would end 2 pixels past the buttons under it (67 pixels
  // from 376); condensed it ends inside their column, as it reads.
  Label7.SetFont({.Name = "MS Sans Serif", .Height = 8, .Stretch = 95});
  Label1.SetFont({.Name = "MS Sans Serif", .Height = 11, .Bold = true, .Color = TColor::Red});
  Label1.SetPosition(393, 40);
  Label1.SetStatusTitle("Прошло времени");

  Edit1.SetBounds(368, 152, 73, 21);
  Edit1.SetTabOrder(0);

  struct ButtonDesign {
    TBitBtn& button;
    int top;
    const Picture& glyph;
    void (TForm2::*click)();
    int tabOrder;
  };
  const ButtonDesign buttons[] = {
      {BitBtn2, 208, NextGlyph(), &TForm2::BitBtn2Click, 1},
      {BitBtn1, 312, PreviousGlyph(), &TForm2::BitBtn1Click, 2},
      {BitBtn3, 408, ResultGlyph(), &TForm2::BitBtn3Click, 3},
      {BitBtn4, 496, ExitGlyph(), &TForm2::BitBtn4Click, 4},
  };
  for (const ButtonDesign& design : buttons) {
    design.button.SetBounds(368, design.top, 73, 65);
    design.button.SetGlyph(design.glyph);
    design.button.SetTabOrder(design.tabOrder);
    design.button.OnClick = [this, click = design.click] { (this->*click)(); };
  }

  Timer1.SetEnabled(false);
  Timer1.SetInterval(TickInterval);
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

// The count returns to zero before the timer is enabled, so the first tick of a new test reads
// 0:01 whatever the last test reached.
void TForm2::StartClock() {
  Clock.StartClock();
  Timer1.SetEnabled(true);
}

void TForm2::LoadQuestionPicture() {
  // Emptied first, so that a picture that fails to load never stands for another question.
  Image1.Clear();
  DescribeCurrentQuestion();
  Image1.LoadFromFile(QuestionPicturePath(CurrentTest.CurrentQuestion));
  if (!Image1.CurrentPicture().Text().empty()) {
    Image1.SetAccessibleDescription(Image1.CurrentPicture().Text());
  }
}

// Read with whichever of these a screen reader reaches.
void TForm2::DescribeCurrentQuestion() {
  const std::string title = QuestionTitle(CurrentTest.CurrentQuestion);
  Image1.SetAccessibleName(title);
  for (TControl* control : std::initializer_list<TControl*>{&Image1, &Edit1, &BitBtn2, &BitBtn1}) {
    control->SetAccessibleDescription(title);
  }
}

// The field shows the new question's answer before the picture loads: when loading fails, the
// next move must not record the previous question's text as this one's answer.
void TForm2::ShowCurrentQuestion() {
  Edit1.SetText(CurrentTest.CurrentAnswer());
  // The focus stays on the button pressed: a screen reader tells of the move only when told.
  Announce(QuestionTitle(CurrentTest.CurrentQuestion));
  LoadQuestionPicture();
}

void TForm2::BitBtn2Click() {
  // RecordAnswer writes to the current question, so it must run before the number changes;
  // afterwards the text would land on the neighbouring question.
  CurrentTest.RecordAnswer(Edit1.Text());
  CurrentTest.NextQuestion();
  ShowCurrentQuestion();
}

void TForm2::BitBtn1Click() {
  CurrentTest.RecordAnswer(Edit1.Text());
  // From question 1 this wraps round to question 40, just as the next button wraps from 40 to 1.
  CurrentTest.PreviousQuestion();
  ShowCurrentQuestion();
}

void TForm2::BitBtn3Click() {
  FinishTest();
}

void TForm2::FinishTest() {
  // The last answer is still in the field alone, since no move has stored it; without this step it
  // would be missing from the score.
  CurrentTest.RecordAnswer(Edit1.Text());
  Edit1.SetText("");
  // Scoring refreshes CorrectCount, which the results window is given on the next line.
  CurrentTest.ScoreAnswers();
  Form5->ShowResults(CurrentTest.CorrectCount, CurrentRegistrant.Surname,
                     CurrentRegistrant.FirstName);
  Close();
}

void TForm2::BitBtn4Click() {
  // Leaving this way skips the results window, whose button would otherwise enable registration
  // again after TestClick disabled it.
  Form1->registr.SetEnabled(true);
  Close();
  Edit1.SetText("");
}

void TForm2::Timer1Timer() {
  const TickResult tick = Clock.Tick();
  Label1.SetCaption(tick.Text);
  if (Clock.ElapsedTicks == WarningTicks) Announce("Осталось 5 минут");
  if (!tick.LimitReached) return;
  Announce("Время вышло");
  FinishTest();
}

void TForm2::FormClose() {
  Clock.StopClock();
  Timer1.SetEnabled(false);
}
