// An edit's text as a reader asks for it through Qt: a reader that splits a line by its runs of
// text attributes must find the whole value in one run, whatever offset it asks at.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <string>

#include "FormsFixture.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "gui/qt/QtBridge.h"
#include "gui/testing/TestInput.h"

namespace {

using EditText = FormsTest;

TEST_F(EditText, IsOneRunOfAttributesOverTheWholeValue) {
  struct Case {
    TEdit* edit;
    std::string value;
  };
  const Case cases[] = {{&Form3->Edit1, "Иванова"}, {&Form3->Edit2, "2"}, {&Form3->Edit2, ""}};
  Form3->Show();
  TestInput::ProcessEvents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    c.edit->SetText(c.value);
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(WidgetOf(*c.edit));
    ASSERT_NE(edit, nullptr);
    QAccessibleTextInterface* text = edit->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = text->characterCount();
    EXPECT_EQ(FromQString(text->text(0, count)), c.value);
    EXPECT_EQ(FromQString(edit->text(QAccessible::Value)), c.value);
    for (int offset = 0; offset <= count; ++offset) {
      int start = -1;
      int end = -1;
      text->attributes(offset, &start, &end);
      EXPECT_EQ(start, 0) << "at " << offset;
      EXPECT_EQ(end, count) << "at " << offset;
    }
  }
}

}  // namespace
