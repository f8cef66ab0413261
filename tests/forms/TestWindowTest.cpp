/*
 * Checks the test window while a test runs: moving between questions, keeping answers, the time
 * limit, and what the results and registration windows take over from it. The fixture registers a
 * person and starts a test, so each body begins at question 1 with the clock running. Moving on or
 * asking for results stores the field's text in CurrentTest.Answers, which counts from 1.
 */
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/testing/TestInput.h"

namespace {

class TestWindowTest : public FormsTest {
 protected:
  // The base fixture is set up first, as registering and starting act on its windows.
  void SetUp() override {
    FormsTest::SetUp();
    Register("Иванова", "Анна");
    StartTest();
  }
};

// Moves wrap round at both ends, and each stores the field's text before loading the other
// question's. So the first answer comes back after the trip to 40, and 40's is kept in
// Answers[40].
TEST_F(TestWindowTest, NextFromFortyShowsOneAndPreviousFromOneShowsForty) {
  Type(Form2->Edit1, "первый");
  Click(Form2->BitBtn1);
  EXPECT_EQ(CurrentTest.CurrentQuestion, 40);
  EXPECT_EQ(ShownQuestion(), 40);
  EXPECT_EQ(Form2->Edit1.Text(), "");
  Type(Form2->Edit1, "сороковой");
  Click(Form2->BitBtn2);
  EXPECT_EQ(CurrentTest.CurrentQuestion, 1);
  EXPECT_EQ(ShownQuestion(), 1);
  EXPECT_EQ(Form2->Edit1.Text(), "первый");
  EXPECT_EQ(CurrentTest.Answers[40], "сороковой");
}

// A test-taker who clicks twice to skip ahead lands two questions on, however fast the clicks.
TEST_F(TestWindowTest, TwoFastClicksOnNextMoveTwoQuestions) {
  // Win32 reports the second press of a fast pair as a double click instead of a plain press, so a
  // button that handles only plain presses would move once. Here 1 goes to 3, then back to 1.
  TestInput::DoubleClick(Form2->BitBtn2);
  EXPECT_EQ(CurrentTest.CurrentQuestion, 3);
  EXPECT_EQ(ShownQuestion(), 3);
  TestInput::DoubleClick(Form2->BitBtn1);
  EXPECT_EQ(CurrentTest.CurrentQuestion, 1);
  EXPECT_EQ(ShownQuestion(), 1);
}

TEST_F(TestWindowTest, AnswerIsKeptAcrossMovesWithItsSpaces) {
  // Four moves from question 1 reach 5. The later two forward and two back pass through 7 and
  // return.
  for (int move = 0; move < 4; ++move) Click(Form2->BitBtn2);
  ASSERT_EQ(CurrentTest.CurrentQuestion, 5);
  Type(Form2->Edit1, " 2 ");
  Click(Form2->BitBtn2);
  Click(Form2->BitBtn2);
  Click(Form2->BitBtn1);
  Click(Form2->BitBtn1);
  EXPECT_EQ(ShownQuestion(), 5);
  EXPECT_EQ(Form2->Edit1.Text(), " 2 ");
  EXPECT_EQ(CurrentTest.Answers[5], " 2 ");
}

TEST_F(TestWindowTest, FieldTextAtTheResultButtonIsTheCurrentAnswer) {
  // The first step back wraps from 1 to 40 and the other nine lead down to 31, whose key is entry
  // 30 of the zero-based table.
  for (int move = 0; move < 10; ++move) Click(Form2->BitBtn1);
  ASSERT_EQ(CurrentTest.CurrentQuestion, 31);
  Type(Form2->Edit1, std::string(AnswerKeyTable[30]));
  Click(Form2->BitBtn3);
  EXPECT_EQ(CurrentTest.Answers[31], AnswerKeyTable[30]);
  EXPECT_EQ(Form5->Edit1.Text(), "1");
  EXPECT_EQ(Form5->Edit4.Text(), "77");
}

TEST_F(TestWindowTest, TickEighteenHundredShowsThirtyMinutesAndTheResults) {
  Type(Form2->Edit1, "4");
  // One tick short of the 1800 is 29 minutes and 59 seconds, the last moment the test stays open.
  Ticks(TimeLimitTicks - 1);
  EXPECT_EQ(Form2->Label1.Caption(), "29:59");
  EXPECT_TRUE(Form2->Visible());
  EXPECT_FALSE(Form5->Visible());
  Ticks(1);
  EXPECT_EQ(Form2->Label1.Caption(), "30:00");
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Clock.Running);
  ASSERT_TRUE(Form5->Visible());
  // The answer was typed but never confirmed by a move, so a score of 1 shows that running out of
  // time records the field as the result button does.
  EXPECT_EQ(Form5->Edit1.Text(), "1");
  Ticks(5);
  EXPECT_EQ(Clock.ElapsedTicks, TimeLimitTicks) << "a stopped clock takes no more ticks";
}

