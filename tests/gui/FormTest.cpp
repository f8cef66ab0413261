/*
 * Drives a form of four controls with simulated keys, clicks and title-bar actions, and checks
 * focus, Tab order, frame geometry, closing and text entry. Handlers on the form count clicks and
 * closes, so a test acts through TestInput and then reads the counters and the focus. Tests of
 * keys and clicks show and activate the form first, which is when a control receives focus. A
 * second form of the same make is there to take activation away.
 */
#include "GuiFixture.h"
#include "gui/BitBtn.h"
#include "gui/Button.h"
#include "gui/Edit.h"

namespace {

// Controls created in another order than their Tab order, plus one button outside it.
struct OrderedForm : TForm {
  // The Tab order is first, edit, next, while creation runs edit, next, unordered, first, so a
  // form that followed creation order would fail the Tab tests. The button unordered is never
  // given a Tab order.
  OrderedForm() : edit(*this), next(*this), unordered(*this), first(*this) {
    SetBounds(100, 100, 300, 200);
    edit.SetBounds(10, 10, 100, 21);
    edit.SetTabOrder(1);
    next.SetBounds(10, 40, 73, 65);
    next.SetTabOrder(2);
    unordered.SetBounds(120, 40, 80, 25);
    first.SetBounds(120, 80, 80, 25);
    first.SetTabOrder(0);
    first.OnClick = [this] { ++firstClicks; };
    next.OnClick = [this] { ++nextClicks; };
    unordered.OnClick = [this] { ++unorderedClicks; };
    OnClose = [this] {
      ++closes;
      // Sampled inside the handler, so a test can tell that closing runs it before the form is
      // hidden.
      visibleInCloseHandler = Visible();
    };
  }
  TEdit edit;
  TBitBtn next;
  TButton unordered;
  TButton first;
  int firstClicks = 0;
  int nextClicks = 0;
  int unorderedClicks = 0;
  int closes = 0;
  bool visibleInCloseHandler = false;
};

class FormTest : public GuiTest {
 protected:
  OrderedForm form_;
  OrderedForm other_;
};

using TestInput::Key;
using TestInput::PressKey;

TEST_F(FormTest, OuterGeometryReadsBackAndClientAreaIsInsideTheFrame) {
  form_.SetBounds(41, -1, 456, 592);
  ShowAndActivate(form_);
  EXPECT_EQ(form_.Left(), 41);
  EXPECT_EQ(form_.Top(), -1);
  EXPECT_EQ(form_.Width(), 456);
  EXPECT_EQ(form_.Height(), 592);
  // The frame takes 8 off the width and 27 off the height: 456 - 8 = 448 and 592 - 27 = 565. The
  // resize below keeps these differences, giving 200 by 100.
  EXPECT_EQ(form_.ClientWidth(), 448);
  EXPECT_EQ(form_.ClientHeight(), 565);

  // Resized by the user: the outer size follows, controls stay fixed to the top-left.
  TestInput::ResizeFromFrame(form_, 208, 127);
  EXPECT_EQ(form_.Width(), 208);
  EXPECT_EQ(form_.Height(), 127);
  EXPECT_EQ(form_.ClientWidth(), 200);
  EXPECT_EQ(form_.ClientHeight(), 100);
  EXPECT_EQ(form_.first.Left(), 120);
  EXPECT_EQ(form_.first.Top(), 80);
}

TEST_F(FormTest, FirstActivationFocusesFirstControlInTabOrder) {
  EXPECT_EQ(form_.ActiveControl(), nullptr);
  ShowAndActivate(form_);
  EXPECT_TRUE(form_.first.Focused());
  EXPECT_EQ(form_.ActiveControl(), &form_.first);
}

TEST_F(FormTest, TabAndBacktabFollowTabOrderAndSkipUnorderedControls) {
  ShowAndActivate(form_);
  // Activation has already focused first, so the list begins one step on; the third Tab wraps from
  // next back to first.
  const TControl* expected[] = {&form_.edit, &form_.next, &form_.first, &form_.edit};
  for (const TControl* control : expected) {
    PressKey(form_, Key::Tab);
    EXPECT_EQ(form_.ActiveControl(), control);
  }
  PressKey(form_, Key::ShiftTab);
  EXPECT_EQ(form_.ActiveControl(), &form_.first);
  PressKey(form_, Key::ShiftTab);
  EXPECT_EQ(form_.ActiveControl(), &form_.next);
}

// From unordered, Tab enters at the start of the order and Shift+Tab at its end. With edit
// disabled, Shift+Tab from next passes over it to first, and Tab goes straight back to next.
TEST_F(FormTest, TabFromOutsideTheOrderStartsAtAnEndAndSkipsDisabledControls) {
  ShowAndActivate(form_);
  TestInput::Click(form_.unordered);
  PressKey(form_, Key::Tab);
  EXPECT_EQ(form_.ActiveControl(), &form_.first);
  TestInput::Click(form_.unordered);
  PressKey(form_, Key::ShiftTab);
  EXPECT_EQ(form_.ActiveControl(), &form_.next);
  form_.edit.SetEnabled(false);
  PressKey(form_, Key::ShiftTab);
  EXPECT_EQ(form_.ActiveControl(), &form_.first);
  PressKey(form_, Key::Tab);
  EXPECT_EQ(form_.ActiveControl(), &form_.next);
}

TEST_F(FormTest, FocusReturnsToLastControlAfterAnotherFormAndAfterHiding) {
  ShowAndActivate(form_);
  // Moves off first, the control a first activation picks, so a later return to edit shows that it
  // was remembered and not chosen afresh.
  PressKey(form_, Key::Tab);
  ASSERT_TRUE(form_.edit.Focused());

  ShowAndActivate(other_);
  EXPECT_TRUE(other_.first.Focused());
  EXPECT_FALSE(form_.edit.Focused());

  ShowAndActivate(form_);
  EXPECT_TRUE(form_.edit.Focused());

  // Hidden while another form becomes active, then shown again.
  form_.Close();
  ShowAndActivate(other_);
  ShowAndActivate(form_);
  EXPECT_TRUE(form_.edit.Focused());
}

TEST_F(FormTest, ClickedButtonTakesFocusAndRunsHandler) {
  ShowAndActivate(form_);
  TestInput::Click(form_.unordered);
  EXPECT_TRUE(form_.unordered.Focused());
  EXPECT_EQ(form_.unorderedClicks, 1);
  TestInput::Click(form_.next);
  EXPECT_TRUE(form_.next.Focused());
  EXPECT_EQ(form_.nextClicks, 1);
}

TEST_F(FormTest, DisabledButtonIgnoresClicks) {
  ShowAndActivate(form_);
  form_.unordered.SetEnabled(false);
  form_.next.SetEnabled(false);
  TestInput::Click(form_.unordered);
  TestInput::Click(form_.next);
  EXPECT_EQ(form_.unorderedClicks, 0);
  EXPECT_EQ(form_.nextClicks, 0);
  // Focus is still where activation put it: clicks on disabled buttons must not move it either.
  EXPECT_TRUE(form_.first.Focused());
  form_.unordered.SetEnabled(true);
  TestInput::Click(form_.unordered);
  EXPECT_EQ(form_.unorderedClicks, 1);
}

TEST_F(FormTest, EnterAndEscTriggerNothing) {
  ShowAndActivate(form_);
  form_.edit.SetText("2");
  // The casts give the braced list one element type; from three different pointer types none could
  // be deduced.
  for (TControl* focused :
       {static_cast<TControl*>(&form_.first), static_cast<TControl*>(&form_.edit),
        static_cast<TControl*>(&form_.next)}) {
    focused->SetFocus();
    for (Key key : {Key::Return, Key::KeypadEnter, Key::Escape}) {
      SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(key));
      PressKey(form_, key);
    }
  }
  EXPECT_EQ(form_.firstClicks, 0);
  EXPECT_EQ(form_.nextClicks, 0);
  EXPECT_EQ(form_.unorderedClicks, 0);
  EXPECT_EQ(form_.closes, 0);
  EXPECT_TRUE(form_.Visible());
  EXPECT_EQ(form_.edit.Text(), "2");
}

