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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "CountingAllocator.h"
#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"
#include "tools/jpeg-writer/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Photo-like content: smooth light, some texture and edges, so that the entropy coder has
// realistic work.
Bytes EncodePhoto(int width, int height, JpegOptions options = {.Quality = 88}) {
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  Bytes rgb(stride * static_cast<std::size_t>(height));
  unsigned noise = 12345;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = &rgb[stride * static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int grain = static_cast<int>((noise >> 16) % 24);
      const int edge = ((x / 37 + y / 29) % 3) * 30;
      row[x * 3] = static_cast<unsigned char>((x * 200 / width + edge + grain) % 256);
      row[x * 3 + 1] = static_cast<unsigned char>((y * 180 / height + grain + 20) % 256);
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
  static const Bytes jpeg = [] {
    const std::filesystem::path bus =
        std::filesystem::path(IQTEST_CORPUS_DIR) / "jpeg/valid/nolmoonen__012mp-bus.jpg";
    std::ifstream in(bus, std::ios::binary);
    if (in) return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    const std::size_t before = CountingAllocator::InUse();
    CountingAllocator::ResetPeak();
    load(bytes);
    peakExtra = std::max(peakExtra, CountingAllocator::Peak() - before);
  }
  state.counters["peak_extra_MiB"] = static_cast<double>(peakExtra) / (1024.0 * 1024.0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void OurLoader(const Bytes& bytes) {
  const Picture picture = DecodePicture(bytes, "jpg", QuestionBox);
  benchmark::DoNotOptimize(picture.Rgb().data());
}

// What any program does with libjpeg: every row of the whole picture, RGB.
void BareLibjpeg(const Bytes& bytes) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
  std::vector<unsigned char> rgb(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {rgb.data() + stride * cinfo.output_scanline};
    jpeg_read_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  benchmark::DoNotOptimize(rgb.data());
}

#ifdef IQTEST_BENCH_QT
void QtFullDecode(const Bytes& bytes) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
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
  static const Bytes standard =
      EncodePhoto(7680, 4320, {.Quality = 90, .FullChroma = true, .Scans = JpegScans::Progressive});
  static const Bytes lowBandsFirst = EncodePhoto(
      7680, 4320,
      {.Quality = 90, .FullChroma = true, .Scans = JpegScans::ProgressiveLowBandsFirst});
  return scans == JpegScans::Progressive ? standard : lowBandsFirst;
}

// The costliest file the scan limits let through: a flat 4096 x 4096 progressive 4:2:0 picture
// cut after its first scan, then refinement scans of all 63 luma coefficients whose data is one
// end-of-band run per 32767 blocks, as many as the block visits allow (or one more). Each such
// scan makes libjpeg walk every coefficient of every block for a few bytes of file.
Bytes RepeatedRefinements(bool oneTooMany) {
  constexpr int Side = 4096;
  constexpr unsigned long long LumaBlocks = (Side / 8) * (Side / 8);
  constexpr unsigned long long FirstScanBlocks = LumaBlocks / 4 * 6;
  const Bytes flat(static_cast<std::size_t>(Side) * Side * 3, 128);
  const Bytes jpeg =
      EncodeJpeg(flat.data(), Side, Side, Side * 3, {.Scans = JpegScans::Progressive});
  std::size_t end = 2;
  while (jpeg[end] != 0xFF || jpeg[end + 1] != 0xDA)
    end += 2 + (jpeg[end + 2] << 8 | jpeg[end + 3]);
  for (end += 2; jpeg[end] != 0xFF || jpeg[end + 1] == 0; ++end) {
  }
  Bytes file(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  // AC table 3: the single code 0 stands for the longest end-of-band run.
  Bytes table = {0xFF, 0xC4, 0, 20, 0x13, 1};
  table.resize(table.size() + 15, 0);
  table.push_back(0xE0);
  file.insert(file.end(), table.begin(), table.end());
  const Bytes scan = {0xFF, 0xDA, 0, 8, 1, 1, 0x03, 1, 63, 0x10};
  // Each run: the code bit 0 and fourteen 1 bits of length, 32767 blocks; 1 bits pad the end.
  std::string bits;
  for (unsigned long long covered = 0; covered < LumaBlocks; covered += 32767) {
    bits += "0" + std::string(14, '1');
  }
  bits.resize((bits.size() + 7) / 8 * 8, '1');
  Bytes data;
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    data.push_back(static_cast<unsigned char>(std::stoi(bits.substr(i, 8), nullptr, 2)));
    if (data.back() == 0xFF) data.push_back(0);
  }
  const unsigned long long scans =
      (JpegBlockVisitLimit - FirstScanBlocks) / LumaBlocks + (oneTooMany ? 1 : 0);
  for (unsigned long long i = 0; i < scans; ++i) {
    file.insert(file.end(), scan.begin(), scan.end());
    file.insert(file.end(), data.begin(), data.end());
  }
  file.push_back(0xFF);
  file.push_back(0xD9);
  return file;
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
void WorstAcceptedScansOurLoader(benchmark::State& state) {
  static const Bytes file = RepeatedRefinements(false);
  Measure(state, file, OurLoader);
}
void OneScanTooManyRefused(benchmark::State& state) {
  static const Bytes file = RepeatedRefinements(true);
  Measure(state, file, [](const Bytes& bytes) {
    try {
      OurLoader(bytes);
    } catch (const JpegError&) {
      return;
    }
    throw std::runtime_error("the file beyond the scan limits was decoded");
  });
}

// Tells this run's scratch files from those of another run going on at the same time.
std::string ProcessTag() {
  return std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// A 1 GiB file, sparse, holding a question picture at its start: loaded from disk as the test
// window does.
void GibFileWithAPictureAtItsStart(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("iqtest-bench-gib-" + ProcessTag() + ".jpg");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(QuestionJpeg().data()),
              static_cast<std::streamsize>(QuestionJpeg().size()));
  }
  std::filesystem::resize_file(path, 1ULL << 30);
  std::size_t peakExtra = 0;
  for (auto _ : state) {
    const std::size_t before = CountingAllocator::InUse();
    CountingAllocator::ResetPeak();
    const Picture picture = LoadPictureFile(path.string(), QuestionBox);
    benchmark::DoNotOptimize(picture.Rgb().data());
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
BENCHMARK(Uhd8kStandardScansOurLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(Uhd8kStandardScansBareLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Uhd8kLowBandsFirstOurLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(Uhd8kLowBandsFirstBareLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(WorstAcceptedScansOurLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(OneScanTooManyRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(GibFileWithAPictureAtItsStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#ifdef IQTEST_BENCH_QT
  // Qt finds its JPEG plugin through the application object.
  QCoreApplication application(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QuestionJpeg();
  LargePhoto();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
