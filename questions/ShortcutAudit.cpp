/*
 * Guesses at multiple-choice questions from what can be seen without solving them, then reports
 * where a guess meets the key. SurfaceShortcuts turns one question into named lists of picked
 * options without consulting the key. ShortcutsToTheAnswer keeps the guesses that give one item
 * away, while StrategyScores totals the same guesses over a whole set and SetShortcuts reports
 * those that pay too well. SharedFigures works apart from them, comparing questions in pairs.
 * Picks are option numbers from 1, whereas arrays and SingledOut count from 0, hence the many
 * conversions by one.
 */
#include "questions/ShortcutAudit.h"

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <sstream>

namespace {

// What a test-taker sees of a figure, one value a property: each stroke on its own.
std::vector<int> FigureProperties(const Figure& figure) {
  // With a count of zero the form cannot be seen, so it becomes -1. Otherwise two empty figures
  // with different forms would seem to differ.
  std::vector<int> properties = {figure.Count > 0 ? static_cast<int>(figure.Form) : -1,
                                 figure.Count, static_cast<int>(figure.Paint)};
  // Splitting the mask into bits lets two figures agree on one stroke and differ on another. As a
  // single number, any change of stroke would make the whole mask different.
  for (int bit = 0; bit < Stroke::Count; ++bit) properties.push_back((figure.Lines >> bit) & 1);
  properties.insert(properties.end(), {figure.Dot, figure.Hand, static_cast<int>(figure.Shown),
                                       figure.Turn, figure.Mirrored ? 1 : 0});
  return properties;
}

// Reads the options as a table with one row an option and one column a property, and compares the
// rows column by column. It needs OptionCount rows of equal length. A column A, A, A, B makes A
// the common value, rules option 4 out of the majority, adds 2, 2, 2, 0 to the scores and marks
// option 4 as alone.
std::vector<Shortcut> ShortcutsOver(const std::vector<std::vector<std::string>>& options) {
  const std::size_t count = options.front().size();
  std::vector<int> majority, score(OptionCount, 0), alone;
  std::vector<bool> fitsMajority(OptionCount, true);
  for (std::size_t property = 0; property < count; ++property) {
    std::map<std::string, int> tally;
    for (const auto& option : options) ++tally[option[property]];
    // bestCount tells how many values share the highest tally. In A, A, B, B it ends at 2, so the
    // column has no most common value.
    int best = 0, bestCount = 0;
    std::string mode;
    for (const auto& [value, n] : tally) {
      if (n > best) {
        best = n;
        bestCount = 1;
        mode = value;
      } else if (n == best) {
        ++bestCount;
      }
    }
    for (int option = 0; option < OptionCount; ++option) {
      const std::string& value = options[static_cast<std::size_t>(option)][property];
      // A tied column rules nobody out, and an option stays in the majority only if it holds the
      // common value in every column that has one.
      if (bestCount == 1 && value != mode) fitsMajority[static_cast<std::size_t>(option)] = false;
      // Taking one off leaves out the option's own vote, so A, A, B, C adds 1, 1, 0, 0.
      score[static_cast<std::size_t>(option)] += tally[value] - 1;
    }
    std::array<std::string, OptionCount> values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = options[i][property];
    const int odd = SingledOut(values);
    // One option can be alone in several properties. The search keeps it from being listed twice,
    // which would make a single pick look like a tie.
    if (odd >= 0 && std::find(alone.begin(), alone.end(), odd + 1) == alone.end()) {
      alone.push_back(odd + 1);
    }
  }
  // Ties are kept, so these lists can name several options, or all of them when the scores are
  // equal. The callers decide how much a tied guess is worth.
  std::vector<int> most, least;
  const int high = *std::max_element(score.begin(), score.end());
  const int low = *std::min_element(score.begin(), score.end());
  for (int option = 0; option < OptionCount; ++option) {
    if (fitsMajority[static_cast<std::size_t>(option)]) majority.push_back(option + 1);
    if (score[static_cast<std::size_t>(option)] == high) most.push_back(option + 1);
    if (score[static_cast<std::size_t>(option)] == low) least.push_back(option + 1);
  }
  std::sort(alone.begin(), alone.end());
  return {{"the most common value of every property", majority},
          {"the option agreeing most with the others", most},
          {"the option agreeing least with the others", least},
          {"the option alone in some property", alone}};
}

// Gives null when the question holds another type of body, so callers use the result both as the
// test and as the access.
template <typename Body>
const Body* BodyOf(const Question& question) {
  return std::get_if<Body>(&question.Body);
}

long long LetterCount(std::string_view text) {
  long long count = 0;
  for (const std::string& word : WordsOf(text))
    count += static_cast<long long>(Characters(word).size());
  return count;
}

// Counts one syllable for each vowel, so two vowels side by side count as two.
long long SyllableCount(std::string_view text) {
  long long count = 0;
  for (const std::string& word : WordsOf(text)) {
    for (const std::string& character : Characters(word)) count += IsVowel(character);
  }
  return count;
}

// The options holding the largest (or smallest) value; none when all four hold the same.
std::vector<int> Extreme(const std::array<long long, OptionCount>& values, bool largest) {
  // Values 5, 7, 7, 3 give options 2 and 3 for the largest and option 4 for the smallest.
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  if (*low == *high) return {};
  std::vector<int> picks;
  for (int option = 1; option <= OptionCount; ++option) {
    if (values[static_cast<std::size_t>(option - 1)] == (largest ? *high : *low)) {
      picks.push_back(option);
    }
  }
  return picks;
}

// The one option that has it while the other three do not.
std::vector<int> OnlyOne(const std::array<bool, OptionCount>& has) {
  if (std::count(has.begin(), has.end(), true) != 1) return {};
  // The exact count above guarantees that the search finds something. Flags false, false, true,
  // false stop at index 2 and give option 3.
  return {static_cast<int>(std::find(has.begin(), has.end(), true) - has.begin()) + 1};
}

// Puts the answer of SingledOut into the form of a pick list: a negative index becomes an empty
// list, and index 2 becomes option 3.
template <typename Value>
std::vector<int> Alone(const std::array<Value, OptionCount>& values) {
  const int odd = SingledOut(values);
  return odd < 0 ? std::vector<int>{} : std::vector<int>{odd + 1};
}

// Words, names or statements: what a test-taker sees without reading them for their sense.
std::vector<Shortcut> TextShortcuts(const Question& question) {
  std::array<std::string, OptionCount> texts;
  for (int option = 1; option <= OptionCount; ++option) {
    texts[static_cast<std::size_t>(option - 1)] = OptionText(question, option);
  }
  std::array<long long, OptionCount> letters{}, syllables{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    letters[i] = LetterCount(texts[i]);
    syllables[i] = SyllableCount(texts[i]);
  }
  // The false at the end of each entry is its TiesCount. ShortcutsToTheAnswer then reports the
  // guess only when it picks a single option, though StrategyScores still gives a tied guess part
  // of a point.
  std::vector<Shortcut> shortcuts = {
      {"the longest option by letters", Extreme(letters, true), false},
      {"the shortest option by letters", Extreme(letters, false), false},
      {"the longest option by syllables", Extreme(syllables, true), false},
      {"the shortest option by syllables", Extreme(syllables, false), false},
  };
  if (const auto* ordering = BodyOf<Ordering>(question)) {
    std::array<bool, OptionCount> male{}, female{};
    for (std::size_t i = 0; i < male.size(); ++i) {
      // The options of an ordering are indexes into People, and at() throws if one is out of range
      // instead of reading past the end.
      male[i] = ordering->People.at(static_cast<std::size_t>(ordering->Options[i])).Male;
      female[i] = !male[i];
    }
    shortcuts.push_back({"the only male name", OnlyOne(male), false});
    shortcuts.push_back({"the only female name", OnlyOne(female), false});
    // The fact read last is the one a hurried reader keeps in mind.
    if (!ordering->Facts.empty()) {
      const AgeFact& last = ordering->Facts.back();
      // Of the two people in the fact, the subject is the one the sentence starts from: the
      // younger when it is told as younger, the older otherwise.
      const int subject = last.ToldAsYounger ? last.Younger : last.Older;
      std::vector<int> named, about;
      for (int option = 1; option <= OptionCount; ++option) {
        const int person = ordering->Options[static_cast<std::size_t>(option - 1)];
        // Both people of the fact may be among the options, so this list can hold two picks, while
        // the subject alone is collected separately below.
        if (person == last.Older || person == last.Younger) named.push_back(option);
        if (person == subject) about.push_back(option);
      }
      shortcuts.push_back({"a person named in the last fact", named, false});
      shortcuts.push_back({"the person the last fact is about", about, false});
    }
  } else if (const auto* syllogism = BodyOf<Syllogism>(question)) {
    // Sets make a word repeated within one option count once, so repetition does not inflate the
    // overlap.
    std::array<std::set<std::string>, OptionCount> words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::vector<std::string> list = WordsOf(texts[i]);
      words[i] = {list.begin(), list.end()};
    }
    std::set<std::string> stem;
    for (const Statement& premise : syllogism->Premises) {
      for (const std::string& word : WordsOf(StatementText(*syllogism, premise))) stem.insert(word);
    }
    std::array<long long, OptionCount> withOthers{}, withStem{};
    std::array<bool, OptionCount> negative{}, affirmative{}, universal{}, particular{};
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (const std::string& word : words[i]) {
        // A word adds one for each other option that has it, so a word found in two others adds 2.
        // The comparison with the premises adds at most one a word.
        for (std::size_t j = 0; j < words.size(); ++j)
          withOthers[i] += j != i && words[j].contains(word);
        withStem[i] += stem.contains(word);
      }
      // Each statement falls on one side of both splits: negative or affirmative, universal or
      // particular. None is negative and universal, and SomeNot is negative and particular.
      const Statement::Kind kind = syllogism->Options[i].Is;
      negative[i] = kind == Statement::None || kind == Statement::SomeNot;
      affirmative[i] = !negative[i];
      universal[i] = kind == Statement::All || kind == Statement::None;
      particular[i] = !universal[i];
    }
    shortcuts.insert(
        shortcuts.end(),
        {{"the option sharing the most words with the others", Extreme(withOthers, true), false},
         {"the option sharing the fewest words with the others", Extreme(withOthers, false), false},
         {"the option sharing the most words with the statements", Extreme(withStem, true), false},
         {"the option sharing the fewest words with the statements", Extreme(withStem, false),
          false},
         {"the only negative statement", OnlyOne(negative), false},
         {"the only affirmative statement", OnlyOne(affirmative), false},
         {"the only universal statement", OnlyOne(universal), false},
         {"the only particular statement", OnlyOne(particular), false}});
    // A valid conclusion drops the term the premises share, and takes a negative or a particular
    // form whenever a premise does (the premises' atmosphere); neither may point at the key.
    const Statement& first = syllogism->Premises[0];
    // The terms are compared between the first two premises, so the syllogism must have both.
    const Statement& second = syllogism->Premises[1];
    int middle = -1;
    // Looks for a term of the first premise anywhere in the second, since the shared term may be
    // subject in one and predicate in the other.
    for (int term : {first.Subject, first.Predicate}) {
      if (term == second.Subject || term == second.Predicate) middle = term;
    }
    const auto isNegative = [](const Statement& statement) {
      return statement.Is == Statement::None || statement.Is == Statement::SomeNot;
    };
    const auto isParticular = [](const Statement& statement) {
      return statement.Is == Statement::Some || statement.Is == Statement::SomeNot;
    };
    // One negative premise is enough to make the air negative, and one particular premise is
    // enough to make it particular.
    const bool negativeAir = isNegative(first) || isNegative(second);
    const bool particularAir = isParticular(first) || isParticular(second);
    std::vector<int> without, with, inAir;
    for (int option = 1; option <= OptionCount; ++option) {
      const Statement& conclusion = syllogism->Options[static_cast<std::size_t>(option - 1)];
      const bool hasMiddle = conclusion.Subject == middle || conclusion.Predicate == middle;
      (hasMiddle ? with : without).push_back(option);
      // Both marks must match exactly. From All and None the air is negative but not particular,
      // so only None conclusions fit; from All and SomeNot only SomeNot conclusions fit.
      if (isNegative(conclusion) == negativeAir && isParticular(conclusion) == particularAir) {
        inAir.push_back(option);
      }
    }
    shortcuts.insert(shortcuts.end(),
                     {{"the conclusion without the middle term", without, false},
                      {"the conclusion with the middle term", with, false},
                      {"the conclusion in the premises' atmosphere", inAir, false}});
  } else {
    std::array<std::string, OptionCount> animacy, gender, number;
    std::array<bool, OptionCount> proper{};
    // Turns false as soon as one option is not found by LookUp. Its entries below then stay blank,
    // and a blank could itself look like the odd value, so the three grammatical guesses are
    // dropped for the whole question.
    bool known = true;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const Lexeme* lexeme = LookUp(texts[i]);
      known = known && lexeme != nullptr;
      if (lexeme != nullptr) {
        animacy[i] = lexeme->Animate ? "animate" : "inanimate";
        // The number is only compared for equality, so its order and size do not matter.
        gender[i] = std::to_string(static_cast<int>(lexeme->Kind));
        number[i] = lexeme->Plural ? "plural" : "singular";
      }
      const std::vector<std::string> characters = Characters(texts[i]);
      // A first character that changes when lowered is a capital. An empty text counts as not
      // proper, because front() may not be called on an empty list.
      proper[i] = !characters.empty() && Lower(characters.front()) != characters.front();
    }
    shortcuts.push_back({"the only proper name", OnlyOne(proper), false});
    if (known) {
      shortcuts.insert(shortcuts.end(),
                       {{"the word alone in animacy", Alone(animacy), false},
                        {"the word alone in gender", Alone(gender), false},
                        {"the word alone in grammatical number", Alone(number), false}});
    }
  }
  return shortcuts;
}

