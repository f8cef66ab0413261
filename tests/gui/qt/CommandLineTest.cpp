// The program takes no command line. Qt's own options given to it must change nothing, so this
// binary makes its QApplication through TApplication, with those options, and no other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <string>

#include "gui/Application.h"
#include "gui/Form.h"
#include "gui/qt/QtBridge.h"
#include "gui/testing/TestInput.h"

namespace {

TEST(CommandLine, QtOptionsChangeNothing) {
  char program[] = "iqtest";
  char title[] = "-qwindowtitle";
  char titleValue[] = "Hello";
  char geometry[] = "-qwindowgeometry";
  char geometryValue[] = "300x200+10+10";
  char reverse[] = "-reverse";
  char* argv[] = {program, title, titleValue, geometry, geometryValue, reverse, nullptr};
  int argc = 6;
  TApplication application(argc, argv);
  EXPECT_EQ(argc, 6);

  TForm form;
  form.SetBounds(181, 100, 459, 348);
  form.SetCaption("Тест IQ");
  ASSERT_TRUE(TestInput::ShowAndActivate(form));
  EXPECT_EQ(WindowOf(form)->windowTitle().toStdString(), "Тест IQ");
  EXPECT_EQ(TestInput::ClientRectOnScreen(form), (TestInput::ScreenRect{185, 123, 451, 321}));
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(WindowOf(form)->layoutDirection(), Qt::LeftToRight);
}

}  // namespace
