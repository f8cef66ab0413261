/*
 * Checks how the application object turns exceptions into reports, what a form finds when its
 * creation handler runs, and when the event loop goes on or ends. Handlers throw on purpose, and
 * the outcome is read from the fixture's reports_, except in two tests that remove the reporter
 * and inspect the real box through TestInput. Forms are created before Run, and the first becomes
 * the main form, whose closing ends the loop. Events inside a running loop come from timers and
 * RunLater objects, with a late watchdog that turns a stuck loop into a failed test.
 */
#include <optional>
#include <stdexcept>

#include "GuiFixture.h"
#include "gui/Button.h"
#include "gui/Timer.h"

namespace {

// `label` also becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct ReportTextCase {
  std::string label;
  std::string message;
  std::string report;
};

void PrintTo(const ReportTextCase& c, std::ostream* out) {
  *out << c.label;
}

class ErrorReportTextTest : public testing::TestWithParam<ReportTextCase> {};

// The last byte decides: space, ')', ',' and '-' sort before '.' and get nothing, while '/' comes
// just after it. The bytes must compare as unsigned: the Cyrillic case ends in 0xBD, which would
// be negative as a signed char and lose its period.
TEST_P(ErrorReportTextTest, AppendsPeriodOnlyAfterCharactersSortingAfterIt) {
  EXPECT_EQ(ErrorReportText(GetParam().message), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    LastCharacter, ErrorReportTextTest,
    testing::Values(
        ReportTextCase{"Path", "Cannot open file imagelib/qwe1.jpg",
                       "Cannot open file imagelib/qwe1.jpg."},
        ReportTextCase{"Digit", "JPEG error #53", "JPEG error #53."},
        ReportTextCase{"Parenthesis", "Unknown picture file extension (.txt)",
                       "Unknown picture file extension (.txt)"},  // ')' sorts before '.'
        ReportTextCase{"Period", "already ends.", "already ends."},
        ReportTextCase{"Hyphen", "a hyphen -", "a hyphen -"},
        ReportTextCase{"Comma", "a comma,", "a comma,"},
        ReportTextCase{"Space", "a space ", "a space "},
        ReportTextCase{"Slash", "a slash /", "a slash /."},  // '/' sorts right after '.'
        ReportTextCase{"Cyrillic", "Файл не найден", "Файл не найден."},  // UTF-8 bytes >= 0x80
        ReportTextCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<ReportTextCase>& info) { return info.param.label; });

// Records, at creation, what the program's start-up relies on.
struct ProbeForm : TForm {
  ProbeForm();
  // Both flags start at the value the test rejects, so a handler that never ran fails it too.
  bool referenceSetAtCreate = false;
  bool visibleAtCreate = true;
};

// Globals, because the creation handler has to compare itself with the very variable that
// CreateForm was given.
ProbeForm* FirstProbe = nullptr;
ProbeForm* SecondProbe = nullptr;

ProbeForm::ProbeForm() {
  OnCreate = [this] {
    referenceSetAtCreate = FirstProbe == this || SecondProbe == this;
    visibleAtCreate = Visible();
  };
}

struct FailingCreationForm : TForm {
  FailingCreationForm() {
    // Thrown from the handler and not from the constructor, so the form is already complete when
    // the error comes.
    OnCreate = [] { throw std::runtime_error("Cannot open file portrait.bmp"); };
  }
};

using ApplicationTest = GuiTest;

TEST_F(ApplicationTest, CreateFormStoresFormBeforeCreationAndFirstIsMain) {
  // Cleared so that pointers left by an earlier run in the same process cannot satisfy the checks.
  FirstProbe = SecondProbe = nullptr;
  app_.CreateForm(FirstProbe);
  app_.CreateForm(SecondProbe);
  ASSERT_NE(FirstProbe, nullptr);
  ASSERT_NE(SecondProbe, nullptr);
  EXPECT_EQ(app_.MainForm(), FirstProbe);
  for (ProbeForm* form : {FirstProbe, SecondProbe}) {
    EXPECT_TRUE(form->referenceSetAtCreate);
    EXPECT_FALSE(form->visibleAtCreate);
    // Creation alone shows no form, not even the main one.
    EXPECT_FALSE(form->Visible());
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ApplicationTest, CreationHandlerErrorIsReportedWithProgramNameAndFormStillExists) {
  FailingCreationForm* form = nullptr;
  app_.CreateForm(form);
  EXPECT_NE(form, nullptr);
  EXPECT_EQ(app_.MainForm(), form);
  ASSERT_EQ(reports_.size(), 1u);
  // No title has been set yet, so the caption is the program's name; after SetTitle the next
  // report carries the title.
  EXPECT_EQ(reports_[0].caption, "gui_tests");
  EXPECT_EQ(reports_[0].text, "Cannot open file portrait.bmp.");

  app_.SetTitle("Тест");
  app_.RunHandler([] { throw std::runtime_error("x"); });
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[1].caption, "Тест");
}

TEST_F(ApplicationTest, NonStandardExceptionIsReportedToo) {
  // An int has no what() to take a message from, so the report falls back on a fixed text, which
  // gets its period like the others.
  app_.RunHandler([] { throw 42; });
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].text, "Unknown error.");
}

