#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/AuthoredTest.h"
#include "questions/painter/TextPage.h"

struct PreparedQuestion {
  AuthoredQuestion Source;
  std::array<int, OptionCount> Shown{};  // ShownOrder(Source)
  TextPage Page;
  TextPageLayout Layout;
};

struct PreparedTest {
  std::string Name;  // the file as messages and the answer sheet call it
  TextEncoding Encoding = TextEncoding::Utf8;
  std::vector<PreparedQuestion> Questions;
};

inline constexpr const char* AnswerSheetName = "ответы.txt";
// The sheet of the pictures kept as imagelib.old/.
inline constexpr const char* OldAnswerSheetName = "ответы.old.txt";
// Forty pages of the smallest text are a few hundred kilobytes.
inline constexpr std::uintmax_t TextFileLimit = 4ULL * 1024 * 1024;

inline std::filesystem::path Utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Reads, checks and lays out every question, loading pictures relative to the file's folder;
// writes nothing. Needs a CanvasSession alive. Throws AuthoringError.
PreparedTest PrepareTest(const std::filesystem::path& file);

// One line per question: its number, the right option's position and its text.
std::string AnswerSheet(const PreparedTest& test);

// A failure after which the folder is not as it was; the message says what it holds now.
class PartlyWrittenError : public AuthoringError {
 public:
  using AuthoringError::AuthoringError;
};

// A failure for want of the right to write into the folder: another folder may do.
class UnwritableFolderError : public AuthoringError {
 public:
  UnwritableFolderError(const std::string& message, std::filesystem::path folder)
      : AuthoringError(message), folder_(std::move(folder)) {}
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

struct WriteResult {
  bool Replaced = false;      // the imagelib/ that was there is now imagelib.old/
  bool OldSheetKept = false;  // and its answer sheet is beside it, as OldAnswerSheetName
  // The older copy that could not be removed after the new one was in place, with the reason.
  std::vector<std::string> LeftBehind;
  TextEncoding Encoding = TextEncoding::Utf8;  // how the questions' file was read
};

// How long a run waits for another one writing into the same folder.
inline constexpr std::chrono::milliseconds LockPatience{60'000};

// Writes folder/imagelib/qwe1.jpg ... qwe40.jpg and the answer sheet beside imagelib/, one run
// at a time into a folder. The pictures go to a new folder first, which replaces imagelib/ only
// once all of them are written; the replaced one is kept as imagelib.old/. Throws
// AuthoringError, after which the folder is as it was, or PartlyWrittenError.
WriteResult WriteTest(const PreparedTest& test, const std::filesystem::path& folder);

// PrepareTest, then WriteTest.
WriteResult WriteTestFromFile(const std::filesystem::path& file,
                              const std::filesystem::path& folder);