// The numbers a test-taker sees above the options.
std::vector<long long> ShownNumbers(const Question& question) {
  if (const auto* series = BodyOf<Series>(question)) return series->Shown;
  if (const auto* analogy = BodyOf<NumberAnalogy>(question)) {
    std::vector<long long> shown;
    // Each pair is laid out in reading order, so examples 2 to 4 and 3 to 9 with query 5 give 2,
    // 4, 3, 9, 5.
    for (const auto& [from, to] : analogy->Examples) shown.insert(shown.end(), {from, to});
    shown.push_back(analogy->Query);
    return shown;
  }
  if (const auto* puzzle = BodyOf<Puzzle>(question)) return {puzzle->P.begin(), puzzle->P.end()};
  return {};
}

std::vector<Shortcut> NumberShortcuts(const Question& question) {
  std::array<long long, OptionCount> values{};
  for (int option = 1; option <= OptionCount; ++option) {
    // std::stoll throws when the text does not start with a number, so this function is only for
    // kinds whose options are all numeric.
    values[static_cast<std::size_t>(option - 1)] = std::stoll(OptionText(question, option));
  }
  std::array<bool, OptionCount> even{}, odd{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    even[i] = values[i] % 2 == 0;
    // Taken as the opposite of even because the remainder of a negative odd number is -1, which a
    // test for 1 would miss.
    odd[i] = !even[i];
  }
  std::set<int> multiples;
  for (long long shown : ShownNumbers(question)) {
    // Zero would be a division by zero and one divides everything, so neither can tell the options
    // apart. Negative numbers are passed over as well.
    if (shown < 2) continue;
    std::array<bool, OptionCount> divisible{};
    for (std::size_t i = 0; i < values.size(); ++i) divisible[i] = values[i] % shown == 0;
    // With options 12, 14, 15, 16, a shown 5 picks option 3, while a shown 2 divides three of them
    // and picks nothing. The set merges the picks of different shown numbers without duplicates.
    for (int option : OnlyOne(divisible)) multiples.insert(option);
  }
  // Only the last entry has TiesCount set: its picks can come from different shown numbers, each
  // of which singled out one option by itself.
  return {{"the only even option", OnlyOne(even), false},
          {"the only odd option", OnlyOne(odd), false},
          {"the only multiple of a number shown", {multiples.begin(), multiples.end()}, true}};
}

