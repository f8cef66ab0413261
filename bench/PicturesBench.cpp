#include <benchmark/benchmark.h>
#include <jpeglib.h>

#ifdef IQTEST_BENCH_QT
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "CountingAllocator.h"
#include "pictures/PictureFile.h"
#include "tools/jpeg-writer/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Photo-like content: smooth light, some texture and edges, so that the entropy coder has
// realistic work.
Bytes EncodePhoto(int width, int height) {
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
  return EncodeJpeg(rgb.data(), width, height, stride, {.Quality = 88});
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

BENCHMARK(QuestionOurLoader)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuestionBareLibjpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargePhotoOurLoader)->Unit(benchmark::kMillisecond);
#ifdef IQTEST_BENCH_QT
BENCHMARK(LargePhotoQtFullDecode)->Unit(benchmark::kMillisecond);
#endif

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
