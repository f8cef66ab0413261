#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/TestState.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "questions/QuestionSet.h"
#include "questions/painter/QuestionPainter.h"
#include "questions/painter/TextPage.h"

namespace {

Picture SamplePage(int question) {
  return LoadPictureFile(std::string(IQTEST_SAMPLE_DIR) + "/" + QuestionPicturePath(question),
                         QuestionBox);
}

bool Near(const std::uint8_t* pixel, int r, int g, int b, int by) {
  return std::abs(pixel[0] - r) <= by && std::abs(pixel[1] - g) <= by &&
         std::abs(pixel[2] - b) <= by;
}

// The sides of a piece's squares on the page, from the runs of a piece's paint along its rows: a
// square is painted inside a border of one ink pixel, so each of its rows holds a run two pixels
// shorter than its side. A side is a length that at least a twentieth of the runs have; other
// lengths are the JPEG's fringes at the seams.
std::set<int> SquareSides(const Picture& page) {
  std::map<int, int> runs;  // length, how many
  int total = 0;
  const PictureSize size = page.Stored();
  for (int y = 0; y < size.Height; ++y) {
    int run = 0;
    for (int x = 0; x <= size.Width; ++x) {
      if (x < size.Width && Near(page.Row(y) + 3 * x, 0x9f, 0xb6, 0xd6, 12)) {
        ++run;
        continue;
      }
      // Shorter runs are the fringes of blue letters and badges, not squares of 10 pixels or more.
      if (run >= 8) {
        ++runs[run];
        ++total;
      }
      run = 0;
    }
  }
  std::set<int> sides;
  for (const auto& [length, count] : runs) {
    if (count * 20 >= total) sides.insert(length + 2);
  }
  return sides;
}

// The squares a turned or mirrored piece is compared by are counted, so they are drawn at one size
// in the question and in its options, and large enough to count.
TEST(SampleLegibility, DrawsEveryPieceSquareAtOneSizeOfTwentyPixelsOrMore) {
  int pagesWithPieces = 0;
  for (int question = 1; question <= QuestionCount; ++question) {
    const std::set<int> sides = SquareSides(SamplePage(question));
    if (sides.empty()) continue;
    ++pagesWithPieces;
    EXPECT_GE(*sides.begin(), 20) << "question " << question;
    EXPECT_LE(*sides.rbegin() - *sides.begin(), 1)
        << "question " << question << ": squares of " << *sides.begin() << " to " << *sides.rbegin()
        << " pixels";
  }
  EXPECT_GT(pagesWithPieces, 0);
}

// Inked columns of a band of the page, grouped where they lie closer than a space of the stem.
std::vector<std::pair<int, int>> InkedRuns(const Picture& page, const PageRect& band) {
  std::vector<std::pair<int, int>> runs;
  int last = -100;
  for (int x = band.X; x < band.Right(); ++x) {
    bool inked = false;
    for (int y = band.Y; y < band.Bottom() && !inked; ++y) inked = page.Row(y)[3 * x] < 128;
    if (!inked) continue;
    if (x - last > 6) runs.push_back({x, x});
    runs.back().second = x;
    last = x;
  }
  return runs;
}

// Rows of numbers linked by arrows are read down the arrows, which therefore stand in one column.
TEST(SampleLegibility, SetsTheArrowsOfNumberRowsInOneColumn) {
  int tables = 0;
  for (const Question& question : SampleQuestions()) {
    const std::vector<std::string> stem = StemLines(question);
    if (stem.size() < 2 || !std::all_of(stem.begin(), stem.end(), [](const std::string& line) {
          return line.find("\u2192") != std::string::npos;
        })) {
      continue;
    }
    ++tables;
    TextPage text;
    text.Number = question.Number;
    text.Prompt = {question.Prompt};
    text.Stem = stem;
    for (int option = 1; option <= OptionCount; ++option) {
      text.Options[static_cast<std::size_t>(option - 1)] = OptionText(question, option);
    }
    const TextPageLayout layout = LayOutTextPage(text);
    const Picture page = SamplePage(question.Number);
    std::vector<std::pair<int, int>> arrows;
    for (const PageRect& line : layout.StemLines) {
      const std::vector<std::pair<int, int>> runs = InkedRuns(page, line);
      ASSERT_EQ(runs.size(), 3u) << "question " << question.Number << ": term, arrow, term";
      arrows.push_back(runs[1]);
    }
    for (const auto& arrow : arrows) {
      EXPECT_LE(std::abs(arrow.first - arrows.front().first), 1)
          << "question " << question.Number << ": an arrow from " << arrow.first << " against "
          << arrows.front().first;
      EXPECT_LE(std::abs(arrow.second - arrows.front().second), 1)
          << "question " << question.Number;
    }
  }
  EXPECT_GT(tables, 0);
}

// How many boxes stand side by side in the top row of cell boxes: the runs of their grey frame
// along that row's top edge. The heading's rule and the prompt above it are drawn in other
// colours.
int BoxesInTheFirstRow(const Picture& page) {
  const PictureSize size = page.Stored();
  for (int y = 50; y < size.Height; ++y) {
    int boxes = 0;
    int run = 0;
    for (int x = 0; x <= size.Width; ++x) {
      if (x < size.Width && Near(page.Row(y) + 3 * x, 0x8a, 0x96, 0xa8, 24)) {
        ++run;
        continue;
      }
      if (run >= 40) ++boxes;
      run = 0;
    }
    if (boxes > 0) return boxes;
  }
  return 0;
}

// A series is read along one row; a "?" wrapped onto a row of its own reads as a new question.
TEST(SampleLegibility, StandsEverySeriesInOneRow) {
  int series = 0;
  for (const Question& question : SampleQuestions()) {
    if (question.Kind != QuestionKind::FigureSeriesKind) continue;
    ++series;
    const auto& cells = std::get<FigureSeries>(question.Body).Cells;
    EXPECT_EQ(BoxesInTheFirstRow(SamplePage(question.Number)), static_cast<int>(cells.size()) + 1)
        << "question " << question.Number;
  }
  EXPECT_GT(series, 0);
}

// A dot or a hand is told by its place on the square of eight places; where the figure's strokes
// leave that square open, a light outline shows it, and where a stroke runs, the stroke hides it.
TEST(SampleLegibility, ShowsTheOutlineADotOrAHandMovesOnWhereNoStrokeDrawsIt) {
  const auto guidePixels = [](Figure figure, int lines) {
    figure.Lines = lines;
    FigureSeries series;
    series.Cells = {figure, figure, figure};
    series.Options = {figure, figure, figure, figure};
    Question question;
    question.Number = 1;
    question.Kind = QuestionKind::FigureSeriesKind;
    question.Prompt = "Какой рисунок продолжает ряд?";
    question.Body = series;
    // Drawn here rather than read from a JPEG, so that the outline keeps its one colour.
    const Picture page = DrawQuestion(question);
    int count = 0;
    for (int y = 0; y < page.Stored().Height; ++y) {
      for (int x = 0; x < page.Stored().Width; ++x) {
        count += Near(page.Row(y) + 3 * x, 0xb4, 0xbc, 0xc8, 0) ? 1 : 0;
      }
    }
    return count;
  };
  Figure dot, hand;
  dot.Dot = 1;
  hand.Hand = 3;
  for (const Figure& figure : {dot, hand}) {
    // Seven figures with four sides of about 44 pixels each, every other pixel drawn.
    EXPECT_GT(guidePixels(figure, 0), 7 * 4 * 18);
    EXPECT_LT(guidePixels(figure, Stroke::Frame), 7 * 4);
  }
}

}  // namespace
