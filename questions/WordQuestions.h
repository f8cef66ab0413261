#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "questions/Lexicon.h"
#include "questions/Options.h"

// Odd word out, word analogies and codes, and syllogisms.

struct Word {
  std::string Text;
  std::string Category;  // what the word names, as the classification is meant to be read
};

// A property a test-taker may notice in a word; the classification must not hinge on any but the
// category.
enum class WordFeature { Category, Gender, Syllables, Letters, FirstLetter, LastLetter };
inline constexpr std::array<WordFeature, 6> WordFeatures = {
    WordFeature::Category, WordFeature::Gender,      WordFeature::Syllables,
    WordFeature::Letters,  WordFeature::FirstLetter, WordFeature::LastLetter};
std::string FeatureValue(const Word& word, WordFeature feature);
std::string FeatureName(WordFeature feature);

struct OddWord {
  std::array<Word, OptionCount> Options;
};

// Whether `second` stands to `first` in the relation. Code: every letter moved `shift` places
// on, and the word read backwards when `reverse` is set.
struct Relation {
  WordRelation Is = WordRelation::Opposite;
  int Shift = 0;
  bool Reverse = false;
};
bool Related(const Relation& relation, std::string_view first, std::string_view second);
// The word standing to `first` in the relation; throws std::invalid_argument when there is none.
std::string Partner(const Relation& relation, std::string_view first);

struct WordAnalogy {
  Relation Rule;
  std::pair<std::string, std::string> Example;
  std::string Query;
  std::array<std::string, OptionCount> Options;
};

// Categorical statements over three groups of people, read with every group taken as not empty.
struct Term {
  // почтальоны, почтальон, почтальоном, почтальонами
  std::string Plural, Singular, Instrumental, PluralInstrumental;
};
struct Statement {
  enum Kind { All, Some, None, SomeNot } Is = All;
  int Subject = 0, Predicate = 1;
};
struct Syllogism {
  std::array<Term, 3> Terms;
  std::array<Statement, 2> Premises;
  std::array<Statement, OptionCount> Options;
};
std::string StatementText(const Syllogism& syllogism, const Statement& statement);
// Whether the statement holds in every world where both premises hold.
bool Follows(const Syllogism& syllogism, const Statement& conclusion);
