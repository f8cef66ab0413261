// A next-question click in the test window (record, move, load, refill, repaint) against the
// picture load alone, on the same question-sized picture, in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

// jpeglib.h needs the declarations of stdio first.
#include <jpeglib.h>

#include "forms/MainUnit.h"
#include "forms/TestUnit.h"
#include "gui/Application.h"
#include "pictures/PictureFile.h"

namespace {

// A question-like page: white, with dark strokes of text-sized detail, so the decoder does the
// work a real question costs.
std::vector<unsigned char> QuestionSizedJpeg() {
  const int width = QuestionBox.Width;
  const int height = QuestionBox.Height;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3), 255);
  std::mt19937 random(7);
  for (int line = 0; line < 28; ++line) {
    const int top = 20 + line * 19;
    for (int y = top; y < top + 11 && y < height; ++y) {
      for (int x = 16; x < width - 16; ++x) {
        if (random() % 3 == 0) {
          unsigned char* pixel = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
          pixel[0] = 20;
          pixel[1] = 30;
          pixel[2] = static_cast<unsigned char>(60 + line * 5);
        }
      }
    }
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(cinfo.next_scanline) * width * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

class QuestionFolder {
 public:
  QuestionFolder() {
    folder_ = std::filesystem::temp_directory_path() /
              ("iqtest-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_ / "imagelib");
    const std::vector<unsigned char> bytes = QuestionSizedJpeg();
    for (int question = 1; question <= QuestionCount; ++question) {
      std::ofstream(folder_ / QuestionPicturePath(question), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  ~QuestionFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

int argc = 1;
char programName[] = "iqtest";
char* argv[] = {programName, nullptr};

void NextQuestionClick(benchmark::State& state) {
  QuestionFolder folder;
  TApplication application(argc, argv);
  application.SetErrorReporter(
      [&state](const std::string&, const std::string& text) { state.SkipWithError(text.c_str()); });
  application.Initialize();
  CreateForms(application);
  Form1->Test.SetEnabled(true);
  Form1->TestClick();
  QWidget* window = Form2->Widget();
  QWidget* next = Form2->BitBtn2.Widget();
  QApplication::processEvents();
  for (auto _ : state) {
    QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, next->rect().center());
    window->repaint();
  }
  Form1 = nullptr;
  Form2 = nullptr;
}

void PictureLoadAlone(benchmark::State& state) {
  QuestionFolder folder;
  for (auto _ : state) {
    Picture picture = LoadPictureFile(QuestionPicturePath(1), QuestionBox);
    benchmark::DoNotOptimize(picture);
  }
}

BENCHMARK(NextQuestionClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(PictureLoadAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
