/*
 * Checks the geometry of a laid-out question page, not its pixels. WithPicture makes a page from a
 * blank picture and a chosen number of prompt lines, and ExpectApart tests the rules that hold for
 * any accepted layout. The tests apply them to the example questions, to pictures of different
 * shapes, and to a prompt that grows until the page overflows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "authoring/AuthorTool.h"

namespace {

const PageRect Page{0, 0, 350, 560};

// Black, as a picture's pixels start.
Picture Blank(int width, int height) {
  return Picture({width, height}, {width, height});
}

// Takes the picture by value, so a caller can pass the same one on each pass of a loop.
TextPage WithPicture(Picture picture, int promptLines) {
  TextPage page;
  page.Number = 1;
  for (int i = 0; i < promptLines; ++i) page.Prompt.push_back("Строка " + std::to_string(i));
  page.Picture = std::move(picture);
  page.Options = {"а", "б", "в", "г"};
  return page;
}

// Every part on the page, none over another: prompt lines from the top, then the display lines,
// the picture, and the option boxes each holding its text.
void ExpectApart(const TextPageLayout& layout) {
  // From here on, bottom is the lower edge of the last part seen, and each next part must start at
  // or below it.
  int bottom = 49;  // first row under the rule below the number
  for (const auto* lines : {&layout.PromptLines, &layout.StemLines}) {
    for (const PageRect& line : *lines) {
      EXPECT_TRUE(Page.Contains(line));
      EXPECT_GE(line.Y, bottom);
      bottom = line.Bottom();
    }
  }
  if (!layout.Picture.Empty()) {
    EXPECT_TRUE(Page.Contains(layout.Picture));
    EXPECT_GE(layout.Picture.Y, bottom);
    bottom = layout.Picture.Bottom();
  }
  // Boxes are compared with the ones after them only, which covers each pair once. They may stand
  // side by side, so bottom does not move here.
  for (std::size_t i = 0; i < layout.OptionBoxes.size(); ++i) {
    EXPECT_GE(layout.OptionBoxes[i].Y, bottom + 20) << "no room for the options' caption";
    EXPECT_TRUE(Page.Contains(layout.OptionBoxes[i]));
    EXPECT_TRUE(layout.OptionBoxes[i].Contains(layout.OptionAreas[i]));
    for (std::size_t j = i + 1; j < layout.OptionBoxes.size(); ++j) {
      EXPECT_FALSE(layout.OptionBoxes[i].Intersects(layout.OptionBoxes[j]));
    }
  }
  EXPECT_GE(layout.PromptPixels, SmallestTextPixels);
  EXPECT_GE(layout.OptionPixels, SmallestTextPixels);
}

TEST(TextPageLayout, KeepsEveryPartOfTheExampleQuestionsApart) {
  const PreparedTest test = PrepareTest(IQTEST_EXAMPLE_TEST);
  int withPicture = 0;
  for (const PreparedQuestion& question : test.Questions) {
    SCOPED_TRACE(question.Source.Number);
    ExpectApart(question.Layout);
    EXPECT_EQ(question.Layout.Picture.Empty(), question.Source.Picture.empty());
    withPicture += question.Layout.Picture.Empty() ? 0 : 1;
  }
  // Without this the test would also pass if the examples had lost their pictures.
  EXPECT_GT(withPicture, 0);
}

TEST(TextPageLayout, ShrinksAPictureKeepingItsShapeButNeverEnlargesIt) {
  struct Case {
    PictureSize Natural, Drawn;
  };
  // The wide picture is scaled to 318 across, and 200 * 318 / 1000 = 63.6 rounds to 64. The small
  // one already fits and keeps its size.
  for (const Case& c : {Case{{50, 40}, {50, 40}}, Case{{1000, 200}, {318, 64}}}) {
    SCOPED_TRACE(testing::Message() << c.Natural.Width << "x" << c.Natural.Height);
    const TextPageLayout layout =
        LayOutTextPage(WithPicture(Blank(c.Natural.Width, c.Natural.Height), 1));
    ExpectApart(layout);
    EXPECT_EQ(layout.Picture.Size(), c.Drawn);
  }
  // A tall one takes the whole height between the prompt and the options.
  const TextPageLayout tall = LayOutTextPage(WithPicture(Blank(400, 2000), 1));
  ExpectApart(tall);
  // The shape is 1 to 5. Rounding the width by up to one pixel shifts the product by up to 5,
  // hence the tolerance.
  EXPECT_NEAR(tall.Picture.Width * 5, tall.Picture.Height, 5);
  EXPECT_GT(tall.Picture.Height, 240);
}

TEST(TextPageLayout, ShrinksTheTextBeforeThePictureThenRefuses) {
  const Picture picture = Blank(300, 300);
  // Adds a prompt line on each pass. While the layout succeeds, the picture must stay square and
  // at least 80 high; the first overflow ends the loop and must name the picture as the part
  // without room.
  for (int lines = 1;; ++lines) {
    SCOPED_TRACE(lines);
    try {
      const TextPageLayout layout = LayOutTextPage(WithPicture(picture, lines));
      ExpectApart(layout);
      EXPECT_GE(layout.Picture.Height, 80);
      EXPECT_NEAR(layout.Picture.Width, layout.Picture.Height, 1);
    } catch (const PageOverflow& overflow) {
      EXPECT_EQ(overflow.Where(), PageOverflow::Part::Picture);
      // Without the picture the same text still fits.
      EXPECT_NO_THROW(LayOutTextPage(WithPicture(Picture(), lines)));
      break;
    }
    // Stops the otherwise endless loop if no overflow ever comes.
    ASSERT_LT(lines, 40) << "a picture never ran out of room";
  }
}

}  // namespace
