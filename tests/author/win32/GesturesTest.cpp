// The Windows gestures of iqtest-author.exe, driven as Explorer and a user would: started with no
// console and no standard handles, with the file as its one argument or with none.
// clang-format off
#include <windows.h>
// clang-format on

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "text/Utf16.h"

namespace {

namespace fs = std::filesystem;

// Windows are found by their exact title, so these must match the tool's titles letter for letter.
constexpr const wchar_t* BoxTitle = L"Составление теста";
constexpr const wchar_t* DialogTitle = L"Из какого файла нарисовать тест?";

// Gives each test an empty folder of its own, so files from an earlier run cannot pass for new
// ones.
fs::path Work(const std::string& name) {
  const fs::path path = fs::path(IQTEST_WORK_DIR) / "gestures" / name;
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// A started tool, ended when the test is over whatever happened.
class Started {
 public:
  explicit Started(const std::wstring& arguments) {
    const std::wstring tool = fs::path(IQTEST_AUTHOR_TOOL).make_preferred().wstring();
    std::wstring command = L"\"" + tool + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // As Explorer starts a program: no handles to write to.
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    // DETACHED_PROCESS keeps the tool from inheriting this process's console. In the console test
    // it can therefore write there only by attaching itself to its parent's.
    if (!CreateProcessW(tool.c_str(), command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &process)) {
      // Nothing needs closing here: no process was made, and the destructor does not run for an
      // object whose constructor throws.
      throw std::runtime_error("iqtest-author.exe does not start");
    }
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    id_ = process.dwProcessId;
  }
  ~Started() {
    // A wait of zero only asks whether the process is still running. This is what closes a tool
    // left waiting in its box when an ASSERT leaves the test early.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
    CloseHandle(process_);
  }

  // Its top-level window of this title, once it is shown; null after the time given.
  HWND WaitForWindow(const wchar_t* title,
                     std::chrono::seconds patience = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
      // EnumWindows takes a plain function pointer, so the callback cannot capture. What it looks
      // for and what it finds travel through this struct as the LPARAM.
      struct Search {
        DWORD Id;
        const wchar_t* Title;
        HWND Found;
      } search{id_, title, nullptr};
      EnumWindows(
          [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            // Another program may have a window with the same title, so the process id must match
            // too. Hidden windows are passed over, since a dialog can exist before it is shown.
            // TRUE goes on to the next window and FALSE stops the search.
            if (owner != search.Id || !IsWindowVisible(window) ||
                search.Title != std::wstring(text)) {
              return TRUE;
            }
            search.Found = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&search));
      if (search.Found != nullptr) return search.Found;
      // Serves as both the pause between searches and the check for an exit: once the tool has
      // ended no window can come, so the rest of the time is not waited out.
      if (WaitForSingleObject(process_, 50) != WAIT_TIMEOUT) return nullptr;
    }
    return nullptr;
  }

  // The exit code, or -1 when it has not ended in time.
  int Ended() {
    // The tool stays open while its box or dialog does, so a test must press a button before
    // calling this.
    if (WaitForSingleObject(process_, 60000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
  }

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// The text a message box shows: its one static control with text.
std::string BoxText(HWND box) {
  std::wstring found;
  // The callback stops at the first static control with text. An icon in the box is a static
  // control as well, but has none.
  EnumChildWindows(
      box,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t kind[32] = {}, text[2048] = {};
        GetClassNameW(child, kind, 32);
        GetWindowTextW(child, text, 2048);
        if (std::wstring(kind) == L"Static" && text[0] != 0) {
          *reinterpret_cast<std::wstring*>(data) = text;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  std::string text = Utf8FromWide(found);
  // Carriage returns are dropped so that expected texts can be written with "\n" alone.
  std::erase(text, '\r');
  return text;
}

// Sends what a click on that button would send its dialog. The message is posted, so the test does
// not wait for the tool to handle it.
void Press(HWND window, int button) {
  PostMessageW(window, WM_COMMAND, button, 0);
}

// The tool writes its results beside the questions, so tests work on a copy and leave the example
// folder as it was. That folder must hold files only, as copy_file throws on a directory.
fs::path ExampleCopy(const std::string& name) {
  const fs::path work = Work(name);
  for (const auto& entry : fs::directory_iterator(fs::path(IQTEST_EXAMPLE_TEST).parent_path())) {
    fs::copy_file(entry.path(), work / entry.path().filename());
  }
  return work;
}

std::wstring Quoted(const fs::path& path) {
  return L"\"" + fs::path(path).make_preferred().wstring() + L"\"";
}

// The console is given up once, before the first of these tests. A test that makes one must free
// it again for those that follow.
class Gestures : public testing::Test {
 protected:
  // A program that has a console would give it to the tool; Explorer has none.
  static void SetUpTestSuite() { FreeConsole(); }
};

TEST_F(Gestures, AFileDroppedOnTheToolIsWrittenBesideItAndTheResultShownInABox) {
  const fs::path work = ExampleCopy("dropped");
  Started tool(Quoted(work / "questions.txt"));
  const HWND box = tool.WaitForWindow(BoxTitle);
  // Without a window there is nothing to read or press, so the test ends here and the destructor
  // stops the tool.
  ASSERT_NE(box, nullptr) << "no message box";
  const std::string text = BoxText(box);
  EXPECT_TRUE(text.starts_with("Готово: 40 картинок в ")) << text;
  // The files are looked for while the box is still open, so they must be written before the
  // result is announced.
  EXPECT_TRUE(fs::exists(work / "imagelib" / "qwe40.jpg"));
  EXPECT_TRUE(fs::exists(work / fs::path(u8"ответы.txt")));
  Press(box, IDOK);
  EXPECT_EQ(tool.Ended(), 0);
}

TEST_F(Gestures, ABadFileShowsItsErrorsInABoxAndWritesNothing) {
  const fs::path work = Work("bad");
  std::ofstream(work / "questions.txt", std::ios::binary) << "1. Вопрос\n+ да\n- нет\n";
  Started tool(Quoted(work / "questions.txt"));
  const HWND box = tool.WaitForWindow(BoxTitle);
  ASSERT_NE(box, nullptr) << "no message box";
  const std::string where = fs::path(work / "questions.txt").make_preferred().string();
  EXPECT_EQ(BoxText(box), where +
                              ":1: у вопроса 1 вариантов ответа: 2, а нужно четыре: один с «+» и "
                              "три с «-»\n" +
                              where + ":3: вопросов в файле: 1, а нужно 40\nНичего не записано.\n");
  Press(box, IDOK);
  EXPECT_EQ(tool.Ended(), 1);
  EXPECT_FALSE(fs::exists(work / "imagelib"));
}

TEST_F(Gestures, WithNoFileTheOpenDialogAsksForOne) {
  const fs::path work = ExampleCopy("asked");
  Started tool(L"");
  const HWND dialog = tool.WaitForWindow(DialogTitle);
  ASSERT_NE(dialog, nullptr) << "no open dialog";
  // The file name box: the dialog's one edit box, inside its combo box.
  const std::wstring file = fs::path(work / "questions.txt").make_preferred().wstring();
  HWND edit = nullptr;
  // EnumChildWindows also goes into children of children, which is how it reaches an edit box
  // inside a combo box.
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t kind[32] = {};
        GetClassNameW(child, kind, 32);
        if (std::wstring(kind) != L"Edit" || !IsWindowVisible(child)) return TRUE;
        *reinterpret_cast<HWND*>(data) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&edit));
  ASSERT_NE(edit, nullptr) << "no file name box in the dialog";
  // SendMessageW returns after the text has been set, so the name is in place before OK is posted.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
  Press(dialog, IDOK);
  const HWND box = tool.WaitForWindow(BoxTitle);
  ASSERT_NE(box, nullptr) << "the picked file gave no message box";
  EXPECT_TRUE(BoxText(box).starts_with("Готово: 40 картинок в ")) << BoxText(box);
  EXPECT_TRUE(fs::exists(work / "imagelib" / "qwe1.jpg"));
  Press(box, IDOK);
  EXPECT_EQ(tool.Ended(), 0);
}

TEST_F(Gestures, CancellingTheOpenDialogEndsQuietly) {
  Started tool(L"");
  const HWND dialog = tool.WaitForWindow(DialogTitle);
  ASSERT_NE(dialog, nullptr) << "no open dialog";
  Press(dialog, IDCANCEL);
  // Usually returns well before the two seconds are up, because the wait ends with the process.
  EXPECT_EQ(tool.WaitForWindow(BoxTitle, std::chrono::seconds(2)), nullptr);
  EXPECT_EQ(tool.Ended(), 0);
}

// What cmd does for a program it starts: the program finds its parent's console.
TEST_F(Gestures, StartedFromAConsoleItWritesThereAndShowsNoWindow) {
  const fs::path work = ExampleCopy("console");
  // A process can have one console at most, so this relies on the suite having freed its own.
  ASSERT_TRUE(AllocConsole());
  // CONOUT$ opens the new console's screen itself, wherever this process's standard output points.
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  // Declared outside the block so that it outlives the tool, which is gone before the screen is
  // read.
  int status = -1;
  {
    Started tool(Quoted(work / "questions.txt"));
    EXPECT_EQ(tool.WaitForWindow(BoxTitle, std::chrono::seconds(60)), nullptr)
        << "a message box instead of the console";
    status = tool.Ended();
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  // Room for the top four rows: at 80 columns, 320 characters. Rows are read on without breaks, so
  // a message wrapped at the edge is still found whole.
  std::wstring shown(static_cast<std::size_t>(info.dwSize.X) * 4, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()), {0, 0},
                              &read);
  CloseHandle(screen);
  // The console is released before the results are checked, so the next test starts without one.
  FreeConsole();
  EXPECT_EQ(status, 0);
  EXPECT_NE(Utf8FromWide(shown).find("Готово: 40 картинок в "), std::string::npos)
      << Utf8FromWide(shown);
  EXPECT_TRUE(fs::exists(work / "imagelib" / "qwe40.jpg"));
}

}  // namespace
