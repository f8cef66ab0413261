// A screen reader's view from another process: reads a window through MSAA and prints it.
//
//   accessible_reader tree WINDOW
//     The window's object, then every element under its client object, depth first, a line each:
//     depth, role, state, place in the window's client area (left top right bottom), name,
//     description.
//   accessible_reader names WINDOW EVENT HEARING-EVENT READ-SEMAPHORE STOP-EVENT
//     Every name told of by the event EVENT (a number: EVENT_OBJECT_NAMECHANGE for names that
//     changed, EVENT_OBJECT_LIVEREGIONCHANGED for what is announced) for the client object of the
//     window or of a child window of it, or for an element of one, read when the event arrives, a
//     line each; the
//     semaphore is released after each, and the reader ends once the event is set and what had
//     arrived by then is read.
//
// WINDOW is the handle as a decimal number. Tabs separate the fields; names are UTF-8.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/testing/win32/AccessibleReader.h"

namespace {

HWND Watched = nullptr;
HANDLE Hearing = nullptr;
HANDLE ReadOne = nullptr;
DWORD Told = EVENT_OBJECT_NAMECHANGE;

void PrintLine(int depth, const AccessibleReader::Read& read, const RECT& place) {
  std::printf("%d\t%ld\t%ld\t%ld %ld %ld %ld\t%s\t%s\n", depth, read.role, read.state, place.left,
              place.top, place.right, place.bottom, read.name.c_str(), read.description.c_str());
}

RECT ClientPlace(HWND window, RECT screen) {
  POINT corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
  MapWindowPoints(nullptr, window, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void PrintChildren(HWND form, HWND window, int depth) {
  for (const AccessibleReader::Child& child : AccessibleReader::ReadChildren(window)) {
    PrintLine(depth, child.read, ClientPlace(form, child.location));
    if (child.window != nullptr) PrintChildren(form, child.window, depth + 1);
  }
}

int Tree(HWND window) {
  const auto frame = AccessibleReader::ReadObject(window, OBJID_WINDOW);
  if (!frame) {
    std::fprintf(stderr, "accessible_reader: the window serves no object\n");
    return 1;
  }
  RECT client{};
  GetClientRect(window, &client);
  PrintLine(0, *frame, client);
  PrintChildren(window, window, 1);
  return 0;
}

void CALLBACK Announced(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                        DWORD) {
  // The test's sign that the hook is live: told of, not read.
  if (window == Watched && object == OBJID_WINDOW) {
    SetEvent(Hearing);
    return;
  }
  if (event != Told || object != OBJID_CLIENT ||
      (window != Watched && IsChild(Watched, window) == FALSE))
    return;
  IAccessible* parent = nullptr;
  VARIANT id;
  VariantInit(&id);
  std::string name;
  if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                          static_cast<DWORD>(child), &parent, &id))) {
    BSTR text = nullptr;
    if (SUCCEEDED(parent->get_accName(id, &text)) && text != nullptr) {
      name = Utf8FromWide(std::wstring_view(text, SysStringLen(text)));
    }
    SysFreeString(text);
    parent->Release();
    VariantClear(&id);
  }
  std::printf("%s\n", name.c_str());
  std::fflush(stdout);
  ReleaseSemaphore(ReadOne, 1, nullptr);
}

void DeliverQueued() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

int Names(HWND window, DWORD told, const char* hearingEvent, const char* readSemaphore,
          const char* stopEvent) {
  Watched = window;
  Hearing = OpenEventA(EVENT_MODIFY_STATE, FALSE, hearingEvent);
  ReadOne = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, readSemaphore);
  HANDLE stop = OpenEventA(SYNCHRONIZE, FALSE, stopEvent);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  Told = told;
  HWINEVENTHOOK hook =
      SetWinEventHook(told, told, nullptr, &Announced, process, 0, WINEVENT_OUTOFCONTEXT);
  // The window's own name change, the test's sign, comes whatever is listened for.
  HWINEVENTHOOK sign =
      told == EVENT_OBJECT_NAMECHANGE
          ? nullptr
          : SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &Announced,
                            process, 0, WINEVENT_OUTOFCONTEXT);
  if (Hearing == nullptr || ReadOne == nullptr || stop == nullptr || hook == nullptr ||
      (told != EVENT_OBJECT_NAMECHANGE && sign == nullptr)) {
    std::fprintf(stderr, "accessible_reader: cannot watch the window\n");
    return 1;
  }
  while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    DeliverQueued();
  }
  DeliverQueued();
  UnhookWinEvent(hook);
  if (sign != nullptr) UnhookWinEvent(sign);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Lines end in "\n" alone, as the test reads them.
  _setmode(_fileno(stdout), _O_BINARY);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::string mode = argc > 1 ? argv[1] : "";
  HWND window = argc > 2 ? reinterpret_cast<HWND>(std::strtoull(argv[2], nullptr, 10)) : nullptr;
  int result = 2;
  if (mode == "tree" && argc == 3) {
    result = Tree(window);
  } else if (mode == "names" && argc == 7) {
    result = Names(window, static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)), argv[4], argv[5],
                   argv[6]);
  } else {
    std::fprintf(
        stderr,
        "usage: accessible_reader tree WINDOW | names WINDOW EVENT EVENT SEMAPHORE EVENT\n");
  }
  std::fflush(stdout);
  CoUninitialize();
  return result;
}
