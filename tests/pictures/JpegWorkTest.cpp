#include <gtest/gtest.h>
#include <jerror.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "JpegFixtures.h"
#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"
#include "pictures/writer/CostlyJpeg.h"
#include "pictures/writer/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;
using costly::ScanKind;
namespace work = jpegwork;

int DecodeError(const Bytes& jpeg, const JpegLimits& limits = {}) {
  try {
    DecodeJpeg(jpeg, QuestionBox, limits);
    return 0;
  } catch (const JpegError& error) {
    return error.Code();
  }
}

// 256 x 256: the luma scans visit 1024 blocks.
constexpr int Side = 256;
constexpr unsigned long long Blocks = 1024;

constexpr long long AllBytes = -1;
constexpr long long ScanHeader = 10;

struct PriceCase {
  const char* Name;
  std::function<Bytes(int scans)> Make;
  unsigned long long PerScan;  // what one more scan adds, beyond its bytes
  long long MarkerBytes;       // of the bytes it adds, those that are not entropy-coded data
  friend void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.Name; }
};

class JpegScanPrice : public testing::TestWithParam<PriceCase> {};

TEST_P(JpegScanPrice, OneMoreScanAddsItsBlocksAtItsKindsPriceAndItsBytes) {
  const PriceCase& c = GetParam();
  const Bytes one = c.Make(1);
  const Bytes two = c.Make(2);
  const unsigned long long added = two.size() - one.size();
  const unsigned long long marker = c.MarkerBytes == AllBytes ? added : c.MarkerBytes;
  EXPECT_EQ(PriceJpeg(two, QuestionBox) - PriceJpeg(one, QuestionBox),
            c.PerScan + marker * work::MarkerByte + (added - marker) * work::EntropyByte);
}

