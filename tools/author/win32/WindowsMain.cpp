// iqtest-author.exe, a program without a console of its own. Given a file by Explorer (a
// questions.txt dropped on it) it answers in a message box; double-clicked, it first asks for the
// file; started from a console, it writes there as the Linux command does.
// clang-format off
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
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

// The folder the user picks in the standard folder dialog, starting in Documents; empty when
// the dialog was cancelled.
std::filesystem::path AskForFolder() {
  std::filesystem::path chosen;
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
    return chosen;
  }
  IFileOpenDialog* dialog = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&dialog)))) {
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(L"Куда записать тест?");
    IShellItem* documents = nullptr;
    if (SUCCEEDED(SHGetKnownFolderItem(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr,
                                       IID_PPV_ARGS(&documents)))) {
      dialog->SetFolder(documents);
      documents->Release();
    }
    IShellItem* picked = nullptr;
    if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&picked))) {
      PWSTR path = nullptr;
      if (SUCCEEDED(picked->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        chosen = path;
        CoTaskMemFree(path);
      }
      picked->Release();
    }
    dialog->Release();
  }
  CoUninitialize();
  return chosen;
}

// Dropped on or double-clicked, a run refused a folder it may not write (the example installed
// under Program Files, say) offers to write the test elsewhere, as often as the user wants.
CommandResult OfferAnotherFolder(CommandResult result, const std::filesystem::path& file) {
  while (!result.Unwritable.empty()) {
    const std::string question =
        result.Report +
        "\nЗаписать тест в другую папку? Картинки вопросов по-прежнему читаются "
        "из папки файла с вопросами.";
    if (MessageBoxW(nullptr, WideFromUtf8(question).c_str(), Title,
                    MB_YESNO | MB_SETFOREGROUND | MB_ICONWARNING) != IDYES) {
      return {1, ""};
    }
    const std::filesystem::path folder = AskForFolder();
    if (folder.empty()) return {1, ""};
    result = RunAuthorCommand({file, folder});
  }
  return result;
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
      if (!toConsole) result = OfferAnotherFolder(result, arguments.front());
    } catch (const std::exception&) {
      result = {1,
                "Не удаётся начать рисовать: GDI+ не запускается или в системе нет ни "
                "одного шрифта без засечек.\nНичего не записано.\n"};
    }
  }
  if (toConsole) {
    WriteText(result.Status == 0 ? out : err, result.Report);
  } else if (!result.Report.empty()) {
    MessageBoxW(
        nullptr, WideFromUtf8(result.Report).c_str(), Title,
        MB_OK | MB_SETFOREGROUND | (result.Status == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
  }
  return result.Status;
}
