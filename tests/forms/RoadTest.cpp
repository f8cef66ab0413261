/*
 * Drives the windows through whole sessions: registering, starting a test, answering, leaving or
 * finishing it and confirming the results. Input goes in as clicks, typing and ticks, and the
 * checks read both the windows and the shared state behind them, CurrentRegistrant, CurrentTest
 * and Clock. Order matters, since the test command is disabled until a registration is confirmed.
 */
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/testing/TestInput.h"

namespace {

using RoadOfOneTest = FormsTest;

TEST_F(RoadOfOneTest, FromRegistrationToConfirmedResults) {
  EXPECT_TRUE(Form1->Visible());
  EXPECT_FALSE(Form2->Visible() || Form3->Visible() || Form5->Visible());
  EXPECT_TRUE(Form1->registr.Enabled());
  EXPECT_FALSE(Form1->Test.Enabled());

  Register("Иванова", "Анна");
  EXPECT_FALSE(Form3->Visible());
  EXPECT_TRUE(Form1->Test.Enabled());
  EXPECT_EQ(CurrentRegistrant.Surname, "Иванова");
  EXPECT_EQ(CurrentRegistrant.FirstName, "Анна");

  StartTest();
  ASSERT_TRUE(Form2->Visible());
  EXPECT_EQ(ShownQuestion(), 1);
  EXPECT_TRUE(Clock.Running);
  EXPECT_TRUE(Form2->Timer1.Enabled());
  EXPECT_FALSE(Form1->registr.Enabled());
  EXPECT_TRUE(Form2->Edit1.Focused());

  // Questions 1 to 17 answered from the key, the 17th left in the field for the result button.
  for (int question = 1; question <= 17; ++question) {
    // The key table counts from 0 and the questions from 1, so question 17 takes entry 16.
    Type(Form2->Edit1, std::string(AnswerKeyTable[question - 1]));
    if (question < 17) Click(Form2->BitBtn2);
    // After a click the next question shows: answering 16 leads to 17. Question 17 gets no click,
    // so it stays on show with its answer still only in the field.
    ASSERT_EQ(ShownQuestion(), question + (question < 17 ? 1 : 0));
  }
  // 65 ticks are one minute and five seconds, and the seconds are padded to two digits.
  Ticks(65);
  EXPECT_EQ(Form2->Label1.Caption(), "1:05");

  Click(Form2->BitBtn3);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Clock.Running);
  EXPECT_FALSE(Form2->Timer1.Enabled());
  ASSERT_TRUE(Form5->Visible());
  // A count of 17 needs the last answer too, so the result button must have recorded the field
  // before scoring.
  EXPECT_EQ(Form5->Edit1.Text(), "17");
  EXPECT_EQ(Form5->Edit2.Text(), "Иванова");
  EXPECT_EQ(Form5->Edit3.Text(), "Анна");
  EXPECT_EQ(Form5->Edit4.Text(), "117");
  EXPECT_EQ(Form2->Edit1.Text(), "");
  EXPECT_FALSE(Form1->registr.Enabled()) << "registration waits for the results' confirm";

  Click(Form5->Button1);
  EXPECT_FALSE(Form5->Visible());
  EXPECT_TRUE(Form1->registr.Enabled());
  EXPECT_EQ(Form3->Edit1.Text(), "");
  EXPECT_EQ(Form3->Edit2.Text(), "");
  EXPECT_EQ(CurrentRegistrant.Surname, "Иванова") << "the registrant itself is kept";
  EXPECT_TRUE(Form1->Test.Enabled());
  EXPECT_TRUE(reports.empty());
}

// Empty names are accepted as a registration. After it, neither leaving a test, confirming results
// nor registering again disables the command.
TEST_F(RoadOfOneTest, TestCommandStaysEnabledForGoodOnceRegistered) {
  Register("", "");
  EXPECT_TRUE(Form1->Test.Enabled());
  EXPECT_EQ(CurrentRegistrant.Surname, "");
  StartTest();
  Click(Form2->BitBtn4);
  EXPECT_TRUE(Form1->Test.Enabled());
  StartTest();
  Click(Form2->BitBtn3);
  Click(Form5->Button1);
  EXPECT_TRUE(Form1->Test.Enabled());
  Register("Петров", "Пётр");
  EXPECT_TRUE(Form1->Test.Enabled());
  EXPECT_EQ(CurrentRegistrant.FirstName, "Пётр");
}

// Only the form's own button stores the names. Closing from the title bar hides the window, so its
// fields keep their text while CurrentRegistrant stays empty.
TEST_F(RoadOfOneTest, RegistrationClosedFromTitleBarStoresNothing) {
  Click(Form1->registr);
  Type(Form3->Edit1, "Сидоров");
  CloseFromTitleBar(*Form3);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_FALSE(Form1->Test.Enabled());
  EXPECT_EQ(CurrentRegistrant.Surname, "");
  Click(Form1->registr);
  EXPECT_EQ(Form3->Edit1.Text(), "Сидоров") << "typed text stays while hidden";
}

