#include "questions/QuestionSet.h"

#include <stdexcept>
#include <string>

#include "engine/TestState.h"

// The blueprint: a third of the items figural and spatial, a third numeric, a third verbal and
// logical, in four bands of ten that grow harder within each part; within a band the three parts
// take turns.
//
//                      band 1 (1-10)  band 2 (11-20)  band 3 (21-30)  band 4 (31-40)
//   figural, spatial   2 5 8          12 15 18        22 25 28        31 34 37 40
//   numeric            1 4 7 10       13 16 19        21 24 27 30     32 35 38
//   verbal, logical    3 6 9          11 14 17 20     23 26 29        33 36 39
//
// Distractors of figure items come in a balanced pattern: over the properties in play, each
// wrong option shares the right one's value in all but two, and every value is held by exactly
// two of the four options, so neither the majority of the options nor the odd one out among them
// points anywhere. No piece is shown by two items, nor an option of one item anywhere in
// another. The one link between items kept on purpose: 37 cancels the lines that 15 joins, and
// offers the joined figure as a lure.
//
// Within each kind the right option sits at different places; the logic items are written so that
// the right conclusion is neither the only one without the term both premises share nor the only
// one in their mood, and no ordering item is answered by a person its last fact names.

namespace {

using Wrong = std::array<long long, OptionCount - 1>;

// The right answer goes where the key wants it; the wrong ones fill the other places in order.
template <typename Value>
std::array<Value, OptionCount> Place(int number, Value right,
                                     const std::array<Value, OptionCount - 1>& wrong) {
  std::array<Value, OptionCount> options{};
  std::size_t next = 0;
  for (int option = 1; option <= OptionCount; ++option) {
    options[static_cast<std::size_t>(option - 1)] =
        option == KeyPosition(number) ? right : wrong[next++];
  }
  return options;
}

// The item that differs goes where the key wants it, the others keep their order.
template <typename Value>
std::array<Value, OptionCount> PlaceOdd(int number, const std::array<Value, OptionCount>& items,
                                        std::size_t odd) {
  std::array<Value, OptionCount - 1> others{};
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != odd) others[kept++] = items[i];
  }
  return Place(number, items.at(odd), others);
}

Question NumberSeriesQuestion(int number, int band, const SeriesRule& rule, int shown,
                              const Wrong& wrong) {
  Series series{rule, {}, {}};
  for (int i = 0; i < shown; ++i) series.Shown.push_back(NextTerm(rule, series.Shown));
  series.Options = Place(number, NextTerm(rule, series.Shown), wrong);
  return {number, QuestionKind::NumberSeries, band, "Какое число продолжает ряд?", series};
}

Question OddNumberQuestion(int number, int band, const NumberProperty& shared,
                           const std::array<long long, OptionCount>& items, std::size_t odd) {
  return {number, QuestionKind::OddNumberKind, band, "Какое число лишнее?",
          OddNumber{shared, PlaceOdd(number, items, odd)}};
}

Question NumberAnalogyQuestion(int number, int band, const NumberTransform& rule,
                               const std::vector<long long>& examples, long long query,
                               const Wrong& wrong) {
  NumberAnalogy body{rule, {}, query, {}};
  for (long long from : examples) body.Examples.emplace_back(from, Apply(rule, from));
  body.Options = Place(number, Apply(rule, query), wrong);
  return {number, QuestionKind::NumberAnalogyKind, band,
          "Числа справа получены из чисел слева по одному и тому же правилу. Какое число "
          "пропущено?",
          body};
}

const char* const FigurePrompt = "Какой рисунок должен стоять на месте знака вопроса?";

