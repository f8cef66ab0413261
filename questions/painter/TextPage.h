#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/Picture.h"
#include "questions/QuestionModel.h"
#include "questions/canvas/Canvas.h"
#include "questions/painter/PageFrame.h"
#include "questions/painter/PageText.h"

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
  // When every stem line is a row of terms linked by arrows ("3 → 6"), its terms set on one column
  // grid, so that the arrows stand under one another: the first term of a row ends at its arrow,
  // the last starts after it. Empty otherwise, and the lines are centred each on its own.
  struct Cell {
    int Row = 0;
    PageRect Box;  // the text starts at its left edge
    std::string Text;
  };
  std::vector<Cell> StemCells;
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
