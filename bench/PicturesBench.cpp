#include <benchmark/benchmark.h>
#include <jpeglib.h>

#ifdef IQTEST_BENCH_QT
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#endif

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "CountingAllocator.h"
#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"
#include "pictures/writer/CostlyJpeg.h"
#include "pictures/writer/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Photo-like content: smooth light, some texture and edges, so that the entropy coder has
// realistic work.
Bytes EncodePhoto(int width, int height, JpegOptions options = {.Quality = 88}) {
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  Bytes rgb(stride * static_cast<std::size_t>(height));
  // A linear congruential generator with a fixed seed: unsigned arithmetic wraps by definition, so
  // the same picture comes out on every run.
  unsigned noise = 12345;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = &rgb[stride * static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      // Taken from the upper bits, as the low bits of such a generator repeat after short periods.
      // The result is 0 to 23.
      const int grain = static_cast<int>((noise >> 16) % 24);
      // Tiles of 37 by 29 pixels step through 0, 30 and 60: at x = 37, y = 29 the sum is 2, which
      // gives 60.
      const int edge = ((x / 37 + y / 29) % 3) * 30;
      // Red can pass 255 and wrap, which adds hard edges: 199 + 60 + 23 = 282 becomes 26.
      row[x * 3] = static_cast<unsigned char>((x * 200 / width + edge + grain) % 256);
      row[x * 3 + 1] = static_cast<unsigned char>((y * 180 / height + grain + 20) % 256);
      // The lowest value is 255 - 119 - 30 = 106, so the remainder is never taken of a negative
      // number; the highest, 278, wraps to 22.
      row[x * 3 + 2] = static_cast<unsigned char>((255 - x * 120 / width - edge / 2 + grain) % 256);
    }
  }
  return EncodeJpeg(rgb.data(), width, height, stride, options);
}

const Bytes& QuestionJpeg() {
  static const Bytes jpeg = EncodePhoto(350, 560);
  return jpeg;
}

const Bytes& LargePhoto() {
  // The lambda runs once, on the first call, so either the corpus photo or its substitute serves
  // the whole run.
  static const Bytes jpeg = [] {
    const std::filesystem::path bus =
        std::filesystem::path(IQTEST_CORPUS_DIR) / "jpeg/valid/nolmoonen__012mp-bus.jpg";
    std::ifstream in(bus, std::ios::binary);
    if (in) return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Sent to stderr, apart from the results on stdout. Figures from this picture do not compare
    // with those from the corpus photo.
    std::fprintf(stderr, "corpus photo absent: using a 6000 x 4000 picture made here\n");
    return EncodePhoto(6000, 4000);
  }();
  return jpeg;
}

