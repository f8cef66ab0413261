#pragma once

#include <string>
#include <variant>
#include <vector>

#include "questions/FigureQuestions.h"
#include "questions/NumberQuestions.h"
#include "questions/OrderingQuestions.h"
#include "questions/WordQuestions.h"

// A question of any kind, and what every kind answers: its right option, its stem and options.

// The blueprint's three parts.
enum class Section { FiguralSpatial, Numeric, VerbalLogical };
std::string SectionName(Section section);

enum class QuestionKind {
  NumberSeries,
  NumberAnalogyKind,
  OddNumberKind,
  WordProblem,
  FigureMatrixKind,
  FigureSeriesKind,
  RotationMirror,
  OddFigureKind,
  WordAnalogyKind,
  Cipher,
  Classification,
  SyllogismKind,
  OrderingKind,
};
Section SectionOf(QuestionKind kind);
std::string KindName(QuestionKind kind);

using QuestionBody =
    std::variant<Series, OddNumber, NumberAnalogy, Puzzle, FigureMatrix, FigureSeries,
                 FigureTransform, OddFigure, OddWord, WordAnalogy, Syllogism, Ordering>;

// Ends every visitor over the bodies, so that a body type a visitor does not name fails to compile.
template <typename Body>
inline constexpr bool UnhandledBody = false;

struct Question {
  int Number = 0;
  QuestionKind Kind = QuestionKind::NumberSeries;
  int Band = 1;  // difficulty: 1 easy ... 4 hard
  std::string Prompt;
  QuestionBody Body;
};

// Option numbers are 1..OptionCount.
bool IsRightOption(const Question& question, int option);
// The lines drawn under the prompt; empty when the question shows figures or is all prompt.
std::vector<std::string> StemLines(const Question& question);
// Empty for figure options.
std::string OptionText(const Question& question, int option);
// The figures of the question's options; empty for text options.
std::vector<Figure> OptionFigures(const Question& question);
