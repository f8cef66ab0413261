#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/Picture.h"
#include "questions/QuestionModel.h"
#include "questions/canvas/Canvas.h"
#include "questions/painter/PageText.h"

// The question's picture at the size the test window shows, 350 x 560. Throws std::runtime_error
// naming the question when some text or figure would not fit. Measuring and drawing need a
// CanvasSession.
Picture DrawQuestion(const Question& question);

// A drawn page as the JPEG file the program reads, encoded the same way by every tool, with the
// page's words (PageWords) in it for a screen reader.
std::vector<unsigned char> EncodeQuestionPicture(const Picture& page, std::string_view words = {});

// A white page with the question's number at the top and the note on how to answer at the bottom.
std::unique_ptr<Canvas> QuestionPage(int number);

// A question of text, as the sample set draws its verbal and numeric items and as tools draw
// questions of their own text on the same page: prompt lines wrapped under the number; stem lines
// under them, centred and large (a series, pairs, a list) or, as statements, one under another;
// an optional picture under those; four options in the order they are shown. A prompt with
// neither stem nor picture is a story and is set large in the middle of the page.
struct TextPage {
  int Number = 0;
  std::vector<std::string> Prompt;  // UTF-8, as all the page's texts
  std::vector<std::string> Stem;
  bool Statements = false;
  ::Picture Picture;  // empty when the question has none
  std::array<std::string, OptionCount> Options;
};

// Where everything of a text page goes, in page pixels, with the texts as they are drawn
// (non-breaking spaces set, a long list split at its middle comma).
struct TextPageLayout {
  int PromptPixels = 0;
  std::vector<std::string> PromptTexts;
  std::vector<PageRect> PromptLines;
  int StemPixels = 0;
  bool StemStatements = false;
  std::vector<std::string> StemTexts;
  std::vector<PageRect> StemLines;
  PageRect Picture;        // empty without a picture
  int OptionsTop = 0;      // of the caption above the options
  bool OptionGrid = true;  // two by two, else one under another
  int OptionPixels = 0;    // one size for all four
  std::array<std::string, OptionCount> OptionTexts;
  std::array<PageRect, OptionCount> OptionBoxes;
  std::array<PageRect, OptionCount> OptionAreas;  // where each option's text goes in its box
};

// The smallest text size of a question page.
inline constexpr int SmallestTextPixels = 14;

// What of a text page does not fit even at the smallest size. Index: the prompt line, the stem line
// or the option position (0-based) it is about, -1 for the picture; Pixels: the smallest size
// tried.
class PageOverflow : public std::runtime_error {
 public:
  enum class Part { PromptTooWide, PromptTooLong, StemTooWide, StemTooLong, Picture, Option };
  PageOverflow(const std::string& what, Part part, int index, int pixels);
  Part Where() const { return part_; }
  int Index() const { return index_; }
  int Pixels() const { return pixels_; }

 private:
  Part part_;
  int index_;
  int pixels_;
};

// Throws PageOverflow.
TextPageLayout LayOutTextPage(const TextPage& page);
Picture DrawTextPage(const TextPage& page, const TextPageLayout& layout);
