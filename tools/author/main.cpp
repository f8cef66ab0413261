// iqtest-author FILE [FOLDER]: draws the 40 questions written in FILE into FOLDER/imagelib/ with
// each right answer where the program's key expects it, and writes the answer sheet beside it.
#include <iostream>
#include <vector>

#include "authoring/AuthorCommand.h"
#include "questions/canvas/Canvas.h"

int main(int argc, char** argv) {
  const CanvasSession session;
  if (const std::string standIn = PageFontStandIn(); !standIn.empty()) {
    std::cerr << "iqtest-author: шрифт Liberation Sans не установлен, рисую шрифтом " << standIn
              << "\n";
  }
  const CommandResult result =
      RunAuthorCommand(std::vector<std::filesystem::path>(argv + 1, argv + argc));
  (result.Status == 0 ? std::cout : std::cerr) << result.Report;
  return result.Status;
}
