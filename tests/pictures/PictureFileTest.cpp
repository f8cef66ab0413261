#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "JpegFixtures.h"
#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

// Each test works in a fresh folder that stands in for the program's working directory.
class PictureFolder : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Names of parameterized tests contain slashes, which would make nested folders. The first bad
    // file's test becomes Malformed-PictureFileErrors-GiveTheExactText-Missing.
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    // The process id keeps test runs going on at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("iqtest-" + std::to_string(ProcessId()) + "-" + name);
    // An earlier run that stopped before TearDown may have left a folder under the same name.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "imagelib");
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    // Leaves the folder before deleting it, since Windows does not remove a process's current
    // directory.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  static void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path folder_;
  fs::path previous_;
};

std::string JpegErrorText(int code) {
  return "JPEG error #" + std::to_string(code);
}

// One row of the error table. PrintTo shows just the name, which keeps failure output short.
struct BadFile {
  const char* Name;
  std::string Path;  // loaded relative to the working directory
  // Called with Path inside the test; null means that no file is made.
  std::function<void(const std::string&)> Make;
  std::string Error;
  friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.Name; }
};

void WriteBytes(const std::string& path, const Bytes& bytes) {
  // Binary mode stops Windows from widening 0x0A bytes. The stream closes on return, so the file
  // is complete before it is loaded.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

auto Writes(Bytes bytes) {
  // The bytes are captured by value because the function runs long after the table was built.
  return [bytes](const std::string& path) { WriteBytes(path, bytes); };
}

// A good picture followed by zeros up to `size` bytes, sparse where the system allows.
auto WritesPictureOfSize(std::uintmax_t size) {
  // The picture is written first, since opening the stream truncates the file and would undo the
  // resize.
  return [size](const std::string& path) {
    WriteBytes(path, EncodeJpeg(32, 32, JpegKind::Baseline420));
    fs::resize_file(path, size);
  };
}

// A count of 2 keeps the SOI marker alone, and 100 stops before the frame header. A count above
// the encoded size would pad with zeros.
Bytes FirstBytesOfJpeg(std::size_t count) {
  Bytes jpeg = EncodeJpeg(32, 32, JpegKind::Baseline420);
  jpeg.resize(count);
  return jpeg;
}

// A PNG signature and the start of its IHDR chunk.
const Bytes Png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};

// BMP fields are little-endian and the values here are below 256, so setting the low byte of each
// is enough.
Bytes BmpWithPixelsPastTheEnd() {
  Bytes b(54 + 12, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[10] = 200;  // pixel rows said to start at byte 200 of a 66-byte file
  b[14] = 40;   // BITMAPINFOHEADER
  b[18] = 2;    // 2 x 2 pixels
  b[22] = 2;
  b[26] = 1;   // planes
  b[28] = 24;  // bits per pixel
  return b;
}

// PictureFolder already derives from testing::Test, so the parameter comes through
// WithParamInterface and not TestWithParam, which would add a second Test base.
class PictureFileErrors : public PictureFolder, public testing::WithParamInterface<BadFile> {};

TEST_P(PictureFileErrors, GiveTheExactText) {
  const BadFile& c = GetParam();
  if (c.Make) c.Make(c.Path);
  try {
    LoadPictureFile(c.Path, QuestionBox);
    FAIL() << "loaded";
  } catch (const PlatformError& error) {
    // The expected side is a std::string, so this compares the text and not two pointers.
    EXPECT_EQ(error.what(), c.Error);
  }
}

// The extension picks the reader, not the content: the same BMP bytes fail as a JPEG without SOI
// under .jpg and as a bad bitmap under .bmp. The rows with unknown extensions do have a file on
// disk, so their message cannot stem from a missing one.
INSTANTIATE_TEST_SUITE_P(
    Malformed, PictureFileErrors,
    testing::Values(
        BadFile{"Missing", "imagelib/qwe1.jpg", nullptr, "Cannot open file imagelib/qwe1.jpg"},
        BadFile{"Directory", "imagelib/qwe1.jpg",
                [](const std::string& p) { fs::create_directory(p); },
                "Cannot open file imagelib/qwe1.jpg"},
        BadFile{"EmptyFile", "imagelib/qwe2.jpg", Writes({}), JpegErrorText(JERR_INPUT_EMPTY)},
        BadFile{"TruncatedHeader", "imagelib/qwe3.jpg", Writes(FirstBytesOfJpeg(100)),
                JpegErrorText(JERR_NO_IMAGE)},
        BadFile{"OnlySoi", "imagelib/qwe3.jpg", Writes(FirstBytesOfJpeg(2)),
                JpegErrorText(JERR_NO_IMAGE)},
        BadFile{"PngRenamedJpg", "imagelib/qwe4.jpg", Writes(Png), JpegErrorText(JERR_NO_SOI)},
        BadFile{"PastTheByteLimit", "imagelib/qwe4.jpg", WritesPictureOfSize(JpegByteLimit + 1),
                JpegErrorText(JERR_IMAGE_TOO_BIG)},
        BadFile{"BmpRenamedJpg", "imagelib/qwe4.jpg", Writes(BmpWithPixelsPastTheEnd()),
                JpegErrorText(JERR_NO_SOI)},
        BadFile{"BmpOffsetPastEnd", "imagelib/q.bmp", Writes(BmpWithPixelsPastTheEnd()),
                "Invalid bitmap file: its header does not match its data"},
        BadFile{"JpegRenamedBmp", "imagelib/q.bmp", Writes(FirstBytesOfJpeg(200)),
                "Invalid bitmap file: its header does not match its data"},
        BadFile{"UnknownExtension", "imagelib/qwe5.png", Writes(Png),
                "Unknown picture file extension (.png)"},
        BadFile{"ExtensionKeepsItsCase", "imagelib/qwe5.Gif", Writes(Png),
                "Unknown picture file extension (.Gif)"},
        BadFile{"NoExtension", "imagelib/qwe5", Writes(Png), "Unknown picture file extension (.)"},
        BadFile{"DotOnlyInFolderName", "imagelib/x.jpg/qwe5",
                [](const std::string& p) {
                  // A file stream creates no folders, so this one has to exist first. Its name
                  // holds the path's last dot, which must not count as the file's extension.
                  fs::create_directory("imagelib/x.jpg");
                  WriteBytes(p, Png);
                },
                "Unknown picture file extension (.)"},
        BadFile{"TextAfterLastDot", "imagelib/qwe.jpg.txt", Writes(FirstBytesOfJpeg(2)),
                "Unknown picture file extension (.txt)"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.Name); });

using PictureFileLoading = PictureFolder;

TEST_F(PictureFileLoading, UnreadableFileCannotBeOpened) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no permission bit that denies the owner reading a file";
#endif
  Write("imagelib/qwe6.jpg", EncodeJpeg(8, 8, JpegKind::Baseline420));
  // Permissions go after the content is written. TearDown can still delete the file, as POSIX asks
  // for rights on the folder for that.
  fs::permissions("imagelib/qwe6.jpg", fs::perms::none);
  if (std::ifstream("imagelib/qwe6.jpg").is_open()) {
    GTEST_SKIP() << "running with rights that read any file (root), so permissions cannot deny";
  }
  try {
    LoadPictureFile("imagelib/qwe6.jpg", QuestionBox);
    FAIL() << "loaded";
  } catch (const FileOpenError& error) {
    EXPECT_STREQ(error.what(), "Cannot open file imagelib/qwe6.jpg");
  }
}

