/*
 * Owns the forms and keeps exceptions out of the event loop. RunHandler catches what a handler
 * throws and passes it to ShowException, which words the report and sends it to the installed
 * reporter or, without one, to a message box. Adopt runs a new form's creation step through the
 * same path.
 */
#include "gui/Application.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "gui/Form.h"

TApplication* Application = nullptr;

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  // The raw pointer is taken first because the move on the next line empties the parameter.
  TForm* created = form.get();
  forms_.push_back(std::move(form));
  if (mainForm_ == nullptr) mainForm_ = created;
  // The form is already stored here, so a failing creation handler is reported and the form stays
  // in the list.
  RunHandler([created] { created->DoCreate(); });
}

std::string TApplication::Title() const {
  return title_ ? *title_ : ProgramBaseName(ProgramFilePath());
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
}

void TApplication::ShowException(const std::exception& error) {
  try {
    const std::string caption = Title();
    const std::string text = ErrorReportText(error.what());
    if (reporter_) {
      reporter_(caption, text);
    } else {
      ShowReportBox(caption, text);
    }
  } catch (...) {
    // A report that cannot be shown must not unwind through the event loop.
  }
}

void TApplication::SetErrorReporter(ErrorReporter reporter) {
  reporter_ = std::move(reporter);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

std::string ErrorReportText(const std::string& message) {
  // A period is added when the last byte sorts after '.': "File not found" gains one, while
  // "Stop!" and text already ending in a period stay as they are. The cast makes non-ASCII bytes
  // count as large values instead of negative ones.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string ProgramBaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kExe = ".exe";
  // The name must be longer than the extension, so a file called just ".exe" keeps its name. The
  // path's letters are lowered for the comparison, so "C:\Games\TEST.EXE" gives "TEST".
  if (name.size() > kExe.size() &&
      std::equal(kExe.begin(), kExe.end(), name.end() - kExe.size(),
                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
    name.resize(name.size() - kExe.size());
  }
  return name;
}
