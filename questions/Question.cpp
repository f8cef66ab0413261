/*
 * Names and groups question kinds, checks whether an option is right, and turns a question into
 * text lines and option texts or figures. A question's body is a variant, and each of the last
 * four functions visits it with a chain of compile-time branches, one for each body type or group
 * of types. Rightness is worked out afresh from the rule and data in the body, not read from a
 * stored answer. Option numbers are 1-based for callers and become 0-based indices inside.
 */
#include "questions/Question.h"

#include <type_traits>

namespace {

std::string Decimal(long long value) {
  return std::to_string(value);
}

// A separator follows each shown term, so the question mark takes the next place: "2, 4, 6, ?".
// With nothing shown the line is just "?".
std::string SeriesLine(const Series& series) {
  std::string line;
  for (long long term : series.Shown) line += Decimal(term) + ", ";
  return line + "?";
}

}  // namespace

std::string SectionName(Section section) {
  // The switch has no default label, so a compiler that warns about unhandled enumerators can
  // point to a newly added section here.
  switch (section) {
    case Section::FiguralSpatial:
      return "figural and spatial";
    case Section::Numeric:
      return "numeric";
    case Section::VerbalLogical:
      return "verbal and logical";
  }
  return {};
}

Section SectionOf(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::NumberSeries:
    case QuestionKind::NumberAnalogyKind:
    case QuestionKind::OddNumberKind:
    case QuestionKind::WordProblem:
      return Section::Numeric;
    case QuestionKind::FigureMatrixKind:
    case QuestionKind::FigureSeriesKind:
    case QuestionKind::RotationMirror:
    case QuestionKind::OddFigureKind:
      return Section::FiguralSpatial;
    case QuestionKind::WordAnalogyKind:
    case QuestionKind::Cipher:
    case QuestionKind::Classification:
    case QuestionKind::SyllogismKind:
    case QuestionKind::OrderingKind:
      return Section::VerbalLogical;
  }
  // Reached only by a value outside the enumerators; the function still has to return some
  // section.
  return Section::VerbalLogical;
}

std::string KindName(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::NumberSeries:
      return "number series";
    case QuestionKind::NumberAnalogyKind:
      return "number analogy";
    case QuestionKind::OddNumberKind:
      return "odd number out";
    case QuestionKind::WordProblem:
      return "word problem";
    case QuestionKind::FigureMatrixKind:
      return "figure matrix";
    case QuestionKind::FigureSeriesKind:
      return "figure series";
    case QuestionKind::RotationMirror:
      return "turn or mirror";
    case QuestionKind::OddFigureKind:
      return "odd figure out";
    case QuestionKind::WordAnalogyKind:
      return "word analogy";
    case QuestionKind::Cipher:
      return "cipher";
    case QuestionKind::Classification:
      return "classification";
    case QuestionKind::SyllogismKind:
      return "syllogism";
    case QuestionKind::OrderingKind:
      return "order by age";
  }
  return {};
}