Question MatrixQuestion(int number, int band, const MatrixRule& rule,
                        const std::array<Figure, OptionCount - 1>& wrong) {
  FigureMatrix body{rule, {}, {}};
  for (int row = 0; row < MatrixSize; ++row) {
    for (int column = 0; column < MatrixSize; ++column) {
      if (row == MatrixSize - 1 && column == MatrixSize - 1) break;
      body.Cells.push_back(FigureAt(rule, row, column));
    }
  }
  body.Options = Place(number, FigureAt(rule, MatrixSize - 1, MatrixSize - 1), wrong);
  return {number, QuestionKind::FigureMatrixKind, band, FigurePrompt, body};
}

Question SeriesQuestion(int number, int band, const Figure& first,
                        const std::vector<std::pair<Trait, int>>& steps, int shown,
                        const std::array<Figure, OptionCount - 1>& wrong,
                        const std::vector<std::pair<Trait, int>>& growths = {}) {
  FigureSeries body{first, steps, {}, {}, growths};
  for (int i = 0; i < shown; ++i) body.Cells.push_back(SeriesTerm(body, i));
  body.Options = Place(number, SeriesTerm(body, shown), wrong);
  return {number, QuestionKind::FigureSeriesKind, band, "Какой рисунок продолжает ряд?", body};
}

// Wrong options as (mirrored, quarter turns) of the sample piece.
Question TransformQuestion(int number, int band, const std::string& prompt, const Figure& sample,
                           bool mirror, int quarters,
                           const std::vector<std::pair<bool, int>>& wrong) {
  FigureTransform body{sample, mirror, quarters, {}};
  std::array<Figure, OptionCount - 1> wrongFigures;
  if (wrong.size() != wrongFigures.size()) throw std::logic_error("three wrong options expected");
  for (std::size_t i = 0; i < wrong.size(); ++i) {
    wrongFigures[i] = Turned(wrong[i].first ? Mirrored(sample) : sample, wrong[i].second);
  }
  body.Options = Place(number, Transformed(body), wrongFigures);
  return {number, QuestionKind::RotationMirror, band, prompt, body};
}

Question OddFigureQuestion(int number, int band, const std::array<Figure, OptionCount>& items,
                           std::size_t odd) {
  OddFigure body{Trait::Mirrored, {Trait::Turn, Trait::Shown}, PlaceOdd(number, items, odd)};
  return {number, QuestionKind::OddFigureKind, band, "Какая фигура лишняя?", body};
}

Question ClassificationQuestion(int number, int band, const std::array<Word, OptionCount>& words,
                                std::size_t odd) {
  return {number, QuestionKind::Classification, band, "Какое слово лишнее?",
          OddWord{PlaceOdd(number, words, odd)}};
}

Question WordAnalogyQuestion(int number, int band, WordRelation relation, const std::string& first,
                             const std::string& query,
                             const std::array<std::string, OptionCount - 1>& wrong) {
  const Relation rule{relation, 0, false};
  WordAnalogy body{rule, {first, Partner(rule, first)}, query, {}};
  body.Options = Place(number, Partner(rule, query), wrong);
  return {number, QuestionKind::WordAnalogyKind, band,
          "Слова второй пары связаны так же, как слова первой. Какое слово пропущено?", body};
}

Question SyllogismQuestion(int number, int band, const std::array<Term, 3>& terms,
                           const std::array<Statement, 2>& premises, const Statement& right,
                           const std::array<Statement, OptionCount - 1>& wrong) {
  Syllogism body{terms, premises, Place(number, right, wrong)};
  return {number, QuestionKind::SyllogismKind, band,
          "Оба утверждения верны. Какой вывод из них следует обязательно?", body};
}

Question OrderingQuestion(int number, int band, const std::string& prompt,
                          const std::vector<Person>& people, const std::vector<AgeFact>& facts,
                          int rank, const std::array<int, OptionCount - 1>& wrong) {
  Ordering body{people, facts, rank, {}};
  const std::vector<std::vector<int>> orders = AgreeingOrders(body);
  if (orders.size() != 1) throw std::logic_error("the facts do not settle the order");
  body.Options = Place(number, orders.front().at(static_cast<std::size_t>(rank)), wrong);
  return {number, QuestionKind::OrderingKind, band, prompt, body};
}

