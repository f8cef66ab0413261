// iqtest-author.com, the console twin of iqtest-author.exe: cmd finds the .com first when
// "iqtest-author" is typed, waits for it, and sets %ERRORLEVEL% from it, as a program of the
// window subsystem never makes cmd do.
#include <windows.h>

#include <exception>
#include <filesystem>
#include <vector>

#include "authoring/AuthorCommand.h"
#include "questions/canvas/Canvas.h"
#include "tools/author/win32/ConsoleText.h"

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
  CommandResult result;
  try {
    const CanvasSession session;
    result = RunAuthorCommand(arguments);
  } catch (const std::exception&) {
    result = {1,
              "Не удаётся начать рисовать: GDI+ не запускается или в системе нет ни "
              "одного шрифта без засечек.\nНичего не записано.\n"};
  }
  WriteText(GetStdHandle(result.Status == 0 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE), result.Report);
  return result.Status;
}
