/*
 * Checks the built-in pictures at two levels. Their raw bytes are first read with small helpers
 * that do not use the decoders, to confirm the file format and declared size; then the decoded
 * pictures must have that size and be the same object on each request. A separate test looks at
 * glyph colours to confirm that a hand is present and that the previous and next glyphs reach
 * towards opposite sides.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pictures/BuiltinPictures.h"

namespace {

// Indexing a span is unchecked, so callers must establish the length first.
std::uint32_t Le16(std::span<const unsigned char> b, std::size_t at) {
  return b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t Le32(std::span<const unsigned char> b, std::size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}
// JPEG stores its numbers high byte first, unlike the two formats above: FF D8 reads as 0xFFD8.
std::uint32_t Be16(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 8 | b[at + 1];
}

struct Builtin {
  const char* Name;
  BuiltinPicture Which;
  // A function pointer, so listing the cases decodes nothing; the test calls it twice to compare
  // addresses.
  const Picture& (*Decoded)();
  PictureSize Size;
  friend void PrintTo(const Builtin& b, std::ostream* os) { *os << b.Name; }
};

class BuiltinPictures : public testing::TestWithParam<Builtin> {};

// An uncompressed 24-bit device-independent bitmap: BITMAPINFOHEADER, one plane, BI_RGB.
void ExpectBmp24(std::span<const unsigned char> b, PictureSize size) {
  // Guards the fixed offsets below. A failure leaves only this helper, and the calling test still
  // goes on to decode.
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 14), 40u);
  EXPECT_EQ(Le32(b, 18), static_cast<std::uint32_t>(size.Width));
  // A top-down file would fail here, because its negative height reads as a huge unsigned number.
  EXPECT_EQ(Le32(b, 22), static_cast<std::uint32_t>(size.Height));
  EXPECT_EQ(Le16(b, 26), 1u);
  EXPECT_EQ(Le16(b, 28), 24u);
  EXPECT_EQ(Le32(b, 30), 0u);
}

// One icon image of 24 bits per pixel.
void ExpectIco24(std::span<const unsigned char> b, PictureSize size) {
  ASSERT_GE(b.size(), 6u + 16u + 40u);
  EXPECT_EQ(Le16(b, 2), 1u);
  EXPECT_EQ(Le16(b, 4), 1u);
  EXPECT_EQ(b[6], size.Width);
  EXPECT_EQ(b[7], size.Height);
  // The image offset comes from the directory entry; the bits per pixel and compression are then
  // read relative to it.
  const std::uint32_t image = Le32(b, 18);
  ASSERT_LE(image + 40, b.size());
  EXPECT_EQ(Le16(b, image + 14), 24u);
  EXPECT_EQ(Le32(b, image + 16), 0u);
}

// JFIF 1.02, an Exif block, baseline (SOF0) with three components.
void ExpectJfifBaselineWithExif(std::span<const unsigned char> b, PictureSize size) {
  ASSERT_GE(b.size(), 4u);
  ASSERT_EQ(Be16(b, 0), 0xFFD8u);
  bool jfif = false, exif = false, baseline = false;
  // Steps from segment to segment and stops at 0xDA, start of scan, since the compressed data
  // after it is not divided into such segments. The length counts its own two bytes but not the
  // marker: a segment at 2 with length 16 is followed by one at 20.
  for (std::size_t at = 2; at + 4 <= b.size() && b[at] == 0xFF && b[at + 1] != 0xDA;) {
    const unsigned marker = b[at + 1];
    const std::size_t length = Be16(b, at + 2);
    ASSERT_LE(at + 2 + length, b.size());
    const std::string head(reinterpret_cast<const char*>(&b[at + 4]),
                           std::min<std::size_t>(length - 2, 6));
    // The explicit length keeps the zero byte, which would otherwise end the literal early.
    if (marker == 0xE0 && head.starts_with(std::string("JFIF\0", 5))) {
      jfif = true;
      EXPECT_EQ(b[at + 9], 1);
      EXPECT_EQ(b[at + 10], 2);
    }
    if (marker == 0xE1 && head == std::string("Exif\0\0", 6)) exif = true;
    EXPECT_NE(marker, 0xC2u) << "progressive";
    if (marker == 0xC0) {
      baseline = true;
      // A frame header holds the sample precision, then height before width, then the component
      // count.
      EXPECT_EQ(b[at + 4], 8);
      EXPECT_EQ(Be16(b, at + 5), static_cast<std::uint32_t>(size.Height));
      EXPECT_EQ(Be16(b, at + 7), static_cast<std::uint32_t>(size.Width));
      EXPECT_EQ(b[at + 9], 3);
    }
    at += 2 + length;
  }
  // The walk may end without meeting a segment, so each one must have been seen.
  EXPECT_TRUE(jfif);
  EXPECT_TRUE(exif);
  EXPECT_TRUE(baseline);
}

TEST_P(BuiltinPictures, AreStoredInTheirFormatAndDecodeWhole) {
  const Builtin& b = GetParam();
  const auto bytes = BuiltinPictureBytes(b.Which);
  const std::string extension(BuiltinPictureExtension(b.Which));
  if (extension == "ico") {
    ExpectIco24(bytes, b.Size);
  } else if (extension == "jpg") {
    ExpectJfifBaselineWithExif(bytes, b.Size);
  } else {
    EXPECT_EQ(extension, "bmp");
    ExpectBmp24(bytes, b.Size);
  }
  const Picture& picture = b.Decoded();
  EXPECT_EQ(picture.Natural(), b.Size);
  EXPECT_EQ(picture.Stored(), b.Size);
  // Equal addresses show that the second call returned the stored picture.
  EXPECT_EQ(&picture, &b.Decoded()) << "decoded again";
  EXPECT_EQ(&picture, &BuiltinPictureOf(b.Which));
}

INSTANTIATE_TEST_SUITE_P(
    All, BuiltinPictures,
    testing::Values(
        Builtin{"WindowIcon", BuiltinPicture::WindowIcon, WindowIcon, {48, 48}},
        Builtin{"MainPortrait", BuiltinPicture::MainPortrait, MainPortrait, {200, 243}},
        Builtin{"ResultsPortrait", BuiltinPicture::ResultsPortrait, ResultsPortrait, {200, 247}},
        Builtin{"PreviousGlyph", BuiltinPicture::PreviousGlyph, PreviousGlyph, {40, 40}},
        Builtin{"NextGlyph", BuiltinPicture::NextGlyph, NextGlyph, {40, 40}},
        Builtin{"ResultGlyph", BuiltinPicture::ResultGlyph, ResultGlyph, {40, 40}},
        Builtin{"ExitGlyph", BuiltinPicture::ExitGlyph, ExitGlyph, {40, 40}}),
    [](const testing::TestParamInfo<Builtin>& info) { return std::string(info.param.Name); });

bool IsRed(const std::uint8_t* p) {
  return p[0] > 120 && p[1] < 90 && p[2] < 90;
}
bool IsSkin(const std::uint8_t* p) {
  // The upper limit on blue keeps white from counting as skin.
  return p[0] > 200 && p[1] > 150 && p[2] > 110 && p[2] < 200;
}

// Where the hand reaches: the leftmost and rightmost columns holding skin.
std::pair<int, int> SkinColumns(const Picture& glyph) {
  // Without any skin the result is {width, -1}, so a right edge of -1 means no hand.
  int left = glyph.Stored().Width, right = -1;
  for (int y = 0; y < glyph.Stored().Height; ++y) {
    for (int x = 0; x < glyph.Stored().Width; ++x) {
      if (IsSkin(glyph.Row(y) + x * 3)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return {left, right};
}

TEST(BuiltinGlyphs, AreHandsOnRedAndPointTheirWay) {
  for (const Picture* glyph : {&PreviousGlyph(), &NextGlyph(), &ResultGlyph(), &ExitGlyph()}) {
    EXPECT_TRUE(IsRed(glyph->Row(0)));
    // Column 39 is the last of a 40-pixel row, so both top corners must be red.
    EXPECT_TRUE(IsRed(glyph->Row(0) + 39 * 3));
    EXPECT_NE(SkinColumns(*glyph).second, -1) << "no hand";
  }
  const auto [previousLeft, previousRight] = SkinColumns(PreviousGlyph());
  const auto [nextLeft, nextRight] = SkinColumns(NextGlyph());
  // The limits mirror each other across columns 0 to 39: a left edge of at most 5 matches a right
  // edge of at least 34, and a right edge of at most 33 matches a left edge of at least 6.
  EXPECT_LT(previousLeft, 6);
  EXPECT_LT(previousRight, 34);
  EXPECT_GT(nextRight, 33);
  EXPECT_GT(nextLeft, 5);
}

}  // namespace
