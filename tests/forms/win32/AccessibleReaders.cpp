// The Win32 back end read through MSAA, by a reader in the test's own process and by one in
// another process (accessible_reader.exe, beside the test), which is how a screen reader asks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AccessibleTree.h"
#include "gui/Form.h"
#include "gui/testing/TestInput.h"
#include "gui/testing/win32/AccessibleReader.h"
#include "gui/win32/FormWindow.h"
// After the back end's headers, which set up <windows.h>.
#include <oleacc.h>

namespace {

// Bounds one wait, not a whole call: Heard starts it afresh for each name it waits for.
constexpr DWORD kPatienceMs = 5000;

// Gives roles the words the expected tree uses. An unknown role becomes text with its number
// instead of an error, so a check box, role 44, shows up in a failed comparison as "MSAA role 44".
std::string RoleOf(LONG role) {
  switch (role) {
    case ROLE_SYSTEM_WINDOW:
      return RoleText(AccessibleKind::Window);
    case ROLE_SYSTEM_DIALOG:
      return RoleText(AccessibleKind::Dialog);
    case ROLE_SYSTEM_STATUSBAR:
      return RoleText(AccessibleKind::Status);
    case ROLE_SYSTEM_PUSHBUTTON:
      return RoleText(AccessibleKind::Button);
    case ROLE_SYSTEM_TEXT:
      return RoleText(AccessibleKind::Edit);
    case ROLE_SYSTEM_STATICTEXT:
      return RoleText(AccessibleKind::Text);
    case ROLE_SYSTEM_GRAPHIC:
      return RoleText(AccessibleKind::Picture);
    default:
      return "MSAA role " + std::to_string(role);
  }
}

// The place is taken as given, so callers must already have turned it into the form's client
// coordinates.
AccessibleElement ElementOf(int depth, const AccessibleReader::Read& read, const RECT& place) {
  return {depth,
          RoleOf(read.role),
          read.name,
          (read.state & STATE_SYSTEM_READONLY) != 0,
          {place.left, place.top, place.right, place.bottom},
          read.description};
}

// Waits for an object while the thread's messages go on being handled: the windows' objects are
// served on this thread, so a reader in another process is answered only meanwhile.
bool WaitServing(HANDLE object, DWORD milliseconds) {
  // The deadline is set once, because each incoming message ends the wait below. Starting the full
  // time again after every message could keep a busy thread here without end.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    // A negative rest would turn into a huge DWORD and wait for weeks, so it is caught before the
    // cast. A rest of 0 still polls the object once.
    if (left.count() < 0) return false;
    const DWORD woken =
        MsgWaitForMultipleObjects(1, &object, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    // With one object, WAIT_OBJECT_0 + 1 means that messages are waiting. Whatever else comes back
    // is a timeout or a failed wait. For a semaphore, each true result also takes one off its
    // count.
    if (woken != WAIT_OBJECT_0 + 1) return false;
    PumpMessages();
  }
}

// A final newline adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// accessible_reader.exe running with its output read as it comes.
class ReaderProcess {
 public:
  explicit ReaderProcess(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE write = nullptr;
    if (!CreatePipe(&output_, &write, &inherited, 0)) return;
    // CreatePipe makes both ends inheritable, but the child needs only the writing one. The
    // reading end stays private to this process.
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // CreateProcessW may write into the command line, so it needs a buffer of its own. The quotes
    // keep a path with spaces in one piece, as the program is found by parsing this line.
    std::wstring command = L"\"" + ReaderPath() + L"\" " + WideFromUtf8(arguments);
    PROCESS_INFORMATION started{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &started)) {
      process_ = started.hProcess;
      CloseHandle(started.hThread);
    }
    // The child has its own copy by now. While this one stayed open, ReadFile would never see the
    // end of the pipe, and joining the thread would hang.
    CloseHandle(write);
    // A thread of its own drains the pipe, so the child can't block on a full one while this
    // thread is serving its questions. It starts last, when the members it uses are built.
    if (process_ != nullptr) reading_ = std::thread([this] { ReadAll(); });
  }
  ~ReaderProcess() {
    // The order matters: the child ends first, which closes the pipe's last writing end, which
    // lets ReadAll return, which lets the join finish. Only then are the handles closed, as the
    // thread reads from output_. After Output the process has ended already and the wait returns
    // at once.
    if (process_ != nullptr && !WaitServing(process_, kPatienceMs)) TerminateProcess(process_, 1);
    if (reading_.joinable()) reading_.join();
    if (process_ != nullptr) CloseHandle(process_);
    if (output_ != nullptr) CloseHandle(output_);
  }
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;

  bool Started() const { return process_ != nullptr; }

