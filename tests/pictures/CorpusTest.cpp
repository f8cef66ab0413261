#include <gtest/gtest.h>
#include <jerror.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path Corpus = IQTEST_CORPUS_DIR;

struct CorpusFile {
  std::string Path;  // relative to the corpus
  std::string Format;
  std::string Group;
  int DjpegExit = 0;  // libjpeg-turbo's own verdict: 0 clean, 2 warnings, 1 refused
};

std::vector<CorpusFile> Manifest() {
  std::vector<CorpusFile> files;
  std::ifstream in(Corpus / "manifest.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    if (cells.size() < 12) continue;
    files.push_back({cells[0], cells[1], cells[2], cells[11].empty() ? 0 : std::stoi(cells[11])});
  }
  return files;
}

std::vector<CorpusFile> FilesOf(const std::string& format, const std::string& group) {
  std::vector<CorpusFile> selected;
  for (const CorpusFile& file : Manifest()) {
    if (file.Format == format && file.Group == group) selected.push_back(file);
  }
  return selected;
}

// GTEST_SKIP only leaves the function it is written in, so the fixtures skip in SetUp.
class CorpusTest : public testing::Test {
 protected:
  void SetUp() override {
    if (Corpus.empty() || !fs::exists(Corpus / "manifest.tsv")) {
      GTEST_SKIP() << "no picture corpus (IQTEST_CORPUS_DIR is '" << Corpus.string()
                   << "'): corpus checks skipped";
    }
  }
};

// The standard output of a program run with its arguments, its standard error discarded.
// ClosePipe gives the exit status, or -1 if a signal ended the program.
std::FILE* OpenPipe(const std::vector<std::string>& words) {
  std::string command;
#ifdef _WIN32
  for (const std::string& word : words) command += "\"" + word + "\" ";
  // cmd.exe drops the outermost pair of quotes when the command holds more than one pair.
  return _popen(("\"" + command + "2>NUL\"").c_str(), "rb");
#else
  for (const std::string& word : words) command += "'" + word + "' ";
  return popen((command + "2>/dev/null").c_str(), "r");
#endif
}

int ClosePipe(std::FILE* pipe) {
#ifdef _WIN32
  return _pclose(pipe);
#else
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// The probe prints its peak before it exits; a run that printed nothing and ended as a shell
// does when it cannot start a program never ran the probe.
bool StartFailed(int status, long peak) {
#ifdef _WIN32
  return peak < 0 && (status == -1 || status == 9009);
#else
  return peak < 0 && status == 127;
#endif
}

// djpeg's PPM (or PGM for grayscale) of the whole picture, RGB.
struct Reference {
  bool Decoded = false;
  PictureSize Size;
  std::vector<std::uint8_t> Rgb;
};

Reference DjpegDecode(const fs::path& file) {
  Reference reference;
  std::FILE* pipe = OpenPipe({IQTEST_DJPEG, "-pnm", file.string()});
  if (pipe == nullptr) return reference;
  char kind[3] = {};
  int maxValue = 0;
  if (std::fscanf(pipe, "%2s %d %d %d", kind, &reference.Size.Width, &reference.Size.Height,
                  &maxValue) == 4 &&
      std::fgetc(pipe) != EOF && maxValue == 255) {
    const int channels = std::strcmp(kind, "P5") == 0 ? 1 : 3;
    const std::size_t pixels = static_cast<std::size_t>(reference.Size.Width) *
                               static_cast<std::size_t>(reference.Size.Height);
    std::vector<std::uint8_t> raw(pixels * static_cast<std::size_t>(channels));
    if (std::fread(raw.data(), 1, raw.size(), pipe) == raw.size()) {
      reference.Rgb.resize(pixels * 3);
      for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) {
          reference.Rgb[i * 3 + c] =
              raw[i * static_cast<std::size_t>(channels) + (channels == 1 ? 0 : c)];
        }
      }
      reference.Decoded = true;
    }
  }
  ClosePipe(pipe);
  return reference;
}

bool SameTopLeft(const Reference& reference, const Picture& picture) {
  const std::size_t stride = static_cast<std::size_t>(reference.Size.Width) * 3;
  for (int y = 0; y < picture.Stored().Height; ++y) {
    if (std::memcmp(reference.Rgb.data() + stride * static_cast<std::size_t>(y), picture.Row(y),
                    static_cast<std::size_t>(picture.Stored().Width) * 3) != 0) {
      return false;
    }
  }
  return true;
}

const std::set<std::string> BitmapTexts = {
    "Invalid bitmap file: its header does not match its data",
    "Unsupported bitmap format: only uncompressed 24-bit bitmaps can be shown",
};

// The full reference decode of a file declaring more than this is not worth its memory here.
constexpr long long ReferenceAreaLimit = 40'000'000;

struct Group {
  const char* Format;
  const char* Name;
  friend void PrintTo(const Group& g, std::ostream* os) { *os << g.Format << "/" << g.Name; }
};

class CorpusGroup : public CorpusTest, public testing::WithParamInterface<Group> {};

