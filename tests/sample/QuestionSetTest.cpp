#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/TestState.h"
#include "questions/QuestionSet.h"

namespace {

const std::vector<Question>& Set() {
  static const std::vector<Question> set = SampleQuestions();
  return set;
}

int KeyOption(int number) {
  return std::stoi(std::string(AnswerKeyTable[static_cast<std::size_t>(number - 1)]));
}

template <typename Body>
std::vector<std::pair<int, const Body*>> BodiesOf() {
  std::vector<std::pair<int, const Body*>> bodies;
  for (const Question& question : Set()) {
    if (const auto* body = std::get_if<Body>(&question.Body)) {
      bodies.emplace_back(question.Number, body);
    }
  }
  return bodies;
}

// A third of the set in each part, every part in every band, the bands in order of the numbers.
TEST(SampleQuestionSet, FollowsTheBlueprint) {
  ASSERT_EQ(Set().size(), static_cast<std::size_t>(QuestionCount));
  std::map<Section, int> perSection;
  std::map<std::pair<Section, int>, int> perBand;
  for (std::size_t i = 0; i < Set().size(); ++i) {
    const Question& question = Set()[i];
    EXPECT_EQ(question.Number, static_cast<int>(i) + 1);
    EXPECT_FALSE(question.Prompt.empty());
    EXPECT_EQ(question.Band, static_cast<int>(i) / 10 + 1) << "question " << question.Number;
    ++perSection[SectionOf(question.Kind)];
    ++perBand[{SectionOf(question.Kind), question.Band}];
  }
  for (Section section : {Section::FiguralSpatial, Section::Numeric, Section::VerbalLogical}) {
    EXPECT_GE(perSection[section], 13) << SectionName(section);
    EXPECT_LE(perSection[section], 14) << SectionName(section);
    for (int band = 1; band <= 4; ++band) {
      EXPECT_GE((perBand[{section, band}]), 3) << SectionName(section) << ", band " << band;
    }
  }
}

// Band 4 holds at least eight items that need three rules at once or a nested one and more than a
// minute, and each band takes longer than the one before.
TEST(SampleQuestionSet, HasATopThatSeparates) {
  const std::vector<Judgement>& judgements = SampleJudgements();
  ASSERT_EQ(judgements.size(), Set().size());
  std::map<int, int> seconds, slowest, quickest;
  int separating = 0;
  for (std::size_t i = 0; i < judgements.size(); ++i) {
    const Judgement& judgement = judgements[i];
    const Question& question = Set()[i];
    ASSERT_EQ(judgement.Number, question.Number);
    const int band = question.Band;
    seconds[band] += judgement.Seconds;
    slowest[band] = std::max(slowest[band], judgement.Seconds);
    quickest[band] =
        quickest.contains(band) ? std::min(quickest[band], judgement.Seconds) : judgement.Seconds;
    separating += band == 4 && SeparatesAtTheTop(judgement);
    // No judgement may count fewer rules than the item is built on.
    if (const auto* matrix = std::get_if<FigureMatrix>(&question.Body)) {
      EXPECT_GE(judgement.Rules, static_cast<int>(matrix->Rule.Patterns.size()))
          << "question " << question.Number;
    } else if (const auto* series = std::get_if<FigureSeries>(&question.Body)) {
      EXPECT_GE(judgement.Rules, static_cast<int>(series->Steps.size()))
          << "question " << question.Number;
      EXPECT_EQ(judgement.Nested, !series->Growths.empty()) << "question " << question.Number;
    } else if (const auto* ordering = std::get_if<Ordering>(&question.Body)) {
      EXPECT_EQ(judgement.Rules, static_cast<int>(ordering->Facts.size()))
          << "question " << question.Number;
    } else if (std::holds_alternative<Syllogism>(question.Body)) {
      EXPECT_GE(judgement.Rules, 2) << "question " << question.Number;
    }
  }
  EXPECT_GE(separating, 8);
  for (int band = 2; band <= 4; ++band) EXPECT_GT(seconds[band], seconds[band - 1]) << band;
  EXPECT_GT(quickest[3], slowest[1]);
  EXPECT_GT(quickest[4], slowest[2]);
}

class EachSampleQuestion : public testing::TestWithParam<int> {
 protected:
  const Question& Current() const { return Set().at(static_cast<std::size_t>(GetParam() - 1)); }
};

TEST_P(EachSampleQuestion, HasExactlyOneRightOptionWhereTheKeyExpectsIt) {
  std::vector<int> right;
  for (int option = 1; option <= OptionCount; ++option) {
    if (IsRightOption(Current(), option)) right.push_back(option);
  }
  EXPECT_EQ(right, std::vector<int>{KeyOption(GetParam())});
}

TEST_P(EachSampleQuestion, ShowsFourDifferentOptions) {
  const std::vector<Figure> figures = OptionFigures(Current());
  if (!figures.empty()) {
    ASSERT_EQ(figures.size(), static_cast<std::size_t>(OptionCount));
    for (std::size_t i = 0; i < figures.size(); ++i) {
      for (std::size_t j = i + 1; j < figures.size(); ++j) {
        EXPECT_FALSE(figures[i] == figures[j]) << i + 1 << " and " << j + 1;
      }
    }
    return;
  }
  std::set<std::string> texts;
  for (int option = 1; option <= OptionCount; ++option) {
    const std::string text = OptionText(Current(), option);
    EXPECT_FALSE(text.empty()) << option;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(OptionCount));
}

// Figure items and codes are judged on what the options look like; odd-one-out items on the
// properties they list.
TEST_P(EachSampleQuestion, OffersNoShortcutToTheAnswer) {
  const QuestionKind kind = Current().Kind;
  if (kind == QuestionKind::FigureMatrixKind || kind == QuestionKind::FigureSeriesKind ||
      kind == QuestionKind::RotationMirror || kind == QuestionKind::Cipher) {
    EXPECT_FALSE(SurfaceShortcuts(Current()).empty());
  }
  for (const std::string& shortcut : ShortcutsToTheAnswer(Current())) ADD_FAILURE() << shortcut;
}

INSTANTIATE_TEST_SUITE_P(Numbers1To40, EachSampleQuestion, testing::Range(1, QuestionCount + 1));

TEST(SampleQuestionSet, RewardsNoWayOfAnsweringWithoutSolving) {
  for (const std::string& shortcut : SetShortcuts(Set())) ADD_FAILURE() << shortcut;
  for (const std::string& shared : SharedFigures(Set())) ADD_FAILURE() << shared;
  // The check itself: a set whose right numbers are all the second smallest is refused.
  std::vector<Question> middling;
  for (int number : {1, 4, 16, 21})
    middling.push_back(Set().at(static_cast<std::size_t>(number - 1)));
  const std::vector<std::string> found = SetShortcuts(middling);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front(),
            "the second smallest number offered scores 4 of the 4 items it applies to: 1 4 16 21");
}

