#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The words the verbal items are written in: the alphabet, the everyday word list with what a
// test-taker may notice in each word, and the pairs of words that stand in a relation.

// The Russian alphabet of 33 letters, Ё at index 6.
inline constexpr int AlphabetSize = 33;
inline constexpr int YoIndex = 6;
std::string LetterAt(int index);           // UTF-8; throws std::out_of_range outside 0..32
int LetterIndex(std::string_view letter);  // -1 when not a capital Russian letter

enum class Gender { Masculine, Feminine, Neuter, PluralOnly, None };

// An everyday word with what a test-taker may notice in it besides its meaning. A plural noun
// keeps the gender of its singular; words other than nouns have none and are not animate.
struct Lexeme {
  std::string_view Text;
  Gender Kind = Gender::None;
  bool Animate = false;
  bool Plural = false;
};
// The everyday words the verbal items may use; nullptr for a word the list does not hold.
const Lexeme* LookUp(std::string_view word);

enum class WordRelation { Opposite, PartOfWhole, ToolOfWorker, SmallToLarge, Covering, Code };
using WordPair = std::pair<std::string_view, std::string_view>;
// The pairs of everyday words that stand in the relation, first to second; none for Code.
const std::vector<WordPair>& Pairs(WordRelation relation);

// The characters of UTF-8 text, each as a string of its own.
std::vector<std::string> Characters(std::string_view text);
// Russian letters in lower case; everything else as it is.
std::string Lower(const std::string& character);
bool IsLetter(const std::string& character);
// A lower-case Russian vowel.
bool IsVowel(const std::string& character);
// The words of a text in lower case, without punctuation.
std::vector<std::string> WordsOf(std::string_view text);