// Gives the option number when exactly one option is right, 0 when none is, and -1 when several
// are. Once at -1 it stays there, so callers test for a value above zero.
int RightOption(const Question& question) {
  int right = 0;
  for (int option = 1; option <= OptionCount; ++option) {
    if (IsRightOption(question, option)) right = right == 0 ? option : -1;
  }
  return right;
}

// Also decides whose option texts are parsed as numbers here and in StrategyScores. A kind added
// to this list must have numeric text in every option.
bool AnsweredWithNumber(QuestionKind kind) {
  return kind == QuestionKind::NumberSeries || kind == QuestionKind::NumberAnalogyKind ||
         kind == QuestionKind::WordProblem;
}

std::vector<Figure> FiguresShown(const Question& question) {
  std::vector<Figure> figures = OptionFigures(question);
  if (const auto* matrix = BodyOf<FigureMatrix>(question)) {
    figures.insert(figures.end(), matrix->Cells.begin(), matrix->Cells.end());
  } else if (const auto* series = BodyOf<FigureSeries>(question)) {
    figures.insert(figures.end(), series->Cells.begin(), series->Cells.end());
  } else if (const auto* transform = BodyOf<FigureTransform>(question)) {
    figures.push_back(transform->Sample);
  }
  return figures;
}

}  // namespace

