#include <gtest/gtest.h>
#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "JpegFixtures.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureErrors.h"
#include "pictures/writer/CostlyJpeg.h"

namespace {

using Bytes = std::vector<unsigned char>;

int DecodeError(const Bytes& jpeg) {
  try {
    DecodeJpeg(jpeg, QuestionBox);
    return 0;
  } catch (const JpegError& error) {
    return error.Code();
  }
}

// The writer's progressive file, larger than what the decoder reads at once, with `more` put in
// before its end marker.
Bytes ProgressiveWith(const Bytes& more) {
  Bytes jpeg = EncodeJpeg(400, 600, JpegKind::Progressive);
  jpeg.insert(jpeg.end() - 2, more.begin(), more.end());
  return jpeg;
}

struct MarkerCase {
  const char* Name;
  std::function<Bytes()> Make;
  int Code;
  // Plain libjpeg fails on it too, with the same code; otherwise it decodes what the walk
  // cannot follow.
  bool LibjpegRefuses;
  friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.Name; }
};

class JpegMarkerWalk : public testing::TestWithParam<MarkerCase> {};

TEST_P(JpegMarkerWalk, RefusesBeforeTheFirstScanWithLibjpegsCode) {
  const MarkerCase& c = GetParam();
  const Bytes jpeg = c.Make();
  EXPECT_EQ(DecodeError(jpeg), c.Code);
  const LibjpegReading plain = ReadByLibjpeg(jpeg);
  EXPECT_EQ(plain.Error, c.LibjpegRefuses ? c.Code : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, JpegMarkerWalk,
    testing::Values(
        // Hidden behind a reserved marker at a restart point, scans libjpeg decodes; the walk
        // must not take the marker's "length".
        MarkerCase{"HiddenScansBehindAReservedMarker", [] { return costly::HiddenScans(64, 40); },
                   JERR_UNKNOWN_MARKER, false},
        // Between scans libjpeg itself refuses reserved codes, and these others.
        MarkerCase{"ReservedBetweenScans",
                   [] {
                     return ProgressiveWith({0xFF, 0x50, 0x00, 0x02});
                   },
                   JERR_UNKNOWN_MARKER, true},
        MarkerCase{"ExpandBetweenScans",
                   [] {
                     return ProgressiveWith({0xFF, 0xDF, 0x00, 0x03, 0});
                   },
                   JERR_UNKNOWN_MARKER, true},
        MarkerCase{"SecondStartOfImage",
                   [] {
                     return ProgressiveWith({0xFF, 0xD8});
                   },
                   JERR_SOI_DUPLICATE, true},
        MarkerCase{"SecondFrame",
                   [] {
                     return ProgressiveWith({0xFF, 0xC2, 0, 11, 8, 0, 64, 0, 64, 1, 1, 0x11, 0});
                   },
                   JERR_SOF_DUPLICATE, true},
        MarkerCase{"LosslessFrame",
                   [] {
                     return ProgressiveWith({0xFF, 0xC3, 0, 11, 8, 0, 64, 0, 64, 1, 1, 0x11, 0});
                   },
                   JERR_SOF_UNSUPPORTED, true},
        // A scan naming a component it cannot have: libjpeg matches scan entry i only from the
        // frame's component i on, so luma cannot follow chroma.
        MarkerCase{"ComponentsOutOfFrameOrder",
                   [] {
                     return ProgressiveWith({0xFF, 0xDA, 0, 10, 2, 2, 0x00, 1, 0x00, 0, 0, 0x01});
                   },
                   JERR_BAD_COMPONENT_ID, true},
        MarkerCase{"ScanHeaderOfTheWrongLength",
                   [] {
                     return ProgressiveWith({0xFF, 0xDA, 0, 9, 1, 1, 0x00, 0, 0, 0x01});
                   },
                   JERR_BAD_LENGTH, true},
        MarkerCase{"RestartIntervalOfTheWrongLength",
                   [] {
                     return ProgressiveWith({0xFF, 0xDD, 0, 5, 0, 1, 0});
                   },
                   JERR_BAD_LENGTH, true}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.Name); });

