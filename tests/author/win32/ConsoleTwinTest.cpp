// iqtest-author typed in cmd: the console twin is what runs, cmd waits for it, its output comes
// before what cmd does next, and %ERRORLEVEL% is its status.
// clang-format off
#include <windows.h>
// clang-format on

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "text/Utf16.h"

namespace {

namespace fs = std::filesystem;

// What `cmd /v:on /c "iqtest-author ARGUMENTS & echo status=!ERRORLEVEL!"` writes, started in the
// tools' folder as a user there would type it, both streams into one file.
std::string Typed(const std::wstring& arguments, const fs::path& log) {
  // The handle must be inheritable, or cmd and the tool it starts could not write to the log.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE file = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "cannot write the log";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = file;
  startup.hStdError = file;
  // With /v:on, !ERRORLEVEL! is expanded when echo runs. The %ERRORLEVEL% form would be expanded
  // while cmd parses the whole line, before the tool has run, and would show an older status.
  std::wstring command =
      L"cmd.exe /v:on /c \"iqtest-author " + arguments + L" & echo status=!ERRORLEVEL!\"";
  // This becomes the current directory of cmd, which is how the bare name iqtest-author is found.
  const std::wstring folder = fs::path(IQTEST_AUTHOR_TOOL).parent_path().make_preferred().wstring();
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.c_str(), &startup, &process);
  // Closed before the result is checked, so both paths release it; a started cmd holds its own
  // inherited handle.
  CloseHandle(file);
  if (!started) return "cmd does not start";
  // After two minutes the log is read as it stands. Its missing status line then fails the
  // caller's checks.
  WaitForSingleObject(process.hProcess, 120'000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::ifstream in(log, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The quotes keep a path with spaces together as one argument.
std::wstring Quoted(const fs::path& path) {
  return L"\"" + fs::path(path).make_preferred().wstring() + L"\"";
}

TEST(ConsoleTwin, CmdWaitsForItsOutputAndTakesItsStatus) {
  const fs::path work = fs::path(IQTEST_WORK_DIR) / "console-twin";
  // Leftovers of an earlier run would satisfy the checks for written files.
  fs::remove_all(work);
  fs::create_directories(work);
  // By default cmd tries .com before .exe for a name typed without an extension, so this file
  // beside the .exe is the one that runs.
  ASSERT_TRUE(fs::exists(fs::path(IQTEST_AUTHOR_TOOL).replace_extension(".com")));

  const std::string written =
      Typed(Quoted(IQTEST_EXAMPLE_TEST) + L" " + Quoted(work / "out"), work / "written.log");
  EXPECT_TRUE(written.starts_with("Готово: 40 картинок в ")) << written;
  // The status must be the last line. If cmd did not wait for the tool, echo could write it before
  // the tool's own output.
  EXPECT_TRUE(written.ends_with("\r\nstatus=0\r\n") || written.ends_with("\nstatus=0\r\n"))
      << written;
  EXPECT_TRUE(fs::exists(work / "out" / "imagelib" / "qwe40.jpg"));

  // Opening and closing the stream leaves a file of zero bytes, which the tool must report as 0
  // questions.
  std::ofstream(work / "empty.txt").close();
  const std::string refused =
      Typed(Quoted(work / "empty.txt") + L" " + Quoted(work / "bad"), work / "refused.log");
  EXPECT_NE(refused.find("вопросов в файле: 0, а нужно 40\nНичего не записано.\n"),
            std::string::npos)
      << refused;
  EXPECT_TRUE(refused.ends_with("status=1\r\n")) << refused;

  // Asking for help is not an error, so each spelling must end with status 0.
  for (const wchar_t* asked : {L"/?", L"-h", L"--help"}) {
    const std::string usage = Typed(asked, work / "usage.log");
    EXPECT_TRUE(usage.starts_with("Как запускать: iqtest-author ФАЙЛ_С_ВОПРОСАМИ [ПАПКА]"))
        << usage;
    EXPECT_NE(usage.find("ПАПКА\\imagelib\\qwe1.jpg"), std::string::npos) << usage;
    EXPECT_TRUE(usage.ends_with("status=0\r\n")) << usage;
  }
}

}  // namespace
