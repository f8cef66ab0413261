#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "JpegFixtures.h"
#include "PeakMemory.h"
#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureRows.h"
#include "pictures/writer/JpegWriter.h"

namespace {

struct JpegCase {
  const char* Name;
  JpegKind Kind;
  int Width;
  int Height;
  PictureSize Stored;  // in the question box
  friend void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.Name; }
};

class JpegPixels : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegPixels, MatchLibjpegFullDecodeInsideTheBox) {
  const JpegCase& c = GetParam();
  const auto jpeg = EncodeJpeg(c.Width, c.Height, c.Kind);
  const Picture picture = DecodeJpeg(jpeg, QuestionBox);
  EXPECT_EQ(picture.Stored(), c.Stored);
  ExpectTopLeftOf(ReferenceDecode(jpeg), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegPixels,
    testing::Values(
        // A larger picture gives its top-left 350 x 560 and keeps its natural size.
        JpegCase{"Crop420", JpegKind::Baseline420, 400, 600, {350, 560}},
        JpegCase{"Crop422", JpegKind::Baseline422, 401, 590, {350, 560}},
        JpegCase{"Crop444", JpegKind::Baseline444, 366, 570, {350, 560}},
        JpegCase{"CropProgressive", JpegKind::Progressive, 400, 600, {350, 560}},
        JpegCase{"CropGrayscale", JpegKind::Grayscale, 400, 600, {350, 560}},
        JpegCase{"CropRestarts", JpegKind::Restarts, 400, 600, {350, 560}},
        // Only one dimension beyond the box; widths that end inside an MCU.
        JpegCase{"WideOnly", JpegKind::Baseline420, 357, 33, {350, 33}},
        JpegCase{"TallOnly", JpegKind::Baseline420, 17, 561, {17, 560}},
        // A smaller picture is kept whole.
        JpegCase{"Small", JpegKind::Baseline420, 100, 100, {100, 100}},
        JpegCase{"OnePixel", JpegKind::Progressive, 1, 1, {1, 1}}),
    [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.Name); });

TEST(JpegDecoder, ConvertsInvertedAdobeCmykToRgb) {
  struct Ink {
    std::uint8_t Stored[4];  // C M Y K as written, 255 meaning no ink
    std::uint8_t Rgb[3];
  };
  const Ink inks[] = {
      {{255, 255, 255, 255}, {255, 255, 255}},  // paper
      {{255, 0, 255, 255}, {255, 0, 255}},      // full magenta
      {{0, 255, 255, 255}, {0, 255, 255}},      // full cyan
      {{255, 255, 255, 0}, {0, 0, 0}},          // full black
      {{255, 255, 0, 128}, {128, 128, 0}},      // yellow under half black
  };
  for (const Ink& ink : inks) {
    const Picture picture = DecodeJpeg(EncodeAdobeCmyk(16, 16, ink.Stored), QuestionBox);
    ASSERT_EQ(picture.Stored(), (PictureSize{16, 16}));
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_NEAR(picture.Row(8)[8 * 3 + ch], ink.Rgb[ch], 3)
          << "ink " << int(ink.Stored[0]) << "," << int(ink.Stored[1]) << "," << int(ink.Stored[2])
          << "," << int(ink.Stored[3]) << " channel " << ch;
    }
  }
}

TEST(JpegDecoder, DecodesOnlyTheHeaderForAnEmptyBox) {
  const auto jpeg = EncodeJpeg(64, 48, JpegKind::Baseline420);
  const Picture picture = DecodeJpeg(jpeg, {0, 0});
  EXPECT_EQ(picture.Natural(), (PictureSize{64, 48}));
  EXPECT_TRUE(picture.Empty());
}

// Damaged image data after a good header: libjpeg's warnings are ignored and the picture shows
// what it could reconstruct (the missing part grey); its fatal errors become JpegError.
TEST(JpegDecoder, TruncatedDataAfterAGoodHeaderStillGivesThePicture) {
  const auto whole = EncodeJpeg(64, 64, JpegKind::Baseline444);
  const std::vector<unsigned char> half(whole.begin(), whole.begin() + whole.size() / 2);
  const Picture picture = DecodeJpeg(half, QuestionBox);
  ASSERT_EQ(picture.Stored(), (PictureSize{64, 64}));
  const std::uint8_t* bottom = picture.Row(63) + 63 * 3;
  EXPECT_EQ(bottom[0], 128);  // libjpeg fills what is missing with mid-grey
  EXPECT_EQ(bottom[1], 128);
  EXPECT_EQ(bottom[2], 128);
  EXPECT_EQ(0, std::memcmp(picture.Row(0), ReferenceDecode(whole).Rgb.data(), 64 * 3));
}

