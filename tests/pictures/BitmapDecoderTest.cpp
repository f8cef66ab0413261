/*
 * Builds small bitmap and icon files in memory, byte by byte, and checks what the decoders make of
 * them. One pixel formula both fills the files and supplies the expected values, so the good cases
 * can compare each stored pixel after cropping, row flipping and the BGR to RGB change. The bad
 * cases start from the same valid files, damage one or two fields or the length, and expect the
 * exact text of the exception. A change to a builder therefore reaches both suites, and the patch
 * offsets must follow it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian, as both formats need; bits above the low 16 are dropped. The buffer must already
// reach at + 1, because indexing does not grow it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// Pixel (x, y) counted from the top row: distinct in every channel, so flips and swaps show.
std::uint8_t Red(int x, int y) {
  // The sum wraps modulo 256 in wider pictures: x = 6, y = 6 gives 256, stored as 0. That does no
  // harm, since the expected value comes from the same function.
  return static_cast<std::uint8_t>(10 + 40 * x + y);
}
std::uint8_t Green(int x, int y) {
  return static_cast<std::uint8_t>(100 + 3 * x + 20 * y);
}
std::uint8_t Blue(int x, int y) {
  return static_cast<std::uint8_t>(200 + x + 7 * y);
}

// 24-bit pixel rows, BGR, each padded to 4 bytes; bottom row first unless topDown.
Bytes PixelRows(int width, int height, bool topDown) {
  // Rounds the row up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16, and width 4 stays
  // at 12.
  const int stride = (width * 3 + 3) / 4 * 4;
  Bytes rows(static_cast<std::size_t>(stride * height), 0xEE);  // padding shows if read as pixels
  for (int y = 0; y < height; ++y) {
    // With height 3, picture row 0 goes to file row 2 when the file is bottom-up.
    const int fileRow = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rows[static_cast<std::size_t>(fileRow * stride + x * 3)];
      p[0] = Blue(x, y);
      p[1] = Green(x, y);
      p[2] = Red(x, y);
    }
  }
  return rows;
}

Bytes Bmp(int width, int height, bool topDown = false) {
  const Bytes rows = PixelRows(width, height, topDown);
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(54 + rows.size()));  // file size
  Put32(b, 10, 54);                                           // offset of the pixel rows
  Put32(b, 14, 40);                                           // BITMAPINFOHEADER
  Put32(b, 18, static_cast<std::uint32_t>(width));
  // A negative height marks a top-down file; -3 is written as 0xFFFFFFFD.
  Put32(b, 22, static_cast<std::uint32_t>(topDown ? -height : height));
  Put16(b, 26, 1);   // planes
  Put16(b, 28, 24);  // bits per pixel
  Put32(b, 30, 0);   // BI_RGB
  Put32(b, 34, static_cast<std::uint32_t>(rows.size()));
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

Bytes Ico(int width, int height) {
  const Bytes rows = PixelRows(width, height, false);
  // The mask has one bit per pixel, with rows padded to 32 bits: 5 x 3 needs 4 * 3 = 12 bytes, 48
  // x 48 needs 8 * 48 = 384.
  const std::size_t mask = static_cast<std::size_t>((width + 31) / 32 * 4 * height);
  const std::uint32_t imageSize = static_cast<std::uint32_t>(40 + rows.size() + mask);
  Bytes b(6 + 16 + 40, 0);
  Put16(b, 2, 1);  // type: icon
  Put16(b, 4, 1);  // one image
  // The directory holds each side in one byte, so sizes must stay below 256 here.
  b[6] = static_cast<unsigned char>(width);
  b[7] = static_cast<unsigned char>(height);
  Put16(b, 10, 1);   // planes
  Put16(b, 12, 24);  // bits per pixel
  Put32(b, 14, imageSize);
  Put32(b, 18, 22);  // offset of the image
  Put32(b, 22, 40);  // the image's BITMAPINFOHEADER
  Put32(b, 26, static_cast<std::uint32_t>(width));
  Put32(b, 30, static_cast<std::uint32_t>(2 * height));  // colour rows and mask rows
  Put16(b, 34, 1);
  Put16(b, 36, 24);
  b.insert(b.end(), rows.begin(), rows.end());
  b.insert(b.end(), mask, 0);
  return b;
}

// Walks only the stored part, so a cropped picture is compared with the top-left of the pattern.
// An empty picture would pass without a comparison, which is why the caller checks the stored size
// as well.
void ExpectPattern(const Picture& picture) {
  for (int y = 0; y < picture.Stored().Height; ++y) {
    for (int x = 0; x < picture.Stored().Width; ++x) {
      const std::uint8_t* p = picture.Row(y) + x * 3;
      ASSERT_EQ(p[0], Red(x, y)) << x << "," << y;
      ASSERT_EQ(p[1], Green(x, y)) << x << "," << y;
      ASSERT_EQ(p[2], Blue(x, y)) << x << "," << y;
    }
  }
}

struct GoodCase {
  const char* Name;
  Bytes File;
  bool Icon;
  PictureSize Box;
  PictureSize Natural;
  PictureSize Stored;
  // Lets the test framework print the case by name instead of dumping its file bytes.
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.Name; }
};

class BitmapPixels : public testing::TestWithParam<GoodCase> {};

TEST_P(BitmapPixels, AreExactAndTopRowFirst) {
  const GoodCase& c = GetParam();
  const Picture picture = c.Icon ? DecodeIco(c.File, c.Box) : DecodeBmp(c.File, c.Box);
  EXPECT_EQ(picture.Natural(), c.Natural);
  EXPECT_EQ(picture.Stored(), c.Stored);
  ExpectPattern(picture);
}

// The cropped cases depend on row order: in the bottom-up 7 x 9 file rows take 24 bytes, so the
// top row starts at 54 + 8 * 24 = 246, while the top-down file has it at 54.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BitmapPixels,
    testing::Values(
        // Width 3 pads each 9-byte row to 12, width 5 pads 15 to 16; width 4 needs none.
        GoodCase{"BottomUpPadded", Bmp(3, 2), false, QuestionBox, {3, 2}, {3, 2}},
        GoodCase{"TopDownPadded", Bmp(5, 3, true), false, QuestionBox, {5, 3}, {5, 3}},
        GoodCase{"Unpadded", Bmp(4, 4), false, QuestionBox, {4, 4}, {4, 4}},
        GoodCase{"CroppedBottomUp", Bmp(7, 9), false, {5, 4}, {7, 9}, {5, 4}},
        GoodCase{"CroppedTopDown", Bmp(7, 9, true), false, {5, 4}, {7, 9}, {5, 4}},
        GoodCase{"Icon", Ico(5, 3), true, QuestionBox, {5, 3}, {5, 3}},
        GoodCase{"CroppedIcon", Ico(48, 48), true, {40, 30}, {48, 48}, {40, 30}}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.Name); });

// Compared word for word, so new wording in the decoders must be repeated here. The invalid texts
// are for files that contradict themselves or end too soon, the unsupported ones for variants that
// are not decoded.
const std::string Invalid = "Invalid bitmap file: its header does not match its data";
const std::string Unsupported =
    "Unsupported bitmap format: only uncompressed 24-bit bitmaps can be shown";
const std::string InvalidIcon = "Invalid icon file: its header does not match its data";
const std::string UnsupportedIcon =
    "Unsupported icon format: only icons with one uncompressed 24-bit image can be shown";

struct BadCase {
  const char* Name;
  Bytes File;
  bool Icon;
  std::string Error;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.Name; }
};

// Takes a copy, so calls can be nested to change two fields. The width must match the field:
// writing 4 bytes at offset 26 would also clear the bits per pixel at 28.
Bytes Patched(Bytes b, std::size_t at, std::uint32_t value, int width = 4) {
  if (width == 2) {
    Put16(b, at, value);
  } else {
    Put32(b, at, value);
  }
  return b;
}

// The header keeps its old sizes, so it now promises more data than the file holds.
Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

class BitmapErrors : public testing::TestWithParam<BadCase> {};

TEST_P(BitmapErrors, GiveTheirText) {
  const BadCase& c = GetParam();
  try {
    if (c.Icon) {
      DecodeIco(c.File, QuestionBox);
    } else {
      DecodeBmp(c.File, QuestionBox);
    }
    // Reached only if nothing was thrown. An exception of an unrelated type is not caught below
    // and fails the test through the framework.
    FAIL() << "decoded";
  } catch (const PictureFormatError& error) {
    EXPECT_EQ(error.what(), c.Error);
  }
}

// Several values aim at arithmetic limits. Height 0x80000000 has no positive 32-bit counterpart,
// and 3000000 x 2000000 pixels need far more than 32 bits of byte count. The 4 x 4 icon's image
// takes 40 + 48 + 16 = 104 bytes; added to offset 0xFFFFFFF0 in 32 bits that wraps to 88, which
// would seem to lie inside the 126-byte file. Declaring only 40 + 48 leaves no room for the mask.
// 0x474E5089 is stored as 89 50 4E 47, the start of a PNG signature.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BitmapErrors,
    testing::Values(
        BadCase{"Empty", {}, false, Invalid},
        BadCase{"TruncatedHeader", Cut(Bmp(3, 2), 20), false, Invalid},
        BadCase{"NotBm", Patched(Bmp(3, 2), 0, 'P' | 'K' << 8, 2), false, Invalid},
        BadCase{"PixelOffsetPastEnd", Patched(Bmp(3, 2), 10, 0x7FFFFF30), false, Invalid},
        BadCase{"PixelOffsetInsideHeader", Patched(Bmp(3, 2), 10, 20), false, Invalid},
        BadCase{"LastRowShortByOneByte", Cut(Bmp(3, 2), 54 + 24 - 1), false, Invalid},
        BadCase{"HeaderSizePastEnd", Patched(Bmp(3, 2), 14, 0x10000), false, Invalid},
        BadCase{"ZeroWidth", Patched(Bmp(3, 2), 18, 0), false, Invalid},
        BadCase{"HeightIntMin", Patched(Bmp(3, 2), 22, 0x80000000u), false, Invalid},
        BadCase{"HugeSizeSmallFile", Patched(Patched(Bmp(3, 2), 18, 3000000), 22, 2000000), false,
                Invalid},
        BadCase{"MaxWidthMaxHeight", Patched(Patched(Bmp(3, 2), 18, 0x7FFFFFFF), 22, 0x7FFFFFFF),
                false, Invalid},
        BadCase{"TwoPlanes", Patched(Bmp(3, 2), 26, 2, 2), false, Invalid},
        BadCase{"EightBits", Patched(Bmp(3, 2), 28, 8, 2), false, Unsupported},
        BadCase{"ThirtyTwoBits", Patched(Bmp(3, 2), 28, 32, 2), false, Unsupported},
        BadCase{"Rle8", Patched(Bmp(3, 2), 30, 1), false, Unsupported},
        BadCase{"Bitfields", Patched(Bmp(3, 2), 30, 3), false, Unsupported},
        BadCase{"UnknownHeaderSize", Patched(Bmp(3, 2), 14, 20), false, Unsupported},
        BadCase{"IconEmpty", {}, true, InvalidIcon},
        BadCase{"IconWrongType", Patched(Ico(4, 4), 2, 2, 2), true, InvalidIcon},
        BadCase{"IconTwoImages", Patched(Ico(4, 4), 4, 2, 2), true, UnsupportedIcon},
        BadCase{"IconImagePastEnd", Patched(Ico(4, 4), 14, 0x1000), true, InvalidIcon},
        BadCase{"IconOffsetWraps", Patched(Ico(4, 4), 18, 0xFFFFFFF0u), true, InvalidIcon},
        BadCase{"IconPng", Patched(Ico(4, 4), 22, 0x474E5089), true, UnsupportedIcon},
        BadCase{"IconEightBits", Patched(Ico(4, 4), 36, 8, 2), true, UnsupportedIcon},
        BadCase{"IconSizesDisagree", Patched(Ico(4, 4), 26, 5), true, InvalidIcon},
        BadCase{"IconMaskMissing", Patched(Ico(4, 4), 14, 40 + 48), true, InvalidIcon}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.Name); });

}  // namespace
