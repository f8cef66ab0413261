// link_probe read LINK          prints the target and the working folder a shortcut holds
// link_probe start LINK         starts the shortcut as the Start menu does and walks the program
// link_probe start-in EXE DIR   starts EXE in DIR and walks it the same way
// link_probe properties FILE     opens FILE's properties as Explorer's context menu does, until
//                                the sheet is closed
// link_probe click CAPTION      clicks, as the mouse does, the button of that caption in whichever
//                                window shows one, waiting for it up to 20 s
// link_probe wait CAPTION       only waits for it
// The walk: the main window shows, registration takes a name, the test starts and question 1
// loads. Exit 0 when it does, 1 when the program reports an error (its text is printed), 2 when
// the road fails otherwise. Output is UTF-8.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "text/Utf16.h"

namespace {

// Flushes after each line, so a caller reading through a pipe sees progress while the walk is
// still going on.
void Print(const std::wstring& line) {
  const std::string bytes = Utf8FromWide(line) + "\n";
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// Returns the exit code for a broken road, so callers can report and leave in one statement.
int Fail(const std::wstring& why) {
  Print(L"road: " + why);
  return 2;
}

// Holds up to 511 characters and cuts off the rest. The buffer starts zeroed, so a failed call
// gives an empty string.
std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Collects visible windows only. The callback cannot capture, so the search travels through its
// LPARAM, and returning TRUE keeps the enumeration going.
std::vector<HWND> TopLevelWindows(DWORD process) {
  // Process 0 stands for any.
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{process, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if ((search.process == 0 || owner == search.process) && IsWindowVisible(window)) {
          search.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Finds descendants at any depth, hidden and disabled ones included, and ignores case in the class
// name. The parent must not be null, or EnumChildWindows would go through the top-level windows
// instead.
std::vector<HWND> Children(HWND parent, const wchar_t* windowClass) {
  struct Search {
    const wchar_t* windowClass;
    std::vector<HWND> found;
  } search{windowClass, {}};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        if (_wcsicmp(ClassOf(window).c_str(), search.windowClass) == 0)
          search.found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Tries at least once, even with a zero timeout, then about every 100 ms. The steady clock keeps
// the limit right if the system time is changed meanwhile.
HWND WaitFor(const std::function<HWND()>& find, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    if (HWND found = find()) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return nullptr;
}

HWND FormCaptioned(DWORD process, const std::wstring& caption) {
  for (HWND window : TopLevelWindows(process)) {
    if (ClassOf(window) == L"IqtestForm" && TextOf(window) == caption) return window;
  }
  return nullptr;
}

// #32770 is the class Windows gives its dialogs, message boxes among them.
HWND ReportBox(DWORD process) {
  for (HWND window : TopLevelWindows(process)) {
    if (ClassOf(window) == L"#32770") return window;
  }
  return nullptr;
}

// Joins the texts of the box's static controls with single spaces, skipping empty ones, as an
// icon's is: "A", "" and "B" give "A B".
std::wstring ReportText(HWND box) {
  std::wstring text;
  for (HWND child : Children(box, L"Static")) {
    const std::wstring line = TextOf(child);
    if (!line.empty()) text += (text.empty() ? L"" : L" ") + line;
  }
  return text;
}

// Does not ask whether the button is enabled. The walk relies on that: it looks up the test button
// first and waits for it to become enabled later.
HWND ButtonCaptioned(HWND form, const std::wstring& caption) {
  for (HWND button : Children(form, L"IqtestButton")) {
    if (TextOf(button) == caption) return button;
  }
  return nullptr;
}

// PROCESS 0: whichever process shows the main window, which it becomes.
int Walk(DWORD& process) {
  // The main window is the one form shown at start; it has no caption.
  HWND main = WaitFor([&] { return FormCaptioned(process, L""); }, 30000);
  if (main == nullptr) return Fail(L"no main window within 30 s");
  // From here on the searches are confined to this process. The caller shares the variable and
  // uses the id to end the program.
  if (process == 0) GetWindowThreadProcessId(main, &process);
  Print(L"main window shown");
  HWND registration = ButtonCaptioned(main, L"Регистрация");
  HWND start = ButtonCaptioned(main, L"Пройти тест");
  if (registration == nullptr || start == nullptr)
    return Fail(L"the main window lacks its buttons");
  // Posted, since a sent click would hold the probe until the handler returned, and a handler that
  // shows a modal window returns only when that window closes.
  PostMessageW(registration, BM_CLICK, 0, 0);

  HWND form = WaitFor([&] { return FormCaptioned(process, L"Зарегистрируйся :)"); }, 10000);
  if (form == nullptr) return Fail(L"no registration window");
  std::vector<HWND> edits = Children(form, L"Edit");
  if (edits.size() != 2) return Fail(L"the registration window has not two edits");
  // Enumeration order says nothing certain about layout, so the edits are put in order from top to
  // bottom: the surname goes into the upper one, the first name into the lower.
  std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.top < rb.top;
  });
  DWORD_PTR ignored = 0;
  // The timeout keeps a hung program from hanging the probe. The result is not looked at here; the
  // wait for the test button below shows whether registration went through.
  SendMessageTimeoutW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Иванова"), SMTO_BLOCK,
                      5000, &ignored);
  SendMessageTimeoutW(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Анна"), SMTO_BLOCK, 5000,
                      &ignored);
  HWND done = ButtonCaptioned(form, L"Готово!");
  if (done == nullptr) return Fail(L"the registration window lacks its button");
  PostMessageW(done, BM_CLICK, 0, 0);
  // The button's own handle serves as the "ready" answer, because WaitFor takes null to mean "not
  // yet".
  if (WaitFor([&] { return IsWindowEnabled(start) ? start : nullptr; }, 10000) == nullptr) {
    return Fail(L"the test command stayed disabled after registering");
  }
  Print(L"registered");
  PostMessageW(start, BM_CLICK, 0, 0);

  // Either window ends the wait, so an error shown in place of the test is not waited out for 15
  // s. The search for a box below then finds it at its first try.
  HWND shown = WaitFor(
      [&] {
        if (HWND box = ReportBox(process)) return box;
        return FormCaptioned(process, L"Тест IQ");
      },
      15000);
  if (shown == nullptr) return Fail(L"no test window within 15 s");
  // A picture that cannot be loaded is reported right after the window shows.
  HWND box = WaitFor([&] { return ReportBox(process); }, 1500);
  if (box != nullptr) {
    Print(L"error: " + ReportText(box));
    return 1;
  }
  Print(L"question 1 shown");
  return 0;
}

// Takes over the handle: ends the program whatever the result was, and closes it. Termination
// finishes asynchronously, so it waits up to 10 s for the process to be gone. Null means there is
// nothing to end.
int Finish(int result, HANDLE process) {
  if (process != nullptr) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
  }
  return result;
}

int ReadLink(const wchar_t* path) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return Fail(L"no shell link object");
  }
  IPersistFile* file = nullptr;
  int result = 2;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path, STGM_READ))) {
    wchar_t target[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    // SLGP_RAWPATH returns the target as the shortcut stores it, with any environment variables
    // left unexpanded.
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(folder, MAX_PATH);
    Print(target);
    Print(folder);
    result = 0;
  } else {
    Print(L"road: cannot read the shortcut");
  }
  // Can be set even on the failing path, when the interface was obtained but the shortcut did not
  // load.
  if (file != nullptr) file->Release();
  link->Release();
  return result;
}

