// How far below its caption a field is still named by it, in lines of the caption's own face, so
// that the names do not hang on how tall the face standing in for the designed one draws a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/AccessibleName.h"
#include "gui/Edit.h"
#include "gui/Label.h"

namespace {

using AccessibleNameTest = GuiTest;

struct Spacing {
  const char* what;
  // The space between a caption and what stands under it, given the caption's line.
  int (*gap)(int line);
  std::string name;
};

TEST_F(AccessibleNameTest, FieldIsNamedByTheCaptionsStackedWithinALineAndAHalfAboveIt) {
  const std::vector<Spacing> spacings{
      {"touching", [](int) { return 0; }, "Поле для ответов"},
      // The designed windows' fields stand about a line below their captions.
      {"a line apart", [](int line) { return line; }, "Поле для ответов"},
      {"just under a line and a half apart", [](int line) { return (3 * line - 1) / 2; },
       "Поле для ответов"},
      {"a line and a half apart", [](int line) { return (3 * line + 1) / 2; }, ""},
  };
  for (const Spacing& spacing : spacings) {
    TForm form;
    TLabel upper(form);
    upper.SetCaption("Поле для");
    TLabel lower(form);
    lower.SetCaption("ответов");
    TEdit edit(form);
    const int line = upper.Height();
    const int gap = spacing.gap(line);
    SCOPED_TRACE(std::string(spacing.what) + ", " + std::to_string(gap) + " px under lines of " +
                 std::to_string(line) + " px");
    upper.SetPosition(16, 16);
    lower.SetPosition(16, upper.Top() + line + gap);
    edit.SetBounds(16, lower.Top() + lower.Height() + gap, 100, 21);
    // The two captions stack into one name as they name the field: both or neither.
    EXPECT_EQ(AccessibleNameOf(edit), spacing.name);
  }
}

}  // namespace
