#include <gtest/gtest.h>

#include "gui/testing/TestInput.h"

// One platform session for the binary; each test makes its own TApplication on top of it.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests at build time must not need a display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const TestInput::Session session(argc, argv);
  return RUN_ALL_TESTS();
}
