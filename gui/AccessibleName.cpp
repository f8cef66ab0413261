#include "gui/AccessibleName.h"

#include <typeinfo>
#include <vector>

#include "gui/BitBtn.h"
#include "gui/Button.h"
#include "gui/Edit.h"
#include "gui/Form.h"
#include "gui/Label.h"

namespace {

struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

Box BoxOf(const TControl& control) {
  return {control.Left(), control.Top(), control.Left() + control.Width(),
          control.Top() + control.Height()};
}

bool OverlapHorizontally(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right;
}

bool OverlapVertically(const Box& a, const Box& b) {
  return a.top < b.bottom && b.top < a.bottom;
}

// Words as one line: runs of white space become one space, none at either end.
std::string AsOneLine(const std::string& text) {
  std::string line;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = !line.empty();
      continue;
    }
    if (space) line += ' ';
    space = false;
    line += c;
  }
  return line;
}

const TLabel* AsNamingLabel(const TControl* control) {
  const auto* label = dynamic_cast<const TLabel*>(control);
  if (label == nullptr || !label->Visible() || AsOneLine(label->Caption()).empty()) return nullptr;
  return label;
}

// Whether a control other than `skip` lies in the band between two vertical positions, across the
// horizontal extent of `column`.
bool AnythingBetween(const TForm& form, const Box& column, int top, int bottom,
                     const TControl* skip) {
  const Box band{column.left, top, column.right, bottom};
  for (const TControl* other : form.Controls()) {
    if (other == skip || !other->Visible()) continue;
    const Box box = BoxOf(*other);
    if (OverlapHorizontally(box, band) && box.top < band.bottom && band.top < box.bottom) {
      return true;
    }
  }
  return false;
}

// The label whose bottom lies closest above `top`, across the column, with less than one and a
// half lines of its text between. The designed fields stand a line below their labels, and the
// line is as tall as the face that draws it: a stand-in face a pixel shorter than the designed one
// leaves a gap a pixel taller, which must still read as one caption.
const TLabel* LabelJustAbove(const TForm& form, const Box& column, int top) {
  const TLabel* closest = nullptr;
  for (const TControl* control : form.Controls()) {
    const TLabel* label = AsNamingLabel(control);
    if (label == nullptr) continue;
    const Box box = BoxOf(*label);
    if (box.bottom > top || 2 * (top - box.bottom) >= 3 * label->Height()) continue;
    if (!OverlapHorizontally(box, column)) continue;
    if (closest == nullptr || box.bottom > BoxOf(*closest).bottom) closest = label;
  }
  if (closest != nullptr && AnythingBetween(form, column, BoxOf(*closest).bottom, top, closest)) {
    return nullptr;
  }
  return closest;
}

std::string LabelsAbove(const TControl& control) {
  const TForm& form = control.Owner();
  const Box column = BoxOf(control);
  std::vector<const TLabel*> stack;
  int top = column.top;
  while (const TLabel* label = LabelJustAbove(form, column, top)) {
    stack.insert(stack.begin(), label);
    top = label->Top();
  }
  std::string words;
  for (const TLabel* label : stack) words += label->Caption() + " ";
  return AsOneLine(words);
}

std::string LabelOnTheLeft(const TControl& control) {
  const Box box = BoxOf(control);
  const TLabel* closest = nullptr;
  for (const TControl* other : control.Owner().Controls()) {
    const TLabel* label = AsNamingLabel(other);
    if (label == nullptr) continue;
    const Box labelBox = BoxOf(*label);
    if (labelBox.right > box.left || !OverlapVertically(labelBox, box)) continue;
    if (closest == nullptr || labelBox.right > BoxOf(*closest).right) closest = label;
  }
  if (closest == nullptr) return {};
  for (const TControl* other : control.Owner().Controls()) {
    if (other == closest || other == &control || !other->Visible()) continue;
    const Box between = BoxOf(*other);
    if (OverlapVertically(between, box) && between.left >= BoxOf(*closest).right &&
        between.right <= box.left) {
      return {};
    }
  }
  return AsOneLine(closest->Caption());
}

// A control of the same kind, left and width ending just above this one, with nothing between.
const TControl* SameColumnAbove(const TControl& control) {
  const Box box = BoxOf(control);
  for (const TControl* other : control.Owner().Controls()) {
    if (other == &control || !other->Visible() || typeid(*other) != typeid(control)) continue;
    const Box above = BoxOf(*other);
    if (above.left != box.left || above.right != box.right || above.bottom > box.top ||
        box.top - above.bottom >= control.Height()) {
      continue;
    }
    if (!AnythingBetween(control.Owner(), box, above.bottom, box.top, other)) return other;
  }
  return nullptr;
}

}  // namespace

std::string AccessibleNameOf(const TControl& control) {
  if (!control.AccessibleName().empty()) return control.AccessibleName();
  if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    if (!label->IsStatus()) return label->Caption();
    return AsOneLine(label->StatusTitle() + " " + label->Caption());
  }
  if (const auto* button = dynamic_cast<const TButton*>(&control)) return button->Caption();
  // An image box is named by nothing a user reads as its name.
  if (dynamic_cast<const TEdit*>(&control) == nullptr &&
      dynamic_cast<const TBitBtn*>(&control) == nullptr) {
    return {};
  }
  const TControl* named = &control;
  for (;;) {
    std::string name = LabelsAbove(*named);
    if (name.empty()) name = LabelOnTheLeft(*named);
    if (!name.empty()) return name;
    named = SameColumnAbove(*named);
    if (named == nullptr) return {};
  }
}