// Chooses the comparison by what the options look like: numbers go to NumberShortcuts, codes and
// figures are laid out as a table for ShortcutsOver, and remaining texts go to TextShortcuts. An
// empty result means there is nothing to guess from.
std::vector<Shortcut> SurfaceShortcuts(const Question& question) {
  // In an odd-one-out item the odd one is meant to stand out; its listed traits are checked apart.
  if (question.Kind == QuestionKind::OddFigureKind ||
      question.Kind == QuestionKind::OddNumberKind) {
    return {};
  }
  if (AnsweredWithNumber(question.Kind)) return NumberShortcuts(question);
  std::vector<std::vector<std::string>> options;
  const auto* code = BodyOf<WordAnalogy>(question);
  // The options of a code are compared letter by letter, each position serving as one property.
  if (code && code->Rule.Is == WordRelation::Code) {
    std::size_t longest = 0;
    for (const std::string& option : code->Options) {
      longest = std::max(longest, Characters(option).size());
    }
    for (const std::string& option : code->Options) {
      std::vector<std::string> letters = Characters(option);
      // Pads shorter codes with empty strings so that all rows have the same number of columns.
      // ShortcutsOver takes the width from the first row and would read past the end of a shorter
      // one.
      letters.resize(longest);
      options.push_back(letters);
    }
  } else {
    for (const Figure& figure : OptionFigures(question)) {
      std::vector<std::string> properties;
      for (int value : FigureProperties(figure)) properties.push_back(std::to_string(value));
      options.push_back(properties);
    }
  }
  // Questions without figures arrive here with an empty table and are judged by their text. If the
  // first option has no text either, no guess is made.
  if (options.size() != static_cast<std::size_t>(OptionCount)) {
    return OptionText(question, 1).empty() ? std::vector<Shortcut>{} : TextShortcuts(question);
  }
  std::vector<Shortcut> shortcuts = ShortcutsOver(options);
  const std::vector<Figure> figures = OptionFigures(question);
  // A code also gets this far but has no figures, so the line counts apply only when there are
  // some.
  if (!figures.empty()) {
    std::array<long long, OptionCount> lines{};
    // std::popcount accepts only unsigned types, hence the cast. Each set bit of the mask is one
    // line.
    for (std::size_t i = 0; i < lines.size(); ++i)
      lines[i] = std::popcount(static_cast<unsigned>(figures[i].Lines));
    shortcuts.push_back({"the option with the fewest lines", Extreme(lines, false), false});
    shortcuts.push_back({"the option with the most lines", Extreme(lines, true), false});
  }
  // Points into the question's own body instead of copying the cells. The body holds one type at a
  // time, so at most one of the two tests below sets it.
  const std::vector<Figure>* cells = nullptr;
  if (const auto* matrix = BodyOf<FigureMatrix>(question)) cells = &matrix->Cells;
  if (const auto* series = BodyOf<FigureSeries>(question)) cells = &series->Cells;
  if (cells != nullptr) {
    // Holds, for each property, the values met in any cell. It is sized from the first cell, and
    // later resizes change nothing because FigureProperties gives the same number of values for
    // every figure.
    std::vector<std::set<int>> seen;
    for (const Figure& cell : *cells) {
      const std::vector<int> properties = FigureProperties(cell);
      seen.resize(properties.size());
      for (std::size_t i = 0; i < properties.size(); ++i) seen[i].insert(properties[i]);
    }
    std::vector<int> repeating, fresh, familiar, unfamiliar;
    for (int option = 1; option <= OptionCount; ++option) {
      const Figure& figure = figures[static_cast<std::size_t>(option - 1)];
      // Compares the figure as a whole, unlike the test by property below. If the cells show one
      // circle and two squares, an option with two circles repeats no cell, yet its form and its
      // count are both familiar.
      const bool repeats = std::find(cells->begin(), cells->end(), figure) != cells->end();
      (repeats ? repeating : fresh).push_back(option);
      const std::vector<int> properties = FigureProperties(figure);
      bool known = true;
      for (std::size_t i = 0; i < properties.size(); ++i) {
        known = known && seen[i].contains(properties[i]);
      }
      (known ? familiar : unfamiliar).push_back(option);
    }
    // Leaving out the options that repeat a cell, or that bring in something no cell has,
    // narrows the choice but picks nothing, unless it leaves one option or leaves out only one.
    const auto only = [](const std::vector<int>& picks) {
      return picks.size() == 1 ? picks : std::vector<int>{};
    };
    shortcuts.push_back({"the only option that repeats a shown cell", only(repeating)});
    shortcuts.push_back({"the only option that repeats no shown cell", only(fresh)});
    shortcuts.push_back({"the only option made of what the cells show", only(familiar)});
    shortcuts.push_back({"the only option with something no cell shows", only(unfamiliar)});
  }
  return shortcuts;
}