// ---- The shortcut check itself, on items built with a shortcut ---------------------------------

Figure PieceAt(int turn, bool mirrored) {
  Figure figure;
  figure.Shown = Piece::Hook;
  figure.Turn = turn;
  figure.Mirrored = mirrored;
  return figure;
}

Question MatrixWith(const std::array<Figure, OptionCount>& options) {
  AttributePattern forms{AttributePattern::ByRow, {0, 1, 2}};
  AttributePattern counts{AttributePattern::ByColumn, {1, 2, 3}};
  FigureMatrix matrix{
      {Shapes(Shape::Circle, 1, Fill::Empty), {{Trait::Form, forms}, {Trait::Count, counts}}},
      {},
      options};
  for (int cell = 0; cell + 1 < MatrixSize * MatrixSize; ++cell) {
    matrix.Cells.push_back(FigureAt(matrix.Rule, cell / MatrixSize, cell % MatrixSize));
  }
  return {1, QuestionKind::FigureMatrixKind, 1, "?", matrix};
}

Question CodeWith(const std::array<std::string, OptionCount>& options) {
  return {1, QuestionKind::Cipher, 1, "?",
          WordAnalogy{{WordRelation::Code, 1, false}, {"КОТ", "ЛПУ"}, "ДОМ", options}};
}

Question TurnWith(const std::array<Figure, OptionCount>& options) {
  return {1, QuestionKind::RotationMirror, 1, "?",
          FigureTransform{PieceAt(0, false), false, 1, options}};
}

Question WordsWith(const std::array<Word, OptionCount>& words) {
  return {1, QuestionKind::Classification, 1, "?", OddWord{words}};
}

// игла — портной, кисть — ?; the right option is the first.
Question ToolOfWorkerWith(const std::array<std::string, OptionCount>& options, int number = 1) {
  const Relation rule{WordRelation::ToolOfWorker, 0, false};
  return {number, QuestionKind::WordAnalogyKind, 3, "?",
          WordAnalogy{rule, {"игла", "портной"}, "кисть", options}};
}

// All tourists are anglers, all anglers are gardeners; the right conclusion is the first.
Question ConclusionsWith(const std::array<Statement, OptionCount>& options) {
  Syllogism body{{Term{"туристы", "турист", "туристом", "туристами"},
                  Term{"рыбаки", "рыбак", "рыбаком", "рыбаками"},
                  Term{"садоводы", "садовод", "садоводом", "садоводами"}},
                 {Statement{Statement::All, 0, 1}, Statement{Statement::All, 1, 2}},
                 options};
  return {1, QuestionKind::SyllogismKind, 1, "?", body};
}

Question SeriesWith(const SeriesRule& rule, int shown,
                    const std::array<long long, OptionCount>& options) {
  Series series{rule, {}, options};
  for (int i = 0; i < shown; ++i) series.Shown.push_back(NextTerm(rule, series.Shown));
  return {1, QuestionKind::NumberSeries, 1, "?", series};
}

// Lines joined from the first two cells of each row; the right option is the first.
Question JoinedLinesWith(const std::array<int, OptionCount>& lines) {
  using namespace Stroke;
  AttributePattern joined{AttributePattern::Union, {Top, Left | Right, Bottom | Rising}, {}, 1};
  joined.Second = {Falling, Level, Upright | Top};
  FigureMatrix matrix{{Figure{}, {{Trait::Lines, joined}}}, {}, {}};
  for (int cell = 0; cell + 1 < MatrixSize * MatrixSize; ++cell) {
    matrix.Cells.push_back(FigureAt(matrix.Rule, cell / MatrixSize, cell % MatrixSize));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) matrix.Options[i].Lines = lines[i];
  return {1, QuestionKind::FigureMatrixKind, 2, "?", matrix};
}