// An option number outside 1 to OptionCount is simply not right. For the others the body's own
// rule is evaluated, so a body whose shown data break the rule can end up with no right option at
// all.
bool IsRightOption(const Question& question, int option) {
  if (option < 1 || option > OptionCount) return false;
  const auto index = static_cast<std::size_t>(option - 1);
  return std::visit(
      [&](const auto& body) -> bool {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          // The option is put in as the next term and the whole series is replayed, each term
          // against the ones before it. The first pass has an empty prefix and so checks the
          // opening value. For an arithmetic rule with A=2 and B=3, shown 2, 5, 8 accept only 11.
          std::vector<long long> terms = body.Shown;
          terms.push_back(body.Options[index]);
          for (std::size_t i = 0; i < terms.size(); ++i) {
            const std::span<const long long> before(terms.data(), i);
            if (terms[i] != NextTerm(body.Rule, before)) return false;
          }
          return true;
        } else if constexpr (std::is_same_v<Body, OddNumber>) {
          std::array<bool, OptionCount> has{};
          for (std::size_t i = 0; i < has.size(); ++i) {
            has[i] = HasProperty(body.Shared, body.Options[i]);
          }
          // SingledOut alone would also accept a number that is the only one to have the property,
          // so the odd one must lack it. For Even and 4, 8, 9, 10 the flags are true, true, false,
          // true, which makes option 3 right.
          return SingledOut(has) == static_cast<int>(index) && !has[index];
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          // The examples must follow the rule too; one that does not makes every option wrong.
          for (const auto& [from, to] : body.Examples) {
            if (Apply(body.Rule, from) != to) return false;
          }
          return Apply(body.Rule, body.Query) == body.Options[index];
        } else if constexpr (std::is_same_v<Body, Puzzle>) {
          // Tests the story itself and not the closed form in Solve, so the two can be checked
          // against each other.
          return Fits(body, body.Options[index]);
        } else if constexpr (std::is_same_v<Body, FigureMatrix>) {
          std::vector<Figure> grid = body.Cells;
          // Cells lacks only the bottom-right figure, so appending the option completes the grid
          // in row order.
          grid.push_back(body.Options[index]);
          return Obeys(body.Rule, grid);
        } else if constexpr (std::is_same_v<Body, FigureSeries>) {
          for (std::size_t i = 0; i < body.Cells.size(); ++i) {
            if (!(body.Cells[i] == SeriesTerm(body, static_cast<int>(i)))) return false;
          }
          // Cells are numbered from 0, so their count is the index of the figure that comes next.
          return body.Options[index] == SeriesTerm(body, static_cast<int>(body.Cells.size()));
        } else if constexpr (std::is_same_v<Body, FigureTransform>) {
          return body.Options[index] == Transformed(body);
        } else if constexpr (std::is_same_v<Body, OddFigure>) {
          // Only the trait in Rule decides here; the Listed traits are not consulted.
          std::array<int, OptionCount> values{};
          for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = TraitValue(body.Options[i], body.Rule);
          }
          return SingledOut(values) == static_cast<int>(index);
        } else if constexpr (std::is_same_v<Body, OddWord>) {
          std::array<std::string, OptionCount> values;
          for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = FeatureValue(body.Options[i], WordFeature::Category);
          }
          return SingledOut(values) == static_cast<int>(index);
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          // Both pairs are tested in the same direction, first word to second, so an option
          // related to the query the other way round need not pass.
          return Related(body.Rule, body.Example.first, body.Example.second) &&
                 Related(body.Rule, body.Query, body.Options[index]);
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          return Follows(body, body.Options[index]);
        } else if constexpr (std::is_same_v<Body, Ordering>) {
          const std::vector<std::vector<int>> orders = AgreeingOrders(body);
          // The facts must leave exactly one order, otherwise no option is right. Orders run from
          // the eldest, so Rank indexes the order directly and yields an index into People, which
          // is what the options hold.
          return orders.size() == 1 &&
                 orders.front().at(static_cast<std::size_t>(body.Rank)) == body.Options[index];
        } else {
          // The condition depends on Body, so it is evaluated only when a body type reaches this
          // branch. A new alternative in the variant then stops the build until it is handled.
          static_assert(UnhandledBody<Body>, "a question body this visitor does not handle");
        }
      },
      question.Body);
}