// A scan without data decodes its first block from zero bits at the full price, then skips.
constexpr unsigned long long EmptyScan(work::ScanPrice price) {
  return Blocks * price.Empty + (price.Full - price.Empty);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegScanPrice,
    testing::Values(
        PriceCase{"DcFirstEmpty",
                  [](int n) { return costly::RepeatedScans(Side, ScanKind::DcFirst, false, n); },
                  EmptyScan(work::DcFirst), ScanHeader},
        PriceCase{"DcFirstData",
                  [](int n) { return costly::RepeatedScans(Side, ScanKind::DcFirst, true, n); },
                  work::DcFirst.Full* Blocks, ScanHeader},
        PriceCase{
            "DcRefinementEmpty",
            [](int n) { return costly::RepeatedScans(Side, ScanKind::DcRefinement, false, n); },
            EmptyScan(work::DcRefinement), ScanHeader},
        PriceCase{
            "DcRefinementData",
            [](int n) { return costly::RepeatedScans(Side, ScanKind::DcRefinement, true, n); },
            work::DcRefinement.Full* Blocks, ScanHeader},
        PriceCase{"AcFirstEmpty",
                  [](int n) { return costly::RepeatedScans(Side, ScanKind::AcFirst, false, n); },
                  EmptyScan(work::AcFirst), ScanHeader},
        // All 63 coefficients of each block in 16128 bytes: priced by its bytes.
        PriceCase{"AcFirstEveryCoefficient",
                  [](int n) { return costly::RepeatedScans(Side, ScanKind::AcFirst, true, n); },
                  work::AcFirst.Empty* Blocks + 16128 * work::DataByte +
                      (work::AcFirst.Full - work::AcFirst.Empty),
                  ScanHeader},
        // One run of end-of-band for all blocks, 3 bytes with a stuffed zero: priced by its
        // bytes and one MCU.
        PriceCase{"AcFirstEndOfBandRun",
                  [](int n) { return costly::EndOfBandRunScans(Side, ScanKind::AcFirst, n); },
                  work::AcFirst.Empty* Blocks + 3 * work::DataByte +
                      (work::AcFirst.Full - work::AcFirst.Empty),
                  ScanHeader},
        // A restart point after every block but the last, each with its marker.
        PriceCase{"AcFirstRestartEveryBlock",
                  [](int n) { return costly::RestartEveryBlock(Side, ScanKind::AcFirst, n); },
                  work::AcFirst.Full* Blocks + (Blocks - 1) * work::RestartPoint, AllBytes},
        PriceCase{
            "AcRefinementEmpty",
            [](int n) { return costly::RepeatedScans(Side, ScanKind::AcRefinement, false, n); },
            EmptyScan(work::AcRefinement), ScanHeader},
        PriceCase{
            "AcRefinementCorrectionBits",
            [](int n) { return costly::RepeatedScans(Side, ScanKind::AcRefinement, true, n); },
            work::AcRefinement.Full* Blocks, ScanHeader},
        PriceCase{"AcRefinementEndOfBandRun",
                  [](int n) { return costly::EndOfBandRunScans(Side, ScanKind::AcRefinement, n); },
                  work::AcRefinement.Full* Blocks, ScanHeader},
        PriceCase{"AcRefinementRestartEveryBlock",
                  [](int n) { return costly::RestartEveryBlock(Side, ScanKind::AcRefinement, n); },
                  work::AcRefinement.Full* Blocks + (Blocks - 1) * work::RestartPoint, AllBytes},
        // Restart points without markers cost their handling in every kind of scan.
        PriceCase{"DcFirstEmptyRestartPoints",
                  [](int n) { return costly::EmptyScansWithRestarts(Side, ScanKind::DcFirst, n); },
                  EmptyScan(work::DcFirst) + (Blocks - 1) * work::RestartPoint, ScanHeader},
        PriceCase{
            "DcRefinementEmptyRestartPoints",
            [](int n) { return costly::EmptyScansWithRestarts(Side, ScanKind::DcRefinement, n); },
            EmptyScan(work::DcRefinement) + (Blocks - 1) * work::RestartPoint, ScanHeader},
        PriceCase{"AcFirstEmptyRestartPoints",
                  [](int n) { return costly::EmptyScansWithRestarts(Side, ScanKind::AcFirst, n); },
                  EmptyScan(work::AcFirst) + (Blocks - 1) * work::RestartPoint, ScanHeader},
        PriceCase{
            "AcRefinementEmptyRestartPoints",
            [](int n) { return costly::EmptyScansWithRestarts(Side, ScanKind::AcRefinement, n); },
            EmptyScan(work::AcRefinement) + (Blocks - 1) * work::RestartPoint, ScanHeader},
        // Marker and fill bytes cost only as bytes.
        PriceCase{"RestartMarkers",
                  [](int n) { return costly::RestartMarkers(Side, 1000 * std::size_t(n)); }, 0,
                  AllBytes},
        PriceCase{"FillBytes", [](int n) { return costly::FillBytes(Side, 1000 * std::size_t(n)); },
                  0, AllBytes}),
    [](const testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.Name); });

Bytes WithFillByteBeforeTheEnd(Bytes jpeg) {
  jpeg.insert(jpeg.end() - 2, 0xFF);
  return jpeg;
}

// SOFn: marker(2), length(2), precision(1), height(2), width(2), big-endian.
Bytes OneBlockWider(Bytes jpeg) {
  std::size_t sof = 2;
  while (jpeg[sof + 1] != 0xC0 && jpeg[sof + 1] != 0xC2)
    sof += 2 + (jpeg[sof + 2] << 8 | jpeg[sof + 3]);
  const int width = (jpeg[sof + 7] << 8 | jpeg[sof + 8]) + 8;
  jpeg[sof + 7] = static_cast<unsigned char>(width >> 8);
  jpeg[sof + 8] = static_cast<unsigned char>(width);
  return jpeg;
}

struct BudgetCase {
  const char* Name;
  std::function<Bytes()> Make;
  friend void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.Name; }
};

class JpegBudget : public testing::TestWithParam<BudgetCase> {};