// Collects readable notes on what gives a single item away. Odd-one-out traits and unknown words
// are noted whatever the key is; the surface guesses are noted only when they hit it.
std::vector<std::string> ShortcutsToTheAnswer(const Question& question) {
  std::vector<std::string> found;
  if (const auto* odd = BodyOf<OddWord>(question)) {
    for (WordFeature feature : WordFeatures) {
      // Category may single out an option without a note. Any other feature that does so is
      // reported, even when it points at the right option.
      if (feature == WordFeature::Category) continue;
      std::array<std::string, OptionCount> values;
      for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = FeatureValue(odd->Options[i], feature);
      }
      const int singled = SingledOut(values);
      if (singled >= 0) {
        found.push_back(FeatureName(feature) + " singles out option " +
                        std::to_string(singled + 1));
      }
    }
  }
  if (const auto* odd = BodyOf<OddFigure>(question)) {
    for (Trait trait : odd->Listed) {
      // The item is built on this trait, so it is expected to single out an option. Another listed
      // trait doing the same would offer a second way to choose.
      if (trait == odd->Rule) continue;
      std::array<int, OptionCount> values{};
      for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = TraitValue(odd->Options[i], trait);
      const int singled = SingledOut(values);
      if (singled >= 0) {
        found.push_back(TraitName(trait) + " singles out option " + std::to_string(singled + 1));
      }
    }
    // Nothing further applies to this body, since the remaining checks deal with words and with
    // surface guesses at other kinds.
    return found;
  }
  std::vector<std::string> words;
  if (question.Kind == QuestionKind::Classification ||
      question.Kind == QuestionKind::WordAnalogyKind) {
    for (int option = 1; option <= OptionCount; ++option)
      words.push_back(OptionText(question, option));
  }
  if (const auto* analogy = BodyOf<WordAnalogy>(question);
      analogy && question.Kind == QuestionKind::WordAnalogyKind) {
    // The example pair and the query are looked up as well, because a word unknown to the solver
    // spoils the analogy wherever it stands.
    words.insert(words.end(), {analogy->Example.first, analogy->Example.second, analogy->Query});
  }
  for (const std::string& word : words) {
    if (LookUp(word) == nullptr) found.push_back("«" + word + "» is not among the everyday words");
  }
  const int right = RightOption(question);
  // Without exactly one right option there is no key to compare with, but the notes gathered so
  // far are still returned.
  if (right <= 0) return found;
  for (const Shortcut& shortcut : SurfaceShortcuts(question)) {
    const bool picksRight =
        std::find(shortcut.Picks.begin(), shortcut.Picks.end(), right) != shortcut.Picks.end();
    // With four options a tied guess may hold up to three picks if TiesCount is set, and one
    // otherwise. For right option 2, picks 2 and 3 are therefore reported only with TiesCount;
    // four picks would exclude nothing.
    const std::size_t most = shortcut.TiesCount ? OptionCount - 1 : 1;
    if (picksRight && shortcut.Picks.size() <= most) found.push_back(shortcut.Name);
  }
  return found;
}

