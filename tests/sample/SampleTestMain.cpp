#include <gtest/gtest.h>

#include <QGuiApplication>

// Laying out text needs the fonts, and the fonts need an application.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
