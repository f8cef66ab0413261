/*
 * Holds the state of one run through the questions. The key is copied in, StartTest clears the
 * answers, and scoring compares the two sets of texts.
 */
#include "engine/TestState.h"

#include "engine/DecimalText.h"

int KeyPosition(int question) {
  return AnswerKeyTable.at(static_cast<std::size_t>(question - 1)).front() - '0';
}

void TestState::FillAnswerKey() {
  for (int question = 1; question <= QuestionCount; ++question) {
    AnswerKey[question] = AnswerKeyTable[static_cast<std::size_t>(question - 1)];
  }
}

void TestState::StartTest() {
  for (int question = 1; question <= QuestionCount; ++question) {
    Answers[question].clear();
  }
  CurrentQuestion = 1;
}

// Needs StartTest first: CurrentQuestion begins at 0, which QuestionTexts rejects with
// std::out_of_range.
void TestState::RecordAnswer(std::string_view text) {
  Answers[CurrentQuestion] = text;
}

void TestState::NextQuestion() {
  ++CurrentQuestion;
  if (CurrentQuestion == QuestionCount + 1) CurrentQuestion = 1;
}

void TestState::PreviousQuestion() {
  --CurrentQuestion;
  if (CurrentQuestion == 0) CurrentQuestion = QuestionCount;
}

void TestState::ScoreAnswers() {
  CorrectCount = 0;
  for (int question = 1; question <= QuestionCount; ++question) {
    // An unanswered question stays empty and so never matches, since every key text is one digit.
    if (Answers[question] == AnswerKey[question]) ++CorrectCount;
  }
}

std::string QuestionPicturePath(int question) {
  return "imagelib/qwe" + DecimalText(static_cast<std::uint32_t>(question)) + ".jpg";
}

int IqEstimate(int correctCount) {
  // Multiplying before dividing keeps the halves until the end: 3 correct gives 15 / 2 = 7, so 82.
  return correctCount * 5 / 2 + 75;
}