TEST_F(FormTest, AmpersandInCaptionIsNoAccelerator) {
  form_.unordered.SetCaption("Да&лее");
  form_.first.SetCaption("A&B");
  ShowAndActivate(form_);
  EXPECT_EQ(form_.first.Caption(), "A&B");
  EXPECT_EQ(form_.unordered.Caption(), "Да&лее");
  // B follows the "&" in "A&B", so it is the letter that would fire if the mark were honoured.
  TestInput::PressAltLetter(form_, 'B');
  // A mnemonic would press the button at once and click it a moment later.
  EXPECT_FALSE(TestInput::IsPressed(form_.first));
  EXPECT_EQ(form_.firstClicks, 0);
}

TEST_F(FormTest, ShowOnVisibleFormBringsItToTheFront) {
  ShowAndActivate(form_);
  ShowAndActivate(other_);
  ASSERT_EQ(TestInput::ActiveForm(), &other_);
  form_.Show();
  EXPECT_TRUE(TestInput::WaitUntilActive(form_));
  EXPECT_TRUE(other_.Visible());
}

TEST_F(FormTest, CloseRunsHandlerThenHidesAndKeepsContents) {
  ShowAndActivate(form_);
  form_.edit.SetText("Иванов");
  form_.Close();
  EXPECT_EQ(form_.closes, 1);
  EXPECT_TRUE(form_.visibleInCloseHandler);
  EXPECT_FALSE(form_.Visible());
  EXPECT_EQ(form_.edit.Text(), "Иванов");

  ShowAndActivate(form_);
  TestInput::CloseFromTitleBar(form_);
  EXPECT_EQ(form_.closes, 2);
  EXPECT_TRUE(form_.visibleInCloseHandler);
  EXPECT_FALSE(form_.Visible());
}