  // Everything it printed, once it has ended (or been ended for taking too long).
  std::vector<std::string> Output() {
    if (process_ != nullptr && !WaitServing(process_, kPatienceMs)) {
      ADD_FAILURE() << "the reader did not end";
      TerminateProcess(process_, 1);
    }
    // Joining makes sure the last bytes are in text_, since the process can end before the thread
    // has read them.
    if (reading_.joinable()) reading_.join();
    return LinesSoFar();
  }

  // The whole lines it has printed by now, once there are `count` (or after a while, fewer).
  std::vector<std::string> LinesSoFar(std::size_t count = 0) {
    // Handles no messages while it waits, so a reader still asking this thread's windows would get
    // no answer. Heard therefore waits on read_ first and comes here for names already read.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    for (;;) {
      std::vector<std::string> lines;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Cuts off a line still being written: "ab\ncd" gives only "ab". With no newline yet,
        // rfind returns npos, adding 1 wraps it to 0, and the result is empty.
        lines = Lines(text_.substr(0, text_.rfind('\n') + 1));
      }
      if (lines.size() >= count || std::chrono::steady_clock::now() > until) return lines;
      // The sleep is outside the lock's block, so that ReadAll can add text meanwhile.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  static std::wstring ReaderPath() {
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the length without the ending null, which trims the buffer to the path. The
    // next line keeps everything up to the last separator and puts the reader's name after it.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"accessible_reader.exe";
  }

  void ReadAll() {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(output_, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
      // Locked only for the append. Holding the lock across the blocking ReadFile would shut
      // LinesSoFar out until the child printed again.
      const std::lock_guard<std::mutex> lock(mutex_);
      text_.append(buffer, got);
    }
  }

  HANDLE process_ = nullptr;
  HANDLE output_ = nullptr;
  std::thread reading_;
  std::mutex mutex_;
  std::string text_;
};

// Window handles, unlike pointers, mean the same in another process, so the number can go on a
// command line.
std::string HandleText(const TForm& form) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(NativeWindowOf(form)));
}

// What a reader is told of through: names that changed, or a live region's announcement.
DWORD EventOf(Telling what) {
  return what == Telling::Announcements ? EVENT_OBJECT_LIVEREGIONCHANGED : EVENT_OBJECT_NAMECHANGE;
}

class InProcessAnnouncements : public AccessibleAnnouncements {
 public:
  InProcessAnnouncements(HWND window, Telling what) : changes_(window, EventOf(what)) {}

  // The count is not used. The wait has the same length whatever is expected, which also gives an
  // unwanted announcement time to show.
  std::vector<std::string> Heard(std::size_t) override {
    // Wine tells a thread of a hook that another process set only with the next message that
    // thread takes; until then it raises no events for it.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    TestInput::Wait(500);
    return changes_.Names();
  }
  std::vector<std::string> HeardInTheEnd() override { return Heard(0); }

 private:
  AccessibleReader::NameChanges changes_;
};

class InProcessReader : public ScreenReader {
 public:
  std::vector<AccessibleElement> Tree(const TForm& form) override {
    HWND window = NativeWindowOf(form);
    std::vector<AccessibleElement> tree;
    const auto frame = AccessibleReader::ReadObject(window, OBJID_WINDOW);
    if (!frame) return tree;
    // A client rectangle starts at 0, 0, so the frame's place is in the same coordinates as its
    // children's.
    RECT client{};
    GetClientRect(window, &client);
    tree.push_back(ElementOf(0, *frame, client));
    AddChildren(window, window, 1, tree);
    return tree;
  }

  std::unique_ptr<AccessibleAnnouncements> Listen(const TForm& form, Telling what) override {
    return std::make_unique<InProcessAnnouncements>(NativeWindowOf(form), what);
  }

 private:
  // The form stays the same through the recursion as the origin for all places, while window moves
  // down the tree. Children without a window of their own are leaves.
  static void AddChildren(HWND form, HWND window, int depth, std::vector<AccessibleElement>& tree) {
    for (const AccessibleReader::Child& child : AccessibleReader::ReadChildren(window)) {
      POINT corners[2] = {{child.location.left, child.location.top},
                          {child.location.right, child.location.bottom}};
      // Turns screen coordinates into the form's: with its client corner at 100, 80, a child at
      // 110, 100 lands at 10, 20.
      MapWindowPoints(nullptr, form, corners, 2);
      tree.push_back(
          ElementOf(depth, child.read, {corners[0].x, corners[0].y, corners[1].x, corners[1].y}));
      if (child.window != nullptr) AddChildren(form, child.window, depth + 1, tree);
    }
  }
};

