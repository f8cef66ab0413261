/*
 * Checks how pictures are turned upright, reduced, read from PNG and given memory, on small
 * pictures built in the test itself. Numbered paints each pixel with its own position, so Found
 * can follow one pixel through Upright, and a decoded PNG can be compared byte by byte with its
 * source. ExifWith writes the orientation bytes by hand, while the PNG files come from the
 * fixtures. FaultOf turns a refusal by DecodePng into a value to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "pictures/Orientation.h"
#include "pictures/PngDecoder.h"
#include "pictures/Reduction.h"
#include "tests/pictures/PngFixtures.h"

namespace {

using namespace picture_test;

using Bytes = std::span<const unsigned char>;

Bytes AsBytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Every pixel of a different colour: its position, written into red and green.
Picture Numbered(int width, int height) {
  Picture picture({width, height}, {width, height});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.Row(y) + 3 * x;
      // A coordinate has one byte, so colours stay distinct only up to 256 pixels a side.
      pixel[0] = std::uint8_t(x), pixel[1] = std::uint8_t(y), pixel[2] = 7;
    }
  }
  return picture;
}

struct Point {
  int X, Y;
};

// Where the source pixel (x, y) shows in the picture.
Point Found(const Picture& picture, int x, int y) {
  for (int ty = 0; ty < picture.Stored().Height; ++ty) {
    for (int tx = 0; tx < picture.Stored().Width; ++tx) {
      const std::uint8_t* pixel = picture.Row(ty) + 3 * tx;
      if (pixel[0] == x && pixel[1] == y) return {tx, ty};
    }
  }
  // No position in a picture is negative, so a lost pixel fails the comparison with the expected
  // corner.
  return {-1, -1};
}

struct Turn {
  int Orientation;
  Point TopLeft, TopRight;  // where the stored corners are seen, in a 5 x 3 picture
};

class Orientations : public testing::TestWithParam<Turn> {};

// The eight orientations of the Exif standard, mirrored and turned as a viewer shows them.
TEST_P(Orientations, ShowEachPixelOnceWhereTheStandardPutsIt) {
  const Turn turn = GetParam();
  const Picture seen = Upright(Numbered(5, 3), turn.Orientation);
  // Orientations 5 to 8 include a quarter turn, so 5 x 3 is seen as 3 x 5.
  const bool quarter = turn.Orientation >= 5;
  EXPECT_EQ(seen.Stored(), (quarter ? PictureSize{3, 5} : PictureSize{5, 3}));
  EXPECT_EQ(Swapped({5, 3}, turn.Orientation), seen.Stored());
  // One corner does not tell the eight apart: 1 and 5 both leave the top left at (0, 0). The top
  // right does, at (4, 0) for 1 and (0, 4) for 5.
  const Point topLeft = Found(seen, 0, 0), topRight = Found(seen, 4, 0);
  EXPECT_EQ(std::tie(topLeft.X, topLeft.Y), std::tie(turn.TopLeft.X, turn.TopLeft.Y));
  EXPECT_EQ(std::tie(topRight.X, topRight.Y), std::tie(turn.TopRight.X, turn.TopRight.Y));
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < seen.Stored().Height; ++y) {
    for (int x = 0; x < seen.Stored().Width; ++x) {
      pixels.insert({seen.Row(y)[3 * x], seen.Row(y)[3 * x + 1]});
    }
  }
  // 5 x 3 places holding 15 different colours leave no room for a pixel dropped or shown twice.
  EXPECT_EQ(pixels.size(), 15u);
}

// Orientation 6, for example, is a quarter turn clockwise: the stored top left is seen at the top
// right, (2, 0), and the stored top right at the bottom right, (2, 4).
INSTANTIATE_TEST_SUITE_P(Exif, Orientations,
                         testing::Values(Turn{1, {0, 0}, {4, 0}}, Turn{2, {4, 0}, {0, 0}},
                                         Turn{3, {4, 2}, {0, 2}}, Turn{4, {0, 2}, {4, 2}},
                                         Turn{5, {0, 0}, {0, 4}}, Turn{6, {2, 0}, {2, 4}},
                                         Turn{7, {2, 4}, {2, 0}}, Turn{8, {0, 4}, {0, 0}}));

// A TIFF structure with one directory entry, the orientation tag as a SHORT.
std::string ExifWith(bool little, unsigned tag, unsigned type, unsigned value) {
  const auto u16 = [&](unsigned v) {
    return little ? std::string{char(v & 255), char(v >> 8)}
                  : std::string{char(v >> 8), char(v & 255)};
  };
  // The directory follows the 8-byte header directly, hence offset 8. The explicit length keeps
  // the zero bytes, which would otherwise end the string.
  const std::string offset = little ? std::string("\x08\0\0\0", 4) : std::string("\0\0\0\x08", 4);
  // After the header come the entry count, the tag, the type, a value count of 1 and a four-byte
  // value field. A SHORT fills the first two bytes of that field in either byte order, so the
  // zeros come last.
  return (little ? "II" : "MM") + u16(42) + offset + u16(1) + u16(tag) + u16(type) +
         (little ? std::string("\x01\0\0\0", 4) : std::string("\0\0\0\x01", 4)) + u16(value) +
         u16(0);
}

TEST(ExifOrientation, IsReadInEitherByteOrderAndOneWhenAbsentOrMalformed) {
  EXPECT_EQ(ExifOrientation(AsBytes(ExifWith(true, 0x0112, 3, 6))), 6);
  EXPECT_EQ(ExifOrientation(AsBytes(ExifWith(false, 0x0112, 3, 8))), 8);
  EXPECT_EQ(ExifOrientation(AsBytes(ExifWith(true, 0x0110, 3, 6))), 1);   // another tag
  EXPECT_EQ(ExifOrientation(AsBytes(ExifWith(true, 0x0112, 4, 6))), 1);   // not a SHORT
  EXPECT_EQ(ExifOrientation(AsBytes(ExifWith(false, 0x0112, 3, 9))), 1);  // out of range
  // 16 bytes end inside the entry, after its tag, its type and half of its value count, so the
  // value itself is gone.
  const std::string cut = ExifWith(true, 0x0112, 3, 6).substr(0, 16);
  EXPECT_EQ(ExifOrientation(AsBytes(cut)), 1);
  // A valid little-endian header whose directory offset points far past the end; adding to it in
  // 32 bits would wrap round.
  EXPECT_EQ(ExifOrientation(AsBytes(std::string("II*\0\xFF\xFF\xFF\xFF", 8))), 1);
}

TEST(Reduced, AveragesWholeBlocksRoundedAndLeavesOutTheRest) {
  Picture source({5, 3}, {5, 3});
  // The 99s fill the last column and row, which belong to no whole 2 x 2 block. Any of them
  // counted would push the averages far off.
  const std::uint8_t values[3][5] = {{0, 1, 10, 20, 99}, {2, 2, 30, 41, 99}, {99, 99, 99, 99, 99}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* pixel = source.Row(y) + 3 * x;
      // Green runs opposite to red, so one block tests rounding both ways: 1.25 goes down to 1 and
      // 253.75 up to 254.
      pixel[0] = values[y][x], pixel[1] = 255 - values[y][x], pixel[2] = 50;
    }
  }
  const Picture reduced = Reduced(source, 2);
  ASSERT_EQ(reduced.Stored(), (PictureSize{2, 1}));
  const std::uint8_t* row = reduced.Row(0);
  EXPECT_EQ(row[0], 1);    // (0 + 1 + 2 + 2) / 4 = 1.25
  EXPECT_EQ(row[1], 254);  // 253.75
  EXPECT_EQ(row[3], 25);   // (10 + 20 + 30 + 41) / 4 = 25.25
  EXPECT_EQ(row[4], 230);  // 229.75
  EXPECT_EQ(row[5], 50);
  EXPECT_EQ(Reduced(source, 1).Rgb().size(), source.Rgb().size());
}

TEST(Reduced, FactorKeepsThePictureNoSmallerThanItCoversInTheBox) {
  struct Case {
    PictureSize Picture, Box, Covers;
    int Factor;
  };
  // 3000 x 2000 covers 350 x 234, and a factor of 8 leaves 375 x 250, while 9 would leave a width
  // of 333. For 699 x 1119 even 2 is too much, as 349 is below 350. A picture smaller than the box
  // is not enlarged.
  for (const Case& c :
       {Case{{3000, 2000}, {350, 560}, {350, 234}, 8},
        Case{{2000, 3000}, {350, 560}, {350, 525}, 5}, Case{{700, 1120}, {350, 560}, {350, 560}, 2},
        Case{{699, 1119}, {350, 560}, {350, 560}, 1}, Case{{100, 50}, {350, 560}, {100, 50}, 1}}) {
    EXPECT_EQ(Covering(c.Picture, c.Box), c.Covers) << c.Picture.Width << "x" << c.Picture.Height;
    EXPECT_EQ(ReductionFor(c.Picture, c.Box), c.Factor)
        << c.Picture.Width << "x" << c.Picture.Height;
  }
}

TEST(PngDecoder, DecodesRgbWithTransparencyOnWhite) {
  const Picture source = Numbered(6, 4);
  const Picture decoded = DecodePng(AsBytes(Png(source)));
  ASSERT_EQ(decoded.Stored(), source.Stored());
  EXPECT_TRUE(std::equal(decoded.Rgb().begin(), decoded.Rgb().end(), source.Rgb().begin()));
  // The transparent pixels are stored as black, so 255 can only come from the white behind them.
  const Picture clear = DecodePng(AsBytes(TransparentPng(3, 2)));
  for (std::uint8_t value : clear.Rgb()) EXPECT_EQ(value, 255);
}

PngError::Fault FaultOf(const std::string& bytes) {
  try {
    DecodePng(AsBytes(bytes));
  } catch (const PngError& error) {
    return error.What();
  }
  ADD_FAILURE() << "decoded";
  // Only satisfies the return type: the failure recorded above fails the test even where
  // Undecodable is expected.
  return PngError::Fault::Undecodable;
}

TEST(PngDecoder, TellsACutFileFromABrokenOneAndRefusesTooManyPixels) {
  const std::string whole = Png(Numbered(6, 4));
  // The closing IEND chunk is 12 bytes, so this cuts off its checksum and half of its type. The
  // next line leaves the signature alone.
  EXPECT_EQ(FaultOf(whole.substr(0, whole.size() - 6)), PngError::Fault::CutShort);
  EXPECT_EQ(FaultOf(whole.substr(0, 8)), PngError::Fault::CutShort);
  std::string lying = whole;
  lying[8] = char(0x80);  // the first chunk's length beyond what a chunk may hold
  EXPECT_EQ(FaultOf(lying), PngError::Fault::NotWhole);
  std::string garbled = whole;
  // The length before the type is untouched, so the chunks can still be stepped through and only
  // the content is wrong.
  garbled[12] = 'X';  // the first chunk is no longer IHDR
  EXPECT_EQ(FaultOf(garbled), PngError::Fault::Undecodable);
  EXPECT_EQ(FaultOf(PngHeaderOnly(5001, 5000)), PngError::Fault::TooLarge);
  // A good file still decodes after the refusals above.
  EXPECT_NO_THROW(DecodePng(AsBytes(Png(Numbered(2, 2)))));
}

TEST(PngDecoder, StatedSizeComesFromTheHeaderAndHoldsTheLargestWithoutOverflow) {
  // 24 bytes reach just to the end of the height: 8 of signature, 4 of length, 4 of type and 4 for
  // each side.
  const std::optional<PngDimensions> largest =
      PngStatedSize(AsBytes(PngHeaderOnly(0xFFFFFFFF, 0xFFFFFFFF).substr(0, 24)));
  ASSERT_TRUE(largest);
  // The product just fits 64 unsigned bits; in 32 bits it would wrap to 1 and pass for a tiny
  // picture.
  EXPECT_EQ(largest->Pixels(), 0xFFFFFFFFull * 0xFFFFFFFFull);
  EXPECT_GT(largest->Pixels(), PngPixelLimit);
  const std::optional<PngDimensions> small = PngStatedSize(AsBytes(Png(Numbered(6, 4))));
  ASSERT_TRUE(small);
  EXPECT_EQ(small->Width, 6u);
  EXPECT_EQ(small->Height, 4u);
  EXPECT_FALSE(PngStatedSize(AsBytes(std::string("\x89PNG\r\n\x1A\n", 8))));
  // As long as the prefix that sufficed above, but opening as a JPEG, so length alone must not
  // yield a size.
  EXPECT_FALSE(PngStatedSize(
      AsBytes(std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0\0\0\0\0", 24))));
}

}  // namespace

// The memory of a question-sized picture is kept for the next one: that one still comes black,
// and two pictures alive at once never share memory.
TEST(PictureMemory, KeptForTheNextPictureWhichComesBlackAndHasItAlone) {
  const PictureSize box{525, 840};
  auto fill = [](Picture& picture, std::uint8_t value) {
    for (int y = 0; y < picture.Stored().Height; ++y) {
      std::fill_n(picture.Row(y), picture.Stride(), value);
    }
  };
  {
    // Destroyed at the end of this block with every byte set, so that memory handed on uncleared
    // would show up in the next picture.
    Picture gone(box, box, 144, PixelLayout::Bgra32);
    fill(gone, 0xAB);
  }
  Picture next(box, box, 144, PixelLayout::Bgra32);
  Picture other(box, box, 144, PixelLayout::Bgra32);
  EXPECT_TRUE(std::all_of(next.Rgb().begin(), next.Rgb().end(), [](auto b) { return b == 0; }));
  fill(next, 1);
  fill(other, 2);
  // Other was filled after next, so shared memory would read 2 here.
  EXPECT_TRUE(std::all_of(next.Rgb().begin(), next.Rgb().end(), [](auto b) { return b == 1; }));
  const Picture copy = next;
  fill(next, 3);
  // The copy was taken before the last fill and must keep its own bytes.
  EXPECT_EQ(copy.Rgb()[copy.Rgb().size() - 1], 1);
}