// Who is the eldest: Дима, older than Оля, older than Катя, older than Вера.
Question EldestWith(const std::array<int, OptionCount>& options) {
  Ordering body{{{"Оля", "Оли", false},
                 {"Катя", "Кати", false},
                 {"Дима", "Димы", true},
                 {"Вера", "Веры", false}},
                {{2, 0, false}, {0, 1, false}, {1, 3, false}},
                0,
                options};
  return {1, QuestionKind::OrderingKind, 2, "?", body};
}

// Who is the eldest: the same four, the facts told in the given order.
Question EldestToldAs(const std::vector<AgeFact>& facts,
                      const std::array<int, OptionCount>& options, int number = 1) {
  Question question = EldestWith(options);
  question.Number = number;
  std::get<Ordering>(question.Body).Facts = facts;
  return question;
}

// All tourists are anglers, all anglers are gardeners, with the conclusions given.
Question ConclusionsOf(const std::array<Statement, OptionCount>& options, int number = 1) {
  Question question = ConclusionsWith(options);
  question.Number = number;
  return question;
}

struct ShortcutCase {
  const char* name;
  Question question;
  const char* expected;  // the start of a shortcut the check must name
};

class ShortcutCheck : public testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutCheck, NamesTheShortcut) {
  const std::vector<std::string> found = ShortcutsToTheAnswer(GetParam().question);
  EXPECT_TRUE(std::any_of(
      found.begin(), found.end(),
      [](const std::string& shortcut) { return shortcut.starts_with(GetParam().expected); }))
      << "found " << found.size() << " shortcuts";
}

