#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "JpegFixtures.h"
#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"

namespace {

// The stored part must be exactly the top-left of libjpeg's full decode.
void ExpectTopLeftOf(const FullDecode& full, const Picture& picture) {
  ASSERT_EQ(picture.Natural(), full.Size);
  const std::size_t fullStride = static_cast<std::size_t>(full.Size.Width) * 3;
  for (int y = 0; y < picture.Stored().Height; ++y) {
    const std::uint8_t* expected = full.Rgb.data() + fullStride * static_cast<std::size_t>(y);
    ASSERT_EQ(0, std::memcmp(expected, picture.Row(y),
                             static_cast<std::size_t>(picture.Stored().Width) * 3))
        << "row " << y;
  }
}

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

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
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
  const long before = PeakRssKiB();
  try {
    DecodeJpeg(jpeg, QuestionBox);
    FAIL() << "decoded";
  } catch (const JpegError& error) {
    EXPECT_EQ(error.Code(), JERR_NO_BACKING_STORE);
  }
  EXPECT_LT(PeakRssKiB() - before, 100 * 1024);
}

TEST(JpegDecoder, HugeBaselineDeclarationIsCroppedToTheBox) {
  const auto jpeg = WithDeclaredSize(EncodeJpeg(64, 64, JpegKind::Baseline420), 65500, 65500);
  const long before = PeakRssKiB();
  const Picture picture = DecodeJpeg(jpeg, QuestionBox);
  EXPECT_EQ(picture.Natural(), (PictureSize{65500, 65500}));
  EXPECT_EQ(picture.Stored(), QuestionBox);
  EXPECT_LT(PeakRssKiB() - before, 100 * 1024);
}

}  // namespace