std::size_t FindMarker(const std::vector<unsigned char>& jpeg, unsigned char marker) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  }
  ADD_FAILURE() << "marker " << int(marker) << " not found";
  return 0;
}

TEST(JpegDecoder, FatalErrorInTheImageDataThrowsItsCode) {
  // A progressive file whose second scan names a Huffman table that was never defined.
  auto jpeg = EncodeJpeg(64, 64, JpegKind::Progressive);
  std::size_t sos = FindMarker(jpeg, 0xDA);
  sos += 2 + FindMarker(std::vector<unsigned char>(jpeg.begin() + sos + 2, jpeg.end()), 0xDA);
  // SOS: marker, length(2), component count(1), then selector and table byte per component.
  jpeg[sos + 6] = 0x33;
  try {
    DecodeJpeg(jpeg, QuestionBox);
    FAIL() << "decoded";
  } catch (const JpegError& error) {
    EXPECT_EQ(error.Code(), JERR_NO_HUFF_TABLE);
    EXPECT_EQ(std::string(error.what()), "JPEG error #" + std::to_string(JERR_NO_HUFF_TABLE));
  }
}

TEST(JpegDecoder, EndlesslyRepeatedScansAreRefused) {
  const auto jpeg = EncodeJpeg(64, 64, JpegKind::Progressive);
  std::size_t lastScan = jpeg.size() - 2;
  while (jpeg[lastScan] != 0xFF || jpeg[lastScan + 1] != 0xDA) --lastScan;
  const std::vector<unsigned char> scan(jpeg.begin() + lastScan, jpeg.end() - 2);
  auto repeated = [&](int copies) {
    std::vector<unsigned char> file(jpeg.begin(), jpeg.end() - 2);
    for (int i = 0; i < copies; ++i) file.insert(file.end(), scan.begin(), scan.end());
    file.push_back(0xFF);
    file.push_back(0xD9);
    return file;
  };
  // A repeated refinement scan is only a warning to libjpeg: a few still decode.
  EXPECT_EQ(DecodeJpeg(repeated(20), QuestionBox).Stored(), (PictureSize{64, 64}));
  try {
    DecodeJpeg(repeated(1000), QuestionBox);
    FAIL() << "decoded";
  } catch (const JpegError& error) {
    EXPECT_EQ(error.Code(), JERR_BAD_PROGRESSION);
  }
}

std::vector<unsigned char> WithDeclaredSize(std::vector<unsigned char> jpeg, int width,
                                            int height) {
  // SOFn: marker(2), length(2), precision(1), height(2), width(2), big-endian.
  std::size_t sof = 0;
  while (jpeg[sof] != 0xFF || (jpeg[sof + 1] != 0xC0 && jpeg[sof + 1] != 0xC2)) ++sof;
  jpeg[sof + 5] = static_cast<unsigned char>(height >> 8);
  jpeg[sof + 6] = static_cast<unsigned char>(height);
  jpeg[sof + 7] = static_cast<unsigned char>(width >> 8);
  jpeg[sof + 8] = static_cast<unsigned char>(width);
  return jpeg;
}

// Peak RSS only grows, so a decode that allocated gigabytes would show however much the tests
// before it used.
TEST(JpegDecoder, HugeProgressiveDeclarationFailsWithinTheMemoryLimit) {
  const auto jpeg = WithDeclaredSize(EncodeJpeg(64, 64, JpegKind::Progressive), 65500, 65500);
  const long before = PeakMemoryKiB();
  try {
    DecodeJpeg(jpeg, QuestionBox);
    FAIL() << "decoded";
  } catch (const JpegError& error) {
    EXPECT_EQ(error.Code(), JERR_NO_BACKING_STORE);
  }
  EXPECT_LT(PeakMemoryKiB() - before, 100 * 1024);
}

