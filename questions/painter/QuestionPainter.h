#pragma once

#include "pictures/Picture.h"
#include "questions/QuestionModel.h"

// A sample question's page at the size the test window shows, 350 x 560: a question of text laid
// out as a TextPage, a question of figures with its matrix, series or sample and four figure
// options. Throws std::runtime_error naming the question when some text or figure would not fit.
// Needs a CanvasSession.
Picture DrawQuestion(const Question& question);
