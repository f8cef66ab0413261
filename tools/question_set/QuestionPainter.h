#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <array>
#include <string>

#include "tools/question_set/QuestionModel.h"

// The question's picture at the size the test window shows, 350 x 560. Throws std::runtime_error
// naming the question when some text or figure would not fit.
QImage DrawQuestion(const Question& question);

// The page's text layout, for tools that draw questions of their own text on the same page.

// The text with a non-breaking space after every word of one or two letters (prepositions,
// conjunctions, one-letter words) and after every number, and before every dash, so that none of
// them is left at the end or start of a line.
QString WithNonBreakingSpaces(const QString& text);
// A white page with the question's number at the top and the note on how to answer at the bottom.
QImage QuestionPage(int number);
// Draws the prompt wrapped from `top` at the given pixel size and returns the bottom it reached.
int DrawPrompt(QPainter& painter, const QString& prompt, int top, int pixels, int question);
// Where four text options laid out by DrawTextOptions begin, their caption included.
int TextOptionsStart(const std::array<QString, OptionCount>& options, int question);
// Four text options above the note, all at one size: two by two when each fits on one line of a
// half-width box, else one under another across the page, wrapped when they must be.
void DrawTextOptions(QPainter& painter, const std::array<QString, OptionCount>& options,
                     int question);
