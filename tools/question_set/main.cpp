// Draws the sample question pictures: question_set FOLDER writes FOLDER/imagelib/qwe1.jpg ...
// qwe40.jpg; question_set --list prints each question with its right option.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/TestState.h"
#include "questions/QuestionSet.h"
#include "questions/canvas/Canvas.h"
#include "questions/painter/PageWords.h"
#include "questions/painter/QuestionPainter.h"

namespace {

std::string Described(const Figure& figure) {
  static const char* const forms[] = {"circle", "square", "triangle", "diamond"};
  static const char* const paints[] = {"empty", "grey", "black"};
  static const char* const pieces[] = {"", "hook", "boot", "flag", "seat", "stair"};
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

std::string Numbers(const std::vector<long long>& values) {
  std::string text;
  for (long long value : values) text += (text.empty() ? "" : ", ") + std::to_string(value);
  return text;
}

std::string Steps(const std::vector<std::pair<Trait, int>>& steps) {
  std::string text;
  for (const auto& [trait, step] : steps) {
    text += (text.empty() ? "" : ", ") + TraitName(trait) + (step < 0 ? " " : " +") +
            std::to_string(step);
  }
  return text;
}

// The rule an item is built on, as its author would state it.
std::string RuleOf(const Question& question) {
  return std::visit(
      [](const auto& body) -> std::string {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          static const char* const kinds[] = {"add B",
                                              "multiply by B",
                                              "add B, then B + C, B + 2C...",
                                              "times B plus C",
                                              "add B and C in turn",
                                              "two series in turn: +B and *D",
                                              "sum of the three before",
                                              "sum of the two before less C",
                                              "two series in turn, steps growing by B and by D"};
          const SeriesRule& r = body.Rule;
          return std::string(kinds[static_cast<int>(r.Kind)]) + " (A " + std::to_string(r.A) +
                 ", B " + std::to_string(r.B) + ", C " + std::to_string(r.C) + ", D " +
                 std::to_string(r.D) + ")";
        } else if constexpr (std::is_same_v<Body, OddNumber>) {
          static const char* const kinds[] = {"even", "prime", "square", "multiple of K"};
          return "three are " + std::string(kinds[body.Shared.Is]) + " (K " +
                 std::to_string(body.Shared.K) + ")";
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          static const char* const kinds[] = {"x * K + M", "x * (x + K)",
                                              "even x / K, odd x * M + 1", "x + x reversed"};
          return std::string(kinds[body.Rule.Is]) + " (K " + std::to_string(body.Rule.K) + ", M " +
                 std::to_string(body.Rule.M) + ")";
        } else if constexpr (std::is_same_v<Body, Puzzle>) {
          return "the second sets out an hour late: P1 x + P2 (x - 1) = P0 (" +
                 Numbers({body.P.begin(), body.P.end()}) + ")";
        } else if constexpr (std::is_same_v<Body, FigureMatrix>) {
          static const char* const kinds[] = {"constant",
                                              "by row",
                                              "by column",
                                              "in a Latin square",
                                              "stepping on",
                                              "joined from the two before",
                                              "from the two before, shared ones cancelled",
                                              "its row's share joined with its column's"};
          std::string text;
          for (const auto& [trait, pattern] : body.Rule.Patterns) {
            text += (text.empty() ? "" : ", ") + TraitName(trait) + " " + kinds[pattern.Is];
          }
          return text;
        } else if constexpr (std::is_same_v<Body, FigureSeries>) {
          return "steps " + Steps(body.Steps) +
                 (body.Growths.empty() ? "" : "; each step grows by " + Steps(body.Growths));
        } else if constexpr (std::is_same_v<Body, FigureTransform>) {
          return std::string(body.Mirror ? "mirrored, then " : "") + "turned " +
                 std::to_string(body.Quarters) + " quarter(s) clockwise";
        } else if constexpr (std::is_same_v<Body, OddFigure>) {
          return "the odd one differs in " + TraitName(body.Rule);
        } else if constexpr (std::is_same_v<Body, OddWord>) {
          std::string text;
          for (const Word& word : body.Options) text += (text.empty() ? "" : ", ") + word.Category;
          return "meaning: " + text;
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          static const char* const kinds[] = {"opposite",           "part of the whole",
                                              "tool of the worker", "small to large",
                                              "what covers it",     "code"};
          return kinds[static_cast<int>(body.Rule.Is)];
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          const auto form = [](const Statement& statement) {
            static const char* const kinds[] = {"all %s are %s", "some %s are %s", "no %s is %s",
                                                "some %s are not %s"};
            const char names[] = {'A', 'B', 'C'};
            std::string text = kinds[statement.Is];
            text.replace(text.find("%s"), 2, 1, names[statement.Subject]);
            text.replace(text.find("%s"), 2, 1, names[statement.Predicate]);
            return text;
          };
          std::string right;
          for (const Statement& option : body.Options) {
            if (Follows(body, option)) right = form(option);
          }
          return form(body.Premises[0]) + "; " + form(body.Premises[1]) + "; so " + right;
        } else {
          return "the one order the facts allow, place " + std::to_string(body.Rank + 1);
        }
      },
      question.Body);
}

void List(const std::vector<Question>& questions) {
  std::map<std::pair<Section, int>, int> blueprint;
  for (const Question& question : questions) {
    ++blueprint[{SectionOf(question.Kind), question.Band}];
    std::cout << question.Number << ". [" << SectionName(SectionOf(question.Kind)) << ", band "
              << question.Band << "] " << KindName(question.Kind) << ", rule: " << RuleOf(question)
              << " | " << question.Prompt;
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
  std::cout << "\nanswering without solving (a pick of k options holding the right one scores "
               "1/k; at most a third of the items a way applies to):\n";
  const std::vector<StrategyScore> scores = StrategyScores(questions);
  const StrategyScore* highest = nullptr;
  const auto rate = [](const StrategyScore& score) {
    return score.Applies == 0 ? 0.0 : score.Scored / score.Applies;
  };
  for (const StrategyScore& score : scores) {
    std::ostringstream line;
    line << std::fixed << std::setprecision(2) << "  " << score.Name << ": " << score.Scored
         << " of " << score.Applies << " (" << std::setprecision(0) << 100 * rate(score) << "%)";
    if (!score.Items.empty()) {
      line << ", right among its picks in";
      for (int number : score.Items) line << ' ' << number;
    }
    std::cout << line.str() << '\n';
    if (highest == nullptr || rate(score) > rate(*highest)) highest = &score;
  }
  if (highest != nullptr) {
    std::cout << std::fixed << std::setprecision(0) << "  the highest: " << highest->Name << ", "
              << 100 * rate(*highest) << "%\n";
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
  for (const std::string& shared : SharedFigures(questions)) {
    problems += "\n  " + shared + ", so one gives the other away";
  }
  if (!problems.empty()) throw std::logic_error("the set is not fit to draw:" + problems);
}

void Write(const std::vector<Question>& questions, const std::filesystem::path& folder) {
  for (const Question& question : questions) {
    const std::vector<unsigned char> jpeg =
        EncodeQuestionPicture(DrawQuestion(question), PageWords(question));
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