struct HubForm : TForm {
  HubForm() : failing(*this), quiet(*this) {
    failing.SetBounds(10, 10, 100, 30);
    failing.OnClick = [this] {
      // Counted before the throw, so the count proves that the click arrived even though the
      // handler failed.
      ++failingClicks;
      throw std::runtime_error("Cannot open file imagelib/qwe1.jpg");
    };
    quiet.SetBounds(10, 50, 100, 30);
    quiet.OnClick = [this] { ++quietClicks; };
    OnClose = [this] { ++closes; };
  }
  TButton failing;
  TButton quiet;
  int failingClicks = 0;
  int quietClicks = 0;
  int closes = 0;
};

HubForm* MainHub = nullptr;
HubForm* OtherHub = nullptr;

TEST_F(ApplicationTest, LoopGoesOnAfterHandlerErrorAndEndsWhenMainFormClosesWithOthersOpen) {
  app_.CreateForm(MainHub);
  app_.CreateForm(OtherHub);
  bool stuck = false;
  // Three events, one after another, once the loop runs.
  const TestInput::RunLater failingClick(*OtherHub, 1, [] {
    // The second form is shown so that a window is still open when the main one closes; the loop
    // must end all the same.
    OtherHub->Show();
    TestInput::Click(MainHub->failing);
  });
  // The rising delays 1, 20 and 40 set the order: this click has to come after the failed handler
  // and before the close.
  const TestInput::RunLater quietClick(*OtherHub, 20, [] { TestInput::Click(MainHub->quiet); });
  const TestInput::RunLater titleBarClose(*OtherHub, 40,
                                          [] { TestInput::CloseFromTitleBar(*MainHub); });
  const TestInput::RunLater watchdog(*OtherHub, 10000, [&] {
    stuck = true;
    app_.Terminate();
  });

  app_.Run();

  EXPECT_FALSE(stuck);
  EXPECT_EQ(MainHub->failingClicks, 1);
  EXPECT_EQ(MainHub->quietClicks, 1);
  EXPECT_EQ(MainHub->closes, 1);
  EXPECT_TRUE(OtherHub->Visible());
  EXPECT_EQ(OtherHub->closes, 0);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].text, "Cannot open file imagelib/qwe1.jpg.");
}

TEST_F(ApplicationTest, CloseOfMainFormBeforeRunMakesRunReturn) {
  app_.CreateForm(MainHub);
  // The close has to be remembered until Run starts, since no later event here would end the loop.
  MainHub->Close();
  app_.Run();
  EXPECT_FALSE(MainHub->Visible());
}

