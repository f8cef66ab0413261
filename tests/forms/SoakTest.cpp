/*
 * Repeats the complete test a hundred times in one process and checks that results stay right,
 * nothing is reported and, where it can be measured, resident memory settles.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;  // the sanitizer's quarantine holds freed memory
#elif defined(__linux__)
constexpr bool kMeasuresMemory = true;
#else
constexpr bool kMeasuresMemory = false;
#endif

// The second field of statm is the number of resident pages, counted here as 4 KiB each. Without
// that file the result is 0.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

using Soak = FormsTest;

// Every test in the run goes the whole way: 40 answers, all the ticks, the results, the confirm.
TEST_F(Soak, HundredCompleteTestsInOneRunDoNotGrowMemory) {
  Register("Иванова", "Анна");
  long afterWarmUp = 0;
  for (int run = 1; run <= 100; ++run) {
    StartTest();
    ASSERT_TRUE(Clock.Running) << "run " << run;
    for (int question = 1; question <= QuestionCount; ++question) {
      Form2->Edit1.SetText(std::string(AnswerKeyTable[question - 1]));
      // The 40th click stores the last answer and wraps to question 1, so all 40 are recorded
      // before time runs out.
      Click(Form2->BitBtn2);
    }
    Ticks(TimeLimitTicks);
    ASSERT_TRUE(Form5->Visible()) << "run " << run;
    ASSERT_EQ(Form5->Edit1.Text(), "40");
    Click(Form5->Button1);
    // The first ten runs let caches and pools fill, so only growth over the remaining 90 counts.
    if (run == 10) afterWarmUp = ResidentKiB();
  }
  EXPECT_TRUE(reports.empty());
  if (kMeasuresMemory) {
    EXPECT_LT(ResidentKiB() - afterWarmUp, 2048) << "resident memory grew over 90 tests";
  }
}

}  // namespace