TEST(JpegDecoder, HugeBaselineDeclarationIsCroppedToTheBox) {
  const auto jpeg = WithDeclaredSize(EncodeJpeg(64, 64, JpegKind::Baseline420), 65500, 65500);
  const long before = PeakMemoryKiB();
  const Picture picture = DecodeJpeg(jpeg, QuestionBox);
  EXPECT_EQ(picture.Natural(), (PictureSize{65500, 65500}));
  EXPECT_EQ(picture.Stored(), QuestionBox);
  EXPECT_LT(PeakMemoryKiB() - before, 100 * 1024);
}

using Bytes = std::vector<unsigned char>;

int DecodeError(const Bytes& jpeg) {
  try {
    DecodeJpeg(jpeg, QuestionBox);
    return 0;
  } catch (const JpegError& error) {
    return error.Code();
  }
}

struct LargePhoto {
  const char* Name;
  int Width;
  int Height;
  JpegOptions Options;
  bool Refused = false;  // past the work budget, before its first scan
  friend void PrintTo(const LargePhoto& c, std::ostream* os) { *os << c.Name; }
};

class JpegLargeProgressive : public testing::TestWithParam<LargePhoto> {};

// The work budget decides; the time limit behind it would also end a decode that a loaded test
// machine makes slow, so here its clock stands still.
class StoppedClock final : public JpegClock {
 public:
  std::chrono::steady_clock::time_point Now() const noexcept override { return {}; }
};

