// Draws the sample question pictures: question_set FOLDER writes FOLDER/imagelib/qwe1.jpg ...
// qwe40.jpg; question_set --list prints each question with its right option.
#include <QFontInfo>
#include <QGuiApplication>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "engine/TestState.h"
#include "tools/jpeg-writer/JpegWriter.h"
#include "tools/question_set/QuestionPainter.h"
#include "tools/question_set/QuestionSet.h"

namespace {

constexpr int Quality = 90;

std::string Described(const Figure& figure) {
  static const char* const forms[] = {"circle", "square", "triangle", "diamond"};
  static const char* const paints[] = {"empty", "grey", "black"};
  return std::to_string(figure.Count) + " " + paints[static_cast<int>(figure.Paint)] + " " +
         forms[static_cast<int>(figure.Form)];
}

void List(const std::vector<Question>& questions) {
  for (const Question& question : questions) {
    std::cout << question.Number << ". " << KindName(question.Kind) << ": " << question.Prompt;
    for (const std::string& line : StemLines(question)) std::cout << " | " << line;
    std::cout << " | options:";
    for (int option = 1; option <= OptionCount; ++option) {
      const auto* matrix = std::get_if<FigureMatrix>(&question.Body);
      std::cout << ' ' << option << ") "
                << (matrix ? Described(matrix->Options[static_cast<std::size_t>(option - 1)])
                           : OptionText(question, option));
      if (IsRightOption(question, option)) std::cout << " [right]";
    }
    std::cout << '\n';
  }
}

// Refuses to draw a question whose rule does not pick exactly the option the key expects.
void Check(const std::vector<Question>& questions) {
  for (const Question& question : questions) {
    std::string right;
    for (int option = 1; option <= OptionCount; ++option) {
      if (IsRightOption(question, option)) right += std::to_string(option);
    }
    const std::string_view key = AnswerKeyTable.at(static_cast<std::size_t>(question.Number - 1));
    if (right != key) {
      throw std::logic_error("question " + std::to_string(question.Number) + ": right options \"" +
                             right + "\", the key expects \"" + std::string(key) + "\"");
    }
  }
}

void Write(const std::vector<Question>& questions, const std::filesystem::path& folder) {
  for (const Question& question : questions) {
    const QImage image = DrawQuestion(question);
    const std::vector<unsigned char> jpeg = EncodeJpeg(
        image.constBits(), image.width(), image.height(),
        static_cast<std::size_t>(image.bytesPerLine()), {.Quality = Quality, .FullChroma = true});
    const std::filesystem::path path = folder / QuestionPicturePath(question.Number);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()),
              static_cast<std::streamsize>(jpeg.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: question_set FOLDER | --list\n";
    return 2;
  }
  const std::string target = argv[1];
  try {
    const std::vector<Question> questions = SampleQuestions();
    Check(questions);
    if (target == "--list") {
      List(questions);
      return 0;
    }
    // A build machine has no display; drawing needs none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QFontInfo font(QFont(QStringLiteral("Liberation Sans")));
    if (font.family() != QStringLiteral("Liberation Sans")) {
      std::cerr << "question_set: warning: Liberation Sans is not installed, drawing with "
                << font.family().toStdString() << "; the pictures will differ\n";
    }
    Write(questions, std::filesystem::path(target));
  } catch (const std::exception& error) {
    std::cerr << "question_set: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