int StartLink(const wchar_t* path) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Asks for the process handle, suppresses the shell's own error boxes, which would block an
  // unattended run, and has the call finish its work before returning.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpFile = path;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) {
    return Fail(L"the shortcut did not start: error " + std::to_wstring(GetLastError()));
  }
  // A shortcut may be started through another process, which hands no handle back.
  DWORD process = info.hProcess != nullptr ? GetProcessId(info.hProcess) : 0;
  // With process 0 the walk matches any process and writes back the id of the one whose main
  // window it found.
  const int result = Walk(process);
  HANDLE started = info.hProcess;
  if (started == nullptr && process != 0) {
    // Opens just the rights Finish needs, to terminate and to wait. If this fails the handle is
    // null, which Finish accepts.
    started = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
  }
  return Finish(result, started);
}

int StartIn(const wchar_t* program, const wchar_t* folder) {
  // Quoted so that a path with spaces remains a single argument, and held in a string of its own
  // because CreateProcessW may write to the command line buffer.
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder,
                      &startup, &started)) {
    return Fail(L"the program did not start");
  }
  CloseHandle(started.hThread);
  DWORD process = started.dwProcessId;
  return Finish(Walk(process), started.hProcess);
}

int ShowProperties(const wchar_t* path) {
  PIDLIST_ABSOLUTE item = nullptr;
  if (FAILED(SHParseDisplayName(path, nullptr, &item, 0, nullptr))) return Fail(L"no such file");
  IShellFolder* folder = nullptr;
  PCUITEMID_CHILD child = nullptr;
  IContextMenu* menu = nullptr;
  int result = 2;
  if (SUCCEEDED(
          SHBindToParent(item, IID_IShellFolder, reinterpret_cast<void**>(&folder), &child)) &&
      SUCCEEDED(folder->GetUIObjectOf(nullptr, 1, &child, IID_IContextMenu, nullptr,
                                      reinterpret_cast<void**>(&menu)))) {
    HMENU popup = CreatePopupMenu();
    // The menu is never shown, but a context menu has to be filled before a command can be invoked
    // on it.
    menu->QueryContextMenu(popup, 0, 1, 0x7fff, CMF_NORMAL);
    CMINVOKECOMMANDINFO command{};
    command.cbSize = sizeof command;
    command.lpVerb = "properties";
    command.nShow = SW_SHOWNORMAL;
    result = SUCCEEDED(menu->InvokeCommand(&command)) ? 0 : 2;
    DestroyMenu(popup);
    menu->Release();
  }
  if (folder != nullptr) folder->Release();
  // Freed last, because the child id from SHBindToParent points into this list.
  CoTaskMemFree(item);
  return result;
}

