#pragma once

#include <QImage>

#include "tools/question_set/QuestionModel.h"

// The question's picture at the size the test window shows, 350 x 560. Throws std::runtime_error
// naming the question when some text or figure would not fit.
QImage DrawQuestion(const Question& question);