const char* const PlaceBefore = "the place the item of the same kind before was answered at";

// Plays each strategy over the whole set and adds up its expected points, as if the test-taker
// chose at random among the picks. Entries are matched by name and stay in the order in which they
// first appear.
std::vector<StrategyScore> StrategyScores(std::span<const Question> questions) {
  std::vector<StrategyScore> scores;
  const auto tally = [&](const std::string& name, const std::vector<int>& picks, int right,
                         int number) {
    auto score = std::find_if(scores.begin(), scores.end(),
                              [&](const StrategyScore& entry) { return entry.Name == name; });
    // The entry is made before the picks are examined, so a strategy that never applies is still
    // listed with zeros. The iterator is renewed because inserting can move the elements.
    if (score == scores.end()) score = scores.insert(scores.end(), StrategyScore{name, 0, 0, {}});
    // Picking nothing or everything narrows no choice, so such an item counts neither for nor
    // against the strategy.
    if (picks.empty() || picks.size() >= static_cast<std::size_t>(OptionCount)) return;
    // Raised before the key is checked, so that misses count too. With right option 3, picks {3}
    // add 1 point, {1, 3} add 0.5 and {1, 2} add none, but all three raise Applies.
    ++score->Applies;
    if (std::find(picks.begin(), picks.end(), right) == picks.end()) return;
    score->Scored += 1.0 / static_cast<double>(picks.size());
    score->Items.push_back(number);
  };
  // Indexed by rank after sorting, so there must be a name for each option, from smallest to
  // largest.
  static const char* const ranks[] = {
      "the smallest number offered", "the second smallest number offered",
      "the second largest number offered", "the largest number offered"};
  std::map<QuestionKind, int> placeBefore;
  for (const Question& question : questions) {
    const int right = RightOption(question);
    if (right <= 0) continue;
    for (const Shortcut& shortcut : SurfaceShortcuts(question)) {
      tally(shortcut.Name, shortcut.Picks, right, question.Number);
    }
    // A test-taker who has solved one item of a kind may answer the next at the same place.
    if (const auto before = placeBefore.find(question.Kind); before != placeBefore.end()) {
      tally(PlaceBefore, {before->second}, right, question.Number);
    }
    // Updated only after the guess above has been scored; otherwise every item would be compared
    // with its own answer. Items without a single right option are skipped earlier and leave the
    // remembered place as it was.
    placeBefore[question.Kind] = right;
    if (!AnsweredWithNumber(question.Kind)) continue;
    std::vector<std::pair<long long, int>> byValue;
    for (int option = 1; option <= OptionCount; ++option) {
      byValue.emplace_back(std::stoll(OptionText(question, option)), option);
    }
    // Pairs sort by value first and by option number when values are equal. Options 9, 4, 7, 12
    // become 4, 7, 9, 12, so the ranks pick options 2, 3, 1 and 4.
    std::sort(byValue.begin(), byValue.end());
    for (std::size_t rank = 0; rank < byValue.size(); ++rank) {
      // Each rank picks one option, so exactly one of the ranks scores on any item.
      tally(ranks[rank], {byValue[rank].second}, right, question.Number);
    }
  }
  return scores;
}

