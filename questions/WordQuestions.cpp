/*
 * Derives facts about words and statements on demand, keeping no state between calls. Word traits
 * are returned as strings so that different kinds of trait can be compared alike. Word relations
 * are either computed, for letter codes, or looked up in a pair table. Syllogisms are decided by
 * trying every possible population of three groups and searching for a counterexample.
 */
#include "questions/WordQuestions.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A word of capital Russian letters as alphabet indices; empty when it is not one.
std::vector<int> LetterIndices(std::string_view word) {
  std::vector<int> indices;
  for (const std::string& character : Characters(word)) {
    const int index = LetterIndex(character);
    if (index < 0) return {};
    indices.push_back(index);
  }
  return indices;
}

// Reversal comes before the shift, though each letter moves by the same amount either way. With
// Shift 1 and Reverse, indices 0, 1, 2 become 2, 1, 0 and then 3, 2, 1. An empty word throws just
// as a word with a foreign character does.
std::string Encoded(const Relation& relation, std::string_view word) {
  std::vector<int> indices = LetterIndices(word);
  if (indices.empty()) throw std::invalid_argument("not a word of capital letters");
  if (relation.Reverse) std::reverse(indices.begin(), indices.end());
  std::string coded;
  for (int index : indices) coded += LetterAt(index + relation.Shift);
  return coded;
}

// A world says which of the eight kinds of person (in or out of each group) exist.
bool TrueIn(unsigned world, const Statement& statement) {
  bool someBoth = false, someOnlySubject = false;
  for (unsigned kind = 0; kind < 8; ++kind) {
    // Bit `kind` of the world says whether such people exist, and bit g of `kind` whether they
    // belong to group g. Kind 5, binary 101, is in groups 0 and 2 but not in 1.
    if ((world >> kind & 1U) == 0) continue;
    const bool inSubject = (kind >> statement.Subject & 1U) != 0;
    const bool inPredicate = (kind >> statement.Predicate & 1U) != 0;
    someBoth = someBoth || (inSubject && inPredicate);
    someOnlySubject = someOnlySubject || (inSubject && !inPredicate);
  }
  switch (statement.Is) {
    case Statement::All:
      // Also true when the subject group is empty, which is why Follows skips such worlds before
      // asking.
      return !someOnlySubject;
    case Statement::Some:
      return someBoth;
    case Statement::None:
      return !someBoth;
    case Statement::SomeNot:
      return someOnlySubject;
  }
  return false;
}

}  // namespace

std::string FeatureValue(const Word& word, WordFeature feature) {
  const std::vector<std::string> letters = Characters(word.Text);
  switch (feature) {
    case WordFeature::Category:
      return word.Category;
    case WordFeature::Gender: {
      const Lexeme* lexeme = LookUp(word.Text);
      // Words the lexicon lacks all share "?", so two of them compare as equal in gender.
      return lexeme == nullptr ? "?" : std::to_string(static_cast<int>(lexeme->Kind));
    }
    case WordFeature::Syllables:
      // One vowel counts as one syllable.
      return std::to_string(std::count_if(letters.begin(), letters.end(), IsVowel));
    case WordFeature::Letters:
      return std::to_string(letters.size());
    case WordFeature::FirstLetter:
      return letters.empty() ? "" : letters.front();
    case WordFeature::LastLetter:
      return letters.empty() ? "" : letters.back();
  }
  return {};
}

std::string FeatureName(WordFeature feature) {
  switch (feature) {
    case WordFeature::Category:
      return "meaning";
    case WordFeature::Gender:
      return "gender";
    case WordFeature::Syllables:
      return "syllables";
    case WordFeature::Letters:
      return "letter count";
    case WordFeature::FirstLetter:
      return "first letter";
    case WordFeature::LastLetter:
      return "last letter";
  }
  return {};
}

bool Related(const Relation& relation, std::string_view first, std::string_view second) {
  if (relation.Is == WordRelation::Code) {
    try {
      // A first word that cannot be encoded is unrelated to anything, so the exception becomes a
      // plain false here, while Partner lets it through.
      return Encoded(relation, first) == second;
    } catch (const std::exception&) {
      return false;
    }
  }
  const std::vector<WordPair>& pairs = Pairs(relation.Is);
  return std::find(pairs.begin(), pairs.end(), WordPair{first, second}) != pairs.end();
}

std::string Partner(const Relation& relation, std::string_view first) {
  if (relation.Is == WordRelation::Code) return Encoded(relation, first);
  for (const WordPair& pair : Pairs(relation.Is)) {
    // The first match wins when a word has several partners in the table.
    if (pair.first == first) return std::string(pair.second);
  }
  throw std::invalid_argument("no partner for " + std::string(first));
}

std::string StatementText(const Syllogism& syllogism, const Statement& statement) {
  // A negative index turns into a huge one in the cast, so `at` throws for it too.
  const Term& s = syllogism.Terms.at(static_cast<std::size_t>(statement.Subject));
  const Term& p = syllogism.Terms.at(static_cast<std::size_t>(statement.Predicate));
  switch (statement.Is) {
    case Statement::All:
      return "Все " + s.Plural + " — " + p.Plural + ".";
    case Statement::Some:
      return "Некоторые " + s.Plural + " — " + p.Plural + ".";
    case Statement::None:
      return "Ни один " + s.Singular + " не является " + p.Instrumental + ".";
    case Statement::SomeNot:
      return "Некоторые " + s.Plural + " не являются " + p.PluralInstrumental + ".";
  }
  return {};
}

bool Follows(const Syllogism& syllogism, const Statement& conclusion) {
  // Each of the 256 worlds is a subset of the eight kinds. World 6 holds kinds 1 and 2, which fill
  // groups 0 and 1 but leave group 2 empty, so it is skipped.
  for (unsigned world = 0; world < 256; ++world) {
    bool everyGroup = true;
    for (unsigned group = 0; group < 3; ++group) {
      bool found = false;
      for (unsigned kind = 0; kind < 8; ++kind) {
        found = found || ((world >> kind & 1U) != 0 && (kind >> group & 1U) != 0);
      }
      everyGroup = everyGroup && found;
    }
    if (!everyGroup) continue;
    if (!TrueIn(world, syllogism.Premises[0]) || !TrueIn(world, syllogism.Premises[1])) continue;
    // One world with true premises and a false conclusion settles it. Premises that no world
    // satisfies together let any conclusion follow.
    if (!TrueIn(world, conclusion)) return false;
  }
  return true;
}
