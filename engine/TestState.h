#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int QuestionCount = 40;

// One text per question, indexed by question number 1..QuestionCount.
class QuestionTexts {
 public:
  std::string& operator[](int question) { return texts_.at(Index(question)); }
  const std::string& operator[](int question) const { return texts_.at(Index(question)); }

 private:
  static std::size_t Index(int question) { return static_cast<std::size_t>(question - 1); }
  std::array<std::string, QuestionCount> texts_;
};

// The right answer of each question, question 1 first. Creating the main window copies it into
// TestState::AnswerKey.
inline constexpr std::array<std::string_view, QuestionCount> AnswerKeyTable = {
    "4", "3", "4", "1", "2", "4", "3", "2", "2", "1",  // 1-10
    "3", "4", "2", "1", "1", "4", "3", "2", "3", "2",  // 11-20
    "1", "2", "4", "4", "3", "1", "2", "4", "3", "1",  // 21-30
    "2", "2", "4", "2", "3", "2", "4", "2", "1", "1",  // 31-40
};

// The place (1..4) among a question's options where the key puts the right one, question 1..40.
int KeyPosition(int question);

struct TestState {
  QuestionTexts AnswerKey;
  QuestionTexts Answers;
  std::int32_t CurrentQuestion = 0;
  std::int32_t CorrectCount = 0;

  void FillAnswerKey();
  void StartTest();
  void RecordAnswer(std::string_view text);
  void NextQuestion();
  void PreviousQuestion();
  void ScoreAnswers();
  const std::string& CurrentAnswer() const { return Answers[CurrentQuestion]; }
};

std::string QuestionPicturePath(int question);

// (correct * 5) div 2 + 75: 75 for none right, 175 for all 40.
int IqEstimate(int correctCount);