TEST_F(TestWindowTest, ResultsWindowLeftOpenIsRefilledAndRaisedByTheNextTest) {
  Click(Form2->BitBtn3);
  ASSERT_TRUE(Form5->Visible());
  EXPECT_EQ(Form5->Edit1.Text(), "0");
  CloseFromTitleBar(*Form5);
  EXPECT_FALSE(Form1->registr.Enabled()) << "a title-bar close skips the confirm's effects";
  EXPECT_EQ(Form3->Edit1.Text(), "Иванова");

  StartTest();
  Click(Form2->BitBtn3);
  // The changed surname marks the old contents: if the next test only raised the open window, this
  // text would still be there.
  Form5->Edit2.SetText("изменено");
  TestInput::ActivateByUser(*Form1);

  StartTest();
  Type(Form2->Edit1, "4");
  Click(Form2->BitBtn3);
  EXPECT_TRUE(Form5->Visible());
  EXPECT_TRUE(IsActive(*Form5));
  EXPECT_EQ(Form5->Edit1.Text(), "1");
  EXPECT_EQ(Form5->Edit2.Text(), "Иванова");
}

TEST_F(TestWindowTest, RegistrationLeftOpenDuringTheTestReplacesTheNames) {
  // Leaving the test enables registration again, which lets the form be opened before the next
  // start and stay open during it.
  Click(Form2->BitBtn4);
  Click(Form1->registr);
  StartTest();
  ASSERT_TRUE(Form3->Visible());
  EXPECT_FALSE(Form1->registr.Enabled());
  // The fields still hold the names registered in the setup, so each is emptied before typing.
  Form3->Edit1.SetText("");
  Type(Form3->Edit1, "Смирнов");
  Form3->Edit2.SetText("");
  Type(Form3->Edit2, "Олег");
  Click(Form3->Button1);
  EXPECT_TRUE(Clock.Running);
  Click(Form2->BitBtn3);
  EXPECT_EQ(Form5->Edit2.Text(), "Смирнов");
  EXPECT_EQ(Form5->Edit3.Text(), "Олег");
}

// Confirming the results empties the registration fields but not CurrentRegistrant, and the
// results window reads the latter. Opening and closing the form without its button changes
// neither.
TEST_F(TestWindowTest, NamesStayForAnUnregisteredNextTest) {
  Click(Form2->BitBtn3);
  Click(Form5->Button1);
  Click(Form1->registr);
  EXPECT_EQ(Form3->Edit1.Text(), "");
  CloseFromTitleBar(*Form3);
  StartTest();
  Click(Form2->BitBtn3);
  EXPECT_EQ(Form5->Edit2.Text(), "Иванова");
  EXPECT_EQ(Form5->Edit3.Text(), "Анна");
}

// A new test always starts with an empty answer field, however the last one ended.
TEST_F(TestWindowTest, NewTestStartsWithAnEmptyFieldAfterExitOrTitleBarClose) {
  Type(Form2->Edit1, "3");
  Click(Form2->BitBtn4);
  EXPECT_EQ(Form2->Edit1.Text(), "");
  StartTest();
  EXPECT_EQ(Form2->Edit1.Text(), "");
  Type(Form2->Edit1, "2");
  Click(Form2->BitBtn2);
  EXPECT_EQ(CurrentTest.Answers[1], "2");

  Type(Form2->Edit1, "left behind");
  CloseFromTitleBar(*Form2);
  // The exit button empties the field at once, but a title-bar close leaves the text, so here the
  // next start has to clear it.
  EXPECT_EQ(Form2->Edit1.Text(), "left behind");
  StartTest();
  EXPECT_EQ(Form2->Edit1.Text(), "");
  Click(Form2->BitBtn2);
  // Empty on both counts: the earlier "2" was dropped with the old test, and the leftover text was
  // not recorded by the move.
  EXPECT_EQ(CurrentTest.Answers[1], "");
}

}  // namespace
