#pragma once

#include <string_view>
#include <vector>

#include "questions/QuestionModel.h"

// The forty sample questions, easiest first. The right option of question N is meant to sit at the
// position the answer key gives for N; the tool and the tests check that it does.
std::vector<Question> SampleQuestions();

// How the author judges an item: the rules a solver must hold at once (facts and premises count
// one each), whether one of them sits inside another (a step that itself grows, a reading that
// needs a premise turned round), and the seconds a strong adult is judged to need. A judgement,
// not a measurement: no one has been timed on the set.
struct Judgement {
  int Number = 0;
  int Rules = 1;
  bool Nested = false;
  int Seconds = 0;
  std::string_view Needs;  // what must be held at once
};
// One per sample question, in order of the numbers.
const std::vector<Judgement>& SampleJudgements();
// Band 4 is meant to separate able solvers from strong ones: an item counts when it needs three
// rules at once or a nested one, and more than a minute.
bool SeparatesAtTheTop(const Judgement& judgement);
