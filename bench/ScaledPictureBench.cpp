// What a scaled display adds to showing a question: the picture resampled smoothly to the
// window's DPI, once per picture, against its decode, in one run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "pictures/PictureFile.h"
#include "pictures/Resample.h"
#include "pictures/writer/JpegWriter.h"

namespace {

// A question-like page: white, with dark strokes of text-sized detail.
const std::vector<unsigned char>& QuestionJpeg() {
  static const std::vector<unsigned char> jpeg = [] {
    const int width = QuestionBox.Width;
    const int height = QuestionBox.Height;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3, 255);
    std::mt19937 random(7);
    for (int line = 0; line < 28; ++line) {
      for (int y = 20 + line * 19; y < 31 + line * 19 && y < height; ++y) {
        for (int x = 16; x < width - 16; ++x) {
          if (random() % 3 == 0) {
            unsigned char* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            pixel[0] = 20;
            pixel[1] = 30;
            pixel[2] = static_cast<unsigned char>(60 + line * 5);
          }
        }
      }
    }
    return EncodeJpeg(rgb.data(), width, height, static_cast<std::size_t>(width) * 3);
  }();
  return jpeg;
}

void QuestionDecode(benchmark::State& state) {
  for (auto _ : state) {
    const Picture picture = DecodePicture(QuestionJpeg(), "jpg", QuestionBox);
    benchmark::DoNotOptimize(picture.Rgb().data());
  }
}

// At the percentage given: 150 and 200.
void QuestionResampled(benchmark::State& state) {
  const Picture picture = DecodePicture(QuestionJpeg(), "jpg", QuestionBox);
  const auto percent = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Picture scaled =
        Resampled(picture, QuestionBox.Width * percent / 100, QuestionBox.Height * percent / 100);
    benchmark::DoNotOptimize(scaled.Rgb().data());
  }
}

BENCHMARK(QuestionDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuestionResampled)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
