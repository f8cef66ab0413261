/*
 * Draws on small canvases and examines the resulting pixels. Shapes and pictures are checked by
 * colour at known places. Text is checked by the bounds of its dark pixels, which InkOf collects,
 * so the tests do not depend on exact letter shapes. Most text checks allow a few pixels for side
 * bearings and rounding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "questions/canvas/Canvas.h"

namespace {

// Red has three different channel values, so a swapped channel order shows up.
constexpr Colour Paper{0xff, 0xff, 0xff}, Ink{0x1a, 0x1a, 0x1a}, Red{0xc0, 0x10, 0x20};

// A pixel counts when even its brightest channel is below half. Ink at 0x1a does; the paler pixels
// of a smoothed edge do not.
bool IsInk(const std::uint8_t* pixel) {
  return std::max({pixel[0], pixel[1], pixel[2]}) < 128;
}

// Starts inside out, so the first ink pixel sets all four sides. A page without ink keeps Right
// and Bottom at -1.
struct Extent {
  int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;  // of the ink, inclusive
};

Extent InkOf(const Picture& picture) {
  Extent extent;
  for (int y = 0; y < picture.Stored().Height; ++y) {
    for (int x = 0; x < picture.Stored().Width; ++x) {
      if (!IsInk(picture.Row(y) + 3 * x)) continue;
      extent = {std::min(extent.Left, x), std::min(extent.Top, y), std::max(extent.Right, x),
                std::max(extent.Bottom, y)};
    }
  }
  return extent;
}

TEST(Canvas, FillsWholePixelsInRgbOrder) {
  const std::unique_ptr<Canvas> canvas = NewCanvas({20, 10}, Paper);
  // The rectangle is x, y, width, height: columns 3 to 7 and rows 2 to 5.
  canvas->FillRect({3, 2, 5, 4}, Red);
  const Picture page = canvas->Result();
  ASSERT_EQ(page.Stored(), (PictureSize{20, 10}));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
      const std::uint8_t* pixel = page.Row(y) + 3 * x;
      const Colour want = inside ? Red : Paper;
      ASSERT_EQ((std::array<int, 3>{pixel[0], pixel[1], pixel[2]}),
                (std::array<int, 3>{want.R, want.G, want.B}))
          << x << "," << y;
    }
  }
}

// Where each alignment puts a line's ink in its box, within the faces' own side bearings.
TEST(Canvas, PlacesTextAsItsAlignmentSays) {
  const PageFont font{20};
  const std::string line = "ЖЖЖ";
  const int width = TextAdvance(font, line);
  const int height = TextHeight(font, {line});
  // Spans 20 to 180 across and 10 to 90 down, so its centre is at 100, 50.
  const PageRectF box(20, 10, 160, 80);
  const auto inked = [&](TextAlign align) {
    const std::unique_ptr<Canvas> canvas = NewCanvas({200, 100}, Paper);
    canvas->SetPen(Pen{Ink});
    canvas->SetFont(font);
    canvas->DrawText(box, align, {line});
    return InkOf(canvas->Result());
  };
  const Extent left = inked(TextAlign::TopLeft);
  EXPECT_NEAR(left.Left, 20, 2);
  // Right is the last inked column, so 1 is added to get the edge after it; the centres below do
  // the same.
  EXPECT_NEAR(left.Right + 1, 20 + width, 2);
  EXPECT_GE(left.Top, 10);
  EXPECT_LE(left.Bottom, 10 + height);
  const Extent centre = inked(TextAlign::Centre);
  EXPECT_NEAR((centre.Left + centre.Right + 1) / 2.0, 100, 1.5);
  EXPECT_NEAR((centre.Top + centre.Bottom + 1) / 2.0, 50, 3);
  const Extent topCentre = inked(TextAlign::TopCentre);
  EXPECT_NEAR((topCentre.Left + topCentre.Right + 1) / 2.0, 100, 1.5);
  // The alignments are also compared with each other: the same vertical rule must give the same
  // top row, whatever the horizontal one is.
  EXPECT_EQ(topCentre.Top, left.Top);
  const Extent middleLeft = inked(TextAlign::MiddleLeft);
  EXPECT_EQ(middleLeft.Left, left.Left);
  EXPECT_EQ(middleLeft.Top, centre.Top);
}

TEST(Canvas, SetsLinesOneUnderAnotherAtTheLineSpacing) {
  const PageFont font{16};
  const auto inked = [&](const TextLines& lines) {
    const std::unique_ptr<Canvas> canvas = NewCanvas({60, 100}, Paper);
    canvas->SetPen(Pen{Ink});
    canvas->SetFont(font);
    canvas->DrawText(PageRectF(0, 0, 60, 100), TextAlign::TopLeft, lines);
    return InkOf(canvas->Result());
  };
  const Extent one = inked({"Ж"}), three = inked({"Ж", "Ж", "Ж"});
  EXPECT_EQ(three.Top, one.Top);
  // From the first to the third line there are two steps of the spacing. The text height must grow
  // by the same amount.
  EXPECT_NEAR(three.Bottom - one.Bottom, 2 * LineSpacing(font), 2);
  EXPECT_NEAR(TextHeight(font, {"Ж", "Ж", "Ж"}) - TextHeight(font, {"Ж"}), 2 * LineSpacing(font),
              2);
}

TEST(Canvas, ScalesAPictureSmoothlyKeepingItsColours) {
  // Columns 0 to 19 are reddish and 20 to 39 bluish, with green low throughout.
  Picture halves({40, 20}, {40, 20});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      std::uint8_t* pixel = halves.Row(y) + 3 * x;
      pixel[0] = x < 20 ? 0xc0 : 0x10;
      pixel[1] = 0x10;
      pixel[2] = x < 20 ? 0x20 : 0xc0;
    }
  }
  const Picture small = ScaledSmoothly(halves, {10, 5});
  ASSERT_EQ(small.Stored(), (PictureSize{10, 5}));
  // At a quarter of the size, bytes 0 and 2 are red and blue of the first column, and 27 and 29
  // are those of the tenth and last.
  EXPECT_GT(small.Row(2)[0], 0xa0);
  EXPECT_LT(small.Row(2)[2], 0x40);
  EXPECT_LT(small.Row(2)[27], 0x40);
  EXPECT_GT(small.Row(2)[29], 0xa0);
  // Scaled up into a page, the edges stay the picture's own, not faded into the paper.
  const std::unique_ptr<Canvas> canvas = NewCanvas({100, 60}, Paper);
  canvas->DrawPicture({10, 10, 80, 40}, halves);
  const Picture page = canvas->Result();
  // The first pixel of the picture, now at twice its size. Green shows fading best: an even mix of
  // 0x10 with white paper would give about 135, far above the limit of 64.
  const std::uint8_t* corner = page.Row(10) + 3 * 10;
  EXPECT_GT(corner[0], 0xa0);
  EXPECT_LT(corner[1], 0x40);
  // One row above the picture the paper must be untouched.
  const std::uint8_t* outside = page.Row(9) + 3 * 10;
  EXPECT_EQ(outside[0], 0xff);
}

}  // namespace
