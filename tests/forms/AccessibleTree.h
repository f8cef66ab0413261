#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class TControl;
class TForm;

// What a screen reader is to find for each control of the four windows, on any platform: the
// kind, which each platform gives as a role of its own, the name users read and the description
// read after it.
enum class AccessibleKind { Window, Dialog, Button, Edit, Text, Status, Picture };

struct ExpectedAccessible {
  const TControl* control;
  AccessibleKind kind;
  std::string name;
  bool readOnly = false;
  std::string description = {};
};

// Every control of the four windows, as the forms are before the first test.
std::vector<ExpectedAccessible> ExpectedAccessibleTree();

struct AccessiblePlace {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const AccessiblePlace&) const = default;
};

// One element of a window as a screen reader reads it. A reader gives the role as the kind it
// stands for, else as the platform's own role, so that an element of no kind shows what it is.
struct AccessibleElement {
  // 0 for the window, 1 for what its client area holds, deeper for what those hold.
  int depth = 0;
  std::string role;
  std::string name;
  bool readOnly = false;
  // In the window's client area; the window's own is its client area.
  AccessiblePlace place;
  std::string description = {};
  bool operator==(const AccessibleElement&) const = default;
};

std::string RoleText(AccessibleKind kind);
void PrintTo(const AccessibleElement& element, std::ostream* out);

// What a screen reader is told of unasked: names that changed, or announcements made.
enum class Telling { NameChanges, Announcements };

// The names a screen reader is told of, as it reads them when told.
class AccessibleAnnouncements {
 public:
  virtual ~AccessibleAnnouncements() = default;
  // Every name heard since listening began, once there are `count` (or after a few seconds of
  // waiting for them, with fewer).
  virtual std::vector<std::string> Heard(std::size_t count) = 0;
  // Every name heard, with all that was told before the call; listening ends.
  virtual std::vector<std::string> HeardInTheEnd() = 0;
};

// A screen reader of one back end, asking through that platform's accessibility interfaces.
class ScreenReader {
 public:
  virtual ~ScreenReader() = default;
  // A shown form's window and everything under it, depth first.
  virtual std::vector<AccessibleElement> Tree(const TForm& form) = 0;
  // Names told of, from now on, for the window and what it holds: the new names of what changed,
  // or the text of each announcement.
  virtual std::unique_ptr<AccessibleAnnouncements> Listen(const TForm& form,
                                                          Telling what = Telling::NameChanges) = 0;
};

// The readers a back end tests with, each by a name for the test's.
struct ScreenReaderKind {
  std::string name;
  std::unique_ptr<ScreenReader> (*make)();
};
std::vector<ScreenReaderKind> ScreenReaders();
void PrintTo(const ScreenReaderKind& kind, std::ostream* out);