// At a budget of exactly its price a file decodes; a byte or a column of blocks more is refused.
TEST_P(JpegBudget, HoldsToTheByteAndTheBlock) {
  const Bytes jpeg = GetParam().Make();
  const JpegLimits exact{.Budget = PriceJpeg(jpeg, QuestionBox)};
  EXPECT_EQ(DecodeError(jpeg, exact), 0);
  EXPECT_EQ(DecodeError(WithFillByteBeforeTheEnd(jpeg), exact), JERR_BAD_PROGRESSION);
  EXPECT_EQ(DecodeError(OneBlockWider(jpeg), exact), JERR_BAD_PROGRESSION);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegBudget,
    testing::Values(
        BudgetCase{"Baseline", [] { return EncodeJpeg(400, 600, JpegKind::Baseline420); }},
        BudgetCase{"Progressive", [] { return EncodeJpeg(400, 600, JpegKind::Progressive); }},
        BudgetCase{"ProgressiveRestarts",
                   [] {
                     const Bytes rgb = PatternRgb(400, 600);
                     return EncodeJpeg(rgb.data(), 400, 600, 400 * 3,
                                       {.Scans = JpegScans::Progressive, .RestartInterval = 3});
                   }},
        BudgetCase{"EmptyRefinements",
                   [] { return costly::RepeatedScans(Side, ScanKind::AcRefinement, false, 50); }},
        BudgetCase{"CorrectionBits",
                   [] { return costly::RepeatedScans(Side, ScanKind::AcRefinement, true, 5); }},
        BudgetCase{"DenseFirstScans",
                   [] { return costly::RepeatedScans(Side, ScanKind::AcFirst, true, 5); }},
        BudgetCase{"RestartEveryBlock",
                   [] { return costly::RestartEveryBlock(Side, ScanKind::AcFirst, 5); }},
        BudgetCase{"EmptyScansWithRestartPoints",
                   [] { return costly::EmptyScansWithRestarts(Side, ScanKind::AcRefinement, 50); }},
        BudgetCase{"FillBytes", [] { return costly::FillBytes(Side, 100000); }}),
    [](const testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.Name); });

// At the real budget the kinds that once held the window for seconds are refused before their
// first scan is decoded. Correction bits, at 8 bytes a block, meet the byte limit first.
TEST(JpegRealBudget, RefusesTheCostlyKindsBeforeTheirFirstScan) {
  const Bytes files[] = {
      costly::RepeatedScans(4096, ScanKind::AcRefinement, false, 600),
      costly::EndOfBandRunScans(4096, ScanKind::AcRefinement, 50),
      costly::RestartEveryBlock(2048, ScanKind::AcRefinement, 200),
      costly::RestartEveryBlock(2048, ScanKind::AcFirst, 90),
  };
  for (const Bytes& file : files) {
    EXPECT_GT(PriceJpeg(file, QuestionBox), work::Budget);
    EXPECT_EQ(DecodeError(file), JERR_BAD_PROGRESSION);
  }
}

TEST(JpegArithmetic, IsRefusedFromTheHeader) {
  const Bytes rgb = PatternRgb(64, 64);
  const JpegOptions kinds[] = {
      {.Arithmetic = true},
      {.Scans = JpegScans::Progressive, .Arithmetic = true},
      {.Arithmetic = true, .RestartInterval = 2},
  };
  for (const JpegOptions& options : kinds) {
    const Bytes jpeg = EncodeJpeg(rgb.data(), 64, 64, 64 * 3, options);
    EXPECT_EQ(DecodeError(jpeg), JERR_ARITH_NOTIMPL);
    try {
      DecodeJpegScaled(jpeg, {8, 8});
      ADD_FAILURE() << "decoded scaled";
    } catch (const JpegError& error) {
      EXPECT_EQ(error.Code(), JERR_ARITH_NOTIMPL);
    }
  }
  EXPECT_EQ(DecodeError(costly::ArithmeticEmptyRefinements(4096, 100)), JERR_ARITH_NOTIMPL);
}