SeriesRule Rule(SeriesKind kind, long long a, long long b = 0, long long c = 0, long long d = 0) {
  return SeriesRule{kind, a, b, c, d};
}

AttributePattern Pattern(AttributePattern::Kind kind, std::array<int, 3> values, int shift = 1,
                         std::array<int, 3> second = {}) {
  AttributePattern pattern;
  pattern.Is = kind;
  pattern.Values = values;
  pattern.Shift = shift;
  pattern.Second = second;
  return pattern;
}

template <typename Enum>
std::array<int, 3> Ids(Enum a, Enum b, Enum c) {
  return {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)};
}

Figure Box(int lines, int dot = -1, int hand = -1) {
  Figure figure;
  figure.Lines = lines;
  figure.Dot = dot;
  figure.Hand = hand;
  return figure;
}

Figure PieceOf(Piece piece, int turn = 0, bool mirrored = false, int dot = -1) {
  Figure figure;
  figure.Shown = piece;
  figure.Turn = turn;
  figure.Mirrored = mirrored;
  figure.Dot = dot;
  return figure;
}

Term T(std::string plural, std::string singular, std::string instrumental,
       std::string pluralInstrumental) {
  return {std::move(plural), std::move(singular), std::move(instrumental),
          std::move(pluralInstrumental)};
}

Word W(std::string text, std::string category) {
  return {std::move(text), std::move(category)};
}

}  // namespace