// Pairs with the PastTheByteLimit row: exactly the limit loads, one byte more is refused.
TEST_F(PictureFileLoading, AFileOfTheByteLimitIsShown) {
  WritesPictureOfSize(JpegByteLimit)("imagelib/qwe1.jpg");
  EXPECT_EQ(LoadPictureFile("imagelib/qwe1.jpg", QuestionBox).Stored(), (PictureSize{32, 32}));
}

TEST_F(PictureFileLoading, ExtensionIsMatchedWithoutCase) {
  const Bytes jpeg = EncodeJpeg(20, 10, JpegKind::Baseline420);
  for (const char* name : {"imagelib/a.JPG", "imagelib/b.Jpeg", "imagelib/c.jpeg"}) {
    Write(name, jpeg);
    EXPECT_EQ(LoadPictureFile(name, QuestionBox).Natural(), (PictureSize{20, 10})) << name;
  }
}

// The decoder reads a progressive file twice, once to count its scans' work, and skips marker
// data by seeking: the file gives what the same bytes in memory give, though the file is read in
// blocks that the skips, the scans and the way back all cross.
TEST_F(PictureFileLoading, ProgressiveFileGivesThePicturesPixels) {
  const Bytes jpeg = EncodeJpeg(400, 600, JpegKind::Progressive);
  // Comment blocks of 60000 bytes right after SOI, each longer than any read ahead, together
  // most of a block.
  Bytes file(jpeg.begin(), jpeg.begin() + 2);
  const std::size_t length = 60000 + 2;
  for (int comment = 0; comment < 4; ++comment) {
    file.insert(file.end(), {0xFF, 0xFE, static_cast<unsigned char>(length >> 8),
                             static_cast<unsigned char>(length & 0xFF)});
    file.resize(file.size() + 60000, 0xAB);
  }
  ASSERT_GT(file.size() + jpeg.size(), std::size_t{256} << 10);
  file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
  file.resize(file.size() + 100000, 0xFF);  // what follows the end marker
  Write("imagelib/qwe8.jpg", file);
  const Picture loaded = LoadPictureFile("imagelib/qwe8.jpg", QuestionBox);
  const Picture decoded = DecodeJpeg(jpeg, QuestionBox);
  ASSERT_EQ(loaded.Stored(), decoded.Stored());
  EXPECT_EQ(0, std::memcmp(loaded.Rgb().data(), decoded.Rgb().data(), decoded.Rgb().size()));
}