TEST_P(JpegLargeProgressive, IsShownWithLibjpegsPixelsOrRefusedPastTheBudget) {
  const LargePhoto& c = GetParam();
  const StoppedClock stopped;
  const Bytes jpeg = [&] {
    const Bytes rgb = PatternRgb(c.Width, c.Height);
    return EncodeJpeg(rgb.data(), c.Width, c.Height, static_cast<std::size_t>(c.Width) * 3,
                      c.Options);
  }();
  if (c.Refused) {
    try {
      DecodeJpeg(jpeg, QuestionBox, {.Clock = &stopped});
      ADD_FAILURE() << "decoded";
    } catch (const JpegError& error) {
      EXPECT_EQ(error.Code(), JERR_BAD_PROGRESSION);
    }
    return;
  }
  const Picture picture = DecodeJpeg(jpeg, QuestionBox, {.Clock = &stopped});
  EXPECT_EQ(picture.Stored(), QuestionBox);
  ExpectTopLeftOf(ReferenceDecode(jpeg, QuestionBox.Height), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Photos, JpegLargeProgressive,
    testing::Values(
        // 4:4:4 at quality 92, 44 MB of sharp edges in every channel: costlier than any real
        // 8K photo, refused.
        LargePhoto{"Uhd8k444",
                   7680,
                   4320,
                   {.Quality = 92, .FullChroma = true, .Scans = JpegScans::Progressive},
                   true},
        LargePhoto{
            "Uhd8k444LowBandsFirst",
            7680,
            4320,
            {.Quality = 92, .FullChroma = true, .Scans = JpegScans::ProgressiveLowBandsFirst},
            true},
        LargePhoto{"Uhd8k420", 7680, 4320, {.Quality = 92, .Scans = JpegScans::Progressive}},
        LargePhoto{
            "Uhd8k420Quality95", 7680, 4320, {.Quality = 95, .Scans = JpegScans::Progressive}}),
    [](const testing::TestParamInfo<LargePhoto>& info) { return std::string(info.param.Name); });

struct Declared {
  const char* Name;
  int Width;
  int Height;
  int Error;
  friend void PrintTo(const Declared& c, std::ostream* os) { *os << c.Name; }
};

class JpegDeclaredSize : public testing::TestWithParam<Declared> {};

// A small progressive 4:4:4 file claiming another size: its coefficient buffer is sized, and
// refused, from the header.
TEST_P(JpegDeclaredSize, IsRefusedFromTheHeaderBeyondTheMemoryLimit) {
  const Declared& c = GetParam();
  const Bytes rgb = PatternRgb(64, 64);
  const Bytes small =
      EncodeJpeg(rgb.data(), 64, 64, 64 * 3, {.FullChroma = true, .Scans = JpegScans::Progressive});
  EXPECT_EQ(DecodeError(WithDeclaredSize(small, c.Width, c.Height)), c.Error);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegDeclaredSize,
                         testing::Values(Declared{"Uhd8k", 7680, 4320, 0},
                                         // 9 % more rows than 8K: 207 MiB of coefficients.
                                         Declared{"Uhd8kTaller", 7680, 4704, JERR_NO_BACKING_STORE},
                                         Declared{"Uhd8kWider", 8384, 4320, JERR_NO_BACKING_STORE}),
                         [](const testing::TestParamInfo<Declared>& info) {
                           return std::string(info.param.Name);
                         });

// Records how far the decoder read.
class WatchedInput final : public JpegInput {
 public:
  explicit WatchedInput(const Bytes& bytes) : bytes_(bytes) {}
  std::size_t Read(unsigned char* buffer, std::size_t size) override {
    if (offset_ >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.data() + offset_, count);
    offset_ += count;
    furthest_ = std::max<std::uint64_t>(furthest_, offset_);
    return count;
  }
  std::uint64_t Offset() const override { return offset_; }
  void SeekTo(std::uint64_t offset) override { offset_ = offset; }
  std::uint64_t Furthest() const { return furthest_; }

 private:
  const Bytes& bytes_;
  std::uint64_t offset_ = 0;
  std::uint64_t furthest_ = 0;
};

Bytes Padded(Bytes jpeg, std::size_t padding) {
  jpeg.resize(jpeg.size() + padding, 0x5A);
  return jpeg;
}

TEST(JpegDecoder, ReadsTheFileOnlyAsFarAsTheShownRowsNeed) {
  // A baseline picture is read to a little past its last shown row; a progressive one to its end
  // marker, and nothing of what follows.
  const Bytes tall = EncodeJpeg(350, 5600, JpegKind::Baseline420);
  WatchedInput tallInput(tall);
  const Picture shown = DecodeJpeg(tallInput, QuestionBox);
  ExpectTopLeftOf(ReferenceDecode(tall, QuestionBox.Height), shown);
  EXPECT_LT(tallInput.Furthest(), tall.size() / 8);

  const Bytes progressive = EncodeJpeg(400, 600, JpegKind::Progressive);
  const Bytes padded = Padded(progressive, 1 << 20);
  WatchedInput paddedInput(padded);
  ExpectTopLeftOf(ReferenceDecode(progressive), DecodeJpeg(paddedInput, QuestionBox));
  EXPECT_LE(paddedInput.Furthest(), progressive.size() + 4096);
}

struct ScaledCase {
  const char* Name;
  JpegKind Kind;
  PictureSize Natural;
  PictureSize AtLeast;
  int Eighths;  // the scale it must take
  PictureSize Scaled;
  friend void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.Name; }
};

class JpegScaled : public testing::TestWithParam<ScaledCase> {};

TEST_P(JpegScaled, TakesTheSmallestScaleThatReachesTheSizeWithLibjpegsPixels) {
  const ScaledCase& c = GetParam();
  const Bytes jpeg = EncodeJpeg(c.Natural.Width, c.Natural.Height, c.Kind);
  const Picture picture = DecodeJpegScaled(jpeg, c.AtLeast);
  EXPECT_EQ(picture.Natural(), c.Scaled);
  EXPECT_EQ(picture.Stored(), c.Scaled);
  const FullDecode reference = ReferenceDecode(jpeg, 1 << 30, c.Eighths);
  ASSERT_EQ(reference.Size, c.Scaled);
  EXPECT_TRUE(std::equal(reference.Rgb.begin(), reference.Rgb.end(), picture.Rgb().begin(),
                         picture.Rgb().end()));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, JpegScaled,
    testing::Values(
        // Height decides: 1/8 would give 375 rows.
        ScaledCase{"Photo", JpegKind::Baseline420, {4000, 3000}, {350, 560}, 2, {1000, 750}},
        // Exactly the wanted size at 1/8, and one pixel more wanted.
        ScaledCase{"Exact", JpegKind::Baseline420, {2800, 4480}, {350, 560}, 1, {350, 560}},
        ScaledCase{"OneOver", JpegKind::Baseline420, {2800, 4480}, {351, 560}, 2, {700, 1120}},
        // Sizes that do not divide by eight are rounded up, as libjpeg does.
        ScaledCase{"Odd", JpegKind::Baseline422, {1001, 999}, {370, 370}, 3, {376, 375}},
        ScaledCase{"Progressive", JpegKind::Progressive, {1600, 1200}, {350, 560}, 4, {800, 600}},
        ScaledCase{"Grayscale", JpegKind::Grayscale, {1600, 1200}, {1200, 1}, 6, {1200, 900}},
        ScaledCase{"Restarts", JpegKind::Restarts, {1600, 1200}, {350, 560}, 4, {800, 600}},
        // A picture smaller than wanted comes at its own size, never enlarged.
        ScaledCase{"Small", JpegKind::Baseline444, {100, 120}, {350, 560}, 8, {100, 120}},
        ScaledCase{"NothingWanted", JpegKind::Baseline444, {100, 120}, {0, 0}, 1, {13, 15}}),
    [](const testing::TestParamInfo<ScaledCase>& info) { return std::string(info.param.Name); });

