// Draws the sample question pictures: question_set FOLDER writes FOLDER/imagelib/qwe1.jpg ...
// qwe40.jpg; question_set --list prints each question with its right option.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/TestState.h"
#include "questions/QuestionSet.h"
#include "questions/canvas/Canvas.h"
#include "questions/painter/PageFrame.h"
#include "questions/painter/PageWords.h"
#include "questions/painter/QuestionPainter.h"

namespace {

// Builds the words for one figure from the parts it has. A count or line number of 0 means that
// part is absent, while for the dot and the hand 0 is a real value and only a negative one means
// absent. The turn is told only together with a piece, so a figure without one loses it here.
std::string Described(const Figure& figure) {
  std::string text;
  if (figure.Count > 0) {
    text +=
        std::to_string(figure.Count) + " " + FillName(figure.Paint) + " " + ShapeName(figure.Form);
  }
  if (figure.Lines != 0) text += " lines " + std::to_string(figure.Lines);
  if (figure.Dot >= 0) text += " dot " + std::to_string(figure.Dot);
  if (figure.Hand >= 0) text += " hand " + std::to_string(figure.Hand);
  if (figure.Shown != Piece::None) {
    text += " " + PieceName(figure.Shown) + (figure.Mirrored ? " mirrored" : "") + " turned " +
            std::to_string(figure.Turn);
  }
  return text.empty() ? "blank" : text.substr(text[0] == ' ' ? 1 : 0);
}

// Joins the values with commas and puts the separator before each value once text is no longer
// empty, so 5, 7 gives "5, 7" and an empty list gives "".
std::string Numbers(const std::vector<long long>& values) {
  std::string text;
  for (long long value : values) text += (text.empty() ? "" : ", ") + std::to_string(value);
  return text;
}

// A negative number brings its own sign from to_string, so only the others get a plus: -2 is
// written " -2", 3 is written " +3" and 0 is written " +0".
std::string Steps(const std::vector<std::pair<Trait, int>>& steps) {
  std::string text;
  for (const auto& [trait, step] : steps) {
    text += (text.empty() ? "" : ", ") + TraitName(trait) + (step < 0 ? " " : " +") +
            std::to_string(step);
  }
  return text;
}

// The letters in these phrases are explained by the values RuleOf prints after them: "add B, then
// B + C" with B 3 and C 1 reads as steps of 3, 4, 5. The switch has no default, so a compiler can
// warn when a new kind lacks its phrase; until it has one the text is empty. The other switches
// below work the same way.
const char* SeriesRuleText(SeriesKind kind) {
  switch (kind) {
    case SeriesKind::Arithmetic:
      return "add B";
    case SeriesKind::Geometric:
      return "multiply by B";
    case SeriesKind::GrowingStep:
      return "add B, then B + C, B + 2C...";
    case SeriesKind::MultiplyAdd:
      return "times B plus C";
    case SeriesKind::AlternatingAdd:
      return "add B and C in turn";
    case SeriesKind::InterleavedAddMultiply:
      return "two series in turn: +B and *D";
    case SeriesKind::SumOfThree:
      return "sum of the three before";
    case SeriesKind::SumOfTwoLess:
      return "sum of the two before less C";
    case SeriesKind::InterleavedGrowing:
      return "two series in turn, steps growing by B and by D";
    case SeriesKind::AddThenMultiply:
      return "add B and multiply by C in turn, the addend growing by D";
  }
  return "";
}

const char* PropertyText(NumberProperty::Kind kind) {
  switch (kind) {
    case NumberProperty::Even:
      return "even";
    case NumberProperty::Prime:
      return "prime";
    case NumberProperty::Square:
      return "square";
    case NumberProperty::MultipleOf:
      return "multiple of K";
  }
  return "";
}

// Worked through the phrases: with K 2 and M 3 the parity rule takes 8 to 4 and 5 to 16, and the
// reversed rule takes 47 to 47 + 74 = 121. RuleOf prints K and M for every kind, including those
// whose phrase does not mention them.
const char* TransformText(NumberTransform::Kind kind) {
  switch (kind) {
    case NumberTransform::Linear:
      return "x * K + M";
    case NumberTransform::ProductNext:
      return "x * (x + K)";
    case NumberTransform::ByParity:
      return "even x / K, odd x * M + 1";
    case NumberTransform::PlusReversed:
      return "x + x reversed";
  }
  return "";
}

const char* PatternText(AttributePattern::Kind kind) {
  switch (kind) {
    case AttributePattern::Constant:
      return "constant";
    case AttributePattern::ByRow:
      return "by row";
    case AttributePattern::ByColumn:
      return "by column";
    case AttributePattern::Latin:
      return "in a Latin square";
    case AttributePattern::Step:
      return "stepping on";
    case AttributePattern::Union:
      return "joined from the two before";
    case AttributePattern::Exclusive:
      return "from the two before, shared ones cancelled";
    case AttributePattern::RowAndColumn:
      return "its row's share joined with its column's";
  }
  return "";
}

const char* RelationText(WordRelation kind) {
  switch (kind) {
    case WordRelation::Opposite:
      return "opposite";
    case WordRelation::PartOfWhole:
      return "part of the whole";
    case WordRelation::ToolOfWorker:
      return "tool of the worker";
    case WordRelation::SmallToLarge:
      return "small to large";
    case WordRelation::Covering:
      return "what covers it";
    case WordRelation::Code:
      return "code";
  }
  return "";
}

// Each form must hold exactly two "%s", the subject's place first and the predicate's second,
// because RuleOf fills them by searching from the left.
const char* StatementForm(Statement::Kind kind) {
  switch (kind) {
    case Statement::All:
      return "all %s are %s";
    case Statement::Some:
      return "some %s are %s";
    case Statement::None:
      return "no %s is %s";
    case Statement::SomeNot:
      return "some %s are not %s";
  }
  return "";
}

// The rule an item is built on, as its author would state it.
std::string RuleOf(const Question& question) {
  // The lambda names std::string as its return type because std::visit needs one type from every
  // alternative, and some branches hand back a const char*. The tests are if constexpr so that
  // each body type compiles only its own branch; the members used in the others need not exist in
  // it.
  return std::visit(
      [](const auto& body) -> std::string {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          const SeriesRule& r = body.Rule;
          return std::string(SeriesRuleText(r.Kind)) + " (A " + std::to_string(r.A) + ", B " +
                 std::to_string(r.B) + ", C " + std::to_string(r.C) + ", D " + std::to_string(r.D) +
                 ")";
        } else if constexpr (std::is_same_v<Body, OddNumber>) {
          return "three are " + std::string(PropertyText(body.Shared.Is)) + " (K " +
                 std::to_string(body.Shared.K) + ")";
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          return std::string(TransformText(body.Rule.Is)) + " (K " + std::to_string(body.Rule.K) +
                 ", M " + std::to_string(body.Rule.M) + ")";
        } else if constexpr (std::is_same_v<Body, Puzzle>) {
          // For example, with P0 340, P1 60 and P2 80 the equation 60x + 80(x - 1) = 340 gives x =
          // 3, as 180 + 160 = 340. The bracket lists P in index order, so the total comes first.
          return "the second sets out an hour late: P1 x + P2 (x - 1) = P0 (" +
                 Numbers({body.P.begin(), body.P.end()}) + ")";
        } else if constexpr (std::is_same_v<Body, FigureMatrix>) {
          std::string text;
          for (const auto& [trait, pattern] : body.Rule.Patterns) {
            text += (text.empty() ? "" : ", ") + TraitName(trait) + " " + PatternText(pattern.Is);
          }
          return text;
        } else if constexpr (std::is_same_v<Body, FigureSeries>) {
          return "steps " + Steps(body.Steps) +
                 (body.Growths.empty() ? "" : "; each step grows by " + Steps(body.Growths));
        } else if constexpr (std::is_same_v<Body, FigureTransform>) {
          // The order in the text matters: mirroring and then turning a quarter clockwise gives
          // the same picture as turning a quarter anticlockwise and then mirroring.
          return std::string(body.Mirror ? "mirrored, then " : "") + "turned " +
                 std::to_string(body.Quarters) + " quarter(s) clockwise";
        } else if constexpr (std::is_same_v<Body, OddFigure>) {
          return "the odd one differs in " + TraitName(body.Rule);
        } else if constexpr (std::is_same_v<Body, OddWord>) {
          std::string text;
          // The categories stand in option order, so the one that differs shows by its place which
          // option is odd.
          for (const Word& word : body.Options) text += (text.empty() ? "" : ", ") + word.Category;
          return "meaning: " + text;
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          return RelationText(body.Rule.Is);
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          // Fills the first "%s" left in the text, then the next: "all %s are %s" with subject 0
          // and predicate 2 becomes "all A are %s", then "all A are C". Both indices must lie in 0
          // to 2. A kind StatementForm does not know gives an empty text, in which find fails and
          // replace throws std::out_of_range.
          const auto form = [](const Statement& statement) {
            const char names[] = {'A', 'B', 'C'};
            std::string text = StatementForm(statement.Is);
            text.replace(text.find("%s"), 2, 1, names[statement.Subject]);
            text.replace(text.find("%s"), 2, 1, names[statement.Predicate]);
            return text;
          };
          std::string right;
          for (const Statement& option : body.Options) {
            // The conclusion is worked out from the premises, not read from the answer key. If
            // several options followed, the last would be shown, and if none did, the rule would
            // end in "so "; Check is what insists on a single right option.
            if (Follows(body, option)) right = form(option);
          }
          return form(body.Premises[0]) + "; " + form(body.Premises[1]) + "; so " + right;
        } else if constexpr (std::is_same_v<Body, Ordering>) {
          return "the one order the facts allow, place " + std::to_string(body.Rank + 1);
        } else {
          // The condition depends on Body, so it is evaluated only for an alternative that no
          // branch above takes. A new question body therefore stops the build here until it gets a
          // description.
          static_assert(UnhandledBody<Body>, "a question body this listing does not describe");
        }
      },
      question.Body);
}

