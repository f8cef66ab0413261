#include <gtest/gtest.h>

#include "questions/canvas/Canvas.h"

// Laying out text needs the fonts, and the fonts need the canvas's session.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const CanvasSession session;
  return RUN_ALL_TESTS();
}
