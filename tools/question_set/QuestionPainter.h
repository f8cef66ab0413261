#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/question_set/QuestionModel.h"

// The question's picture at the size the test window shows, 350 x 560. Throws std::runtime_error
// naming the question when some text or figure would not fit.
QImage DrawQuestion(const Question& question);

// A question written as text by whoever prepares a test: prompt lines as written, display lines
// drawn large and centred under them as the sample set draws a series, an optional picture of its
// own under those, and four option texts in the order they are shown.
struct TextQuestionPage {
  int Number = 0;
  std::vector<std::string> PromptLines;
  std::vector<std::string> DisplayLines;
  QImage Picture;  // null when the question has none
  std::array<std::string, OptionCount> Options;
};

// Where everything of a text question goes on the page, in page pixels.
struct TextQuestionLayout {
  int PromptPixels = 0;
  std::vector<QRect> PromptLines;  // one per prompt line; a long line takes several rows
  int DisplayPixels = 0;
  std::vector<QRect> DisplayLines;
  std::vector<std::string> DisplayTexts;  // a long list is split at a comma, as the sample set does
  QRect Picture;                          // empty without a picture
  std::array<QRect, OptionCount> OptionBoxes;
  std::array<QRect, OptionCount> OptionTexts;
  std::array<int, OptionCount> OptionPixels{};
};

// The smallest text size the question pages use.
inline constexpr int SmallestTextPixels = 14;

// What of a text question does not fit even at the smallest size; Index is the prompt line, the
// display line or the option position (0-based), -1 for the picture.
class PageOverflow : public std::runtime_error {
 public:
  enum class Part { PromptTooWide, PromptTooLong, DisplayTooWide, DisplayTooLong, Picture, Option };
  PageOverflow(Part part, int index);
  Part Where() const { return part_; }
  int Index() const { return index_; }

 private:
  Part part_;
  int index_;
};

// Throws PageOverflow.
TextQuestionLayout LayOutTextQuestion(const TextQuestionPage& page);
QImage DrawTextQuestion(const TextQuestionPage& page, const TextQuestionLayout& layout);