// Runs one load per iteration and reports the largest rise of the heap over it, in MiB.
template <typename Load>
void Measure(benchmark::State& state, const Bytes& bytes, Load load) {
  std::size_t peakExtra = 0;
  for (auto _ : state) {
    // What is in use must be read before the load, as the rise is counted from it: 10 MiB before
    // and a peak of 14 MiB make 4 MiB. The load has to free what it allocates, or the next round
    // starts from a higher base.
    const std::size_t before = CountingAllocator::InUse();
    // Without the reset, the peak of an earlier round or of making the input would be charged to
    // this load.
    CountingAllocator::ResetPeak();
    load(bytes);
    peakExtra = std::max(peakExtra, CountingAllocator::Peak() - before);
  }
  state.counters["peak_extra_MiB"] = static_cast<double>(peakExtra) / (1024.0 * 1024.0);
  // Counts the bytes of the compressed file, not of the pixels, so the throughput shown is the
  // rate at which JPEG data is consumed.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Lets a JpegError pass to the caller. CostlyOurLoader catches it; the other benchmarks that use
// this expect their file to be accepted.
void OurLoader(const Bytes& bytes) {
  const Picture picture = DecodePicture(bytes, "jpg", QuestionBox);
  benchmark::DoNotOptimize(picture.Rgb().data());
}

// What any program does with libjpeg: every row of the whole picture, RGB.
void BareLibjpeg(const Bytes& bytes) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  // The error manager goes in before jpeg_create_decompress, which may already report an error.
  // The standard one ends the process on a fatal error, so this function is for valid files;
  // QuietDecode takes the others.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Has to stand between these two calls: reading the header sets a default colour space, and
  // starting the decoder fixes the choice.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
  // The whole picture is held at once, so it counts in the peak: 350 x 560 takes 588000 bytes,
  // 8000 x 6000 takes 144000000.
  std::vector<unsigned char> rgb(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    // jpeg_read_scanlines advances output_scanline, which both moves the row pointer and ends the
    // loop.
    JSAMPROW rows[1] = {rgb.data() + stride * cinfo.output_scanline};
    jpeg_read_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  benchmark::DoNotOptimize(rgb.data());
}

#ifdef IQTEST_BENCH_QT
void QtFullDecode(const Bytes& bytes) {
  // fromRawData does not copy, so bytes must outlive the reader, and no copy of the file appears
  // in the heap figure.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  // Zero switches off Qt's limit on the memory of one image, which a large photo could exceed.
  reader.setAllocationLimit(0);
  const QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error("Qt could not decode the photo");
  benchmark::DoNotOptimize(image.constBits());
}
#endif

void QuestionOurLoader(benchmark::State& state) {
  Measure(state, QuestionJpeg(), OurLoader);
}
void QuestionBareLibjpeg(benchmark::State& state) {
  Measure(state, QuestionJpeg(), BareLibjpeg);
}
void LargePhotoOurLoader(benchmark::State& state) {
  Measure(state, LargePhoto(), OurLoader);
}
#ifdef IQTEST_BENCH_QT
void LargePhotoQtFullDecode(benchmark::State& state) {
  Measure(state, LargePhoto(), QtFullDecode);
}
#endif

// 8K photos at 4:4:4 as a camera or an encoder tuned for size writes them progressively: the
// largest coefficient buffer the loader takes, and the most block visits real files need.
const Bytes& Uhd8kProgressive(JpegScans scans) {
  // Both pictures are encoded on the first call, whichever is asked for. Callers fetch the picture
  // as an argument to Measure, so this happens before the timed loop.
  static const Bytes standard =
      EncodePhoto(7680, 4320, {.Quality = 90, .FullChroma = true, .Scans = JpegScans::Progressive});
  static const Bytes lowBandsFirst = EncodePhoto(
      7680, 4320,
      {.Quality = 90, .FullChroma = true, .Scans = JpegScans::ProgressiveLowBandsFirst});
  return scans == JpegScans::Progressive ? standard : lowBandsFirst;
}

// One file of each costly kind, made by the project's writer as large as the limits let it be
// (within the byte limit and priced within the budget) or past them, so that each shows its
// worst. Bare libjpeg takes them all; ours refuses those past the limits before decoding.
using costly::ScanKind;

// The most scans of one kind that stay within the budget and the byte limit.
template <typename Make>
Bytes MostWithinLimits(Make make) {
  // Doubles the count while the file fits, then adds halving steps. With 13 as the most that fits:
  // 1, 2, 4, 8, then 16 fails; 8 + 4 = 12 fits, 14 fails, 13 fits. This relies on size and price
  // growing with the number of scans. One scan is taken as the start without a check.
  int scans = 1;
  auto fits = [&](int n) {
    const Bytes file = make(n);
    // The size is compared first, so a file over the byte limit is not priced at all.
    if (file.size() > JpegByteLimit) return false;
    try {
      return PriceJpeg(file, QuestionBox) <= jpegwork::Budget;
    } catch (const JpegError&) {
      // A file that the pricing itself refuses counts as too large, which steers the search back
      // down.
      return false;
    }
  };
  while (scans < JpegScanLimit && fits(scans * 2)) scans *= 2;
  for (int step = scans / 2; step >= 1; step /= 2) {
    if (scans + step <= JpegScanLimit && fits(scans + step)) scans += step;
  }
  return make(scans);
}

// Name serves as part of a benchmark's name and as a file name, so it must be unique and valid as
// both. Make is a function so that a file is built only when Costly first asks for it.
struct CostlyFile {
  const char* Name;
  std::function<Bytes()> Make;
};

const CostlyFile CostlyFiles[] = {
    {"EmptyRefinements",
     [] {
       // The false asks for scans without data; the same call with true, further down, fills them.
       return MostWithinLimits(
           [](int n) { return costly::RepeatedScans(4096, ScanKind::AcRefinement, false, n); });
     }},
    {"EndOfBandRunRefinements",
     [] {
       return MostWithinLimits(
           [](int n) { return costly::EndOfBandRunScans(4096, ScanKind::AcRefinement, n); });
     }},
    {"CorrectionBitRefinements",
     [] {
       return MostWithinLimits(
           [](int n) { return costly::RepeatedScans(4096, ScanKind::AcRefinement, true, n); });
     }},
    {"EveryCoefficientFirstScans",
     [] {
       return MostWithinLimits(
           [](int n) { return costly::RepeatedScans(4096, ScanKind::AcFirst, true, n); });
     }},
    {"DcFirstScans",
     [] {
       return MostWithinLimits(
           [](int n) { return costly::RepeatedScans(4096, ScanKind::DcFirst, true, n); });
     }},
    {"RestartEveryBlockFirstScans",
     [] {
       return MostWithinLimits(
           [](int n) { return costly::RestartEveryBlock(4096, ScanKind::AcFirst, n); });
     }},
    {"RestartEveryBlockRefinements",
     [] {
       return MostWithinLimits(
           [](int n) { return costly::RestartEveryBlock(4096, ScanKind::AcRefinement, n); });
     }},
    {"RestartMarkersToTheByteLimit",
     [] { return costly::RestartMarkers(4096, (JpegByteLimit - 400) / 2); }},
    {"FillBytesToTheByteLimit", [] { return costly::FillBytes(4096, JpegByteLimit - 400); }},
    {"CommentsToTheByteLimit", [] { return costly::HeaderMarkers((JpegByteLimit - 700) / 4); }},
    // Past the limits: refused.
    {"EmptyRefinementsPastTheBudget",
     [] { return costly::RepeatedScans(4096, ScanKind::AcRefinement, false, 999); }},
    {"EndOfBandRunRefinementsPastTheBudget",
     [] { return costly::EndOfBandRunScans(4096, ScanKind::AcRefinement, 100); }},
    {"RestartMarkersPastTheByteLimit", [] { return costly::RestartMarkers(4096, JpegByteLimit); }},
    {"ArithmeticEmptyRefinements", [] { return costly::ArithmeticEmptyRefinements(4096, 500); }},
    {"EmptyScansWithRestartPoints",
     [] {
       return MostWithinLimits(
           [](int n) { return costly::EmptyScansWithRestarts(4096, ScanKind::AcRefinement, n); });
     }},
    // What the marker walk refuses: scans hidden behind a reserved marker at a restart point,
    // and a frame whose components share an id.
    {"HiddenScansBehindAReservedMarker", [] { return costly::HiddenScans(8192, 250); }},
    {"ComponentsSharingAnId", [] { return costly::SharedComponentIds(8192); }},
    // A file as the walk finds it before another program appends to it: empty scans over
    // 8192 x 8192 and no end marker yet (scripts/costly-pictures appends the rest).
    {"GrowingAsWalked",
     [] {
       Bytes file = costly::RepeatedScans(8192, ScanKind::AcRefinement, false, 1);
       file.resize(file.size() - 2);
       return file;
     }},
};

const Bytes& Costly(std::size_t index) {
  // One slot for each table entry, where an empty one means not made yet. The vector is never
  // resized, so the references handed out stay valid.
  static std::vector<Bytes> files(std::size(CostlyFiles));
  if (files[index].empty()) files[index] = CostlyFiles[index].Make();
  return files[index];
}

void CostlyOurLoader(benchmark::State& state, std::size_t index) {
  // Fetched before Measure starts, so the search for the largest fitting file is not timed.
  const Bytes& file = Costly(index);
  bool refused = false;
  Measure(state, file, [&](const Bytes& bytes) {
    // A refusal is an expected result here. It is caught inside the load, so Measure still records
    // the heap rise of that round and the time includes the cost of refusing.
    try {
      OurLoader(bytes);
    } catch (const JpegError&) {
      refused = true;
    }
  });
  state.counters["refused"] = refused ? 1 : 0;
  // In millions of bytes, while the heap counter is in MiB of 1048576 bytes.
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

// manager must stay the first member: QuietExit is handed a pointer to it and casts that back to
// the whole struct.
struct QuietErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

extern "C" {
// libjpeg requires that error_exit does not return, so control jumps back to the setjmp in
// QuietDecode.
static void QuietExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<QuietErrors*>(info->err)->jump, 1);
}
// Replaces the standard handler for warnings and trace messages. Returning quietly lets libjpeg
// carry on past damaged data.
static void QuietMessage(j_common_ptr, int) {}
}