// The second picture replaces the first under the same name, so a result remembered by path would
// still measure 20 x 10.
TEST_F(PictureFileLoading, ReadsTheFileAgainOnEveryLoad) {
  Write("imagelib/qwe7.jpg", EncodeJpeg(20, 10, JpegKind::Baseline420));
  EXPECT_EQ(LoadPictureFile("imagelib/qwe7.jpg", QuestionBox).Natural(), (PictureSize{20, 10}));
  Write("imagelib/qwe7.jpg", EncodeJpeg(30, 40, JpegKind::Baseline420));
  EXPECT_EQ(LoadPictureFile("imagelib/qwe7.jpg", QuestionBox).Natural(), (PictureSize{30, 40}));
}

// A file system that stalls, as a network share or a slow disk may: its open, or every read of an
// opened file, waits until the test lets it go.
class StalledFiles final : public PictureFiles {
 public:
  enum class Where { Open, Read };
  explicit StalledFiles(Where where) : where_(where) {}

  std::unique_ptr<PictureFileInput> Open(const std::string&) const override {
    if (where_ == Where::Open) Stall();
    return std::make_unique<StalledFile>(*this);
  }
  bool Stalled() const {
    const std::lock_guard lock(mutex_);
    return stalled_;
  }
  void Release() const {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  class StalledFile final : public PictureFileInput {
   public:
    explicit StalledFile(const StalledFiles& files) : files_(files) {}
    std::size_t Read(unsigned char*, std::size_t) override {
      files_.Stall();
      return 0;
    }
    std::uint64_t Offset() const override { return 0; }
    void SeekTo(std::uint64_t) override {}
    bool Failed() const override { return true; }

   private:
    const StalledFiles& files_;
  };

  void Stall() const {
    std::unique_lock lock(mutex_);
    stalled_ = true;
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return released_; });
    stalled_ = false;
  }

  Where where_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable bool stalled_ = false;
  mutable bool released_ = false;
};

// The load gives up on the stalled file with the usual report while it is still stalled, and
// the next load goes on as ever.
TEST_F(PictureFileLoading, AStalledOpenOrReadEndsInTheReportWhileItIsStillStalled) {
  Write("imagelib/qwe2.jpg", EncodeJpeg(20, 10, JpegKind::Baseline420));
  for (const auto where : {StalledFiles::Where::Open, StalledFiles::Where::Read}) {
    const auto files = std::make_shared<StalledFiles>(where);
    try {
      LoadPictureFile("imagelib/qwe1.jpg", QuestionBox, files, std::chrono::milliseconds(100));
      ADD_FAILURE() << "loaded";
    } catch (const FileOpenError& error) {
      EXPECT_STREQ(error.what(), "Cannot open file imagelib/qwe1.jpg");
    }
    EXPECT_TRUE(files->Stalled());
    files->Release();
    EXPECT_EQ(LoadPictureFile("imagelib/qwe2.jpg", QuestionBox).Natural(), (PictureSize{20, 10}));
  }
}

#ifdef __linux__
// Another program's lease on the file would hold an ordinary open until the kernel breaks it
// (45 s by default); the load's open does not wait for that.
TEST_F(PictureFileLoading, AFileUnderAnotherProgramsLeaseFailsAtOnce) {
  Write("imagelib/qwe3.jpg", EncodeJpeg(20, 10, JpegKind::Baseline420));
  // The holder here is this process, which the kernel tells of the break by SIGIO.
  const auto previous = std::signal(SIGIO, SIG_IGN);
  const int holder = open("imagelib/qwe3.jpg", O_RDONLY);
  ASSERT_GE(holder, 0);
  if (fcntl(holder, F_SETLEASE, F_WRLCK) != 0) {
    const int error = errno;
    close(holder);
    std::signal(SIGIO, previous);
    GTEST_SKIP() << "this file system or user takes no write lease (" << std::strerror(error)
                 << ")";
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    LoadPictureFile("imagelib/qwe3.jpg", QuestionBox);
    ADD_FAILURE() << "loaded";
  } catch (const FileOpenError& error) {
    EXPECT_STREQ(error.what(), "Cannot open file imagelib/qwe3.jpg");
  }
  // Failed by the open itself, not by the load's deadline.
  EXPECT_LT(std::chrono::steady_clock::now() - start, PictureLoadLimit);
  fcntl(holder, F_SETLEASE, F_UNLCK);
  close(holder);
  std::signal(SIGIO, previous);
  EXPECT_EQ(LoadPictureFile("imagelib/qwe3.jpg", QuestionBox).Natural(), (PictureSize{20, 10}));
}

// A FIFO with no writer would hold an ordinary open for ever.
TEST_F(PictureFileLoading, AFifoIsNotOpened) {
  ASSERT_EQ(mkfifo("imagelib/qwe4.jpg", 0600), 0);
  try {
    LoadPictureFile("imagelib/qwe4.jpg", QuestionBox);
    ADD_FAILURE() << "loaded";
  } catch (const FileOpenError& error) {
    EXPECT_STREQ(error.what(), "Cannot open file imagelib/qwe4.jpg");
  }
}
#endif

}  // namespace