// Each form shown is the active window; a form that hides gives the activation back to the form
// active before it, never to nothing.
TEST_F(RoadOfOneTest, EachFormShownIsActiveAndAHiddenOneGivesTheActivationBack) {
  // The rows are one continuous session, so their order can't change: each click needs the window
  // the row before it brought up. The references bind to the live controls, so the forms must
  // exist before the table is built.
  const struct Step {
    const char* action;
    TControl& clicked;
    TForm& active;
  } road[] = {
      {"registration", Form1->registr, *Form3},
      {"registered", Form3->Button1, *Form1},
      {"test", Form1->Test, *Form2},
      {"result", Form2->BitBtn3, *Form5},
      {"results confirmed", Form5->Button1, *Form1},
      {"second test", Form1->Test, *Form2},
      {"test left", Form2->BitBtn4, *Form1},
  };
  // The first step must start from an active main window, or the activation given back later would
  // have no known origin.
  ASSERT_TRUE(TestInput::WaitUntilActive(*Form1));
  for (const Step& step : road) {
    Click(step.clicked);
    EXPECT_TRUE(TestInput::WaitUntilActive(step.active, 2000)) << step.action;
  }
}

TEST_F(RoadOfOneTest, TestCommandIsIgnoredWhileTheClockRuns) {
  Register("Иванова", "Анна");
  StartTest();
  Type(Form2->Edit1, "4");
  Click(Form2->BitBtn2);
  Ticks(3);
  // The test window is in front after the start, so the main window is activated first. Without
  // that, the check after the second start could not show that nothing was raised.
  TestInput::ActivateByUser(*Form1);
  ASSERT_TRUE(IsActive(*Form1));

  StartTest();
  EXPECT_TRUE(IsActive(*Form1)) << "the test window must not be brought forward";
  // A restart would go back to question 1, empty the answers and zero the ticks, so these three
  // values show the running test untouched.
  EXPECT_EQ(CurrentTest.CurrentQuestion, 2);
  EXPECT_EQ(CurrentTest.Answers[1], "4");
  EXPECT_EQ(Clock.ElapsedTicks, 3);
}

TEST_F(RoadOfOneTest, AbandonedTestFromTitleBarCanStartOver) {
  Register("Иванова", "Анна");
  StartTest();
  Ticks(5);
  CloseFromTitleBar(*Form2);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Clock.Running);
  EXPECT_FALSE(Form1->registr.Enabled()) << "a title-bar close re-enables nothing";
  EXPECT_FALSE(Form5->Visible());

  StartTest();
  EXPECT_TRUE(Clock.Running);
  // The clock restarts at 0 while the label still shows the abandoned test's five ticks, because
  // the label is written on a tick and not at the start.
  EXPECT_EQ(Clock.ElapsedTicks, 0);
  EXPECT_EQ(Form2->Label1.Caption(), "0:05") << "the label keeps its text until the first tick";
  Ticks(1);
  EXPECT_EQ(Form2->Label1.Caption(), "0:01");
}

TEST_F(RoadOfOneTest, ExitButtonAbandonsWithoutScoring) {
  Register("Иванова", "Анна");
  StartTest();
  Type(Form2->Edit1, "4");
  Click(Form2->BitBtn4);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Clock.Running);
  EXPECT_TRUE(Form1->registr.Enabled());
  EXPECT_FALSE(Form5->Visible());
  // The typed 4 is the right answer to question 1, so a count of 0 shows that leaving skipped the
  // scoring.
  EXPECT_EQ(CurrentTest.CorrectCount, 0);
  EXPECT_EQ(CurrentTest.Answers[1], "") << "exit records nothing";
}

TEST_F(RoadOfOneTest, MainWindowExitEndsTheLoopDuringATest) {
  bool exitClicked = false;
  // Run holds this thread until the loop ends, so the steps are queued before it and carried out
  // from inside it. Both queued objects must outlive Run, as their lambdas write to locals here.
  const TestInput::RunLater road(*Form1, 1, [&] {
    Register("Иванова", "Анна");
    Click(Form1->registr);
    StartTest();
    // Taken before the exit click, since the windows' state afterwards proves nothing. It is true
    // only if the test and the registration window were both open.
    exitClicked = Form2->Visible() && Form3->Visible();
    Click(Form1->Exit);
  });
  // Only a broken exit lets this fire; it keeps the test from hanging.
  bool gaveUp = false;
  const TestInput::RunLater watchdog(*Form1, 10000, [&] {
    gaveUp = true;
    application->Terminate();
  });
  application->Run();
  EXPECT_TRUE(exitClicked);
  EXPECT_FALSE(gaveUp);
  EXPECT_TRUE(Clock.Running) << "nothing is asked or stopped on the way out";
}

}  // namespace