// Kept free of objects with destructors, for the longjmp; rows is one row of the widest picture.
void QuietDecode(const Bytes* bytes, unsigned char* row, std::size_t rowSize) {
  jpeg_decompress_struct cinfo;
  QuietErrors errors;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = QuietExit;
  errors.manager.emit_message = QuietMessage;
  // Gives 0 when first passed and 1 when QuietExit jumps here. It stands before the first libjpeg
  // call, so that an error in any of them has a valid place to return to.
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes->data(), static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // The buffer holds a single row, so a picture wider than it would be written past its end; for
  // such a picture no rows are read.
  if (static_cast<std::size_t>(cinfo.output_width) * 3 <= rowSize) {
    while (cinfo.output_scanline < cinfo.output_height) {
      // Each row overwrites the one before, so the heap figure shows what libjpeg itself needs
      // rather than a whole output picture.
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(&cinfo, rows, 1);
    }
  }
  // Destroying alone releases everything at any stage, while jpeg_finish_decompress would raise an
  // error if rows were left unread.
  jpeg_destroy_decompress(&cinfo);
}

// What any program does with libjpeg, its warnings and errors silenced: every row of the whole
// picture, as far as the data goes.
void QuietBareLibjpeg(const Bytes& bytes) {
  // JPEG stores the width in 16 bits, so 65535 * 3 = 196605 bytes hold any RGB row. Being static,
  // the buffer is allocated on the first call only.
  static std::vector<unsigned char> row(65535 * 3);
  QuietDecode(&bytes, row.data(), row.size());
}