// Looks for patterns that no single item shows: a kind whose answers all stand at one place, and a
// strategy that earns more than a third of the items it applies to.
std::vector<std::string> SetShortcuts(std::span<const Question> questions) {
  std::vector<std::string> found;
  std::map<QuestionKind, std::set<int>> places;
  std::map<QuestionKind, int> items;
  for (const Question& question : questions) {
    places[question.Kind].insert(RightOption(question));
    ++items[question.Kind];
  }
  for (const auto& [kind, keyed] : places) {
    // A kind with a single item necessarily has a single place, so at least two items are needed
    // before this means anything.
    if (items[kind] > 1 && keyed.size() == 1) {
      found.push_back("every " + KindName(kind) + " item is answered by option " +
                      std::to_string(*keyed.begin()));
    }
  }
  for (const StrategyScore& score : StrategyScores(questions)) {
    // Blind guessing among four options earns a quarter on average, so the limit of a third leaves
    // some room for chance. With 6 items, 2 points pass and 2.5 are reported. The small margin
    // keeps rounding in sums of thirds from tipping an exact third over the limit.
    if (3 * score.Scored <= score.Applies + 1e-9) continue;
    // Inside this loop the name hides the map of item counts declared above.
    std::string items;
    for (int number : score.Items) items += " " + std::to_string(number);
    // A stream prints 2.5 where std::to_string would print 2.500000.
    std::ostringstream scored;
    scored << score.Scored;
    found.push_back(score.Name + " scores " + scored.str() + " of the " +
                    std::to_string(score.Applies) + " items it applies to:" + items);
  }
  return found;
}