std::vector<Question> SampleQuestions() {
  using K = SeriesKind;
  using P = AttributePattern;
  using S = Statement;
  namespace L = Stroke;
  constexpr bool Male = true, Female = false;
  std::vector<Question> set;

  // Band 1: one rule, one step.
  set.push_back(NumberSeriesQuestion(1, 1, Rule(K::Arithmetic, 3, 4), 5, {21, 27, 24}));
  set.push_back(SeriesQuestion(2, 1, Box(L::Frame, 4), {{Trait::Dot, 1}}, 3,
                               {Box(L::Frame, 0), Box(L::Frame, 6), Box(L::Frame, 1)}));
  set.push_back(WordAnalogyQuestion(3, 1, WordRelation::Opposite, "горячий", "тяжёлый",
                                    {"мягкий", "тёплый", "большой"}));
  set.push_back(
      NumberAnalogyQuestion(4, 1, {NumberTransform::Linear, 2, 0}, {3, 5, 8}, 7, {15, 21, 12}));
  {
    MatrixRule rule{
        Shapes(Shape::Circle, 1, Fill::Black),
        {{Trait::Form, Pattern(P::ByRow, Ids(Shape::Circle, Shape::Square, Shape::Triangle))},
         {Trait::Count, Pattern(P::ByColumn, {1, 2, 3})}}};
    set.push_back(MatrixQuestion(
        5, 1, rule,
        {Shapes(Shape::Triangle, 4, Fill::Black), Shapes(Shape::Square, 3, Fill::Black),
         Shapes(Shape::Square, 4, Fill::Black)}));
  }
  set.push_back(ClassificationQuestion(
      6, 1, {W("дуб", "дерево"), W("липа", "дерево"), W("берёза", "дерево"), W("пион", "цветок")},
      3));
  set.push_back(NumberSeriesQuestion(7, 1, Rule(K::Geometric, 2, 3), 4, {108, 72, 216}));
  set.push_back(TransformQuestion(
      8, 1, "Фигуру повернули на четверть оборота по часовой стрелке. Что получилось?",
      PieceOf(Piece::Hook), false, 1, {{false, 3}, {true, 1}, {true, 3}}));
  set.push_back(SyllogismQuestion(
      9, 1,
      {T("туристы", "турист", "туристом", "туристами"), T("рыбаки", "рыбак", "рыбаком", "рыбаками"),
       T("садоводы", "садовод", "садоводом", "садоводами")},
      {S{S::All, 0, 1}, S{S::All, 1, 2}}, S{S::All, 0, 2},
      {S{S::All, 1, 0}, S{S::SomeNot, 0, 2}, S{S::SomeNot, 2, 0}}));
  set.push_back(OddNumberQuestion(10, 1, {NumberProperty::MultipleOf, 7}, {21, 42, 63, 54}, 3));

  // Band 2: one rule that takes a closer look, or two simple ones.
  set.push_back(WordAnalogyQuestion(11, 2, WordRelation::PartOfWhole, "страница", "лепесток",
                                    {"стебель", "ваза", "садовник"}));
  set.push_back(TransformQuestion(
      12, 2,
      "Справа от фигуры поставили зеркало (оно показано линией). Как выглядит отражение фигуры?",
      PieceOf(Piece::Boot), true, 0, {{true, 2}, {false, 2}, {false, 0}}));
  set.push_back(NumberSeriesQuestion(13, 2, Rule(K::GrowingStep, 2, 1, 1), 5, {16, 15, 13}));
  set.push_back(OrderingQuestion(14, 2, "Кто из четверых младше всех?",
                                 {{"Оля", "Оли", Female},
                                  {"Катя", "Кати", Female},
                                  {"Дима", "Димы", Male},
                                  {"Миша", "Миши", Male}},
                                 {{0, 3, true}, {1, 0, true}, {2, 1, false}}, 3, {0, 1, 2}));
  {
    MatrixRule rule{
        Box(0),
        {{Trait::Lines, Pattern(P::Union, {L::Top, L::Left | L::Right, L::Bottom | L::Rising}, 1,
                                {L::Falling, L::Level, L::Upright | L::Top})}}};
    const int right = L::Top | L::Bottom | L::Rising | L::Upright;
    set.push_back(
        MatrixQuestion(15, 2, rule,
                       {Box(right ^ (L::Rising | L::Upright)), Box(right ^ (L::Rising | L::Left)),
                        Box(right ^ (L::Upright | L::Left))}));
  }
  set.push_back(
      NumberAnalogyQuestion(16, 2, {NumberTransform::Linear, 3, -1}, {2, 4, 7}, 6, {18, 16, 19}));
  set.push_back(ClassificationQuestion(17, 2,
                                       {W("молоток", "инструмент"), W("пила", "инструмент"),
                                        W("шуруп", "крепёж"), W("дрель", "инструмент")},
                                       2));
  // The flag is three squares across however it is turned, so the four cells stand in one row.
  set.push_back(SeriesQuestion(
      18, 2, PieceOf(Piece::Flag), {{Trait::Turn, 1}}, 3,
      {PieceOf(Piece::Flag, 1), PieceOf(Piece::Flag, 3, true), PieceOf(Piece::Flag, 1, true)}));
  set.push_back(NumberSeriesQuestion(19, 2, Rule(K::AlternatingAdd, 10, 5, -2), 6, {23, 21, 24}));
  set.push_back(SyllogismQuestion(20, 2,
                                  {T("студенты", "студент", "студентом", "студентами"),
                                   T("пловцы", "пловец", "пловцом", "пловцами"),
                                   T("волонтёры", "волонтёр", "волонтёром", "волонтёрами")},
                                  {S{S::None, 1, 0}, S{S::Some, 2, 0}}, S{S::SomeNot, 2, 1},
                                  {S{S::None, 1, 2}, S{S::SomeNot, 0, 2}, S{S::SomeNot, 1, 2}}));

  // Band 3: two or three rules at once, or a rule that must be found among lures.
  set.push_back(NumberSeriesQuestion(21, 3, Rule(K::AddThenMultiply, 2, 3, 2), 6, {32, 87, 116}));
  set.push_back(OddFigureQuestion(22, 3,
                                  {PieceOf(Piece::Seat, 0), PieceOf(Piece::Seat, 1, true),
                                   PieceOf(Piece::Seat, 2), PieceOf(Piece::Seat, 3)},
                                  1));
  set.push_back(SyllogismQuestion(23, 3,
                                  {T("музыканты", "музыкант", "музыкантом", "музыкантами"),
                                   T("шахматисты", "шахматист", "шахматистом", "шахматистами"),
                                   T("художники", "художник", "художником", "художниками")},
                                  {S{S::None, 0, 1}, S{S::Some, 2, 0}}, S{S::SomeNot, 2, 1},
                                  {S{S::None, 1, 2}, S{S::SomeNot, 0, 2}, S{S::SomeNot, 1, 2}}));
  set.push_back(NumberSeriesQuestion(24, 3, Rule(K::SumOfTwoLess, 2, 3, 1), 7, {36, 34, 33}));
  {
    MatrixRule rule{
        Shapes(Shape::Circle, 1, Fill::Empty),
        {{Trait::Form, Pattern(P::Latin, Ids(Shape::Circle, Shape::Square, Shape::Diamond))},
         {Trait::Paint, Pattern(P::Latin, Ids(Fill::Empty, Fill::Grey, Fill::Black), 2)},
         {Trait::Count, Pattern(P::Step, {3, 4, 3}, -1)}}};
    // No trait is the same along a row or down a column: the forms and the fills each make a
    // Latin square of their own, and the count falls by one from cell to cell. The right one: one
    // empty square.
    set.push_back(MatrixQuestion(
        25, 3, rule,
        {Shapes(Shape::Square, 2, Fill::Grey), Shapes(Shape::Diamond, 2, Fill::Empty),
         Shapes(Shape::Diamond, 1, Fill::Grey)}));
  }
  set.push_back(SyllogismQuestion(26, 3,
                                  {T("инженеры", "инженер", "инженером", "инженерами"),
                                   T("альпинисты", "альпинист", "альпинистом", "альпинистами"),
                                   T("фотографы", "фотограф", "фотографом", "фотографами")},
                                  {S{S::All, 0, 1}, S{S::All, 0, 2}}, S{S::Some, 2, 1},
                                  {S{S::All, 1, 2}, S{S::SomeNot, 0, 2}, S{S::SomeNot, 2, 1}}));
  set.push_back(
      NumberSeriesQuestion(27, 3, Rule(K::InterleavedAddMultiply, 20, -3, 3, 2), 7, {8, 9, 12}));
  {
    MatrixRule rule{Box(L::Frame, 0, 0),
                    {{Trait::Dot, Pattern(P::Step, {0, 2, 5}, 3)},
                     {Trait::Hand, Pattern(P::Step, {0, 4, 6}, -2)}}};
    // The right one: dot at place 3, hand towards place 2.
    set.push_back(MatrixQuestion(28, 3, rule,
                                 {Box(L::Frame, 3, 6), Box(L::Frame, 4, 2), Box(L::Frame, 4, 6)}));
  }
  set.push_back(OrderingQuestion(29, 3, "Кто из пятерых второй по старшинству?",
                                 {{"Лена", "Лены", Female},
                                  {"Коля", "Коли", Male},
                                  {"Вика", "Вики", Female},
                                  {"Петя", "Пети", Male},
                                  {"Соня", "Сони", Female}},
                                 {{0, 1, false}, {3, 4, true}, {1, 2, true}, {2, 3, true}}, 1,
                                 {2, 0, 3}));
  set.push_back(NumberAnalogyQuestion(30, 3, {NumberTransform::ProductNext, 2, 0}, {2, 3, 5}, 6,
                                      {42, 36, 56}));

  // Band 4: three rules at once, or one nested inside another.
  {
    // No row or column joins or cancels the lines of two cells; each row shares a part and each
    // column shares a part, and a cell is the two together. The right one: the bottom line and
    // the falling diagonal of its row with the right side and the rising diagonal of its column.
    MatrixRule rule{
        Box(0),
        {{Trait::Lines, Pattern(P::RowAndColumn, {L::Top, L::Level, L::Bottom | L::Falling}, 1,
                                {L::Left, L::Upright, L::Right | L::Rising})},
         {Trait::Dot, Pattern(P::Step, {2, 5, 0}, 2)}}};
    // The dot moves on two places from cell to cell, each row from its own start: place 4.
    const int right = L::Bottom | L::Falling | L::Right | L::Rising;
    set.push_back(MatrixQuestion(
        31, 4, rule,
        {Box(right ^ (L::Falling | L::Rising), 6), Box(right ^ (L::Falling | L::Level), 6),
         Box(right ^ (L::Rising | L::Level), 4)}));
  }
  set.push_back(
      NumberSeriesQuestion(32, 4, Rule(K::InterleavedGrowing, 1, 1, 30, -3), 8, {10, 3, 15}));
  set.push_back(
      SyllogismQuestion(33, 4,
                        {T("почтальоны", "почтальон", "почтальоном", "почтальонами"),
                         T("велосипедисты", "велосипедист", "велосипедистом", "велосипедистами"),
                         T("водители", "водитель", "водителем", "водителями")},
                        {S{S::None, 2, 1}, S{S::Some, 1, 0}}, S{S::SomeNot, 0, 2},
                        {S{S::None, 2, 0}, S{S::SomeNot, 1, 0}, S{S::SomeNot, 2, 0}}));
  // The hand moves one place on, then two, three and four; the dot two places back, then three,
  // four and five. Four cells show three steps of each, so no doubling reads the same. The right
  // one: dot 7, hand 4.
  set.push_back(SeriesQuestion(34, 4, Box(L::Frame, 5, 2), {{Trait::Hand, 1}, {Trait::Dot, -2}}, 4,
                               {Box(L::Frame, 7, 3), Box(L::Frame, 1, 4), Box(L::Frame, 1, 3)},
                               {{Trait::Hand, 1}, {Trait::Dot, -1}}));
  set.push_back(NumberAnalogyQuestion(35, 4, {NumberTransform::PlusReversed, 0, 0}, {27, 34, 15},
                                      46, {121, 132, 111}));
  set.push_back(OrderingQuestion(36, 4, "Кто из шестерых третий по старшинству?",
                                 {{"Аня", "Ани", Female},
                                  {"Гриша", "Гриши", Male},
                                  {"Боря", "Бори", Male},
                                  {"Даша", "Даши", Female},
                                  {"Вера", "Веры", Female},
                                  {"Егор", "Егора", Male}},
                                 {{3, 4, false},
                                  {1, 4, true},
                                  {1, 2, true},
                                  {0, 1, false},
                                  {2, 3, true},
                                  {0, 3, true},
                                  {4, 5, true}},
                                 2, {3, 1, 4}));
  {
    MatrixRule rule{
        Box(0, 0),
        {{Trait::Lines,
          Pattern(P::Exclusive, {L::Top | L::Falling | L::Left, L::Upright | L::Right, L::Frame}, 1,
                  {L::Top | L::Rising, L::Upright | L::Level | L::Bottom,
                   L::Top | L::Bottom | L::Upright})},
         {Trait::Dot, Pattern(P::Step, {1, 6, 3}, 2)},
         {Trait::Hand, Pattern(P::Step, {5, 7, 0}, -1)}}};
    // The right one: both sides and the upright line, the dot at place 7, the hand towards place
    // 6 (the hand moves one place back from cell to cell, and never lies along a line). The first
    // wrong one joins the lines, as item 15 does.
    const int right = L::Right | L::Left | L::Upright;
    set.push_back(MatrixQuestion(
        37, 4, rule,
        {Box(right ^ (L::Top | L::Bottom), 7, 7), Box(right ^ (L::Top | L::Upright), 5, 6),
         Box(right ^ (L::Bottom | L::Upright), 5, 7)}));
  }
  set.push_back(
      NumberSeriesQuestion(38, 4, Rule(K::AddThenMultiply, 1, 1, 2, 1), 8, {72, 102, 136}));
  set.push_back(SyllogismQuestion(39, 4,
                                  {T("повара", "повар", "поваром", "поварами"),
                                   T("спортсмены", "спортсмен", "спортсменом", "спортсменами"),
                                   T("бегуны", "бегун", "бегуном", "бегунами")},
                                  {S{S::All, 2, 1}, S{S::SomeNot, 0, 1}}, S{S::SomeNot, 0, 2},
                                  {S{S::Some, 2, 0}, S{S::SomeNot, 2, 0}, S{S::SomeNot, 2, 1}}));
  set.push_back(TransformQuestion(
      40, 4,
      "Фигуру отразили в зеркале, стоящем справа от неё, а отражение повернули на четверть "
      "оборота против часовой стрелки. Что получилось?",
      PieceOf(Piece::Stair, 1), true, 3, {{true, 1}, {false, 3}, {false, 1}}));
  return set;
}