void CostlyBareLibjpeg(benchmark::State& state, std::size_t index) {
  Measure(state, Costly(index), QuietBareLibjpeg);
}

// What libjpeg spends on each block of one kind of scan, or on each byte of one kind: a file of
// that kind timed against the same file without it, both decoded by bare libjpeg. These are the
// measures the work budget's prices come from.
struct CostMeasure {
  const char* Name;
  // Make(0) has to give the same file without the measured kind, because MeasureCost subtracts its
  // time as the baseline.
  std::function<Bytes(int amount)> Make;
  int Amount;                // of scans or of bytes
  unsigned long long Units;  // blocks or bytes that Amount stands for
};

constexpr int CostSide = 2048;
// 256 * 256 = 65536 blocks of 8 by 8 pixels, the number one scan visits.
constexpr unsigned long long CostBlocks = (CostSide / 8) * (CostSide / 8);

CostMeasure ScanMeasure(const char* name, ScanKind kind, bool withData) {
  // Captured by value, since the function outlives this call. Eight scans stand for 8 * 65536 =
  // 524288 blocks.
  return {name, [=](int n) { return costly::RepeatedScans(CostSide, kind, withData, n); }, 8,
          8 * CostBlocks};
}

const CostMeasure CostMeasures[] = {
    ScanMeasure("DcFirst/Empty", ScanKind::DcFirst, false),
    ScanMeasure("DcFirst/Data", ScanKind::DcFirst, true),
    ScanMeasure("DcRefinement/Empty", ScanKind::DcRefinement, false),
    ScanMeasure("DcRefinement/Data", ScanKind::DcRefinement, true),
    ScanMeasure("AcFirst/Empty", ScanKind::AcFirst, false),
    ScanMeasure("AcFirst/EveryCoefficient", ScanKind::AcFirst, true),
    ScanMeasure("AcRefinement/Empty", ScanKind::AcRefinement, false),
    ScanMeasure("AcRefinement/CorrectionBits", ScanKind::AcRefinement, true),
    {"AcFirst/EndOfBandRun",
     [](int n) { return costly::EndOfBandRunScans(CostSide, ScanKind::AcFirst, n); }, 8,
     8 * CostBlocks},
    {"AcRefinement/EndOfBandRun",
     [](int n) { return costly::EndOfBandRunScans(CostSide, ScanKind::AcRefinement, n); }, 8,
     8 * CostBlocks},
    {"AcFirst/RestartEveryBlock",
     [](int n) { return costly::RestartEveryBlock(CostSide, ScanKind::AcFirst, n); }, 8,
     8 * CostBlocks},
    {"AcRefinement/RestartEveryBlock",
     [](int n) { return costly::RestartEveryBlock(CostSide, ScanKind::AcRefinement, n); }, 8,
     8 * CostBlocks},
    // Empty scans with a restart point after every block and no marker at any: what each
    // restart point costs beyond the empty scan's price.
    {"DcFirst/EmptyRestartPoints",
     [](int n) { return costly::EmptyScansWithRestarts(CostSide, ScanKind::DcFirst, n); }, 8,
     8 * CostBlocks},
    {"DcRefinement/EmptyRestartPoints",
     [](int n) { return costly::EmptyScansWithRestarts(CostSide, ScanKind::DcRefinement, n); }, 8,
     8 * CostBlocks},
    {"AcFirst/EmptyRestartPoints",
     [](int n) { return costly::EmptyScansWithRestarts(CostSide, ScanKind::AcFirst, n); }, 8,
     8 * CostBlocks},
    {"AcRefinement/EmptyRestartPoints",
     [](int n) { return costly::EmptyScansWithRestarts(CostSide, ScanKind::AcRefinement, n); }, 8,
     8 * CostBlocks},
    {"Byte/RestartMarkers",
     [](int n) { return costly::RestartMarkers(CostSide, static_cast<std::size_t>(n)); }, 8 << 20,
     16 << 20},
    {"Byte/Fill", [](int n) { return costly::FillBytes(CostSide, static_cast<std::size_t>(n)); },
     16 << 20, 16 << 20},
    {"Byte/Comments", [](int n) { return costly::HeaderMarkers(static_cast<std::size_t>(n)); },
     4 << 20, 16 << 20},
};

