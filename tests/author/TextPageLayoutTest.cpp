#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "tools/author/AuthorTool.h"
#include "tools/question_set/QuestionPainter.h"

namespace {

const QRect Page(0, 0, 350, 560);

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(Qt::black);
  return image;
}

TextPage WithPicture(QImage picture, int promptLines) {
  TextPage page;
  page.Number = 1;
  for (int i = 0; i < promptLines; ++i) page.Prompt.push_back(QString("Строка %1").arg(i));
  page.Picture = std::move(picture);
  page.Options = {"а", "б", "в", "г"};
  return page;
}

// Every part on the page, none over another: prompt lines from the top, then the display lines,
// the picture, and the option boxes each holding its text.
void ExpectApart(const TextPageLayout& layout) {
  int bottom = 48;
  for (const auto* lines : {&layout.PromptLines, &layout.StemLines}) {
    for (const QRect& line : *lines) {
      EXPECT_TRUE(Page.contains(line));
      EXPECT_GT(line.top(), bottom);
      bottom = line.bottom();
    }
  }
  if (!layout.Picture.isEmpty()) {
    EXPECT_TRUE(Page.contains(layout.Picture));
    EXPECT_GT(layout.Picture.top(), bottom);
    bottom = layout.Picture.bottom();
  }
  for (std::size_t i = 0; i < layout.OptionBoxes.size(); ++i) {
    EXPECT_GT(layout.OptionBoxes[i].top(), bottom + 20) << "no room for the options' caption";
    EXPECT_TRUE(Page.contains(layout.OptionBoxes[i]));
    EXPECT_TRUE(layout.OptionBoxes[i].contains(layout.OptionAreas[i]));
    for (std::size_t j = i + 1; j < layout.OptionBoxes.size(); ++j) {
      EXPECT_FALSE(layout.OptionBoxes[i].intersects(layout.OptionBoxes[j]));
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
    EXPECT_EQ(question.Layout.Picture.isEmpty(), question.Source.Picture.empty());
    withPicture += question.Layout.Picture.isEmpty() ? 0 : 1;
  }
  EXPECT_GT(withPicture, 0);
}

TEST(TextPageLayout, ShrinksAPictureKeepingItsShapeButNeverEnlargesIt) {
  struct Case {
    QSize Natural, Drawn;
  };
  for (const Case& c : {Case{{50, 40}, {50, 40}}, Case{{1000, 200}, {318, 64}}}) {
    SCOPED_TRACE(testing::Message() << c.Natural.width() << "x" << c.Natural.height());
    const TextPageLayout layout =
        LayOutTextPage(WithPicture(Blank(c.Natural.width(), c.Natural.height()), 1));
    ExpectApart(layout);
    EXPECT_EQ(layout.Picture.size(), c.Drawn);
  }
  // A tall one takes the whole height between the prompt and the options.
  const TextPageLayout tall = LayOutTextPage(WithPicture(Blank(400, 2000), 1));
  ExpectApart(tall);
  EXPECT_NEAR(tall.Picture.width() * 5, tall.Picture.height(), 5);
  EXPECT_GT(tall.Picture.height(), 240);
}

TEST(TextPageLayout, ShrinksTheTextBeforeThePictureThenRefuses) {
  const QImage picture = Blank(300, 300);
  for (int lines = 1;; ++lines) {
    SCOPED_TRACE(lines);
    try {
      const TextPageLayout layout = LayOutTextPage(WithPicture(picture, lines));
      ExpectApart(layout);
      EXPECT_GE(layout.Picture.height(), 80);
      EXPECT_NEAR(layout.Picture.width(), layout.Picture.height(), 1);
    } catch (const PageOverflow& overflow) {
      EXPECT_EQ(overflow.Where(), PageOverflow::Part::Picture);
      // Without the picture the same text still fits.
      EXPECT_NO_THROW(LayOutTextPage(WithPicture(QImage(), lines)));
      break;
    }
    ASSERT_LT(lines, 40) << "a picture never ran out of room";
  }
}

}  // namespace
