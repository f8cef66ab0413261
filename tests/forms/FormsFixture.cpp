/*
 * Builds the program anew for each test and drives it through simulated input. Set-up enters the
 * picture folder and resets the global test, registrant and clock before it creates the
 * application and the forms; tear-down destroys the application, clears the form pointers and goes
 * back to the first folder. The helpers work through the windows themselves, so Register and
 * StartTest need the main window's buttons within reach.
 */
#include "FormsFixture.h"

#include <cstdlib>

#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/Edit.h"
#include "gui/testing/TestInput.h"
#include "pictures/PictureRows.h"

namespace {
// At file scope these outlive every application a test creates. The name is a writable array
// because argv holds non-const pointers, and the list ends with a null as main's does.
int argc = 1;
char programName[] = "iqtest";
char* argv[] = {programName, nullptr};
}  // namespace

void FormsTest::SetUp() {
  startFolder_ = std::filesystem::current_path();
  std::filesystem::current_path(pictures.Folder());
  CurrentTest = TestState{};
  CurrentRegistrant = Registrant{};
  Clock = TestClock{};
  application = std::make_unique<TApplication>(argc, argv);
  // Set before Initialize and CreateForms, so an error reported during either is captured too.
  application->SetErrorReporter([this](const std::string& caption, const std::string& text) {
    reports.push_back({caption, text});
  });
  application->Initialize();
  CreateForms(*application);
  // Time passes only as the tests deliver ticks, however slowly the machine runs them.
  Form2->Timer1.HoldPlatformEvents(true);
  Form1->Show();
  TestInput::ProcessEvents();
}

void FormsTest::TearDown() {
  application.reset();
  // The form pointers are global, so clearing them keeps one test's addresses from reaching the
  // next.
  Form1 = nullptr;
  Form2 = nullptr;
  Form3 = nullptr;
  Form5 = nullptr;
  std::filesystem::current_path(startFolder_);
}

void FormsTest::Click(TControl& control) {
  TestInput::Click(control);
}

void FormsTest::Type(TEdit& edit, const std::string& text) {
  Click(edit);
  TestInput::TypeText(edit, text);
}

void FormsTest::CloseFromTitleBar(TForm& form) {
  TestInput::CloseFromTitleBar(form);
}

void FormsTest::Ticks(int count) {
  for (int tick = 0; tick < count; ++tick) TestInput::DeliverTimerEvent(Form2->Timer1);
}

void FormsTest::Register(const std::string& surname, const std::string& firstName) {
  Click(Form1->registr);
  Type(Form3->Edit1, surname);
  Type(Form3->Edit2, firstName);
  Click(Form3->Button1);
}

void FormsTest::StartTest() {
  Click(Form1->Test);
}

// Tells the question by the top left pixel of the shown picture; -1 means a picture that matches
// no question's colour.
int FormsTest::ShownQuestion() const {
  const Picture shown = AsRgb(Form2->Image1.CurrentPicture());
  if (shown.Empty()) return 0;
  const std::uint8_t* pixel = shown.Row(0);
  for (int question = 1; question <= QuestionCount; ++question) {
    const auto colour = QuestionPictures::Colour(question);
    bool close = true;
    // JPEG is lossy, so each channel may be off by up to 3. The first match wins, so two
    // questions' colours must differ by more than 6 in some channel: 100 and 106 would both accept
    // 103.
    for (int c = 0; c < 3; ++c) close = close && std::abs(pixel[c] - colour[c]) <= 3;
    if (close) return question;
  }
  return -1;
}

bool FormsTest::IsActive(const TForm& form) const {
  return TestInput::ActiveForm() == &form;
}
