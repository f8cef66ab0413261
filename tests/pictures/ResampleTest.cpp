#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pictures/Resample.h"

namespace {

// One row whose pixels are grey levels.
Picture GreyRow(const std::vector<std::uint8_t>& levels, PictureSize natural) {
  Picture picture(natural, {static_cast<int>(levels.size()), 1});
  for (std::size_t x = 0; x < levels.size(); ++x) {
    for (int c = 0; c < 3; ++c) picture.Row(0)[3 * x + c] = levels[x];
  }
  return picture;
}

std::vector<std::uint8_t> ReadGreyRow(const Picture& picture) {
  std::vector<std::uint8_t> levels;
  for (int x = 0; x < picture.Stored().Width; ++x) {
    const std::uint8_t* pixel = picture.Row(0) + 3 * x;
    EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]) << "pixel " << x;
    levels.push_back(pixel[0]);
  }
  return levels;
}

struct RowCase {
  const char* Name;
  std::vector<std::uint8_t> From;
  int Width;
  std::vector<std::uint8_t> To;
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.Name; }
};

class ResampledRow : public testing::TestWithParam<RowCase> {};

TEST_P(ResampledRow, GivesEachPixelItsShareOfTheSource) {
  const RowCase& c = GetParam();
  const Picture from = GreyRow(c.From, {static_cast<int>(c.From.size()), 1});
  const Picture to = Resampled(from, c.Width, 1);
  ASSERT_EQ(to.Stored(), (PictureSize{c.Width, 1}));
  EXPECT_EQ(ReadGreyRow(to), c.To);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResampledRow,
    testing::Values(
        // Doubled: the outer pixels keep the edge, the inner ones lie a quarter and three
        // quarters of the way between their neighbours.
        RowCase{"Doubled", {0, 100}, 4, {0, 25, 75, 100}},
        // Halved: each the mean of the two it covers.
        RowCase{"Halved", {0, 100, 200, 40}, 2, {50, 120}},
        // Reduced to two thirds: each covers one source whole and half of the middle one.
        RowCase{"TwoThirds", {30, 90, 150}, 2, {50, 130}},
        RowCase{"SameSize", {7, 200, 13}, 3, {7, 200, 13}}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.Name); });

TEST(Resampled, KeepsAFlatColourFlatAtEverySize) {
  Picture flat({5, 7}, {5, 7});
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* pixel = flat.Row(y) + 3 * x;
      pixel[0] = 10;
      pixel[1] = 200;
      pixel[2] = 255;
    }
  }
  for (const PictureSize size :
       {PictureSize{9, 3}, PictureSize{3, 11}, PictureSize{1, 1}, PictureSize{13, 17}}) {
    const Picture scaled = Resampled(flat, size.Width, size.Height);
    ASSERT_EQ(scaled.Stored(), size);
    for (int y = 0; y < size.Height; ++y) {
      for (int x = 0; x < size.Width; ++x) {
        const std::uint8_t* pixel = scaled.Row(y) + 3 * x;
        ASSERT_EQ(pixel[0], 10) << size.Width << "x" << size.Height << " at " << x << "," << y;
        ASSERT_EQ(pixel[1], 200);
        ASSERT_EQ(pixel[2], 255);
      }
    }
  }
}

TEST(Resampled, ScalesTheNaturalSizeByTheSameRatiosRoundingHalvesUp) {
  // Stored 2 x 1 of a 3 x 5 picture, to 3 x 2: 4.5 and 10.
  const Picture picture = GreyRow({0, 255}, {3, 5});
  const Picture scaled = Resampled(picture, 3, 2);
  EXPECT_EQ(scaled.Natural(), (PictureSize{5, 10}));
  EXPECT_EQ(scaled.Stored(), (PictureSize{3, 2}));
}

TEST(Resampled, GivesNothingForAnEmptyPictureOrSize) {
  EXPECT_TRUE(Resampled(Picture(), 10, 10).Empty());
  const Picture picture = GreyRow({1, 2}, {2, 1});
  EXPECT_TRUE(Resampled(picture, 0, 5).Empty());
  EXPECT_TRUE(Resampled(picture, 5, -1).Empty());
}

}  // namespace
