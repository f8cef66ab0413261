/*
 * Checks that question pictures decode upright, by content and at a suitable size, and that
 * options which look the same on the page are recognised as such. Many of the test pictures are
 * red on the left and blue on the right; they are decoded into the question's box and read at two
 * points, so a wrong turn shows as swapped colours. The two tables feed parameterized tests, where
 * a row's name becomes part of the test's name.
 */
#include <gtest/gtest.h>

#include "authoring/AuthorTool.h"
#include "authoring/LookAlike.h"
#include "authoring/QuestionPictureFile.h"
#include "tests/author/AuthorFiles.h"
#include "tests/author/PictureFixtures.h"

namespace {

using namespace author_test;

// The JPEG with an Exif block after its start giving the camera's orientation (1..8).
std::string WithOrientation(const std::string& jpeg, int orientation) {
  // The block is a big-endian TIFF header and a directory with one entry, tag 0x0112. The explicit
  // 25 keeps the NUL bytes, at which a plain literal would end. After the orientation, two zeros
  // pad the value to four bytes and four say that no directory follows.
  const std::string exif =
      std::string("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25) +
      char(orientation) + std::string(6, '\0');
  // The length counts its own two bytes but not the marker: 32 + 2 = 34, written high byte first.
  const std::size_t length = exif.size() + 2;
  return jpeg.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + exif +
         jpeg.substr(2);
}

// The span does not own the bytes, so the string must outlive it.
std::span<const unsigned char> Bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

enum class Hue { Red, Blue, White };

// Works by thresholds because JPEG changes colours slightly. White is tested first; a pixel such
// as (250, 10, 5) is then red, its first channel being above its third.
Hue HueAt(const Picture& picture, int x, int y) {
  const std::uint8_t* pixel = picture.Row(y) + x * 3;
  if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200) return Hue::White;
  return pixel[0] > pixel[2] ? Hue::Red : Hue::Blue;
}

struct Shown {
  const char* Name;
  std::string Bytes;
  bool Portrait;      // turned a quarter by its orientation
  Hue First, Second;  // left and right, or top and bottom when portrait
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << shown.Name;
}

class PicturesShown : public testing::TestWithParam<Shown> {};

TEST_P(PicturesShown, AreUprightAsTheCameraSaysWhateverTheirName) {
  const Shown& shown = GetParam();
  const Picture picture = DecodeQuestionPicture(Bytes(shown.Bytes), "фото", QuestionBox);
  const PictureSize size = picture.Stored();
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(size.Height > size.Width, shown.Portrait);
  if (shown.Portrait) {
    EXPECT_EQ(HueAt(picture, size.Width / 2, size.Height / 4), shown.First);
    EXPECT_EQ(HueAt(picture, size.Width / 2, size.Height * 3 / 4), shown.Second);
  } else {
    // Quarter points keep clear of the seam, where compression mixes the colours: at 80 × 40 they
    // are (20, 20) and (60, 20).
    EXPECT_EQ(HueAt(picture, size.Width / 4, size.Height / 2), shown.First);
    EXPECT_EQ(HueAt(picture, size.Width * 3 / 4, size.Height / 2), shown.Second);
  }
}

const std::string HalvesJpeg = Jpeg(Halves(80, 40));

// Orientation 6 turns the picture clockwise, so the red left half ends on top; 8 turns it the
// other way, so blue does. 3 and 2 swap the halves of a picture that stays landscape, and 5 swaps
// rows with columns, which puts red on top.
INSTANTIATE_TEST_SUITE_P(
    Table, PicturesShown,
    testing::Values(
        Shown{"Jpeg", HalvesJpeg, false, Hue::Red, Hue::Blue},
        Shown{"Png", Png(Halves(80, 40)), false, Hue::Red, Hue::Blue},
        Shown{"Progressive", JpegWith(Halves(80, 40), {.Scans = JpegScans::Progressive}), false,
              Hue::Red, Hue::Blue},
        Shown{"WithRestarts", JpegWith(Halves(80, 40), {.RestartInterval = 1}), false, Hue::Red,
              Hue::Blue},
        Shown{"TurnedHalfWay", WithOrientation(HalvesJpeg, 3), false, Hue::Blue, Hue::Red},
        Shown{"Mirrored", WithOrientation(HalvesJpeg, 2), false, Hue::Blue, Hue::Red},
        Shown{"TurnedRight", WithOrientation(HalvesJpeg, 6), true, Hue::Red, Hue::Blue},
        Shown{"TurnedLeft", WithOrientation(HalvesJpeg, 8), true, Hue::Blue, Hue::Red},
        Shown{"Transposed", WithOrientation(HalvesJpeg, 5), true, Hue::Red, Hue::Blue},
        Shown{"TransparentOnWhite", TransparentPng(40, 20), false, Hue::White, Hue::White}),
    [](const testing::TestParamInfo<Shown>& info) { return std::string(info.param.Name); });

// A camera's photo is kept at no less than the page shows of it, and not much more.
TEST(QuestionPictures, LargePhotosAreReducedToJustAboveTheirSizeOnThePage) {
  struct Case {
    std::string Bytes;
    PictureSize Covered;  // the photo fitted into the question's box
  };
  // Covered is the photo fitted to a width of 350 and rounded up: 3000 × 350 / 4000 = 262.5 gives
  // 263. Orientation 6 swaps the sides first, so 4000 × 350 / 3000 gives 467.
  const Case cases[] = {
      {Jpeg(Halves(4000, 3000)), {350, 263}},
      {WithOrientation(Jpeg(Halves(4000, 3000)), 6), {350, 467}},
      {Png(Halves(3000, 2000)), {350, 234}},
  };
  for (const Case& photo : cases) {
    const PictureSize size =
        DecodeQuestionPicture(Bytes(photo.Bytes), "фото", QuestionBox).Stored();
    SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
    EXPECT_GE(size.Width, photo.Covered.Width);
    EXPECT_GE(size.Height, photo.Covered.Height);
    EXPECT_LT(size.Width, photo.Covered.Width * 2);
  }
}

// 5001 × 5000 is 25,005,000 points, just over the 25 million in the message. The small PNG
// afterwards shows that the format itself is accepted.
TEST(QuestionPictures, PngOverThePixelLimitIsRefusedFromMemoryToo) {
  try {
    DecodeQuestionPicture(Bytes(PngHeaderOnly(5001, 5000)), "фото", QuestionBox);
    ADD_FAILURE() << "accepted";
  } catch (const QuestionPictureError& error) {
    EXPECT_STREQ(error.what(),
                 "картинка «фото» — PNG размером 5001 × 5000 точек, а PNG читаются не больше 25 "
                 "миллионов точек; уменьшите её или сохраните в JPEG");
  }
  EXPECT_NO_THROW(DecodeQuestionPicture(Bytes(Png(Halves(20, 10))), "фото", QuestionBox));
}

TEST(QuestionPictures, PictureNamedAsAnotherFormatIsDrawnFromItsContent) {
  const fs::path work = Work("by-content");
  std::string text = ValidTest();
  const std::string first = "1. Вопрос 1\n";
  text.replace(text.find(first), first.size(), first + "картинка: рисунок.gif\n");
  Write(work / "test.txt", text);
  Write(work / Utf8Path("рисунок.gif"), Png(Halves(80, 40)));
  const PreparedTest test = PrepareTest(work / "test.txt");
  const Picture& picture = test.Questions.front().Page.Picture;
  ASSERT_FALSE(picture.Empty());
  const PictureSize size = picture.Stored();
  EXPECT_EQ(HueAt(picture, size.Width / 4, size.Height / 2), Hue::Red);
  EXPECT_EQ(HueAt(picture, size.Width * 3 / 4, size.Height / 2), Hue::Blue);
}

struct Pair {
  const char* Name;
  std::string A, B;
  bool Alike;
};

void PrintTo(const Pair& pair, std::ostream* out) {
  *out << pair.Name;
}

class LookAlikeOptions : public testing::TestWithParam<Pair> {};

// Asked both ways round, because the answer must not depend on the order of the options.
TEST_P(LookAlikeOptions, AreThoseTheEyeCannotTellApart) {
  const Pair& pair = GetParam();
  EXPECT_EQ(LookAlike(pair.A, pair.B), pair.Alike);
  EXPECT_EQ(LookAlike(pair.B, pair.A), pair.Alike);
}

// The false rows keep the folding from going too far: й is not и, ё is not е, case counts, and so
// does a space inside the text, although spaces at its ends do not.
INSTANTIATE_TEST_SUITE_P(
    Table, LookAlikeOptions,
    testing::Values(
        Pair{"EveryLatinLookAlike", "ABCEHKMOPTXYaceopxy", "АВСЕНКМОРТХУасеорху", true},
        Pair{"ComposedShortI", "йЙ", "и\u0306И\u0306", true},
        Pair{"ComposedYo", "ёЁ", "е\u0308Е\u0308", true},
        Pair{"LatinEWithDiaeresisIsYo", "\u00CB\u00EB", "Ёё", true},
        Pair{"MarksInEitherOrder", "a\u0323\u0302", "a\u0302\u0323", true},
        Pair{"LatinComposedAndNot", "\u1EC7", "e\u0323\u0302", true},
        Pair{"SpacesOfEveryKind", "a\u00A0b\u2009c\u3000d\te", "a b c d e", true},
        Pair{"SpacesAtTheEnds", " \u202Fслово\u00A0", "слово", true},
        Pair{"ZeroWidthAndSoftHyphen", "\uFEFFсл\u200Bо\u200Dв\u00ADо\u2060", "слово", true},
        Pair{"InvisibleOperatorsSelectorsAndTags", "сл\u2061о\u2064в\uFE0Fо\U000E0041\U000E0100",
             "слово", true},
        Pair{"GreekLookAlikes", "ΑΒΕΗΙΚΜΟΡΤΥΧορχκ", "АВЕНІКМОРТУХорхк", true},
        Pair{"GreekUnlikeStays", "λ", "л", false},
        Pair{"FullwidthDigits", "\uFF11\uFF12", "12", true}, Pair{"YoIsNotYe", "ёж", "еж", false},
        Pair{"ShortIIsNotI", "й", "и", false}, Pair{"CaseCounts", "Ответ", "ответ", false},
        Pair{"DigitIsNotLetter", "3", "З", false}, Pair{"ASpaceInsideCounts", "10", "1 0", false},
        Pair{"UnfoldedLatinStays", "b", "Ь", false}),
    [](const testing::TestParamInfo<Pair>& info) { return std::string(info.param.Name); });

}  // namespace
