// iqtest-author.exe, a program without a console of its own. Given a file by Explorer (a
// questions.txt dropped on it) it answers in a message box; double-clicked, it first asks for the
// file; started from a console, it writes there as the Linux command does.
// clang-format off
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on

#include <exception>
#include <string>
#include <vector>

#include "authoring/AuthorCommand.h"
#include "questions/canvas/Canvas.h"
#include "text/Utf16.h"
#include "tools/author/win32/ConsoleText.h"

namespace {

constexpr const wchar_t* Title = L"Составление теста";

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The file the user picks, empty when the dialog was cancelled.
std::wstring AskForFile() {
  std::wstring file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = L"Вопросы теста (*.txt)\0*.txt\0Все файлы\0*.*\0";
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = L"Из какого файла нарисовать тест?";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return {};
  file.resize(wcslen(file.c_str()));
  return file;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::filesystem::path> arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
  LocalFree(words);

  // Output sent to a file or a pipe comes as handles; a console window is the parent's to attach.
  const bool console = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
  const bool toConsole = console || (Usable(out) && Usable(err));
  if (!toConsole && arguments.empty()) {
    const std::wstring file = AskForFile();
    if (file.empty()) return 0;
    arguments.emplace_back(file);
  }

  CommandResult result;
  if (!toConsole && arguments.size() > 1) {
    result = {2, "Перетащите на программу один файл с вопросами.\n"};
  } else {
    try {
      const CanvasSession session;
      result = RunAuthorCommand(arguments);
    } catch (const std::exception&) {
      result = {1,
                "Не удаётся начать рисовать: GDI+ не запускается или в системе нет ни "
                "одного шрифта без засечек.\nНичего не записано.\n"};
    }
  }
  if (toConsole) {
    WriteText(result.Status == 0 ? out : err, result.Report);
  } else {
    MessageBoxW(
        nullptr, WideFromUtf8(result.Report).c_str(), Title,
        MB_OK | MB_SETFOREGROUND | (result.Status == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
  }
  return result.Status;
}