INSTANTIATE_TEST_SUITE_P(
    FlawedItems, ShortcutCheck,
    testing::Values(
        // Each wrong option differs from the right one (3 triangles) in one property only.
        ShortcutCase{"MatrixOneChangeEach",
                     MatrixWith({Shapes(Shape::Triangle, 3, Fill::Empty),
                                 Shapes(Shape::Triangle, 2, Fill::Empty),
                                 Shapes(Shape::Square, 3, Fill::Empty),
                                 Shapes(Shape::Triangle, 3, Fill::Black)}),
                     "the most common value of every property"},
        // Balanced, but every wrong option repeats a cell of the matrix.
        ShortcutCase{"MatrixOnlyNewOption",
                     MatrixWith({Shapes(Shape::Triangle, 3, Fill::Empty),
                                 Shapes(Shape::Triangle, 2, Fill::Empty),
                                 Shapes(Shape::Square, 3, Fill::Empty),
                                 Shapes(Shape::Square, 2, Fill::Empty)}),
                     "the only option that repeats no shown cell"},
        // Balanced, but only the right option is made of forms and counts the cells show.
        ShortcutCase{"MatrixOnlyFamiliarOption",
                     MatrixWith({Shapes(Shape::Triangle, 3, Fill::Empty),
                                 Shapes(Shape::Triangle, 4, Fill::Empty),
                                 Shapes(Shape::Diamond, 3, Fill::Empty),
                                 Shapes(Shape::Diamond, 4, Fill::Empty)}),
                     "the only option made of what the cells show"},
        // The same, letter by letter: ЕПН is the majority of the options.
        ShortcutCase{"CodeOneLetterEach", CodeWith({"ЕПМ", "ЕПН", "ГПН", "ЕРН"}),
                     "the most common value of every property"},
        // The only piece not mirrored is the right one, whatever the turn.
        ShortcutCase{
            "TurnOnlyOneUnmirrored",
            TurnWith({PieceAt(1, false), PieceAt(1, true), PieceAt(2, true), PieceAt(3, true)}),
            "the option alone in some property"},
        // The vegetable is also the only feminine word: two rules single out options.
        ShortcutCase{"WordsSecondRule",
                     WordsWith({Word{"яблоко", "фрукт"}, Word{"груша", "фрукт"},
                                Word{"слива", "фрукт"}, Word{"морковь", "овощ"}}),
                     "gender singles out option 1"},
        // Three words of two syllables and one of one: the length points at the answer too.
        ShortcutCase{"WordsSyllables",
                     WordsWith({Word{"бегать", "движение"}, Word{"прыгать", "движение"},
                                Word{"спать", "покой"}, Word{"плавать", "движение"}}),
                     "syllables singles out option 3"},
        // The worker is the longest word of the four.
        ShortcutCase{"LongestWordAnswer",
                     ToolOfWorkerWith({"художник", "краска", "холст", "картина"}),
                     "the longest option by letters"},
        // As long as another option, but the only one naming someone alive.
        ShortcutCase{"OnlyAnimateNoun",
                     ToolOfWorkerWith({"художник", "картина", "страница", "краска"}),
                     "the word alone in animacy"},
        // The conclusion says "все" like both premises and names the two groups as they do; the
        // wrong ones take other forms.
        ShortcutCase{
            "ConclusionWordedLikeThePremises",
            ConclusionsWith({Statement{Statement::All, 0, 2}, Statement{Statement::None, 0, 2},
                             Statement{Statement::SomeNot, 2, 0},
                             Statement{Statement::SomeNot, 1, 0}}),
            "the option sharing the most words with the statements"},
        ShortcutCase{"OnlyMaleName", EldestWith({2, 0, 1, 3}), "the only male name"},
        // 3, 7, 11, 15, 19: the only odd number offered.
        ShortcutCase{"OnlyOddNumber",
                     SeriesWith({SeriesKind::Arithmetic, 3, 4}, 4, {19, 20, 22, 24}),
                     "the only odd option"},
        // 3, 9, 27: only 81 is a multiple of 27 (and of 9).
        ShortcutCase{"OnlyMultipleOfAShownNumber",
                     SeriesWith({SeriesKind::Geometric, 3, 3}, 3, {81, 80, 83, 84}),
                     "the only multiple of a number shown"},
        // Every wrong option adds a line to the right one.
        ShortcutCase{
            "FewestLines",
            JoinedLinesWith(
                {Stroke::Top | Stroke::Bottom | Stroke::Rising | Stroke::Upright,
                 Stroke::Top | Stroke::Bottom | Stroke::Rising | Stroke::Upright | Stroke::Left,
                 Stroke::Top | Stroke::Bottom | Stroke::Rising | Stroke::Upright | Stroke::Right,
                 Stroke::Top | Stroke::Bottom | Stroke::Rising | Stroke::Upright | Stroke::Level}),
            "the option with the fewest lines"},
        // The one conclusion that leaves out the anglers, whom both premises name.
        ShortcutCase{"OnlyConclusionWithoutTheMiddleTerm",
                     ConclusionsWith(
                         {Statement{Statement::All, 0, 2}, Statement{Statement::All, 1, 0},
                          Statement{Statement::SomeNot, 2, 1}, Statement{Statement::None, 1, 0}}),
                     "the conclusion without the middle term"},
        // «Некоторые рыбаки — садоводы» follows, and is the one option naming the anglers.
        ShortcutCase{"OnlyConclusionWithTheMiddleTerm",
                     ConclusionsWith(
                         {Statement{Statement::Some, 1, 2}, Statement{Statement::All, 2, 0},
                          Statement{Statement::SomeNot, 0, 2}, Statement{Statement::None, 0, 2}}),
                     "the conclusion with the middle term"},
        // Two universal affirmative premises, and the one universal affirmative conclusion.
        ShortcutCase{"OnlyConclusionInTheAtmosphere",
                     ConclusionsWith(
                         {Statement{Statement::All, 0, 2}, Statement{Statement::None, 0, 2},
                          Statement{Statement::SomeNot, 2, 0}, Statement{Statement::None, 2, 0}}),
                     "the conclusion in the premises' atmosphere"},
        // «Дима старше Оли» told last: the eldest is who the last fact is about.
        ShortcutCase{"AnswerTheLastFactIsAbout",
                     EldestToldAs({{0, 1, false}, {1, 3, false}, {2, 0, false}}, {2, 0, 1, 3}),
                     "the person the last fact is about"},
        // A word outside everyday speech, whose traits the check does not know.
        ShortcutCase{"WordOutsideTheEverydayList",
                     ToolOfWorkerWith({"художник", "скальпель", "холст", "картина"}),
                     "«скальпель» is not among the everyday words"}),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

// A tie for the longest leaves a guess between two, which no single item is refused for; over the
// set those guesses add up, and half of the items is more than a third.
TEST(ShortcutCheck, CountsAGuessAmongTiedPicksOverTheSet) {
  std::vector<Question> tied;
  for (int number = 1; number <= 3; ++number) {
    tied.push_back(ToolOfWorkerWith({"художник", "страница", "холст", "краска"}, number));
  }
  const std::vector<std::string> perItem = ShortcutsToTheAnswer(tied.front());
  EXPECT_EQ(std::count(perItem.begin(), perItem.end(), "the longest option by letters"), 0);
  const std::vector<StrategyScore> scores = StrategyScores(tied);
  const auto longest = std::find_if(scores.begin(), scores.end(), [](const StrategyScore& score) {
    return score.Name == "the longest option by letters";
  });
  ASSERT_NE(longest, scores.end());
  EXPECT_EQ(longest->Applies, 3);
  EXPECT_DOUBLE_EQ(longest->Scored, 1.5);
  const std::vector<std::string> found = SetShortcuts(tied);
  EXPECT_NE(
      std::find(found.begin(), found.end(),
                "the longest option by letters scores 1.5 of the 3 items it applies to: 1 2 3"),
      found.end());
}

// Three ordering items answered at one place, and answered by a person the last fact names: each
// is a way through the set a test-taker may find without ordering anyone.
TEST(ShortcutCheck, RefusesOrderingItemsAnsweredAlikeOrFromTheLastFact) {
  const std::vector<AgeFact> lastNamesTheEldest = {{0, 1, false}, {1, 3, false}, {2, 0, false}};
  std::vector<Question> alike;
  for (int number = 1; number <= 3; ++number) {
    alike.push_back(EldestToldAs(lastNamesTheEldest, {2, 0, 1, 3}, number));
  }
  const std::vector<std::string> found = SetShortcuts(alike);
  EXPECT_NE(
      std::find(found.begin(), found.end(), "every order by age item is answered by option 1"),
      found.end());
  EXPECT_NE(std::find(found.begin(), found.end(),
                      "a person named in the last fact scores 1.5 of the 3 items it applies to: "
                      "1 2 3"),
            found.end());
  EXPECT_NE(std::find(found.begin(), found.end(),
                      "the place the item of the same kind before was answered at scores 2 of "
                      "the 2 items it applies to: 2 3"),
            found.end());
  // Told with the eldest first and the right one moved on, none of these ways is left (the only
  // male name still is one: Дима is the eldest).
  std::vector<Question> apart;
  const std::vector<AgeFact> lastNamesOthers = {{2, 0, false}, {0, 1, false}, {1, 3, false}};
  apart.push_back(EldestToldAs(lastNamesOthers, {2, 0, 1, 3}, 1));
  apart.push_back(EldestToldAs(lastNamesOthers, {0, 2, 1, 3}, 2));
  apart.push_back(EldestToldAs(lastNamesOthers, {0, 1, 2, 3}, 3));
  for (const std::string& shortcut : SetShortcuts(apart)) {
    for (const char* way : {"every order by age item", "a person named in the last fact",
                            "the place the item of the same kind before"}) {
      EXPECT_FALSE(shortcut.starts_with(way)) << shortcut;
    }
  }
}

// Syllogisms whose right conclusion is always the one without the middle term, or the one in the
// premises' atmosphere, give the set away even where each item leaves a guess among two.
TEST(ShortcutCheck, CountsTheMiddleTermAndTheAtmosphereOverTheSet) {
  using St = Statement;
  std::vector<Question> set;
  for (int number = 1; number <= 3; ++number) {
    set.push_back(ConclusionsOf(
        {St{St::All, 0, 2}, St{St::All, 2, 0}, St{St::SomeNot, 1, 0}, St{St::None, 1, 2}}, number));
  }
  EXPECT_TRUE(ShortcutsToTheAnswer(set.front()).empty());
  const std::vector<std::string> found = SetShortcuts(set);
  for (const char* expected :
       {"the conclusion without the middle term scores 1.5 of the 3 items it applies to: 1 2 3",
        "the conclusion in the premises' atmosphere scores 1.5 of the 3 items it applies to: 1 2 "
        "3"}) {
    EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected;
  }
}

// Two items showing one piece, or one figure among the options, lean on each other.
TEST(ShortcutCheck, FindsItemsThatShowTheSameFigure) {
  Question turn =
      TurnWith({PieceAt(1, false), PieceAt(3, false), PieceAt(1, true), PieceAt(3, true)});
  Question odd{
      2, QuestionKind::OddFigureKind, 3, "?",
      OddFigure{Trait::Mirrored,
                {Trait::Turn},
                {PieceAt(0, false), PieceAt(1, true), PieceAt(2, false), PieceAt(3, false)}}};
  const std::vector<Question> pieces = {turn, odd};
  EXPECT_EQ(SharedFigures(pieces),
            std::vector<std::string>{"questions 1 and 2 both show the hook"});
  Question first =
      MatrixWith({Shapes(Shape::Triangle, 3, Fill::Empty), Shapes(Shape::Triangle, 4, Fill::Empty),
                  Shapes(Shape::Square, 3, Fill::Empty), Shapes(Shape::Square, 4, Fill::Empty)});
  Question second = first;
  second.Number = 7;
  std::get<FigureMatrix>(second.Body).Options[0] = Shapes(Shape::Diamond, 1, Fill::Grey);
  const std::vector<Question> matrices = {first, second};
  EXPECT_EQ(SharedFigures(matrices),
            std::vector<std::string>{"questions 1 and 7 show the same figure among the options"});
}

TEST(ShortcutCheck, PassesBalancedDistractors) {
  // Over form and count each value is held by two options; two options repeat no cell, two bring
  // in a count no cell has.
  const Question matrix =
      MatrixWith({Shapes(Shape::Triangle, 3, Fill::Empty), Shapes(Shape::Triangle, 4, Fill::Empty),
                  Shapes(Shape::Square, 3, Fill::Empty), Shapes(Shape::Square, 4, Fill::Empty)});
  ASSERT_TRUE(IsRightOption(matrix, 1));
  EXPECT_TRUE(ShortcutsToTheAnswer(matrix).empty());
  const Question turn =
      TurnWith({PieceAt(1, false), PieceAt(3, false), PieceAt(1, true), PieceAt(3, true)});
  ASSERT_TRUE(IsRightOption(turn, 1));
  EXPECT_TRUE(ShortcutsToTheAnswer(turn).empty());
}

// ---- Rules and their distractors
// -----------------------------------------------------------------

// A test-taker may see a simpler rule than the one the question was built on; none of those may
// lead to a wrong option.
std::optional<long long> SimplerRulePredicts(const std::vector<long long>& terms, int family) {
  const std::size_t n = terms.size();
  const auto fits = [&](std::size_t from, auto&& next) {
    for (std::size_t i = from; i < n; ++i) {
      if (terms[i] != next(i)) return false;
    }
    return true;
  };
  switch (family) {
    case 0: {  // the same difference
      const long long step = terms[1] - terms[0];
      if (!fits(1, [&](std::size_t i) { return terms[i - 1] + step; })) return std::nullopt;
      return terms[n - 1] + step;
    }
    case 1: {  // the same whole ratio
      if (terms[0] == 0 || terms[1] % terms[0] != 0) return std::nullopt;
      const long long ratio = terms[1] / terms[0];
      if (!fits(1, [&](std::size_t i) { return terms[i - 1] * ratio; })) return std::nullopt;
      return terms[n - 1] * ratio;
    }
    case 2: {  // differences that change by the same amount
      const long long change = (terms[2] - terms[1]) - (terms[1] - terms[0]);
      if (!fits(2, [&](std::size_t i) { return 2 * terms[i - 1] - terms[i - 2] + change; })) {
        return std::nullopt;
      }
      return 2 * terms[n - 1] - terms[n - 2] + change;
    }
    default:  // the sum of the two before
      if (!fits(2, [&](std::size_t i) { return terms[i - 1] + terms[i - 2]; })) return std::nullopt;
      return terms[n - 1] + terms[n - 2];
  }
}

TEST(SampleNumberSeries, NoSimplerRuleLeadsToAWrongOption) {
  for (const auto& [number, series] : BodiesOf<Series>()) {
    for (int family = 0; family < 4; ++family) {
      const std::optional<long long> predicted = SimplerRulePredicts(series->Shown, family);
      if (!predicted) continue;
      for (int option = 1; option <= OptionCount; ++option) {
        if (option == KeyOption(number)) continue;
        EXPECT_NE(*predicted, series->Options[static_cast<std::size_t>(option - 1)])
            << "question " << number << ", rule family " << family;
      }
    }
  }
}

// The set asks for reasoning, not for what school teaches: a code that moves letters along the
// alphabet needs its order (learnt with Ё or without it), and word problems train into templates.
TEST(SampleQuestionSet, AsksForNoSchoolKnowledge) {
  for (const auto& [number, analogy] : BodiesOf<WordAnalogy>()) {
    EXPECT_EQ(analogy->Rule.Shift, 0) << "question " << number;
  }
  EXPECT_TRUE(BodiesOf<Puzzle>().empty());
  // Series a solver may know by name: the sum of the terms before, and the halve-or-triple rule.
  int sums = 0;
  for (const auto& [number, series] : BodiesOf<Series>()) {
    EXPECT_NE(series->Rule.Kind, SeriesKind::SumOfThree) << "question " << number;
    sums += series->Rule.Kind == SeriesKind::SumOfTwoLess;
  }
  EXPECT_LE(sums, 1);
  for (const auto& [number, analogy] : BodiesOf<NumberAnalogy>()) {
    EXPECT_NE(analogy->Rule.Is, NumberTransform::ByParity) << "question " << number;
  }
}

// Each conclusion the key asks for needs both premises: from either alone it does not follow.
TEST(SampleSyllogisms, NeedBothPremisesForTheKeyedConclusion) {
  const auto syllogisms = BodiesOf<Syllogism>();
  ASSERT_FALSE(syllogisms.empty());
  for (const auto& [number, syllogism] : syllogisms) {
    const Statement& keyed = syllogism->Options[static_cast<std::size_t>(KeyOption(number) - 1)];
    EXPECT_TRUE(Follows(*syllogism, keyed)) << "question " << number;
    for (const Statement& premise : syllogism->Premises) {
      Syllogism alone = *syllogism;
      alone.Premises = {premise, premise};
      EXPECT_FALSE(Follows(alone, keyed)) << "question " << number;
    }
  }
}

// Three numbers sharing a property leave the fourth out; whatever property a test-taker spots,
// it must be the right one that is left out. Odd numbers count as a shared property too.
TEST(SampleOddNumbers, EveryPropertyThreeOfThemShareLeavesOutTheRightOne) {
  struct Shared {
    NumberProperty property;
    bool holds;
  };
  std::vector<Shared> properties = {{{NumberProperty::Even, 0}, true},
                                    {{NumberProperty::Even, 0}, false},
                                    {{NumberProperty::Prime, 0}, true},
                                    {{NumberProperty::Square, 0}, true}};
  for (long long k = 3; k <= 12; ++k) properties.push_back({{NumberProperty::MultipleOf, k}, true});
  for (const auto& [number, odd] : BodiesOf<OddNumber>()) {
    for (const auto& [property, holds] : properties) {
      std::vector<int> without;
      for (int option = 1; option <= OptionCount; ++option) {
        if (HasProperty(property, odd->Options[static_cast<std::size_t>(option - 1)]) != holds) {
          without.push_back(option);
        }
      }
      if (without.size() == 1) {
        EXPECT_EQ(without.front(), KeyOption(number))
            << "question " << number << ", property " << property.Is << " " << property.K;
      }
    }
  }
}

TEST(SampleNumberAnalogies, NoStraightLineThroughTheExamplesLeadsToAWrongOption) {
  for (const auto& [number, analogy] : BodiesOf<NumberAnalogy>()) {
    ASSERT_GE(analogy->Examples.size(), 2u);
    const auto [x0, y0] = analogy->Examples[0];
    const auto [x1, y1] = analogy->Examples[1];
    bool onLine = true;  // y = y0 + (x - x0) * (y1 - y0) / (x1 - x0), kept in whole numbers
    for (const auto& [x, y] : analogy->Examples) {
      onLine = onLine && (y - y0) * (x1 - x0) == (x - x0) * (y1 - y0);
    }
    if (!onLine) continue;
    for (int option = 1; option <= OptionCount; ++option) {
      if (option == KeyOption(number)) continue;
      const long long y = analogy->Options[static_cast<std::size_t>(option - 1)];
      EXPECT_NE((y - y0) * (x1 - x0), (analogy->Query - x0) * (y1 - y0))
          << "question " << number << ", option " << option;
    }
  }
}

// Every shown cell is pinned down by the rule, so no part of the matrix is decoration the
// test-taker could read another way.
TEST(SampleFigureMatrices, ChangingAnyShownCellBreaksTheRule) {
  for (const auto& [number, matrix] : BodiesOf<FigureMatrix>()) {
    std::vector<Figure> grid = matrix->Cells;
    grid.push_back(matrix->Options[static_cast<std::size_t>(KeyOption(number) - 1)]);
    ASSERT_TRUE(Obeys(matrix->Rule, grid)) << "question " << number;
    for (std::size_t cell = 0; cell + 1 < grid.size(); ++cell) {
      const Figure original = grid[cell];
      std::vector<Figure> changes;
      const auto change = [&](Trait trait, int value) {
        Figure changed = original;
        SetTrait(changed, trait, value);
        if (!(changed == original)) changes.push_back(changed);
      };
      for (int value = 0; value < 4; ++value) change(Trait::Form, value);
      for (int value = 0; value <= 4; ++value) change(Trait::Count, value);
      for (int value = 0; value < 3; ++value) change(Trait::Paint, value);
      for (int bit = 0; bit < Stroke::Count; ++bit) change(Trait::Lines, original.Lines ^ 1 << bit);
      for (int value = -1; value < 8; ++value) change(Trait::Dot, value);
      for (int value = -1; value < 8; ++value) change(Trait::Hand, value);
      for (int value = 0; value < 4; ++value) change(Trait::Turn, value);
      change(Trait::Mirrored, original.Mirrored ? 0 : 1);
      for (const Figure& changed : changes) {
        grid[cell] = changed;
        EXPECT_FALSE(Obeys(matrix->Rule, grid)) << "question " << number << ", cell " << cell;
      }
      grid[cell] = original;
    }
  }
}

TEST(Puzzles, TellTheNumbersTheAnswerIsWorkedOutFrom) {
  const std::regex numberPattern("[0-9]+");
  const Puzzle late{Puzzle::LateMeeting, {40, 4, 5}, {}};
  for (const auto& [number, puzzle] : {std::pair{1, &late}}) {
    const std::string text = PuzzleText(*puzzle);
    std::set<long long> told;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), numberPattern);
         match != std::sregex_iterator(); ++match) {
      told.insert(std::stoll(match->str()));
    }
    for (long long value : puzzle->P) EXPECT_TRUE(told.contains(value)) << "question " << number;
    for (long long value : told) {
      EXPECT_NE(std::find(puzzle->P.begin(), puzzle->P.end(), value), puzzle->P.end())
          << "question " << number << " tells " << value;
    }
    EXPECT_EQ(Solve(*puzzle) > 0 && Fits(*puzzle, Solve(*puzzle)), true) << "question " << number;
  }
}