TEST_F(FormTest, TitleBarCloseWhoseHandlerFailsIsReportedAndLeavesFormOpen) {
  ShowAndActivate(form_);
  // Replaces the counting handler, so closes is not checked here. The exception must not escape
  // the event delivery: it reaches the reporter set up in GuiTest, with a full stop added to its
  // message, and the form is not hidden.
  form_.OnClose = [] { throw std::runtime_error("close failed"); };
  TestInput::CloseFromTitleBar(form_);
  EXPECT_TRUE(form_.Visible());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].text, "close failed.");
}

// What a form is given before it is first shown holds once it is: text and the caret after it,
// the disabled state, the remembered focus.
TEST_F(FormTest, WhatAFormIsGivenBeforeItIsFirstShownHoldsOnceShown) {
  form_.edit.SetText("Иван");
  form_.unordered.SetEnabled(false);
  // Focus asked for before showing wins over first, which activation would otherwise pick.
  form_.edit.SetFocus();
  EXPECT_EQ(form_.edit.Text(), "Иван");
  EXPECT_FALSE(form_.unordered.Enabled());

  ShowAndActivate(form_);
  EXPECT_TRUE(form_.edit.Focused());
  TestInput::TypeText(form_.edit, "ов");
  EXPECT_EQ(form_.edit.Text(), "Иванов");
  TestInput::Click(form_.unordered);
  EXPECT_EQ(form_.unorderedClicks, 0);
  form_.unordered.SetEnabled(true);
  TestInput::Click(form_.unordered);
  EXPECT_EQ(form_.unorderedClicks, 1);
}

TEST_F(FormTest, EditTakesTypedCyrillicAsUtf8WithoutLengthLimit) {
  ShowAndActivate(form_);
  form_.edit.SetFocus();
  TestInput::TypeText(form_.edit, "Пётр 2");
  EXPECT_EQ(form_.edit.Text(), "Пётр 2");

  // Qt's QLineEdit stops at 32767 characters unless told otherwise, so a length of 40000 would
  // expose such a default; the typed y must still get in.
  const std::string longText(40000, 'x');
  form_.edit.SetText(longText);
  TestInput::TypeText(form_.edit, "y");
  EXPECT_EQ(form_.edit.Text(), longText + "y");
}

}  // namespace