void MeasureCost(benchmark::State& state, std::size_t index) {
  const CostMeasure& measure = CostMeasures[index];
  // Both files are made before the loop, so their encoding stays out of the benchmark's time.
  const Bytes without = measure.Make(0);
  const Bytes with = measure.Make(measure.Amount);
  double extra = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QuietBareLibjpeg(without);
    const auto middle = std::chrono::steady_clock::now();
    QuietBareLibjpeg(with);
    const auto end = std::chrono::steady_clock::now();
    // The second interval less the first leaves the cost of the added scans or bytes. Both decodes
    // run in each round, so slow changes in machine speed largely cancel out. A single difference
    // may be negative through noise, so the signed values are summed.
    extra += std::chrono::duration<double, std::nano>((end - middle) - (middle - start)).count();
  }
  // Ten rounds with 52428800 ns extra in all give 5242880 ns a round, and over 524288 blocks that
  // is 10 ns each.
  state.counters["ns_per_unit"] =
      extra / static_cast<double>(state.iterations()) / static_cast<double>(measure.Units);
}

// A 48 MP phone photo as the authoring tool takes it: scaled by libjpeg to the question box.
const Bytes& Photo48Mp() {
  static const Bytes jpeg = EncodePhoto(8000, 6000, {.Quality = 92});
  return jpeg;
}
void Photo48MpScaledOurLoader(benchmark::State& state) {
  Measure(state, Photo48Mp(), [](const Bytes& bytes) {
    // Calls the scaling decoder directly instead of DecodePicture, which OurLoader uses.
    const Picture picture = DecodeJpegScaled(bytes, QuestionBox);
    benchmark::DoNotOptimize(picture.Rgb().data());
  });
}
void Photo48MpBareLibjpeg(benchmark::State& state) {
  Measure(state, Photo48Mp(), BareLibjpeg);
}

void Uhd8kStandardScansOurLoader(benchmark::State& state) {
  Measure(state, Uhd8kProgressive(JpegScans::Progressive), OurLoader);
}
void Uhd8kStandardScansBareLibjpeg(benchmark::State& state) {
  Measure(state, Uhd8kProgressive(JpegScans::Progressive), BareLibjpeg);
}
void Uhd8kLowBandsFirstOurLoader(benchmark::State& state) {
  Measure(state, Uhd8kProgressive(JpegScans::ProgressiveLowBandsFirst), OurLoader);
}
void Uhd8kLowBandsFirstBareLibjpeg(benchmark::State& state) {
  Measure(state, Uhd8kProgressive(JpegScans::ProgressiveLowBandsFirst), BareLibjpeg);
}