struct DisplayCase {
  const char* Name;
  JpegKind Kind;
  PictureSize Natural;
  int Dpi;
  int Eighths;  // the DCT scale it must take, 8 where it is left to the caller
  PictureSize Stored;
  friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.Name; }
};

class JpegAtDisplay : public testing::TestWithParam<DisplayCase> {};

// Enlarged by libjpeg's own IDCT, not resampled, so the pixels are those of libjpeg's scaled
// decode: within a step or two of a smooth enlargement of the 8/8 decode, never equal to it.
TEST_P(JpegAtDisplay, DecodesEnlargedByLibjpegAndCutToTheBoxAtThatScale) {
  const DisplayCase& c = GetParam();
  const Bytes jpeg = EncodeJpeg(c.Natural.Width, c.Natural.Height, c.Kind);
  const Picture picture = DecodeJpegAt(jpeg, QuestionBox, c.Dpi);
  EXPECT_EQ(picture.Natural(), c.Natural);
  EXPECT_EQ(picture.Stored(), c.Stored);
  EXPECT_EQ(picture.Dpi(), c.Eighths == 8 ? PictureDpi : c.Dpi);
  ExpectTopLeftOf(ReferenceDecode(jpeg, 1 << 30, c.Eighths), picture);

  // Decoded straight into a bitmap's byte order, the same pixels, in rows a bitmap can hold.
  for (const PixelLayout layout : {PixelLayout::Bgr24, PixelLayout::Bgra32}) {
    SCOPED_TRACE(BytesPerPixel(layout));
    const Picture ordered = DecodeJpegAt(jpeg, QuestionBox, c.Dpi, {}, layout);
    ASSERT_EQ(ordered.Layout(), layout);
    ASSERT_EQ(ordered.Stored(), picture.Stored());
    EXPECT_EQ(ordered.Stride(), RowStride(c.Stored.Width, layout, 4));
    const std::uint8_t* first = ordered.Row(0);
    EXPECT_EQ((std::vector<int>{first[2], first[1], first[0]}),
              (std::vector<int>{picture.Row(0)[0], picture.Row(0)[1], picture.Row(0)[2]}));
    const Picture rgb = AsRgb(ordered);
    EXPECT_TRUE(
        std::equal(rgb.Rgb().begin(), rgb.Rgb().end(), picture.Rgb().begin(), picture.Rgb().end()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, JpegAtDisplay,
    testing::Values(
        // The box at 144 dpi is 525 x 840; a picture that fills it at 96 fills it there.
        DisplayCase{"Fills144", JpegKind::Baseline420, {350, 560}, 144, 12, {525, 840}},
        DisplayCase{"Crop144", JpegKind::Progressive, {400, 600}, 144, 12, {525, 840}},
        // 437.5 device pixels round up, as the window system rounds the box.
        DisplayCase{"Fills120", JpegKind::Baseline422, {350, 560}, 120, 10, {438, 700}},
        DisplayCase{"Small192", JpegKind::Grayscale, {100, 37}, 192, 16, {200, 74}},
        DisplayCase{"Restarts144", JpegKind::Restarts, {101, 99}, 144, 12, {152, 149}},
        // 100 dpi is no whole number of eighths, and 96 is 8/8: the file's own size.
        DisplayCase{"Left100", JpegKind::Baseline420, {400, 600}, 100, 8, {350, 560}},
        DisplayCase{"Designed96", JpegKind::Baseline444, {100, 120}, 96, 8, {100, 120}}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.Name); });

TEST(JpegDecoder, ScaledCmykComesAsRgb) {
  const std::uint8_t magenta[4] = {255, 0, 255, 255};
  const Picture picture = DecodeJpegScaled(EncodeAdobeCmyk(64, 64, magenta), {16, 16});
  ASSERT_EQ(picture.Stored(), (PictureSize{16, 16}));
  EXPECT_NEAR(picture.Row(8)[8 * 3], 255, 3);
  EXPECT_NEAR(picture.Row(8)[8 * 3 + 1], 0, 3);
}

// Cyan ink alone, so that red and blue differ.
TEST(JpegDecoder, CmykComesInTheBitmapsByteOrder) {
  const std::uint8_t cyan[4] = {0, 255, 255, 255};
  const Picture picture =
      DecodeJpegAt(EncodeAdobeCmyk(64, 64, cyan), QuestionBox, 144, {}, PixelLayout::Bgra32);
  ASSERT_EQ(picture.Stored(), (PictureSize{96, 96}));
  const std::uint8_t* pixel = picture.Row(40) + 40 * 4;
  EXPECT_NEAR(pixel[0], 255, 3);
  EXPECT_NEAR(pixel[1], 255, 3);
  EXPECT_NEAR(pixel[2], 0, 3);
  EXPECT_EQ(pixel[3], 255);
}

int ScaledDecodeError(const Bytes& jpeg, PictureSize atLeast) {
  try {
    DecodeJpegScaled(jpeg, atLeast);
    return 0;
  } catch (const JpegError& error) {
    return error.Code();
  }
}

// The scaled pixels and libjpeg's coefficient buffer share one limit: an 8K 4:4:4 progressive
// file (190 MiB of coefficients) may be scaled to 1920 x 1080 but not kept at its own size, and
// a declared size whose scaled pixels alone pass the limit is refused before anything is held.
TEST(JpegDecoder, ScaledPixelsCountIntoTheMemoryLimit) {
  const Bytes rgb = PatternRgb(64, 64);
  const Bytes uhd = WithDeclaredSize(
      EncodeJpeg(rgb.data(), 64, 64, 64 * 3, {.FullChroma = true, .Scans = JpegScans::Progressive}),
      7680, 4320);
  const Picture scaled = DecodeJpegScaled(uhd, QuestionBox);
  EXPECT_EQ(scaled.Stored(), (PictureSize{1920, 1080}));
  EXPECT_EQ(ScaledDecodeError(uhd, {7680, 4320}), JERR_NO_BACKING_STORE);

  const Bytes huge = WithDeclaredSize(EncodeJpeg(64, 64, JpegKind::Baseline420), 65500, 65500);
  const long before = PeakMemoryKiB();
  EXPECT_EQ(ScaledDecodeError(huge, {65500, 65500}), JERR_NO_BACKING_STORE);
  EXPECT_LT(PeakMemoryKiB() - before, 100 * 1024);
}

TEST(JpegDecoder, ScaledDecodeThrowsTheSameErrors) {
  Bytes jpeg = EncodeJpeg(64, 64, JpegKind::Progressive);
  std::size_t sos = FindMarker(jpeg, 0xDA);
  sos += 2 + FindMarker(Bytes(jpeg.begin() + sos + 2, jpeg.end()), 0xDA);
  jpeg[sos + 6] = 0x33;  // the second scan's table names one never defined
  EXPECT_EQ(ScaledDecodeError(jpeg, {8, 8}), JERR_NO_HUFF_TABLE);
  EXPECT_EQ(ScaledDecodeError(Bytes{}, {8, 8}), JERR_INPUT_EMPTY);
  EXPECT_EQ(ScaledDecodeError(Bytes{'B', 'M', 0, 0}, {8, 8}), JERR_NO_SOI);
}

}  // namespace