const std::vector<Judgement>& SampleJudgements() {
  static const std::vector<Judgement> judgements = {
      {1, 1, false, 10, "add 4"},
      {2, 1, false, 10, "the dot moves one place on"},
      {3, 1, false, 8, "the opposite"},
      {4, 1, false, 10, "double"},
      {5, 2, false, 15, "the form by row, the count by column"},
      {6, 1, false, 8, "trees and a flower"},
      {7, 1, false, 12, "times 3"},
      {8, 1, false, 15, "a quarter turn clockwise"},
      {9, 2, false, 20, "two premises chained"},
      {10, 1, false, 15, "multiples of 7"},
      {11, 1, false, 12, "a part and its whole"},
      {12, 1, false, 20, "a mirror image"},
      {13, 2, true, 20, "a step that grows by one"},
      {14, 3, false, 30, "three facts chained"},
      {15, 1, false, 30, "the third cell joins the lines of the two before"},
      {16, 2, false, 25, "times 3, less 1"},
      {17, 1, false, 15, "tools and a fastener"},
      {18, 1, false, 20, "a quarter turn per cell, the mirror images as lures"},
      {19, 2, false, 25, "add 5 and take 2 in turn"},
      {20, 2, false, 40, "a universal negative and a particular premise"},
      {21, 2, false, 40, "add 3 and double in turn"},
      {22, 1, false, 50, "the one mirror image among turned pieces"},
      {23, 2, false, 45, "a universal negative and a particular premise"},
      {24, 2, true, 45, "the sum of the two before, less 1"},
      {25, 3, false, 60, "two Latin squares and a count falling along the rows"},
      {26, 2, true, 60, "two universal premises give only a particular conclusion"},
      {27, 3, false, 60, "two series in turn, one adding and one doubling"},
      {28, 2, false, 75, "the dot and the hand step on by different amounts"},
      {29, 4, false, 50, "four facts chained out of order"},
      {30, 2, true, 50, "the number times the number two more"},
      {31, 3, false, 100, "each cell is its row's lines with its column's, and a dot stepping on"},
      {32, 3, true, 90, "two series in turn, each step growing by its own unit"},
      {33, 3, true, 75, "both premises must be turned round before they chain"},
      {34, 4, true, 80, "the hand's and the dot's steps both grow, at different rates"},
      {35, 2, true, 75, "the number plus the number read backwards"},
      {36, 7, false, 120, "seven facts chained out of order"},
      {37, 3, false, 120, "lines cancelled, a dot and a hand stepping on"},
      {38, 3, true, 90, "add and double in turn, the addend growing by one"},
      {39, 2, true, 90, "the particular negative premise read through the universal one"},
      {40, 2, false, 50, "a mirror image turned anticlockwise"},
  };
  return judgements;
}

bool SeparatesAtTheTop(const Judgement& judgement) {
  return (judgement.Rules >= 3 || judgement.Nested) && judgement.Seconds > 60;
}