// Counts how far the decoder read, and knows its size or not.
class Watched final : public JpegInput {
 public:
  Watched(const Bytes& bytes, bool sized) : bytes_(bytes), sized_(sized) {}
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
  std::uint64_t KnownSize() const override { return sized_ ? bytes_.size() : UnknownSize; }
  std::uint64_t Furthest() const { return furthest_; }

 private:
  const Bytes& bytes_;
  bool sized_;
  std::uint64_t offset_ = 0;
  std::uint64_t furthest_ = 0;
};

// The time limit has a test of its own; a loaded test machine must not trip it here.
class StoppedClock final : public JpegClock {
 public:
  std::chrono::steady_clock::time_point Now() const noexcept override { return {}; }
};

int DecodeError(Watched& input) {
  static const StoppedClock stopped;
  try {
    DecodeJpeg(input, QuestionBox, {.Clock = &stopped});
    return 0;
  } catch (const JpegError& error) {
    return error.Code();
  }
}

// A file of its known size within the limit is read; one byte more is refused unread. Of an
// input whose size is not known, nothing past the limit is read: comments before the frame
// carry the file over it.
TEST(JpegByteLimit, IsHeldToTheByte) {
  const Bytes picture = EncodeJpeg(64, 64, JpegKind::Baseline420);
  Bytes padded = picture;
  padded.resize(JpegByteLimit, 0);
  Watched atTheLimit(padded, true);
  EXPECT_EQ(DecodeError(atTheLimit), 0);
  padded.push_back(0);
  Watched overTheLimit(padded, true);
  EXPECT_EQ(DecodeError(overTheLimit), JERR_IMAGE_TOO_BIG);
  EXPECT_EQ(overTheLimit.Furthest(), 0u);

  const Bytes comments = costly::HeaderMarkers((JpegByteLimit - 2) / 4);
  ASSERT_GT(comments.size(), JpegByteLimit);
  Watched unsized(comments, false);
  EXPECT_EQ(DecodeError(unsized), JERR_IMAGE_TOO_BIG);
  EXPECT_LE(unsized.Furthest(), JpegByteLimit + 1);
  const Bytes fewer = costly::HeaderMarkers((JpegByteLimit - 2) / 4 - 1000);
  ASSERT_LE(fewer.size(), JpegByteLimit);
  Watched unsizedWithin(fewer, false);
  EXPECT_EQ(DecodeError(unsizedWithin), 0);
}

// Each reading moves the clock on by its step.
class SteppingClock final : public JpegClock {
 public:
  explicit SteppingClock(std::chrono::milliseconds step) : step_(step) {}
  std::chrono::steady_clock::time_point Now() const noexcept override {
    now_ += step_;
    return now_;
  }

 private:
  std::chrono::milliseconds step_;
  mutable std::chrono::steady_clock::time_point now_;
};

// The time limit ends a decode that the model admits, wherever it stands: reading the rows of a
// single scan, or absorbing the scans of a progressive file.
TEST(JpegTimeLimit, EndsAnyDecodeWithTheBudgetsRefusal) {
  const Bytes files[] = {EncodeJpeg(400, 600, JpegKind::Baseline420),
                         EncodeJpeg(400, 600, JpegKind::Progressive)};
  for (const Bytes& file : files) {
    const SteppingClock stopped(std::chrono::milliseconds(0));
    EXPECT_EQ(DecodeError(file, {.Clock = &stopped}), 0);
    const SteppingClock fast(std::chrono::milliseconds(1000));
    EXPECT_EQ(DecodeError(file, {.Clock = &fast}), JERR_BAD_PROGRESSION);
    try {
      DecodeJpegScaled(file, {8, 8}, {.Clock = &fast});
      ADD_FAILURE() << "decoded scaled";
    } catch (const JpegError& error) {
      EXPECT_EQ(error.Code(), JERR_BAD_PROGRESSION);
    }
  }
}

}  // namespace