std::vector<std::string> StemLines(const Question& question) {
  return std::visit(
      [](const auto& body) -> std::vector<std::string> {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, Series>) {
          return {SeriesLine(body)};
        } else if constexpr (std::is_same_v<Body, OddNumber>) {
          std::string line;
          // The numbers to choose from are themselves the stem, so the options are listed here in
          // order, as in "4, 8, 9, 10". The separator is skipped while the line is still empty.
          for (long long item : body.Options) line += (line.empty() ? "" : ", ") + Decimal(item);
          return {line};
        } else if constexpr (std::is_same_v<Body, OddWord>) {
          std::string line;
          for (const Word& item : body.Options) line += (line.empty() ? "" : ", ") + item.Text;
          return {line};
        } else if constexpr (std::is_same_v<Body, NumberAnalogy>) {
          std::vector<std::string> lines;
          for (const auto& [from, to] : body.Examples) {
            lines.push_back(Decimal(from) + "  →  " + Decimal(to));
          }
          lines.push_back(Decimal(body.Query) + "  →  ?");
          return lines;
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          // A code rule turns one string into another and gets an arrow; word relations get a
          // dash. Example and query share the link so that they read alike.
          const std::string link = body.Rule.Is == WordRelation::Code ? "  →  " : " — ";
          return {body.Example.first + link + body.Example.second, body.Query + link + "?"};
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          return {StatementText(body, body.Premises[0]), StatementText(body, body.Premises[1])};
        } else if constexpr (std::is_same_v<Body, Ordering>) {
          std::vector<std::string> lines;
          for (const AgeFact& fact : body.Facts) lines.push_back(FactText(body, fact));
          return lines;
        } else if constexpr (std::is_same_v<Body, Puzzle> || std::is_same_v<Body, FigureMatrix> ||
                             std::is_same_v<Body, FigureSeries> ||
                             std::is_same_v<Body, FigureTransform> ||
                             std::is_same_v<Body, OddFigure>) {
          // These bodies give no stem lines. A puzzle's wording is built by PuzzleText, and the
          // others consist of figures.
          return {};
        } else {
          static_assert(UnhandledBody<Body>, "a question body this visitor does not handle");
        }
      },
      question.Body);
}

std::string OptionText(const Question& question, int option) {
  // There is no range test as in IsRightOption. Option 0 wraps to a huge index, and at() then
  // throws std::out_of_range, whereas the figure branch returns before using the index.
  const auto index = static_cast<std::size_t>(option - 1);
  return std::visit(
      [&](const auto& body) -> std::string {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, OddWord>) {
          return body.Options.at(index).Text;
        } else if constexpr (std::is_same_v<Body, WordAnalogy>) {
          return body.Options.at(index);
        } else if constexpr (std::is_same_v<Body, Syllogism>) {
          return StatementText(body, body.Options.at(index));
        } else if constexpr (std::is_same_v<Body, Ordering>) {
          // Two lookups: the option gives an index into People, and that gives the name.
          return body.People.at(static_cast<std::size_t>(body.Options.at(index))).Name;
        } else if constexpr (std::is_same_v<Body, Series> || std::is_same_v<Body, OddNumber> ||
                             std::is_same_v<Body, NumberAnalogy> || std::is_same_v<Body, Puzzle>) {
          return Decimal(body.Options.at(index));
        } else if constexpr (std::is_same_v<Body, FigureMatrix> ||
                             std::is_same_v<Body, FigureSeries> ||
                             std::is_same_v<Body, FigureTransform> ||
                             std::is_same_v<Body, OddFigure>) {
          return {};
        } else {
          static_assert(UnhandledBody<Body>, "a question body this visitor does not handle");
        }
      },
      question.Body);
}

// The counterpart of OptionText: figure bodies give their pictures here and empty text there, and
// the other bodies do the reverse. Element 0 belongs to option 1.
std::vector<Figure> OptionFigures(const Question& question) {
  return std::visit(
      [](const auto& body) -> std::vector<Figure> {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, FigureMatrix> || std::is_same_v<Body, FigureSeries> ||
                      std::is_same_v<Body, FigureTransform> || std::is_same_v<Body, OddFigure>) {
          // The two iterators select the vector's range constructor, so the figures are copied and
          // the result does not depend on the question's lifetime.
          return {body.Options.begin(), body.Options.end()};
        } else if constexpr (std::is_same_v<Body, Series> || std::is_same_v<Body, OddNumber> ||
                             std::is_same_v<Body, NumberAnalogy> || std::is_same_v<Body, Puzzle> ||
                             std::is_same_v<Body, OddWord> || std::is_same_v<Body, WordAnalogy> ||
                             std::is_same_v<Body, Syllogism> || std::is_same_v<Body, Ordering>) {
          return {};
        } else {
          static_assert(UnhandledBody<Body>, "a question body this visitor does not handle");
        }
      },
      question.Body);
}