TEST_P(CorpusGroup, EveryFileDecodesOrGivesAClearError) {
  const Group& group = GetParam();
  const auto files = FilesOf(group.Format, group.Name);
  ASSERT_FALSE(files.empty());
  const bool jpeg = std::string(group.Format) == "jpeg";
  int decoded = 0;
  int compared = 0;
  std::map<std::string, int> failures;
  std::vector<std::string> disagreements;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.Path);
    const fs::path path = Corpus / file.Path;
    try {
      const Picture picture = LoadPictureFile(path.string(), QuestionBox);
      ++decoded;
      EXPECT_EQ(picture.Stored().Width, std::min(picture.Natural().Width, QuestionBox.Width));
      EXPECT_EQ(picture.Stored().Height, std::min(picture.Natural().Height, QuestionBox.Height));
      if (!jpeg) continue;
      if (file.DjpegExit == 1) disagreements.push_back(file.Path + ": decoded here, djpeg refuses");
      const long long area =
          static_cast<long long>(picture.Natural().Width) * picture.Natural().Height;
      if (file.DjpegExit == 1 || area > ReferenceAreaLimit || std::strlen(IQTEST_DJPEG) == 0) {
        continue;
      }
      const Reference reference = DjpegDecode(path);
      ASSERT_TRUE(reference.Decoded);
      ASSERT_EQ(reference.Size, picture.Natural());
      EXPECT_TRUE(SameTopLeft(reference, picture)) << "pixels differ from djpeg";
      ++compared;
    } catch (const JpegError& error) {
      EXPECT_TRUE(jpeg) << error.what();
      ++failures[error.what()];
      if (file.DjpegExit != 1) {
        disagreements.push_back(file.Path + ": " + error.what() + " here, djpeg decodes");
        EXPECT_TRUE(error.Code() == JERR_ARITH_NOTIMPL || error.Code() == JERR_UNKNOWN_MARKER)
            << "only arithmetic coding and reserved marker codes are refused so";
      }
    } catch (const UnknownExtensionError& error) {
      ++failures[error.what()];
    } catch (const PictureFormatError& error) {
      EXPECT_FALSE(jpeg) << error.what();
      EXPECT_TRUE(BitmapTexts.contains(error.what())) << error.what();
      ++failures[error.what()];
    }
  }
  std::cout << group.Format << "/" << group.Name << ": " << files.size() << " files, " << decoded
            << " decoded";
  if (jpeg) std::cout << " (" << compared << " compared with djpeg pixel for pixel)";
  std::cout << ", " << files.size() - static_cast<std::size_t>(decoded) << " refused\n";
  for (const auto& [text, count] : failures) std::cout << "  " << count << " x " << text << "\n";
  for (const std::string& line : disagreements)
    std::cout << "  differs from djpeg: " << line << "\n";
  if (std::strlen(IQTEST_DJPEG) == 0 && jpeg)
    std::cout << "  djpeg not found: pixels not compared\n";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusGroup,
                         testing::Values(Group{"jpeg", "valid"}, Group{"jpeg", "odd"},
                                         Group{"jpeg", "invalid"}, Group{"bmp", "valid"},
                                         Group{"bmp", "odd"}, Group{"bmp", "invalid"}),
                         [](const testing::TestParamInfo<Group>& info) {
                           return std::string(info.param.Format) + "_" + info.param.Name;
                         });

// Each file is loaded in a fresh process, which reports its own peak resident memory.
// Sanitizer builds keep shadow memory and freed blocks in quarantine, so the figure would say
// nothing about the loader there; their run of the test above still catches every memory fault.
using CorpusMemory = CorpusTest;

TEST_F(CorpusMemory, NoFileMakesTheLoaderUseMoreThan100MiB) {
#ifdef IQTEST_SANITIZED
  GTEST_SKIP() << "peak memory is not measured in a sanitizer build";
#endif
  constexpr long LimitKiB = 100 * 1024;
  long highest = 0;
  std::string highestFile;
  for (const CorpusFile& file : Manifest()) {
    SCOPED_TRACE(file.Path);
    long peak = -1;
    int status = -1;
    // Under Wine, starting a process through cmd.exe now and then fails before the probe runs
    // (no pipe, or cmd's 9009 with nothing written); that says nothing about the loader, so
    // such a start is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::FILE* pipe = OpenPipe({IQTEST_PROBE, (Corpus / file.Path).string()});
      if (pipe == nullptr) continue;
      char line[512];
      while (std::fgets(line, sizeof line, pipe) != nullptr) std::sscanf(line, "peak %ld", &peak);
      status = ClosePipe(pipe);
      if (!StartFailed(status, peak)) break;
    }
    ASSERT_FALSE(StartFailed(status, peak)) << "the probe could not be started";
    ASSERT_GE(status, 0) << "probe ended by a signal";
    EXPECT_LE(status, 1) << "probe failed";
    ASSERT_GE(peak, 0) << "probe gave no peak";
    EXPECT_LE(peak, LimitKiB) << "peak resident memory in KiB";
    if (peak > highest) {
      highest = peak;
      highestFile = file.Path;
    }
  }
  std::cout << "highest peak resident memory of one load: " << highest << " KiB (" << highestFile
            << ")\n";
}

}  // namespace