struct ButtonSearch {
  std::wstring caption;
  HWND found = nullptr;
};

// Accepts a button only when it is visible and enabled, so that a click can take effect. Returning
// FALSE stops at the first match.
BOOL CALLBACK FindButtonIn(HWND child, LPARAM context) {
  auto& search = *reinterpret_cast<ButtonSearch*>(context);
  wchar_t name[32] = {};
  GetClassNameW(child, name, 32);
  // The program's own push buttons, or the system's (an installer's, a message box's).
  const bool button = lstrcmpiW(name, L"IqtestButton") == 0 || lstrcmpiW(name, L"Button") == 0;
  if (IsWindowVisible(child) && IsWindowEnabled(child) && button &&
      TextOf(child) == search.caption) {
    search.found = child;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindButton(HWND top, LPARAM context) {
  if (IsWindowVisible(top)) EnumChildWindows(top, &FindButtonIn, context);
  // Stopping the inner enumeration does not stop the outer one, so this one looks at the shared
  // result and ends when a button has been found.
  return reinterpret_cast<ButtonSearch*>(context)->found == nullptr;
}

int ClickButton(const std::wstring& caption, bool click) {
  ButtonSearch search{caption};
  // 80 tries with pauses of 250 ms make up the 20 s, plus the time the searches take.
  for (int tries = 0; tries < 80 && search.found == nullptr; ++tries) {
    EnumWindows(&FindButton, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  if (search.found == nullptr) return Fail(L"no button \"" + caption + L"\" on the screen");
  if (!click) return 0;
  RECT bounds{};
  GetWindowRect(search.found, &bounds);
  // The button events below carry no position, so the cursor has to be over the centre first.
  // Bounds from 100 to 200 across put it at 150.
  SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // Press and release go in one call, so no other input can fall between them.
  SendInput(2, clicks, sizeof(INPUT));
  Print(L"clicked \"" + caption + L"\"");
  return 0;
}

}  // namespace

int main() {
  int count = 0;
  // Takes the arguments as UTF-16, since narrow ones could lose the Cyrillic captions and paths in
  // the code page.
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 2;
  // Comes before any mode runs, as the shell objects used for links and context menus need COM, in
  // a single-threaded apartment.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::wstring mode = count > 1 ? arguments[1] : L"";
  int result = 2;
  if (mode == L"read" && count == 3) {
    result = ReadLink(arguments[2]);
  } else if (mode == L"start" && count == 3) {
    result = StartLink(arguments[2]);
  } else if (mode == L"properties" && count == 3) {
    result = ShowProperties(arguments[2]);
  } else if ((mode == L"click" || mode == L"wait") && count == 3) {
    result = ClickButton(arguments[2], mode == L"click");
  } else if (mode == L"start-in" && count == 4) {
    result = StartIn(arguments[2], arguments[3]);
  } else {
    Print(
        L"usage: link_probe read LINK | start LINK | start-in EXE DIR | properties FILE | "
        L"click CAPTION");
  }
  CoUninitialize();
  // The argument strings share this one block, so it is released after the chosen mode has
  // finished with them.
  LocalFree(arguments);
  return result;
}