std::string Judged(const Judgement& judgement) {
  return std::to_string(judgement.Rules) + (judgement.Rules == 1 ? " rule" : " rules") +
         (judgement.Nested ? ", nested" : "") + ", " + std::to_string(judgement.Seconds) + " s";
}

// Prints four parts in turn: the questions, the count by section and band, the judged effort by
// band, and the scores of answering by strategy. It does not test the set. The judgements come
// from SampleJudgements and not from the questions passed in, so the two must be kept in step.
void List(const std::vector<Question>& questions) {
  std::map<std::pair<Section, int>, int> blueprint;
  const std::vector<Judgement>& judgements = SampleJudgements();
  for (const Question& question : questions) {
    ++blueprint[{SectionOf(question.Kind), question.Band}];
    std::cout << question.Number << ". [" << SectionName(SectionOf(question.Kind)) << ", band "
              << question.Band << "] " << KindName(question.Kind) << ", rule: " << RuleOf(question)
              << " | " << question.Prompt;
    for (const std::string& line : StemLines(question)) std::cout << " | " << line;
    std::cout << " | options:";
    // An empty list means the options are not figures and are printed as text. Otherwise it must
    // hold OptionCount figures, option 1 at index 0.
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
      // Indexing the map adds a pair not met before with the value 0, so an empty cell prints as
      // 0. A question with a band outside 1 to 4 would be counted in the map but appear in neither
      // the row nor its total.
      std::cout << ' ' << blueprint[{section, band}];
      total += blueprint[{section, band}];
    }
    std::cout << "  (" << total << ")\n";
  }
  std::cout << "\njudged (the rules held at once, nested when one sits inside another, and the "
               "seconds a strong adult is judged to need; not measured):\n";
  for (int band = 1; band <= 4; ++band) {
    std::vector<int> seconds;
    int separating = 0, count = 0;
    std::cout << "  band " << band << ":\n";
    for (const Judgement& judgement : judgements) {
      // The band follows from the number here, ten questions to each: 1 to 10 give 1, 11 gives 10
      // / 10 + 1 = 2, and 40 gives 39 / 10 + 1 = 4. The blueprint above uses the question's own
      // Band, so renumbering has to keep both in agreement.
      if ((judgement.Number - 1) / 10 + 1 != band) continue;
      std::cout << "    " << judgement.Number << ". " << Judged(judgement) << ": "
                << judgement.Needs << '\n';
      seconds.push_back(judgement.Seconds);
      separating += SeparatesAtTheTop(judgement);
      ++count;
    }
    // Sorting makes the first and last entries the shortest and longest times. Each band needs at
    // least one judgement, since front and back have no meaning on an empty vector.
    std::sort(seconds.begin(), seconds.end());
    const int total = std::accumulate(seconds.begin(), seconds.end(), 0);
    std::cout << "    " << total << " s in all, " << seconds.front() << " to " << seconds.back()
              << " s; " << separating << " of " << count
              << " need three rules or a nested one and more than a minute\n";
  }
  std::cout << "\nanswering without solving (a pick of k options holding the right one scores "
               "1/k; at most a third of the items a way applies to):\n";
  const std::vector<StrategyScore> scores = StrategyScores(questions);
  // Points into scores, which must stay unchanged and alive until the last line is printed.
  const StrategyScore* highest = nullptr;
  // A strategy that applies to no item rates 0 instead of dividing by zero. A score of 3.5 over 14
  // items rates 0.25, printed as 25%.
  const auto rate = [](const StrategyScore& score) {
    return score.Applies == 0 ? 0.0 : score.Scored / score.Applies;
  };
  for (const StrategyScore& score : scores) {
    // A stream for each line keeps the fixed format and changing precision off std::cout: two
    // decimals for the score, then none for the percentage.
    std::ostringstream line;
    line << std::fixed << std::setprecision(2) << "  " << score.Name << ": " << score.Scored
         << " of " << score.Applies << " (" << std::setprecision(0) << 100 * rate(score) << "%)";
    if (!score.Items.empty()) {
      line << ", right among its picks in";
      for (int number : score.Items) line << ' ' << number;
    }
    std::cout << line.str() << '\n';
    // The comparison is strict, so the first of several equal strategies is kept.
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
  // Problems are gathered over the whole set and thrown together, so one run reports everything
  // that has to be mended.
  std::string problems;
  for (const Question& question : questions) {
    const std::string number = "question " + std::to_string(question.Number);
    // Collects the digits of all options the rule accepts. Options 2 and 4 both right give "24",
    // none gives "", and neither matches a key that names one option, so ambiguous and unsolvable
    // questions are caught by the same comparison.
    std::string right;
    for (int option = 1; option <= OptionCount; ++option) {
      if (IsRightOption(question, option)) right += std::to_string(option);
    }
    // Question 1 is entry 0. The bounds-checked at makes a number outside the table throw instead
    // of reading past it.
    const std::string_view key = AnswerKeyTable.at(static_cast<std::size_t>(question.Number - 1));
    if (right != key) {
      problems += "\n  " + number + ": right options \"" + right + "\", the key expects \"" +
                  std::string(key) + "\"";
    }
    for (const std::string& shortcut : ShortcutsToTheAnswer(question)) {
      problems += "\n  " + number + " can be answered without solving it: " + shortcut;
    }
  }
  // These two checks need the whole set at once, as they look for what shows only across
  // questions.
  for (const std::string& shortcut : SetShortcuts(questions)) {
    problems += "\n  the set can be answered without solving it: " + shortcut;
  }
  for (const std::string& shared : SharedFigures(questions)) {
    problems += "\n  " + shared + ", so one gives the other away";
  }
  if (!problems.empty()) throw std::logic_error("the set is not fit to draw:" + problems);
}

