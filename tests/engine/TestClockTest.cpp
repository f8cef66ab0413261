/*
 * Checks the text of the test clock, its single report of the time limit, its start and stop, and
 * the plain decimal text of numbers. The tests call Tick themselves, so no real time passes and
 * the counts are exact.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/DecimalText.h"
#include "engine/TestClock.h"

namespace {

struct ClockCase {
  int ticks;
  const char* text;
  friend std::ostream& operator<<(std::ostream& out, const ClockCase& c) { return out << c.ticks; }
};

class ClockTextValues : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextValues, MinutesThenTwoDigitSeconds) {
  EXPECT_EQ(ClockText(GetParam().ticks), GetParam().text);
}

// Minutes are not carried into hours: 3600 ticks read 60:00, and 6001 is 100 * 60 + 1, so 100:01.
INSTANTIATE_TEST_SUITE_P(Ticks, ClockTextValues,
                         testing::Values(ClockCase{0, "0:00"}, ClockCase{1, "0:01"},
                                         ClockCase{9, "0:09"}, ClockCase{10, "0:10"},
                                         ClockCase{59, "0:59"}, ClockCase{60, "1:00"},
                                         ClockCase{61, "1:01"}, ClockCase{605, "10:05"},
                                         ClockCase{1799, "29:59"}, ClockCase{1800, "30:00"},
                                         ClockCase{3600, "60:00"}, ClockCase{6001, "100:01"}));

TEST(TestClock, ReportsTheLimitAtTick1800Only) {
  TestClock clock;
  clock.StartClock();
  int limitTick = 0;
  // Runs on past the limit to show that the clock keeps counting and does not report again;
  // limitTick stays 0 until the first report, which makes a second one fail.
  for (int tick = 1; tick <= 2000; ++tick) {
    TickResult result = clock.Tick();
    ASSERT_EQ(result.Text, ClockText(tick));
    if (result.LimitReached) {
      EXPECT_EQ(limitTick, 0) << "limit reported twice";
      limitTick = tick;
    }
  }
  EXPECT_EQ(limitTick, TimeLimitTicks);
}

TEST(TestClock, StopKeepsTheCountAndStartRestartsFromZero) {
  TestClock clock;
  EXPECT_FALSE(clock.Running);
  EXPECT_EQ(clock.ElapsedTicks, 0);
  clock.StartClock();
  for (int tick = 0; tick < 75; ++tick) clock.Tick();
  clock.StopClock();
  EXPECT_FALSE(clock.Running);
  EXPECT_EQ(clock.ElapsedTicks, 75);
  // Starting again needs no separate reset: the 75 ticks that StopClock kept are cleared here.
  clock.StartClock();
  EXPECT_TRUE(clock.Running);
  EXPECT_EQ(clock.ElapsedTicks, 0);
  EXPECT_EQ(clock.Tick().Text, "0:01");
}

TEST(DecimalText, HasNoLeadingZerosOrSeparators) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(7), "7");
  EXPECT_EQ(DecimalText(1000), "1000");
  // The largest 32-bit unsigned value, which a signed int could not hold.
  EXPECT_EQ(DecimalText(4294967295u), "4294967295");
}

}  // namespace
