// The four windows as a screen reader reads them, on each back end through each of its readers:
// the whole tree of every window (an element too many, one missing or one without its name
// fails), and what the reader is told as the windows change: the running time, and the names
// that follow a label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AccessibleTree.h"
#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/Control.h"
#include "gui/Form.h"
#include "gui/testing/TestInput.h"

namespace {

class Accessibility : public FormsTest, public testing::WithParamInterface<ScreenReaderKind> {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    reader = GetParam().make();
  }
  void TearDown() override {
    reader.reset();
    FormsTest::TearDown();
  }

  std::unique_ptr<ScreenReader> reader;
};

AccessiblePlace PlaceOf(const TControl& control) {
  return {control.Left(), control.Top(), control.Left() + control.Width(),
          control.Top() + control.Height()};
}

std::vector<AccessibleElement> ExpectedTreeOf(const TForm& form) {
  std::map<const TControl*, ExpectedAccessible> rows;
  for (const ExpectedAccessible& row : ExpectedAccessibleTree()) rows.emplace(row.control, row);
  std::vector<AccessibleElement> tree{{0,
                                       RoleText(AccessibleKind::Window),
                                       form.Caption(),
                                       false,
                                       {0, 0, form.ClientWidth(), form.ClientHeight()}}};
  for (const TControl* control : form.Controls()) {
    const auto row = rows.find(control);
    if (row == rows.end()) {
      ADD_FAILURE() << "a control at (" << control->Left() << ", " << control->Top()
                    << ") has no expected role and name";
      continue;
    }
    tree.push_back(
        {1, RoleText(row->second.kind), row->second.name, row->second.readOnly, PlaceOf(*control)});
  }
  return tree;
}

void ExpectTreeAsUsersReadIt(ScreenReader& reader, const TForm& form) {
  SCOPED_TRACE(form.Caption());
  EXPECT_THAT(reader.Tree(form), testing::UnorderedElementsAreArray(ExpectedTreeOf(form)));
}

TEST_P(Accessibility, EveryWindowReadsWholeAsUsersSeeIt) {
  for (TForm* form : std::vector<TForm*>{Form1, Form3, Form2, Form5}) {
    form->Show();
    TestInput::ProcessEvents();
    ExpectTreeAsUsersReadIt(*reader, *form);
  }
}

// The results window as the road brings it up, its fields filled after it is shown.
TEST_P(Accessibility, ResultsReadAsUsersSeeThemAfterATest) {
  Register("Иванова", "Анна");
  StartTest();
  Click(Form2->BitBtn3);
  ASSERT_TRUE(Form5->Visible());
  ExpectTreeAsUsersReadIt(*reader, *Form5);
}

TEST_P(Accessibility, RunningTimeIsAnnouncedAsTheClockShowsIt) {
  Register("Иванова", "Анна");
  StartTest();
  // The clock is the test's to tick: a reader in another process takes a while to start.
  Form2->Timer1.SetInterval(0);
  const auto announcements = reader->Listen(*Form2);
  Ticks(1);
  EXPECT_EQ(announcements->Heard(1), (std::vector<std::string>{"0:01"}));
  Ticks(1);
  EXPECT_EQ(announcements->Heard(2), (std::vector<std::string>{"0:01", "0:02"}));
  EXPECT_EQ(announcements->HeardInTheEnd(), (std::vector<std::string>{"0:01", "0:02"}));
}

struct LabelChange {
  const char* what;
  TForm* (*form)();
  std::function<void()> change;
  // A renamed label's new name, and the new name of each control that follows it.
  std::vector<std::string> heard;
};

TEST_P(Accessibility, NamesThatFollowALabelAreAnnouncedWhenItChanges) {
  const std::vector<LabelChange> changes{
      {"the label on an edit's left renamed",
       []() -> TForm* { return Form3; },
       [] { Form3->Label1.SetCaption("Ф.И.О."); },
       {"Ф.И.О.", "Ф.И.О."}},
      {"the lower of two labels above an edit renamed",
       []() -> TForm* { return Form2; },
       [] { Form2->Label4.SetCaption("ответа"); },
       {"ответа", "Поле для ответа"}},
      {"the upper of two labels above a picture button moved away",
       []() -> TForm* { return Form2; },
       [] { Form2->Label5.SetPosition(8, 8); },
       {"вопрос"}},
      {"a label given the caption it has",
       []() -> TForm* { return Form3; },
       [] { Form3->Label2.SetCaption("Имя"); },
       {}},
  };
  for (const LabelChange& change : changes) {
    SCOPED_TRACE(change.what);
    TForm& form = *change.form();
    form.Show();
    TestInput::ProcessEvents();
    const auto announcements = reader->Listen(form);
    change.change();
    // Told of in any order: from another process, events of different windows may cross.
    EXPECT_THAT(announcements->Heard(change.heard.size()),
                testing::UnorderedElementsAreArray(change.heard));
    EXPECT_THAT(announcements->HeardInTheEnd(), testing::UnorderedElementsAreArray(change.heard));
  }
}

std::string ReaderName(const testing::TestParamInfo<ScreenReaderKind>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Readers, Accessibility, testing::ValuesIn(ScreenReaders()), ReaderName);

}  // namespace
