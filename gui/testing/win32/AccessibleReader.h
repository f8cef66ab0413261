#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/win32/Win32Bridge.h"
// After the bridge, which sets up <windows.h>.
#include <oleacc.h>

// What an accessibility client reads from the windows, through the interfaces it uses (MSAA):
// for window tests of the Win32 back end only.
namespace AccessibleReader {

struct Read {
  LONG role = 0;
  std::string name;
  LONG state = 0;
  std::string description;
};

// A child as IAccessible's calls name it; CHILDID_SELF for the object itself.
VARIANT ChildId(LONG id);

// The object of a window (OBJID_WINDOW) or of its client area (OBJID_CLIENT) itself.
std::optional<Read> ReadObject(HWND window, LONG object);

// A child of a client object: a child window, read through its own client object, or an element
// of the parent's, with where it stands on screen.
struct Child {
  HWND window = nullptr;
  RECT location{};
  Read read;
};

// Every child of a window's client object, as AccessibleChildren gives them.
std::vector<Child> ReadChildren(HWND window);

// The child of a window's client object at a point of the screen, as accHitTest gives it.
std::optional<Child> ReadChildAt(HWND window, POINT screen);

// The names read for the events of one kind (EVENT_OBJECT_NAMECHANGE, by default) that tell of the
// client objects of a window and of its child windows, or of their elements, while it lives,
// each read when the events are delivered by processing the thread's messages.
class NameChanges {
 public:
  explicit NameChanges(HWND window, DWORD event = EVENT_OBJECT_NAMECHANGE);
  ~NameChanges();
  NameChanges(const NameChanges&) = delete;
  NameChanges& operator=(const NameChanges&) = delete;

  const std::vector<std::string>& Names() const { return names_; }

 private:
  static void CALLBACK Deliver(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                               LONG child, DWORD thread, DWORD time);

  HWND window_;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<std::string> names_;
};

}  // namespace AccessibleReader
