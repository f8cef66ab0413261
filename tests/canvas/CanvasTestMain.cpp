#include <gtest/gtest.h>

#include "questions/canvas/Canvas.h"

// Measuring and drawing need the back end's session.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const CanvasSession session;
  return RUN_ALL_TESTS();
}
