#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What one run of iqtest-author says: the result for standard output, or the errors for standard
// error, in Russian, UTF-8.
struct CommandResult {
  CommandResult() = default;
  CommandResult(int status, std::string report, std::filesystem::path unwritable = {})
      : Status(status), Report(std::move(report)), Unwritable(std::move(unwritable)) {}

  int Status = 0;  // 0 written, 1 refused or failed, 2 not started the way it is started
  std::string Report;
  // The folder, when it could not be written for want of rights: another may be offered.
  std::filesystem::path Unwritable;
};

// iqtest-author FILE [FOLDER]: draws the 40 questions written in FILE into FOLDER/imagelib/ (the
// file's own folder when FOLDER is left out) and writes the answer sheet beside it. Needs a
// CanvasSession.
CommandResult RunAuthorCommand(const std::vector<std::filesystem::path>& arguments);
