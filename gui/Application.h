#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TForm;

// Receives what the default error report would show: the caption and the final text.
using ErrorReporter = std::function<void(const std::string& caption, const std::string& text)>;

class TApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize();

  // Creates a form, stores it in `reference` before its creation handler runs, and keeps it until
  // the application ends. The first form created becomes the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    Adopt(std::move(form));
  }

  // The event loop, until the main form closes.
  void Run();
  void Terminate();

  // The program file's base name unless set.
  std::string Title() const;
  void SetTitle(const std::string& title);
  TForm* MainForm() const { return mainForm_; }

  // The default error report: a message box with an error icon, the title as caption and the
  // error's text, with "." appended when its last character sorts after ".".
  void ShowException(const std::exception& error);
  // Tests capture the report instead of a box; an empty reporter restores the box.
  void SetErrorReporter(ErrorReporter reporter);

  // Runs a handler at the event boundary: what escapes it is reported and the loop goes on.
  void RunHandler(const std::function<void()>& handler);

 private:
  void Adopt(std::unique_ptr<TForm> form);
  // The back end's part: the path of the running program file, and the report box itself.
  std::string ProgramFilePath() const;
  void ShowReportBox(const std::string& caption, const std::string& text);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  std::optional<std::string> title_;
  ErrorReporter reporter_;
};

// The one application object, set while a TApplication exists.
extern TApplication* Application;

// The report's text for an error message: "." appended when the last character sorts after ".".
std::string ErrorReportText(const std::string& message);

// A program file's name without its folders and without ".exe" (in any case).
std::string ProgramBaseName(const std::string& path);
