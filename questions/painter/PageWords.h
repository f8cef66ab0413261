#pragma once

#include <string>

#include "questions/QuestionModel.h"
#include "questions/painter/TextPage.h"

// A page's words as plain text, for a screen reader to give instead of the picture: the prompt,
// the lines under it, and the options by their numbers, as the page shows them. Figures are not
// words: a page of figures says that its options are figures.
std::string PageWords(const Question& question);
std::string PageWords(const TextPage& page);
