#include <gtest/gtest.h>

#include <QApplication>

// One QApplication for the binary; each test makes its own TApplication on top of it.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests at build time must not need a display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication qtApplication(argc, argv);
  return RUN_ALL_TESTS();
}
