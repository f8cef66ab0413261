// The four windows as a screen reader reads them, on each back end through each of its readers:
// the whole tree of every window (an element too many, one missing or one without its name or
// description fails), and what the reader is told as the windows change: where the test has
// moved, that time runs out, and the names that follow a label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AccessibleTree.h"
#include "FormsFixture.h"
#include "QuestionPictures.h"
#include "engine/TestClock.h"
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

// The window itself as a reader reads it.
struct WindowRead {
  AccessibleKind kind;
  std::string name;
  std::string description = {};
};

// The form's tree, each control as ExpectedAccessibleTree has it unless `changed` has it anew.
std::vector<AccessibleElement> ExpectedTreeOf(const TForm& form, const WindowRead& window,
                                              const std::vector<ExpectedAccessible>& changed = {}) {
  std::map<const TControl*, ExpectedAccessible> rows;
  for (const ExpectedAccessible& row : ExpectedAccessibleTree()) rows.emplace(row.control, row);
  for (const ExpectedAccessible& row : changed) rows.insert_or_assign(row.control, row);
  std::vector<AccessibleElement> tree{{0,
                                       RoleText(window.kind),
                                       window.name,
                                       false,
                                       {0, 0, form.ClientWidth(), form.ClientHeight()},
                                       window.description}};
  for (const TControl* control : form.Controls()) {
    const auto row = rows.find(control);
    if (row == rows.end()) {
      ADD_FAILURE() << "a control at (" << control->Left() << ", " << control->Top()
                    << ") has no expected role and name";
      continue;
    }
    tree.push_back({1, RoleText(row->second.kind), row->second.name, row->second.readOnly,
                    PlaceOf(*control), row->second.description});
  }
  return tree;
}

void ExpectTreeAsUsersReadIt(ScreenReader& reader, const TForm& form, const WindowRead& window,
                             const std::vector<ExpectedAccessible>& changed = {}) {
  SCOPED_TRACE(form.Caption());
  EXPECT_THAT(reader.Tree(form),
              testing::UnorderedElementsAreArray(ExpectedTreeOf(form, window, changed)));
}

TEST_P(Accessibility, EveryWindowReadsWholeAsUsersSeeIt) {
  using enum AccessibleKind;
  // The main window's caption is blank, but a reader names the program.
  const std::vector<std::pair<TForm*, WindowRead>> windows{
      {Form1, {Window, "Тест IQ"}},
      {Form3, {Window, "Зарегистрируйся :)"}},
      {Form2, {Window, "Тест IQ"}},
      {Form5, {Window, "Результаты"}},
  };
  for (const auto& [form, window] : windows) {
    form->Show();
    TestInput::ProcessEvents();
    ExpectTreeAsUsersReadIt(*reader, *form, window);
  }
  EXPECT_EQ(Form1->Caption(), "");
}

// The results window as the road brings it up, its fields filled after it is shown: a dialog whose
// description, read as it opens, says what its fields show.
TEST_P(Accessibility, ResultsReadAsUsersSeeThemAfterATest) {
  Register("Иванова", "Анна");
  StartTest();
  TestInput::TypeText(Form2->Edit1, "4");
  Click(Form2->BitBtn3);
  ASSERT_TRUE(Form5->Visible());
  ExpectTreeAsUsersReadIt(
      *reader, *Form5,
      {AccessibleKind::Dialog, "Результаты",
       "Уважаемый(ая) Иванова Анна. Правильных ответов: 1 из 40. Оценка IQ: 77."});
}

// Wherever the reader stands in the test window, it can tell which question shows, and the time
// line reads the time as it stands.
TEST_P(Accessibility, TestWindowSaysWhichQuestionShowsAndTheTime) {
  using enum AccessibleKind;
  // A picture that carries its page's words gives them instead of the number alone.
  const std::string words = "Какое число продолжает ряд 2, 4, 8? Варианты ответа: 1 — 10; 2 — 16.";
  QuestionPictures::WriteJpeg(pictures.PicturePath(2), 64, 48, QuestionPictures::Colour(2), words);
  Register("Иванова", "Анна");
  StartTest();
  Form2->Timer1.SetInterval(0);
  struct Step {
    TControl* pressed;
    int ticks;
    std::string question;
    std::string time;
    std::string picture;
  };
  const Step steps[] = {
      {nullptr, 0, "Вопрос 1 из 40", "Прошло времени", "Вопрос 1 из 40"},
      {&Form2->BitBtn2, 31, "Вопрос 2 из 40", "Прошло времени 0:31", words},
      {&Form2->BitBtn1, 1, "Вопрос 1 из 40", "Прошло времени 0:32", "Вопрос 1 из 40"},
      {&Form2->BitBtn1, 0, "Вопрос 40 из 40", "Прошло времени 0:32", "Вопрос 40 из 40"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.question);
    if (step.pressed != nullptr) Click(*step.pressed);
    Ticks(step.ticks);
    ExpectTreeAsUsersReadIt(*reader, *Form2, {Window, "Тест IQ"},
                            {{&Form2->Image1, Picture, step.question, false, step.picture},
                             {&Form2->Edit1, Edit, "Поле для ответов", false, step.question},
                             {&Form2->BitBtn2, Button, "Следующий вопрос", false, step.question},
                             {&Form2->BitBtn1, Button, "Предыдущий вопрос", false, step.question},
                             {&Form2->Label1, Status, step.time}});
  }
}

// The focus stays on the button pressed: the reader is told where it went.
TEST_P(Accessibility, QuestionChangesAreAnnounced) {
  Register("Иванова", "Анна");
  StartTest();
  const auto announcements = reader->Listen(*Form2, Telling::Announcements);
  // Each heard before the next press, as at a person's pace: a reader in another process reads
  // an announcement's text when it comes to it.
  const std::pair<TBitBtn*, std::string> presses[] = {{&Form2->BitBtn2, "Вопрос 2 из 40"},
                                                      {&Form2->BitBtn2, "Вопрос 3 из 40"},
                                                      {&Form2->BitBtn1, "Вопрос 2 из 40"}};
  std::vector<std::string> heard;
  for (const auto& [button, question] : presses) {
    Click(*button);
    heard.push_back(question);
    EXPECT_EQ(announcements->Heard(heard.size()), heard);
  }
  EXPECT_EQ(announcements->HeardInTheEnd(), heard);
  EXPECT_TRUE(Form2->BitBtn1.Focused());
}

// Not each second: five minutes before the end, and at the end.
TEST_P(Accessibility, TimeIsAnnouncedOnlyWhenItRunsOut) {
  Register("Иванова", "Анна");
  StartTest();
  // The clock is the test's to tick: a reader in another process takes a while to start.
  Form2->Timer1.SetInterval(0);
  const auto announcements = reader->Listen(*Form2, Telling::Announcements);
  Ticks(TimeLimitTicks - 5 * 60);
  EXPECT_EQ(announcements->Heard(1), (std::vector<std::string>{"Осталось 5 минут"}));
  Ticks(5 * 60);
  ASSERT_TRUE(Form5->Visible());
  EXPECT_EQ(announcements->HeardInTheEnd(),
            (std::vector<std::string>{"Осталось 5 минут", "Время вышло"}));
  // The window that opens says it too, in case the reader cut the announcement short.
  const std::vector<AccessibleElement> results = reader->Tree(*Form5);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front().description,
            "Время вышло. Уважаемый(ая) Иванова Анна. Правильных ответов: 0 из 40. Оценка IQ: 75.");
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
