// A next-question click in the test window (record, move, load, refill, repaint) against the
// picture load alone, on the same question-sized picture, in one run; and clicks onto pictures
// that carry their page's words against clicks onto pictures that do not.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/Application.h"
#include "gui/qt/QtBridge.h"
#include "pictures/PictureFile.h"
#include "pictures/writer/JpegWriter.h"

namespace {

// A question-like page: white, with dark strokes of text-sized detail, so the decoder does the
// work a real question costs.
std::vector<unsigned char> QuestionSizedJpeg(std::string_view words = {}) {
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
  return EncodeJpeg(rgb.data(), width, height, static_cast<std::size_t>(width) * 3,
                    {.Description = words});
}

// A page's words as the sample set writes them, of a long question.
constexpr std::string_view PageWordsOfAQuestion =
    "Поезд проходит 60 километров за один час. Сколько километров он пройдёт за два с половиной "
    "часа, если будет ехать с той же скоростью? Варианты ответа: 1 — 120; 2 — 150; 3 — 160; "
    "4 — 180.";

// The 40 pictures, the same page; with `wordsOnEven`, the even questions' carry its words.
class QuestionFolder {
 public:
  explicit QuestionFolder(bool wordsOnEven = false) {
    folder_ = std::filesystem::temp_directory_path() /
              ("iqtest-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_ / "imagelib");
    const std::vector<unsigned char> plain = QuestionSizedJpeg();
    const std::vector<unsigned char> worded = QuestionSizedJpeg(PageWordsOfAQuestion);
    for (int question = 1; question <= QuestionCount; ++question) {
      const std::vector<unsigned char>& bytes = wordsOnEven && question % 2 == 0 ? worded : plain;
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

// Kept at namespace scope because Qt's application object needs argc and argv to stay valid for
// its whole life.
int argc = 1;
char programName[] = "iqtest";
char* argv[] = {programName, nullptr};

// The program as a test-taker has it: the test window on screen with question 1.
class RunningTest {
 public:
  explicit RunningTest(benchmark::State& state) : application_(argc, argv) {
    application_.SetErrorReporter([&state](const std::string&, const std::string& text) {
      state.SkipWithError(text.c_str());
    });
    application_.Initialize();
    CreateForms(application_);
    Form1->Test.SetEnabled(true);
    Form1->TestClick();
    QApplication::processEvents();
    // A hidden window paints nothing, and a click on it would be measured without its repaint.
    if (!Form2->Visible()) state.SkipWithError("the test window is not on screen");
  }
  ~RunningTest() {
    // The clock is module state: left running, it would keep the next run's test from starting.
    Clock = TestClock();
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form5 = nullptr;
  }

  void ClickNext() {
    QWidget* next = WidgetOf(Form2->BitBtn2);
    QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, next->rect().center());
    // Paints what the click left to repaint, as the event loop would; not the whole window.
    QApplication::processEvents();
  }

 private:
  TApplication application_;
};

void LoadQuestionPicture() {
  Picture picture = LoadPictureFile(QuestionPicturePath(1), QuestionBox);
  benchmark::DoNotOptimize(picture);
}

void NextQuestionClick(benchmark::State& state) {
  QuestionFolder folder;
  RunningTest test(state);
  for (auto _ : state) test.ClickNext();
}

void PictureLoadAlone(benchmark::State& state) {
  QuestionFolder folder;
  for (auto _ : state) LoadQuestionPicture();
}

// The two alternate within one loop, so that whatever else the machine does weighs on both
// alike; the reported time is the click's, and click_over_load the ratio of the two sums.
void ClickAgainstLoadInterleaved(benchmark::State& state) {
  QuestionFolder folder;
  RunningTest test(state);
  using Clock = std::chrono::steady_clock;
  Clock::duration clicks{};
  Clock::duration loads{};
  for (auto _ : state) {
    const auto start = Clock::now();
    test.ClickNext();
    // One reading ends the click and starts the load, so no time falls between the two.
    const auto clicked = Clock::now();
    LoadQuestionPicture();
    const auto loaded = Clock::now();
    clicks += clicked - start;
    loads += loaded - clicked;
    // Only the click is handed over, in seconds; UseManualTime in the registration makes this the
    // reported time.
    state.SetIterationTime(std::chrono::duration<double>(clicked - start).count());
  }
  // kAvgIterations divides the sum by the iterations: 50000 us over 100 rounds shows as 500.
  state.counters["load_us"] = benchmark::Counter(
      std::chrono::duration<double, std::micro>(loads).count(), benchmark::Counter::kAvgIterations);
  state.counters["click_over_load"] =
      std::chrono::duration<double>(clicks) / std::chrono::duration<double>(loads);
}

// Clicks that land on a picture carrying its page's words (the even questions) against clicks
// that land on one without, alternating within one loop; words_over_none is the ratio of the sums.
void ClickWithWordsAgainstWithout(benchmark::State& state) {
  QuestionFolder folder(true);
  RunningTest test(state);
  using Clock = std::chrono::steady_clock;
  Clock::duration worded{};
  Clock::duration plain{};
  for (auto _ : state) {
    const auto start = Clock::now();
    test.ClickNext();
    const auto clicked = Clock::now();
    (CurrentTest.CurrentQuestion % 2 == 0 ? worded : plain) += clicked - start;
    state.SetIterationTime(std::chrono::duration<double>(clicked - start).count());
  }
  state.counters["words_over_none"] =
      std::chrono::duration<double>(worded) / std::chrono::duration<double>(plain);
}

BENCHMARK(NextQuestionClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(PictureLoadAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickAgainstLoadInterleaved)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickWithWordsAgainstWithout)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before any application object exists, since Qt reads it when one is made; a platform
  // chosen by the user is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
