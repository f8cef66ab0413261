/*
 * Pins down the rules of the test's state: questions form a ring numbered from 1, answers are kept
 * byte for byte, and the score counts answers equal to the key. The state tests start from one
 * helper or a bare TestState, set CurrentQuestion directly where a certain question matters, then
 * move, record or score and read the public fields back. CorrectCount is read after ScoreAnswers,
 * which works it out anew. The remaining tests check the free functions that turn a number into a
 * key position, a picture path or an IQ figure.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>

#include "engine/TestState.h"

namespace {

// The key is filled first and survives StartTest, which clears only the answers and goes back to
// question 1. Several tests rely on standing at question 1 without setting it.
TestState StartedTest() {
  TestState state;
  state.FillAnswerKey();
  state.StartTest();
  return state;
}

TEST(TestStateRing, NextFromLastWrapsToFirst) {
  TestState state = StartedTest();
  state.CurrentQuestion = QuestionCount;
  state.NextQuestion();
  EXPECT_EQ(state.CurrentQuestion, 1);
}

TEST(TestStateRing, PreviousFromFirstWrapsToLast) {
  TestState state = StartedTest();
  state.PreviousQuestion();
  EXPECT_EQ(state.CurrentQuestion, QuestionCount);
}

TEST(TestStateRing, FortyPressesEitherWayComeBackAndVisitEveryQuestion) {
  for (int start : {1, 17, 40}) {
    TestState state = StartedTest();
    state.CurrentQuestion = start;
    std::map<int, int> visits;
    // As many presses as there are questions: if the map then holds 40 different numbers, each
    // question was visited exactly once. From 17 the presses go through 18 to 40, then 1 to 17.
    for (int press = 0; press < QuestionCount; ++press) {
      state.NextQuestion();
      ASSERT_GE(state.CurrentQuestion, 1);
      ASSERT_LE(state.CurrentQuestion, QuestionCount);
      ++visits[state.CurrentQuestion];
    }
    EXPECT_EQ(state.CurrentQuestion, start);
    EXPECT_EQ(visits.size(), static_cast<std::size_t>(QuestionCount));
    for (int press = 0; press < QuestionCount; ++press) state.PreviousQuestion();
    EXPECT_EQ(state.CurrentQuestion, start);
  }
}

TEST(TestStateAnswers, StoredAnswerSurvivesMovesWithItsSpaces) {
  TestState state = StartedTest();
  state.CurrentQuestion = 5;
  state.RecordAnswer("  3 ");
  state.NextQuestion();
  state.RecordAnswer("x");
  state.PreviousQuestion();
  EXPECT_EQ(state.CurrentAnswer(), "  3 ");
  // Answers is indexed by question number, so this is the question after 5, where the second
  // answer was recorded.
  EXPECT_EQ(state.Answers[6], "x");
}

// The registrant is the forms' state, not the test's; the road through the forms checks it is kept.
TEST(TestStateAnswers, StartTestClearsAnswersButKeepsKeyAndCount) {
  TestState state = StartedTest();
  // Answering everything correctly first leaves no answer empty and the count at its highest, so
  // what the restart clears can be told from what it keeps.
  for (int question = 1; question <= QuestionCount; ++question) {
    state.CurrentQuestion = question;
    state.RecordAnswer(state.AnswerKey[question]);
  }
  state.ScoreAnswers();
  ASSERT_EQ(state.CorrectCount, QuestionCount);

  state.StartTest();
  EXPECT_EQ(state.CurrentQuestion, 1);
  for (int question = 1; question <= QuestionCount; ++question) {
    EXPECT_TRUE(state.Answers[question].empty()) << "question " << question;
    // AnswerKey is indexed by question number and AnswerKeyTable from 0, hence the shift by one.
    EXPECT_EQ(state.AnswerKey[question], AnswerKeyTable[question - 1]);
  }
  EXPECT_EQ(state.CorrectCount, QuestionCount);
}

TEST(AnswerKey, KeyPositionIsTheKeysDigitForEveryQuestion) {
  const std::string_view digits[] = {"1", "2", "3", "4"};
  for (int question = 1; question <= QuestionCount; ++question) {
    const int place = KeyPosition(question);
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 4);
    EXPECT_EQ(digits[place - 1], AnswerKeyTable[static_cast<std::size_t>(question - 1)]);
  }
  EXPECT_EQ(KeyPosition(1), 4);
  EXPECT_EQ(KeyPosition(40), 1);
  // One past the last question must throw, not return some position.
  EXPECT_THROW(KeyPosition(41), std::out_of_range);
}

struct ScoringCase {
  const char* answer;
  bool counts;
  friend std::ostream& operator<<(std::ostream& out, const ScoringCase& c) {
    return out << '"' << c.answer << '"';
  }
};

class ScoringExactness : public testing::TestWithParam<ScoringCase> {};

// Question 11's key is "3".
TEST_P(ScoringExactness, OnlyTheExactBytesOfTheKeyCount) {
  // Only question 11 gets an answer, so the count is 0 or 1 and shows by itself whether these
  // bytes matched.
  TestState state = StartedTest();
  state.CurrentQuestion = 11;
  state.RecordAnswer(GetParam().answer);
  state.ScoreAnswers();
  EXPECT_EQ(state.CorrectCount, GetParam().counts ? 1 : 0);
}

// The last case is a full-width three: it looks like the key's digit but has different UTF-8
// bytes, so it must not count.
INSTANTIATE_TEST_SUITE_P(Answers, ScoringExactness,
                         testing::Values(ScoringCase{"3", true}, ScoringCase{" 3", false},
                                         ScoringCase{"3 ", false}, ScoringCase{"03", false},
                                         ScoringCase{"", false}, ScoringCase{"3.", false},
                                         ScoringCase{"4", false}, ScoringCase{"３", false}));

TEST(TestStateScoring, EveryKeyEntryScoresAloneAtItsOwnPosition) {
  for (int question = 1; question <= QuestionCount; ++question) {
    // A fresh state each time keeps earlier answers out of the count. If the key entry were
    // compared with a neighbouring question, it would meet an empty answer and score 0.
    TestState state = StartedTest();
    state.CurrentQuestion = question;
    state.RecordAnswer(state.AnswerKey[question]);
    state.ScoreAnswers();
    EXPECT_EQ(state.CorrectCount, 1) << "question " << question;
  }
}

TEST(TestStateScoring, EmptyAnswersScoreZeroAndScoringStartsFromZeroEachTime) {
  TestState state = StartedTest();
  state.ScoreAnswers();
  EXPECT_EQ(state.CorrectCount, 0);
  state.RecordAnswer(state.AnswerKey[1]);
  state.ScoreAnswers();
  // Scoring the same single right answer twice gives 1 only when the count restarts; adding to the
  // old count would give 2.
  state.ScoreAnswers();
  EXPECT_EQ(state.CorrectCount, 1);
}

TEST(AnswerKey, HoldsTheDesignedCountsOfEachDigitAndQuestionThirteenIsTwo) {
  TestState state;
  state.FillAnswerKey();
  std::map<std::string, int> counts;
  for (int question = 1; question <= QuestionCount; ++question) ++counts[state.AnswerKey[question]];
  // The four counts add up to 40, and comparing whole maps also fails on an entry that is none of
  // these digits.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"1", 9}, {"2", 13}, {"3", 8}, {"4", 10}}));
  EXPECT_EQ(state.AnswerKey[1], "4");
  EXPECT_EQ(state.AnswerKey[13], "2");
  EXPECT_EQ(state.AnswerKey[40], "1");
}

TEST(QuestionPicturePath, IsDecimalWithoutLeadingZeros) {
  EXPECT_EQ(QuestionPicturePath(1), "imagelib/qwe1.jpg");
  EXPECT_EQ(QuestionPicturePath(7), "imagelib/qwe7.jpg");
  EXPECT_EQ(QuestionPicturePath(9), "imagelib/qwe9.jpg");
  EXPECT_EQ(QuestionPicturePath(10), "imagelib/qwe10.jpg");
  EXPECT_EQ(QuestionPicturePath(40), "imagelib/qwe40.jpg");
}

// Each right answer adds two and a half to 75 and the fraction is dropped: 17 answers give 75 +
// 42.5 = 117.5, returned as 117, and 40 give exactly 175.
TEST(IqEstimate, RunsFrom75To175TruncatingTheHalf) {
  EXPECT_EQ(IqEstimate(0), 75);
  EXPECT_EQ(IqEstimate(1), 77);
  EXPECT_EQ(IqEstimate(2), 80);
  EXPECT_EQ(IqEstimate(17), 117);
  EXPECT_EQ(IqEstimate(40), 175);
}

}  // namespace