// ---- The logic under the items ------------------------------------------------------------------

struct SyllogismCase {
  const char* name;
  std::array<Statement, 2> premises;
  Statement conclusion;
  bool follows;
};

class SyllogismLogic : public testing::TestWithParam<SyllogismCase> {};

TEST_P(SyllogismLogic, DecidesWhatFollows) {
  using S = Statement;
  Syllogism syllogism{{}, GetParam().premises, {S{}, S{}, S{}, S{}}};
  EXPECT_EQ(Follows(syllogism, GetParam().conclusion), GetParam().follows);
}

using S = Statement;
INSTANTIATE_TEST_SUITE_P(
    Cases, SyllogismLogic,
    testing::Values(
        SyllogismCase{"AllAllGivesAll", {S{S::All, 0, 1}, S{S::All, 1, 2}}, S{S::All, 0, 2}, true},
        SyllogismCase{
            "AllDoesNotTurnAround", {S{S::All, 0, 1}, S{S::All, 1, 2}}, S{S::All, 2, 0}, false},
        // Groups are never empty, so "all A are B" gives "some B are A".
        SyllogismCase{"AllGivesSomeTurnedAround",
                      {S{S::All, 0, 1}, S{S::Some, 1, 2}},
                      S{S::Some, 1, 0},
                      true},
        SyllogismCase{"SomeOfTheMiddleIsNotEnough",
                      {S{S::All, 0, 1}, S{S::Some, 1, 2}},
                      S{S::Some, 0, 2},
                      false},
        SyllogismCase{"NoneAndSomeGiveSomeNot",
                      {S{S::None, 1, 2}, S{S::Some, 0, 1}},
                      S{S::SomeNot, 0, 2},
                      true},
        SyllogismCase{"NoneAndSomeDoNotGiveNone",
                      {S{S::None, 1, 2}, S{S::Some, 0, 1}},
                      S{S::None, 0, 2},
                      false}),
    [](const testing::TestParamInfo<SyllogismCase>& info) { return std::string(info.param.name); });