class CrossProcessAnnouncements : public AccessibleAnnouncements {
 public:
  CrossProcessAnnouncements(const TForm& form, Telling what) {
    // The process id and window handle keep the names apart when several test processes run at
    // once.
    const std::string tag = std::to_string(GetCurrentProcessId()) + "-" + HandleText(form);
    const std::string hearingName = "iqtest-reader-hearing-" + tag;
    const std::string readName = "iqtest-reader-read-" + tag;
    const std::string stopName = "iqtest-reader-stop-" + tag;
    // Resets only by hand, so it stays set however often it is waited on.
    hearing_ = CreateEventA(nullptr, TRUE, FALSE, hearingName.c_str());
    // A semaphore, as two names read in quick succession must count as two, where an event would
    // merge them. All three objects exist before the reader starts, so it can open them by name.
    read_ = CreateSemaphoreA(nullptr, 0, 1 << 20, readName.c_str());
    stop_ = CreateEventA(nullptr, TRUE, FALSE, stopName.c_str());
    process_ = std::make_unique<ReaderProcess>("names " + HandleText(form) + " " +
                                               std::to_string(EventOf(what)) + " " + hearingName +
                                               " " + readName + " " + stopName);
    if (!process_->Started() || !HearsUs(NativeWindowOf(form))) {
      ADD_FAILURE() << "the reader did not start listening";
    }
  }
  ~CrossProcessAnnouncements() override {
    // The reader must be told to stop and have ended before the handles it is controlled by are
    // closed.
    if (!ended_) HeardInTheEnd();
    CloseHandle(hearing_);
    CloseHandle(read_);
    CloseHandle(stop_);
  }

  // The reader says each name it reads as it reads it.
  std::vector<std::string> Heard(std::size_t count) override {
    while (heard_ < count && WaitServing(read_, kPatienceMs)) ++heard_;
    // heard_ runs on between calls, so the count means names since listening began: after
    // Heard(2), Heard(3) waits for one more. Passing heard_ rather than count avoids a second long
    // wait for lines that were never signalled.
    return ended_ ? names_ : process_->LinesSoFar(heard_);
  }
  std::vector<std::string> HeardInTheEnd() override {
    if (!ended_) {
      // Set first, so that later calls and the destructor return the kept names instead of
      // stopping the reader again.
      ended_ = true;
      SetEvent(stop_);
      names_ = process_->Output();
    }
    return names_;
  }

 private:
  // The reader is listening once it is told of the window's own name, which it does not read.
  // (Wine passes another process's events on only a while after its hook is set.)
  bool HearsUs(HWND window) {
    // The event is raised again on each attempt, as one sent before the reader's hook works is
    // lost. Fifty waits of 100 ms make the same five seconds as kPatienceMs.
    for (int attempt = 0; attempt < 50; ++attempt) {
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_WINDOW, CHILDID_SELF);
      if (WaitServing(hearing_, 100)) return true;
    }
    return false;
  }

  HANDLE hearing_ = nullptr;
  HANDLE read_ = nullptr;
  HANDLE stop_ = nullptr;
  std::unique_ptr<ReaderProcess> process_;
  std::size_t heard_ = 0;
  bool ended_ = false;
  std::vector<std::string> names_;
};

class CrossProcessReader : public ScreenReader {
 public:
  std::vector<AccessibleElement> Tree(const TForm& form) override {
    ReaderProcess process("tree " + HandleText(form));
    if (!process.Started()) {
      ADD_FAILURE() << "accessible_reader.exe did not start";
      return {};
    }
    std::vector<AccessibleElement> tree;
    // Output keeps handling messages until the reader ends, which it needs to get its answers
    // about this thread's windows.
    for (const std::string& line : process.Output()) {
      AccessibleElement element;
      long role = 0;
      long state = 0;
      int consumed = 0;
      AccessiblePlace& place = element.place;
      // sscanf does not count %n, so a full line gives exactly 7: depth, role, state and four
      // edges.
      if (std::sscanf(line.c_str(), "%d\t%ld\t%ld\t%d %d %d %d\t%n", &element.depth, &role, &state,
                      &place.left, &place.top, &place.right, &place.bottom, &consumed) < 7) {
        ADD_FAILURE() << "the reader printed: " << line;
        // A bad line fails the test but leaves the rest of the tree to be compared.
        continue;
      }
      element.role = RoleOf(role);
      const std::string texts = line.substr(static_cast<std::size_t>(consumed));
      const std::size_t tab = texts.find('\t');
      element.name = texts.substr(0, tab);
      if (tab != std::string::npos) element.description = texts.substr(tab + 1);
      element.readOnly = (state & STATE_SYSTEM_READONLY) != 0;
      tree.push_back(element);
    }
    return tree;
  }

  std::unique_ptr<AccessibleAnnouncements> Listen(const TForm& form, Telling what) override {
    return std::make_unique<CrossProcessAnnouncements>(form, what);
  }
};

}  // namespace

// Both readers name roles through RoleOf, so one expected tree can serve for either.
std::vector<ScreenReaderKind> ScreenReaders() {
  return {{"InProcess",
           []() -> std::unique_ptr<ScreenReader> { return std::make_unique<InProcessReader>(); }},
          {"FromAnotherProcess", []() -> std::unique_ptr<ScreenReader> {
             return std::make_unique<CrossProcessReader>();
           }}};
}