std::vector<std::string> SharedFigures(std::span<const Question> questions) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const std::vector<Figure> first = FiguresShown(questions[i]);
    const std::vector<Figure> firstOptions = OptionFigures(questions[i]);
    // Starting after i visits each pair once and never compares a question with itself.
    for (std::size_t j = i + 1; j < questions.size(); ++j) {
      const std::vector<Figure> second = FiguresShown(questions[j]);
      const std::vector<Figure> secondOptions = OptionFigures(questions[j]);
      const std::string pair = "questions " + std::to_string(questions[i].Number) + " and " +
                               std::to_string(questions[j].Number);
      // A set reports each shared piece once, however many figures on either side show it.
      std::set<Piece> shared;
      for (const Figure& a : first) {
        for (const Figure& b : second) {
          // None is left out, since any two figures without a piece would otherwise count as
          // sharing one.
          if (a.Shown != Piece::None && a.Shown == b.Shown) shared.insert(a.Shown);
        }
      }
      for (Piece piece : shared) {
        found.push_back(pair + " both show the " + PieceName(piece));
      }
      // An option met again in another item tells what that option is made of.
      const auto within = [](const std::vector<Figure>& options, const std::vector<Figure>& all) {
        return std::any_of(options.begin(), options.end(), [&](const Figure& option) {
          return std::find(all.begin(), all.end(), option) != all.end();
        });
      };
      // Checked only when no piece is shared, so a pair already reported gets no second note. Both
      // directions are needed, because an option of either question may turn up among the other's
      // cells or sample as well as among its options.
      if (shared.empty() && (within(firstOptions, second) || within(secondOptions, first))) {
        found.push_back(pair + " show the same figure among the options");
      }
    }
  }
  return found;
}