TEST_F(ApplicationTest, TimerHandlerErrorIsReportedAndLaterEventsStillRun) {
  TForm form;
  TTimer timer(form);
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    throw std::runtime_error("Cannot open file imagelib/qwe" + std::to_string(ticks) + ".jpg");
  };
  // Delivered directly, without a running loop or an interval to wait for. The second delivery
  // shows that the first error did not switch the timer off.
  TestInput::DeliverTimerEvent(timer);
  TestInput::DeliverTimerEvent(timer);
  EXPECT_EQ(ticks, 2);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].text, "Cannot open file imagelib/qwe1.jpg.");
  EXPECT_EQ(reports_[1].text, "Cannot open file imagelib/qwe2.jpg.");
}

// Without a reporter the report is a real box, and timers keep ticking under its own loop.
TEST_F(ApplicationTest, DefaultReportIsCriticalModalBoxWhileTimersTick) {
  app_.SetErrorReporter({});
  TForm form;
  TTimer timer(form);
  timer.SetInterval(1);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };

  TTimer poll(form);
  poll.SetInterval(1);
  // -1 means that the box has not been seen yet.
  int ticksWhenShown = -1;
  std::optional<TestInput::ShownReport> seen;
  poll.OnTimer = [&] {
    const std::optional<TestInput::ShownReport> shown = TestInput::OpenReport();
    if (!shown) return;
    if (ticksWhenShown < 0) ticksWhenShown = ticks;
    // The box stays open for three more ticks: first seen at 5, it is dismissed at 8 or later.
    // This shows that timers run under the box's loop and not just before it.
    if (ticks < ticksWhenShown + 3) return;
    seen = shown;
    TestInput::DismissReport();
  };
  const TestInput::RunLater watchdog(form, 10000, [] { TestInput::DismissReport(); });

  // Returns only when the box is dismissed, so the poll handler does its work inside this call.
  app_.ShowException(std::runtime_error("Cannot open file imagelib/qwe7.jpg"));

  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->Caption, "gui_tests");
  EXPECT_EQ(seen->Text, "Cannot open file imagelib/qwe7.jpg.");
  EXPECT_TRUE(seen->ErrorIcon);
  EXPECT_TRUE(seen->ApplicationModal);
  EXPECT_GE(ticks, ticksWhenShown + 3);
}

struct TickingForm : TForm {
  TickingForm() : failing(*this), closer(*this) {
    failing.SetInterval(1);
    failing.OnTimer = [this] {
      // Switched off before the throw; otherwise each further tick would fail again and open
      // another report while the first is still up.
      failing.SetEnabled(false);
      throw std::runtime_error("Cannot open file imagelib/qwe3.jpg");
    };
    closer.SetInterval(1);
    closer.OnTimer = [this] {
      // Ticks before the box appears are ignored, so the form is closed from within the box's own
      // loop.
      if (!TestInput::OpenReport()) return;
      reportWasOpen = true;
      Close();
    };
  }
  TTimer failing;
  TTimer closer;
  bool reportWasOpen = false;
};

TickingForm* TickingMain = nullptr;

TEST_F(ApplicationTest, ClosingMainFormUnderAnOpenReportEndsTheLoop) {
  app_.SetErrorReporter({});
  app_.CreateForm(TickingMain);
  bool stuck = false;
  const TestInput::RunLater watchdog(*TickingMain, 10000, [&] {
    stuck = true;
    // Both steps are needed to get out: dismissing the box lets the failed handler's report
    // return, and Terminate then ends the outer loop.
    TestInput::DismissReport();
    app_.Terminate();
  });
  app_.Run();
  EXPECT_FALSE(stuck);
  EXPECT_TRUE(TickingMain->reportWasOpen);
  // The box must be gone as well, though no one dismissed it: closing the main form has to end
  // both loops.
  EXPECT_FALSE(TestInput::OpenReport().has_value());
}

}  // namespace
