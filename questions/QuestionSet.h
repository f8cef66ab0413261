#pragma once

#include <vector>

#include "questions/QuestionModel.h"

// The forty sample questions, easiest first. The right option of question N is meant to sit at the
// position the answer key gives for N; the tool and the tests check that it does.
std::vector<Question> SampleQuestions();
