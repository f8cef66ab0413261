// Draws the sample question pictures: question_set FOLDER writes FOLDER/imagelib/qwe1.jpg ...
// qwe40.jpg; question_set --list prints each question with its right option.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/TestState.h"
#include "tools/canvas/Canvas.h"
#include "tools/question_set/QuestionPainter.h"
#include "tools/question_set/QuestionSet.h"

namespace {

std::string Described(const Figure& figure) {
  static const char* const forms[] = {"circle", "square", "triangle", "diamond"};
  static const char* const paints[] = {"empty", "grey", "black"};
  static const char* const pieces[] = {"", "hook", "boot", "flag"};
  std::string text;
  if (figure.Count > 0) {
    text += std::to_string(figure.Count) + " " + paints[static_cast<int>(figure.Paint)] + " " +
            forms[static_cast<int>(figure.Form)];
  }
  if (figure.Lines != 0) text += " lines " + std::to_string(figure.Lines);
  if (figure.Dot >= 0) text += " dot " + std::to_string(figure.Dot);
  if (figure.Hand >= 0) text += " hand " + std::to_string(figure.Hand);
  if (figure.Shown != Piece::None) {
    text += std::string(" ") + pieces[static_cast<int>(figure.Shown)] +
            (figure.Mirrored ? " mirrored" : "") + " turned " + std::to_string(figure.Turn);
  }
  return text.empty() ? "blank" : text.substr(text[0] == ' ' ? 1 : 0);
}

void List(const std::vector<Question>& questions) {
  std::map<std::pair<Section, int>, int> blueprint;
  for (const Question& question : questions) {
    ++blueprint[{SectionOf(question.Kind), question.Band}];
    std::cout << question.Number << ". [" << SectionName(SectionOf(question.Kind)) << ", band "
              << question.Band << "] " << KindName(question.Kind) << ": " << question.Prompt;
    for (const std::string& line : StemLines(question)) std::cout << " | " << line;
    std::cout << " | options:";
    const std::vector<Figure> figures = OptionFigures(question);
    for (int option = 1; option <= OptionCount; ++option) {
      std::cout << ' ' << option << ") "
                << (figures.empty() ? OptionText(question, option)
                                    : Described(figures[static_cast<std::size_t>(option - 1)]));
      if (IsRightOption(question, option)) std::cout << " [right]";
    }
    std::cout << '\n';
  }
  std::cout << "\nblueprint (items per band 1-4):\n";
  for (Section section : {Section::FiguralSpatial, Section::Numeric, Section::VerbalLogical}) {
    std::cout << "  " << SectionName(section) << ":";
    int total = 0;
    for (int band = 1; band <= 4; ++band) {
      std::cout << ' ' << blueprint[{section, band}];
      total += blueprint[{section, band}];
    }
    std::cout << "  (" << total << ")\n";
  }
}

// Refuses to draw a question whose rule does not pick exactly the option the key expects, or
// whose answer a surface strategy would find.
void Check(const std::vector<Question>& questions) {
  std::string problems;
  for (const Question& question : questions) {
    const std::string number = "question " + std::to_string(question.Number);
    std::string right;
    for (int option = 1; option <= OptionCount; ++option) {
      if (IsRightOption(question, option)) right += std::to_string(option);
    }
    const std::string_view key = AnswerKeyTable.at(static_cast<std::size_t>(question.Number - 1));
    if (right != key) {
      problems += "\n  " + number + ": right options \"" + right + "\", the key expects \"" +
                  std::string(key) + "\"";
    }
    for (const std::string& shortcut : ShortcutsToTheAnswer(question)) {
      problems += "\n  " + number + " can be answered without solving it: " + shortcut;
    }
  }
  for (const std::string& shortcut : SetShortcuts(questions)) {
    problems += "\n  the set can be answered without solving it: " + shortcut;
  }
  if (!problems.empty()) throw std::logic_error("the set is not fit to draw:" + problems);
}

void Write(const std::vector<Question>& questions, const std::filesystem::path& folder) {
  for (const Question& question : questions) {
    const std::vector<unsigned char> jpeg = EncodeQuestionPicture(DrawQuestion(question));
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
    if (target == "--list") List(questions);
    Check(questions);
    if (target == "--list") return 0;
    const CanvasSession session;
    if (const std::string standIn = PageFontStandIn(); !standIn.empty()) {
      std::cerr << "question_set: warning: the page face is not installed, drawing with " << standIn
                << "; the pictures will differ\n";
    }
    Write(questions, std::filesystem::path(target));
  } catch (const std::exception& error) {
    std::cerr << "question_set: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