// Tells this run's scratch files from those of another run going on at the same time.
std::string ProcessTag() {
  // Each call gives a new value, so a caller has to build its path once and keep it.
  return std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A 1 GiB file, sparse, holding a question picture at its start, as the test window loads it:
// refused unread, past the byte limit.
void GibFileWithAPictureAtItsStart(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("iqtest-bench-gib-" + ProcessTag() + ".jpg");
  {
    // The inner block closes the stream before the file is resized, so no buffered bytes are
    // written afterwards.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(QuestionJpeg().data()),
              static_cast<std::streamsize>(QuestionJpeg().size()));
  }
  // Grows the file to 1073741824 bytes; the added part reads as zeros.
  std::filesystem::resize_file(path, 1ULL << 30);
  std::size_t peakExtra = 0;
  for (auto _ : state) {
    // The same bookkeeping as in Measure, repeated because this load takes a path and not bytes in
    // memory.
    const std::size_t before = CountingAllocator::InUse();
    CountingAllocator::ResetPeak();
    try {
      const Picture picture = LoadPictureFile(path.string(), QuestionBox);
      benchmark::DoNotOptimize(picture.Rgb().data());
      // Reached only if the load did not throw: the JpegError caught below is the expected
      // outcome, and a decoded picture fails the benchmark.
      state.SkipWithError("the file past the byte limit was decoded");
    } catch (const JpegError&) {
    }
    peakExtra = std::max(peakExtra, CountingAllocator::Peak() - before);
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  state.counters["peak_extra_MiB"] = static_cast<double>(peakExtra) / (1024.0 * 1024.0);
}

BENCHMARK(QuestionOurLoader)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuestionBareLibjpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargePhotoOurLoader)->Unit(benchmark::kMillisecond);
#ifdef IQTEST_BENCH_QT
BENCHMARK(LargePhotoQtFullDecode)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(Photo48MpScaledOurLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(Photo48MpBareLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Uhd8kStandardScansOurLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(Uhd8kStandardScansBareLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Uhd8kLowBandsFirstOurLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(Uhd8kLowBandsFirstBareLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(GibFileWithAPictureAtItsStart)->Unit(benchmark::kMillisecond);

}  // namespace

// Each costly file into a folder, named after its kind, for trying them in the program itself.
int WriteCostlyFiles(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (std::size_t i = 0; i < std::size(CostlyFiles); ++i) {
    const Bytes& file = Costly(i);
    std::ofstream out(folder / (std::string(CostlyFiles[i].Name) + ".jpg"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // Stops at the first failure and leaves the files already written in place; main returns the
    // result as the exit code.
    if (!out) return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  // Checked before benchmark::Initialize and ReportUnrecognizedArguments, which would reject the
  // option as unknown.
  if (argc == 3 && std::string(argv[1]) == "--write-costly-files") return WriteCostlyFiles(argv[2]);
#ifdef IQTEST_BENCH_QT
  // Qt finds its JPEG plugin through the application object.
  QCoreApplication application(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Made before any benchmark starts, so a note about an absent corpus photo comes out ahead of
  // the results.
  QuestionJpeg();
  LargePhoto();
  for (std::size_t i = 0; i < std::size(CostMeasures); ++i) {
    // Registered at run time because the names come from the table, for example
    // ScanCost/DcFirst/Empty. The index i is passed on to MeasureCost as its second argument.
    benchmark::RegisterBenchmark((std::string("ScanCost/") + CostMeasures[i].Name).c_str(),
                                 MeasureCost, i)
        ->Unit(benchmark::kMillisecond);
  }
  for (std::size_t i = 0; i < std::size(CostlyFiles); ++i) {
    const std::string name = std::string("Costly/") + CostlyFiles[i].Name;
    benchmark::RegisterBenchmark((name + "/OurLoader").c_str(), CostlyOurLoader, i)
        ->Unit(benchmark::kMillisecond);
    // Fixed at one iteration, because libjpeg takes these files without the loader's limits and
    // one decode can be long.
    benchmark::RegisterBenchmark((name + "/BareLibjpeg").c_str(), CostlyBareLibjpeg, i)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