// Works question by question, so a failure part way leaves the pictures already written in the
// folder.
void Write(const std::vector<Question>& questions, const std::filesystem::path& folder) {
  for (const Question& question : questions) {
    // The picture is fully encoded before its file is opened, so an error in drawing or encoding
    // leaves an earlier picture of that number untouched.
    const std::vector<unsigned char> jpeg =
        EncodeQuestionPicture(DrawQuestion(question), PageWords(question));
    const std::filesystem::path path = folder / QuestionPicturePath(question.Number);
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps Windows from expanding newline bytes inside the JPEG data, which would
    // corrupt it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()),
              static_cast<std::streamsize>(jpeg.size()));
    // Closing writes out what is still buffered and can itself fail, so the state is tested only
    // afterwards. That single test covers opening, writing and closing.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

// Returns 2 for wrong usage, 1 when anything below throws, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: question_set FOLDER | --list\n";
    return 2;
  }
  const std::string target = argv[1];
  try {
    const std::vector<Question> questions = SampleQuestions();
    // The listing comes before the check, so a set that fails can still be read in full; the run
    // then reports the problems and returns 1. When drawing, the check comes before the first file
    // is written.
    if (target == "--list") List(questions);
    Check(questions);
    if (target == "--list") return 0;
    // Created only after the listing has returned, and kept until the end of the try block so that
    // it spans both the font query and all drawing.
    const CanvasSession session;
    // A missing face is only a warning: drawing goes on with the substitute, and the exit code
    // stays 0 if the rest succeeds.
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
