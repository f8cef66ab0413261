#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/Picture.h"
#include "pictures/PictureRows.h"

namespace {

struct RowsCase {
  const char* label;
  PixelLayout layout;
  std::size_t alignment;
  std::size_t stride;
  std::vector<std::uint8_t> firstRow;  // the three pixels, then the padding left as it was
};

void PrintTo(const RowsCase& c, std::ostream* out) {
  *out << c.label;
}

class PictureRowsTest : public testing::TestWithParam<RowsCase> {};

// Three pixels a row, so that 24-bit rows need padding to four bytes and 32-bit ones do not.
TEST_P(PictureRowsTest, WritesEveryPixelInLayoutOrderLeavesPaddingAloneAndReadsBack) {
  Picture picture({3, 2}, {3, 2});
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = picture.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(10 * x + 100 * y + 1);  // red
      p[1] = static_cast<std::uint8_t>(10 * x + 100 * y + 2);  // green
      p[2] = static_cast<std::uint8_t>(10 * x + 100 * y + 3);  // blue
    }
  }
  const RowsCase& c = GetParam();
  ASSERT_EQ(RowStride(3, c.layout, c.alignment), c.stride);
  std::vector<std::uint8_t> buffer(2 * c.stride, 0xEE);
  WritePictureRows(picture, c.layout, buffer.data(), c.stride);

  const std::vector<std::uint8_t> first(buffer.begin(), buffer.begin() + c.stride);
  EXPECT_EQ(first, c.firstRow);
  // The second row starts a stride on, with its own pixels.
  const std::vector<std::uint8_t> second(buffer.begin() + c.stride, buffer.end());
  for (std::size_t i = 0; i < 3 * static_cast<std::size_t>(BytesPerPixel(c.layout)); ++i) {
    if (c.layout == PixelLayout::Bgra32 && i % 4 == 3) continue;
    EXPECT_EQ(second[i], c.firstRow[i] + 100) << "byte " << i;
  }
  // Read back, the rows give the picture again; walked from the bottom row up with a negative
  // stride, the picture upside down.
  const Picture back =
      PictureFromRows(buffer.data(), static_cast<std::ptrdiff_t>(c.stride), c.layout, {3, 2});
  EXPECT_TRUE(back.Natural() == picture.Natural() && back.Stored() == picture.Stored());
  EXPECT_TRUE(std::equal(back.Rgb().begin(), back.Rgb().end(), picture.Rgb().begin()));
  const Picture flipped = PictureFromRows(buffer.data() + c.stride,
                                          -static_cast<std::ptrdiff_t>(c.stride), c.layout, {3, 2});
  EXPECT_TRUE(std::equal(flipped.Row(0), flipped.Row(0) + 9, picture.Row(1)));
  EXPECT_TRUE(std::equal(flipped.Row(1), flipped.Row(1) + 9, picture.Row(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureRowsTest,
    testing::Values(RowsCase{"Rgb24", PixelLayout::Rgb24, 1, 9, {1, 2, 3, 11, 12, 13, 21, 22, 23}},
                    RowsCase{"Bgr24Padded",
                             PixelLayout::Bgr24,
                             4,
                             12,
                             {3, 2, 1, 13, 12, 11, 23, 22, 21, 0xEE, 0xEE, 0xEE}},
                    RowsCase{"Bgra32",
                             PixelLayout::Bgra32,
                             4,
                             12,
                             {3, 2, 1, 255, 13, 12, 11, 255, 23, 22, 21, 255}}),
    [](const testing::TestParamInfo<RowsCase>& info) { return info.param.label; });

}  // namespace