// The hidden scans are real: libjpeg reads every one of them.
TEST(JpegMarkerWalk, HiddenScansAreScansLibjpegDecodes) {
  EXPECT_EQ(ReadByLibjpeg(costly::HiddenScans(64, 40)).Scans, 1 + 1 + 40);
}

// Components sharing an id are refused from the header: libjpeg matches the scan's ids 2 and 1 to
// the second and the 3 x 3 third component, where matching by id alone takes the first.
TEST(JpegMarkerWalk, ComponentsSharingAnIdAreRefused) {
  const Bytes jpeg = costly::SharedComponentIds(256);
  EXPECT_EQ(DecodeError(jpeg), JERR_BAD_COMPONENT_ID);
  EXPECT_EQ(ReadByLibjpeg(jpeg).Error, 0);
  try {
    DecodeJpegScaled(jpeg, {8, 8});
    ADD_FAILURE() << "decoded scaled";
  } catch (const JpegError& error) {
    EXPECT_EQ(error.Code(), JERR_BAD_COMPONENT_ID);
  }
}

// A file whose bytes another program changes once the walk has read them: what follows the
// walked end is never given to libjpeg, and more scans than the walk found are refused.
class ChangingInput final : public JpegInput {
 public:
  ChangingInput(Bytes walked, Bytes changed)
      : bytes_(std::move(walked)), changed_(std::move(changed)) {}
  std::size_t Read(unsigned char* buffer, std::size_t size) override {
    if (offset_ >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.data() + offset_, count);
    offset_ += count;
    furthest_ = std::max<std::uint64_t>(furthest_, offset_);
    return count;
  }
  std::uint64_t Offset() const override { return offset_; }
  // Going back means the walk is done: from then on the file is the changed one.
  void SeekTo(std::uint64_t offset) override {
    if (offset < offset_) bytes_ = changed_;
    offset_ = offset;
  }
  std::uint64_t Furthest() const { return furthest_; }

 private:
  Bytes bytes_;
  Bytes changed_;
  std::uint64_t offset_ = 0;
  std::uint64_t furthest_ = 0;
};

// Empty refinements of the luma AC coefficients, for the writer's progressive file.
Bytes EmptyLumaRefinements(int count) {
  Bytes scans;
  for (int i = 0; i < count; ++i) {
    const Bytes header{0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0x10};
    scans.insert(scans.end(), header.begin(), header.end());
  }
  return scans;
}

TEST(JpegChangingFile, GrownAfterTheWalkIsDecodedAsWalked) {
  Bytes walked = EncodeJpeg(400, 600, JpegKind::Progressive);
  walked.resize(walked.size() - 2);  // no end marker yet
  Bytes grown = walked;
  const Bytes more = EmptyLumaRefinements(900);
  grown.insert(grown.end(), more.begin(), more.end());
  grown.push_back(0xFF);
  grown.push_back(0xD9);
  ASSERT_GT(ReadByLibjpeg(grown).Scans, ReadByLibjpeg(walked).Scans + 800);

  ChangingInput input(walked, grown);
  const Picture picture = DecodeJpeg(input, QuestionBox);
  EXPECT_LE(input.Furthest(), walked.size());
  ExpectTopLeftOf(ReferenceDecode(walked), picture);
}

TEST(JpegChangingFile, RewrittenWithMoreScansAfterTheWalkIsRefused) {
  // A comment the size of 90 scan headers, then the same bytes as 90 empty scans.
  const Bytes scans = EmptyLumaRefinements(90);
  Bytes comment{0xFF, 0xFE, static_cast<unsigned char>((scans.size() - 2) >> 8),
                static_cast<unsigned char>(scans.size() - 2)};
  comment.resize(scans.size(), 'x');
  const Bytes walked = ProgressiveWith(comment);
  const Bytes rewritten = ProgressiveWith(scans);
  ASSERT_EQ(walked.size(), rewritten.size());
  ChangingInput input(walked, rewritten);
  try {
    DecodeJpeg(input, QuestionBox);
    ADD_FAILURE() << "decoded";
  } catch (const JpegError& error) {
    EXPECT_EQ(error.Code(), JERR_BAD_PROGRESSION);
  }
}

}  // namespace
