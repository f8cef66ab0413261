#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/testing/TestInput.h"

namespace {

using Layout = FormsTest;

bool Overlap(const TControl& a, const TControl& b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
         a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

struct WindowControls {
  const TForm* form;
  std::vector<const TLabel*> labels;
  std::vector<const TControl*> others;
};

// Text that runs into a neighbour or out of the window is the first thing a user notices.
TEST_F(Layout, NoLabelOverlapsAnotherControlAndEveryControlFitsItsWindow) {
  const WindowControls windows[] = {
      {Form1, {&Form1->Label1}, {&Form1->registr, &Form1->Test, &Form1->Exit, &Form1->Image1}},
      {Form3, {&Form3->Label1, &Form3->Label2}, {&Form3->Edit1, &Form3->Edit2, &Form3->Button1}},
      {Form5,
       {&Form5->Label1, &Form5->Label2, &Form5->Label3, &Form5->Label4, &Form5->Label5},
       {&Form5->Button1, &Form5->Edit1, &Form5->Edit2, &Form5->Edit3, &Form5->Edit4,
        &Form5->Image1}},
      {Form2,
       {&Form2->Label1, &Form2->Label2, &Form2->Label3, &Form2->Label4, &Form2->Label5,
        &Form2->Label6, &Form2->Label7, &Form2->Label8, &Form2->Label9, &Form2->Label10},
       {&Form2->Image1, &Form2->BitBtn1, &Form2->BitBtn2, &Form2->BitBtn3, &Form2->BitBtn4,
        &Form2->Edit1}},
  };
  Form2->Label1.SetCaption("30:00");
  for (const WindowControls& window : windows) {
    std::vector<const TControl*> all(window.labels.begin(), window.labels.end());
    all.insert(all.end(), window.others.begin(), window.others.end());
    for (const TControl* control : all) {
      EXPECT_GE(control->Left(), 0);
      EXPECT_GE(control->Top(), 0);
      EXPECT_LE(control->Left() + control->Width(), window.form->ClientWidth())
          << window.form->Caption() << ": a control leaves the window";
      EXPECT_LE(control->Top() + control->Height(), window.form->ClientHeight())
          << window.form->Caption() << ": a control leaves the window";
    }
    for (const TLabel* label : window.labels) {
      for (const TControl* other : all) {
        if (other == label) continue;
        EXPECT_FALSE(Overlap(*label, *other))
            << window.form->Caption() << ": \"" << label->Caption() << "\" overlaps a control at "
            << other->Left() << "," << other->Top();
      }
    }
  }
}

// The captions over the test window's buttons read as part of that column. Each back end draws
// them in its own face: the Qt back end's stand-in is wider and condenses "Предыдущий" to end
// inside the column; on Win32 the designed bitmap face keeps its own widths, and the one pixel
// it ends past the column (376 + 66 against 441) is what the design gives. No caption goes
// further, and what the window shows past the column and the caption is background.
TEST_F(Layout, CaptionsOverTheTestButtonsEndWithTheirColumn) {
  constexpr int kDesignedOverhang = 1;
  ASSERT_TRUE(TestInput::ShowAndActivate(*Form2));
  const int columnRight = Form2->BitBtn2.Left() + Form2->BitBtn2.Width();
  const TestInput::Snapshot shown = TestInput::Grab(*Form2);
  const auto device = [&shown](int designed) { return (designed * shown.Dpi + 48) / 96; };
  const std::uint32_t background = TestInput::FormBackground(*Form2);
  for (const TLabel* label : {&Form2->Label3, &Form2->Label4, &Form2->Label5, &Form2->Label6,
                              &Form2->Label7, &Form2->Label8, &Form2->Label9, &Form2->Label10}) {
    const int labelRight = label->Left() + label->Width();
    EXPECT_LE(labelRight, columnRight + kDesignedOverhang) << "\"" << label->Caption() << "\"";
    const int from = std::max(device(columnRight), device(label->Left()) + device(label->Width()));
    // The caption's own ink where it stands, and none past it and the column.
    int inkWithin = 0;
    int inkBeyond = 0;
    for (int y = device(label->Top());
         y < device(label->Top() + label->Height()) && y < shown.Height; ++y) {
      for (int x = device(label->Left()); x < from; ++x) inkWithin += shown.At(x, y) != background;
      for (int x = from; x < shown.Width; ++x) inkBeyond += shown.At(x, y) != background;
    }
    EXPECT_GT(inkWithin, 0) << "\"" << label->Caption() << "\" is not where it stands";
    EXPECT_EQ(inkBeyond, 0) << "\"" << label->Caption() << "\" shows past x = " << from;
  }
}

}  // namespace
