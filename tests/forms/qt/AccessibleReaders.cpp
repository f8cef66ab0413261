// The Qt back end read through Qt's accessibility interfaces, which a platform bridge hands on to
// a screen reader: the window's interface and everything under it.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "AccessibleTree.h"
#include "gui/Form.h"
#include "gui/qt/QtBridge.h"
#include "gui/testing/TestInput.h"

namespace {

std::string RoleOf(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Window:
      return RoleText(AccessibleKind::Window);
    case QAccessible::Dialog:
      return RoleText(AccessibleKind::Dialog);
    case QAccessible::StatusBar:
      return RoleText(AccessibleKind::Status);
    case QAccessible::PushButton:
      return RoleText(AccessibleKind::Button);
    case QAccessible::EditableText:
      return RoleText(AccessibleKind::Edit);
    case QAccessible::StaticText:
      return RoleText(AccessibleKind::Text);
    case QAccessible::Graphic:
      return RoleText(AccessibleKind::Picture);
    default:
      return "Qt role " + std::to_string(static_cast<int>(role));
  }
}

AccessibleElement ElementOf(int depth, QAccessibleInterface& object, const QPoint& client) {
  const QRect place = object.rect().translated(-client);
  return {depth,
          RoleOf(object.role()),
          FromQString(object.text(QAccessible::Name)),
          static_cast<bool>(object.state().readOnly),
          {place.left(), place.top(), place.left() + place.width(), place.top() + place.height()},
          FromQString(object.text(QAccessible::Description))};
}

struct Named {
  QAccessibleInterface* object;
  std::string name;
};

void AddChildren(QAccessibleInterface& parent, int depth, const QPoint& client,
                 std::vector<AccessibleElement>& tree) {
  for (int index = 0; index < parent.childCount(); ++index) {
    QAccessibleInterface* child = parent.child(index);
    if (child == nullptr) {
      tree.push_back({depth, "no interface", {}, false, {}});
      continue;
    }
    tree.push_back(ElementOf(depth, *child, client));
    AddChildren(*child, depth + 1, client, tree);
  }
}

void CollectNames(QAccessibleInterface& parent, std::vector<Named>& names) {
  for (int index = 0; index < parent.childCount(); ++index) {
    QAccessibleInterface* child = parent.child(index);
    if (child == nullptr) continue;
    names.push_back({child, FromQString(child->text(QAccessible::Name))});
    CollectNames(*child, names);
  }
}

// Qt sends its name-change events on only while accessibility is active, which it never is on
// the offscreen platform (no bridge to a screen reader there: QAccessible::setActive does
// nothing). So this reader hears what a reader reading the window again would: the name of each
// element that differs from when it last looked, in the window's order.
class QtAnnouncements : public AccessibleAnnouncements {
 public:
  explicit QtAnnouncements(const TForm& form)
      : window_(QAccessible::queryAccessibleInterface(WindowOf(form))) {
    if (window_ != nullptr) CollectNames(*window_, seen_);
  }

  std::vector<std::string> Heard(std::size_t) override {
    TestInput::ProcessEvents();
    if (window_ == nullptr) return heard_;
    std::vector<Named> now;
    CollectNames(*window_, now);
    for (const Named& element : now) {
      const auto before = std::find_if(seen_.begin(), seen_.end(), [&element](const Named& seen) {
        return seen.object == element.object;
      });
      if (before == seen_.end() || before->name != element.name) heard_.push_back(element.name);
    }
    seen_ = std::move(now);
    return heard_;
  }
  std::vector<std::string> HeardInTheEnd() override { return Heard(0); }

 private:
  QAccessibleInterface* window_;
  std::vector<Named> seen_;
  std::vector<std::string> heard_;
};

// Announcements reach a platform bridge as a notification of the window's that shows, which Qt
// sends only through a bridge; here the back end hands each to the reader itself.
class QtNotifications : public AccessibleAnnouncements {
 public:
  explicit QtNotifications(const TForm& form) : form_(form) {
    form_.Backend().announced = [this](const std::string& text) { heard_.push_back(text); };
  }
  ~QtNotifications() override { HeardInTheEnd(); }

  std::vector<std::string> Heard(std::size_t) override {
    TestInput::ProcessEvents();
    return heard_;
  }
  std::vector<std::string> HeardInTheEnd() override {
    TestInput::ProcessEvents();
    form_.Backend().announced = nullptr;
    return heard_;
  }

 private:
  const TForm& form_;
  std::vector<std::string> heard_;
};

class QtReader : public ScreenReader {
 public:
  std::vector<AccessibleElement> Tree(const TForm& form) override {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WindowOf(form));
    if (window == nullptr) return {};
    const QPoint client = window->rect().topLeft();
    std::vector<AccessibleElement> tree{ElementOf(0, *window, client)};
    AddChildren(*window, 1, client, tree);
    return tree;
  }

  std::unique_ptr<AccessibleAnnouncements> Listen(const TForm& form, Telling what) override {
    if (what == Telling::Announcements) return std::make_unique<QtNotifications>(form);
    return std::make_unique<QtAnnouncements>(form);
  }
};

}  // namespace

std::vector<ScreenReaderKind> ScreenReaders() {
  return {{"Qt", []() -> std::unique_ptr<ScreenReader> { return std::make_unique<QtReader>(); }}};
}