TEST(FigureTransforms, TurnsAndMirrorImagesComposeAsInThePlane) {
  for (int turn = 0; turn < 4; ++turn) {
    for (bool mirrored : {false, true}) {
      const Figure figure = PieceAt(turn, mirrored);
      EXPECT_EQ(Turned(figure, 4), figure);
      EXPECT_EQ(Mirrored(Mirrored(figure)), figure);
      // A quarter turn one way, seen in a mirror, is a quarter turn the other way.
      EXPECT_EQ(Mirrored(Turned(figure, 1)), Turned(Mirrored(figure), 3));
      EXPECT_NE(Mirrored(figure), Turned(figure, 2));
    }
  }
}

TEST(WordFeatures, CountSyllablesByVowels) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ель", "1"}, {"плавать", "2"}, {"отвёртка", "3"}, {"время", "2"}, {"спать", "1"}};
  for (const auto& [text, syllables] : cases) {
    EXPECT_EQ(FeatureValue(Word{text, ""}, WordFeature::Syllables), syllables) << text;
  }
}

struct SeriesCase {
  const char* name;
  SeriesRule rule;
  std::vector<long long> terms;  // written out by hand
};

class SeriesRules : public testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesRules, GiveTheTermsWrittenOut) {
  std::vector<long long> terms;
  while (terms.size() < GetParam().terms.size()) terms.push_back(NextTerm(GetParam().rule, terms));
  EXPECT_EQ(terms, GetParam().terms);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SeriesRules,
    testing::Values(
        SeriesCase{"GrowingStep", {SeriesKind::GrowingStep, 2, 1, 1}, {2, 3, 5, 8, 12, 17}},
        SeriesCase{"InterleavedAddMultiply",
                   {SeriesKind::InterleavedAddMultiply, 20, -3, 3, 2},
                   {20, 3, 17, 6, 14, 12, 11, 24}},
        SeriesCase{
            "SumOfTwoLess", {SeriesKind::SumOfTwoLess, 2, 3, 1}, {2, 3, 4, 6, 9, 14, 22, 35}},
        // + 1, * 2, + 2, * 2, + 3, * 2, + 4, * 2.
        SeriesCase{"AddThenMultiply",
                   {SeriesKind::AddThenMultiply, 1, 1, 2, 1},
                   {1, 2, 4, 6, 12, 15, 30, 34, 68}},
        // 1, 2, 4, 7, 11 at the even places; 30, 27, 21, 12 at the odd ones.
        SeriesCase{"InterleavedGrowing",
                   {SeriesKind::InterleavedGrowing, 1, 1, 30, -3},
                   {1, 30, 2, 27, 4, 21, 7, 12, 11}}),
    [](const testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

TEST(NumberTransforms, GiveTheNumbersWorkedOutByHand) {
  const NumberTransform parity{NumberTransform::ByParity, 2, 3};
  EXPECT_EQ(Apply(parity, 8), 4);
  EXPECT_EQ(Apply(parity, 7), 22);
  const NumberTransform next{NumberTransform::ProductNext, 2, 0};
  EXPECT_EQ(Apply(next, 6), 48);
  const NumberTransform reversed{NumberTransform::PlusReversed, 0, 0};
  EXPECT_EQ(Apply(reversed, 27), 99);
  EXPECT_EQ(Apply(reversed, 46), 110);
  EXPECT_EQ(Apply(reversed, 70), 77);  // 07 reads as 7
}

TEST(LateMeeting, CountsTheHourTheSecondStartsLate) {
  const Puzzle puzzle{Puzzle::LateMeeting, {40, 4, 5}, {}};
  // After five hours the first has walked 20 km, the second, four hours on the road, 20 km.
  EXPECT_TRUE(Fits(puzzle, 5));
  EXPECT_EQ(Solve(puzzle), 5);
  EXPECT_FALSE(Fits(puzzle, 4));
  EXPECT_FALSE(Fits(puzzle, 0));
}

// A step that grows: the hand of question 34 moves one place, then two, three and four.
TEST(FigureSeriesTerms, AddTheGrowthToEveryStep) {
  FigureSeries series{Figure{}, {{Trait::Hand, 1}, {Trait::Dot, -2}}, {}, {}, {{Trait::Hand, 1}}};
  series.First.Hand = 2;
  series.First.Dot = 5;
  std::vector<int> hands, dots;
  for (int i = 0; i < 4; ++i) {
    hands.push_back(SeriesTerm(series, i).Hand);
    dots.push_back(SeriesTerm(series, i).Dot);
  }
  EXPECT_EQ(hands, (std::vector<int>{2, 3, 5, 0}));
  EXPECT_EQ(dots, (std::vector<int>{5, 3, 1, 7}));  // no growth: two places back each time
}

// Each piece is drawn turned and mirrored; if two of its eight images looked the same, a turn item
// would have two right options.
TEST(Pieces, ShowEightDifferentImages) {
  for (Piece piece : {Piece::Hook, Piece::Boot, Piece::Flag, Piece::Seat, Piece::Stair}) {
    std::set<std::set<std::pair<int, int>>> images;
    for (bool mirrored : {false, true}) {
      std::vector<std::pair<int, int>> squares = PieceSquares(piece);
      ASSERT_FALSE(squares.empty());
      const auto width = [&] {
        int w = 0;
        for (const auto& [x, y] : squares) w = std::max(w, x + 1);
        return w;
      };
      const auto height = [&] {
        int h = 0;
        for (const auto& [x, y] : squares) h = std::max(h, y + 1);
        return h;
      };
      if (mirrored) {
        const int w = width();
        for (auto& [x, y] : squares) x = w - 1 - x;
      }
      for (int turn = 0; turn < 4; ++turn) {
        images.insert({squares.begin(), squares.end()});
        const int h = height();
        for (auto& [x, y] : squares) std::tie(x, y) = std::pair{h - 1 - y, x};
      }
    }
    EXPECT_EQ(images.size(), 8u) << "piece " << static_cast<int>(piece);
  }
}

// The negative statements read «…не являются почтальонами.», with no dash before «не».
TEST(SampleSyllogisms, WordTheNegativeWithoutADash) {
  for (const auto& [number, syllogism] : BodiesOf<Syllogism>()) {
    for (const Statement& option : syllogism->Options) {
      const std::string text = StatementText(*syllogism, option);
      EXPECT_EQ(text.find("— не"), std::string::npos) << "question " << number << ": " << text;
    }
  }
}

}  // namespace
