/*
 * Supplies the Russian alphabet, a fixed word list and pairs of related words, and cuts UTF-8 text
 * into characters and words. The tables are constants or function-local statics built on first
 * use, so the pointers, references and views handed out last as long as the program runs. WordsOf
 * drives the text helpers: it splits with Characters, tests each piece with IsLetter and folds it
 * with Lower, which IsLetter also calls.
 */
#include "questions/Lexicon.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <stdexcept>

#include "text/Utf8.h"

namespace {

// Ё has its dictionary place here, although its code point lies outside the run from А to Я, so
// positions come from this table and not from arithmetic on codes.
constexpr std::array<std::string_view, AlphabetSize> Alphabet = {
    "А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
    "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я",
};

}  // namespace

std::string LetterAt(int index) {
  if (index < 0 || index >= AlphabetSize) throw std::out_of_range("no such letter");
  return std::string(Alphabet[static_cast<std::size_t>(index)]);
}

int LetterIndex(std::string_view letter) {
  const auto found = std::find(Alphabet.begin(), Alphabet.end(), letter);
  return found == Alphabet.end() ? -1 : static_cast<int>(found - Alphabet.begin());
}

// Returns the address of the entry inside the static list, so the caller must not free it. The
// match is exact on bytes: "Дуб" gives nullptr although "дуб" is listed.
const Lexeme* LookUp(std::string_view word) {
  using G = Gender;
  constexpr bool Animate = true, Plural = true;
  static const std::vector<Lexeme> words = {
      // Adjectives.
      {"горячий"},
      {"холодный"},
      {"тяжёлый"},
      {"лёгкий"},
      {"мягкий"},
      {"тёплый"},
      {"большой"},
      {"высокий"},
      {"низкий"},
      {"широкий"},
      {"узкий"},
      {"твёрдый"},
      // Verbs.
      {"бегать"},
      {"прыгать"},
      {"спать"},
      {"плавать"},
      // Nouns.
      {"дуб", G::Masculine},
      {"ель", G::Feminine},
      {"липа", G::Feminine},
      {"берёза", G::Feminine},
      {"пион", G::Masculine},
      {"тюльпан", G::Masculine},
      {"страница", G::Feminine},
      {"книга", G::Feminine},
      {"ступенька", G::Feminine},
      {"лестница", G::Feminine},
      {"лепесток", G::Masculine},
      {"цветок", G::Masculine},
      {"стебель", G::Masculine},
      {"ваза", G::Feminine},
      {"садовник", G::Masculine, Animate},
      {"звено", G::Neuter},
      {"цепь", G::Feminine},
      {"молоток", G::Masculine},
      {"пила", G::Feminine},
      {"шуруп", G::Masculine},
      {"дрель", G::Feminine},
      {"гвоздь", G::Masculine},
      {"отвёртка", G::Feminine},
      {"ручей", G::Masculine},
      {"река", G::Feminine},
      {"холм", G::Masculine},
      {"гора", G::Feminine},
      {"камень", G::Masculine},
      {"луг", G::Masculine},
      {"тропа", G::Feminine},
      {"тропинка", G::Feminine},
      {"дорога", G::Feminine},
      {"лужа", G::Feminine},
      {"озеро", G::Neuter},
      {"рыба", G::Feminine, Animate},
      {"чешуя", G::Feminine},
      {"птица", G::Feminine, Animate},
      {"перья", G::Neuter, false, Plural},
      {"клюв", G::Masculine},
      {"крылья", G::Neuter, false, Plural},
      {"воробей", G::Masculine, Animate},
      {"черепаха", G::Feminine, Animate},
      {"панцирь", G::Masculine},
      {"игла", G::Feminine},
      {"портной", G::Masculine, Animate},
      {"кисть", G::Feminine},
      {"художник", G::Masculine, Animate},
      {"краска", G::Feminine},
      {"холст", G::Masculine},
      {"картина", G::Feminine},
      {"руль", G::Masculine},
      {"водитель", G::Masculine, Animate},
      {"яблоко", G::Neuter},
      {"груша", G::Feminine},
      {"слива", G::Feminine},
      {"морковь", G::Feminine},
      {"ножницы", G::PluralOnly, false, Plural},
  };
  const auto found = std::find_if(words.begin(), words.end(),
                                  [&](const Lexeme& lexeme) { return lexeme.Text == word; });
  return found == words.end() ? nullptr : &*found;
}

// The order inside a pair carries meaning and differs by relation: the part, the tool and the
// smaller thing come first, but for Covering the animal comes first and what covers it second.
const std::vector<WordPair>& Pairs(WordRelation relation) {
  static const std::vector<WordPair> opposite = {
      {"горячий", "холодный"}, {"тяжёлый", "лёгкий"}, {"высокий", "низкий"},
      {"широкий", "узкий"},    {"твёрдый", "мягкий"},
  };
  static const std::vector<WordPair> partOfWhole = {
      {"страница", "книга"},
      {"ступенька", "лестница"},
      {"лепесток", "цветок"},
      {"звено", "цепь"},
  };
  static const std::vector<WordPair> toolOfWorker = {
      {"игла", "портной"},
      {"кисть", "художник"},
      {"руль", "водитель"},
      {"скальпель", "хирург"},
  };
  static const std::vector<WordPair> smallToLarge = {
      {"ручей", "река"},
      {"холм", "гора"},
      {"тропинка", "дорога"},
      {"лужа", "озеро"},
  };
  static const std::vector<WordPair> covering = {
      {"рыба", "чешуя"},
      {"птица", "перья"},
      {"черепаха", "панцирь"},
  };
  // The function returns a reference, so a relation without pairs needs an empty vector that
  // outlives the call.
  static const std::vector<WordPair> none;
  switch (relation) {
    case WordRelation::Opposite:
      return opposite;
    case WordRelation::PartOfWhole:
      return partOfWhole;
    case WordRelation::ToolOfWorker:
      return toolOfWorker;
    case WordRelation::SmallToLarge:
      return smallToLarge;
    case WordRelation::Covering:
      return covering;
    case WordRelation::Code:
      break;
  }
  return none;
}

std::vector<std::string> Characters(std::string_view text) {
  // The pieces are views; copying them into strings lets the result outlive the buffer behind
  // text.
  const std::vector<std::string_view> pieces = SplitCharacters(text);
  return {pieces.begin(), pieces.end()};
}

// Works on the two UTF-8 bytes. А to П keep the lead byte D0, so Ж (D0 96) becomes D0 B6. The
// small forms of Р to Я begin again at D1 80, so the lead byte changes as well: Т (D0 A2) becomes
// D1 82. Ё fits neither shift and is handled first.
std::string Lower(const std::string& character) {
  if (character == "Ё") return "ё";
  if (character.size() != 2 || static_cast<unsigned char>(character[0]) != 0xD0) return character;
  const auto second = static_cast<unsigned char>(character[1]);
  if (second >= 0x90 && second <= 0x9F) return {'\xD0', static_cast<char>(second + 0x20)};
  if (second >= 0xA0 && second <= 0xAF) return {'\xD1', static_cast<char>(second - 0x20)};
  return character;
}

bool IsLetter(const std::string& character) {
  if (character.size() == 1) return std::isalpha(static_cast<unsigned char>(character[0])) != 0;
  const std::string lower = Lower(character);
  // The small letters fill two byte runs, and ё lies outside both. std::string compares bytes as
  // unsigned, so the ranges hold even where char is signed.
  return lower == "ё" || (lower >= "а" && lower <= "п") || (lower >= "р" && lower <= "я");
}

bool IsVowel(const std::string& character) {
  static const std::set<std::string> vowels = {"а", "е", "ё", "и", "о", "у", "ы", "э", "ю", "я"};
  return vowels.contains(character);
}

std::vector<std::string> WordsOf(std::string_view text) {
  // The last element is the word being built. A non-letter opens a new one only when that is
  // non-empty, so the comma and space in "Оля, Катя." make one break. The full stop leaves an
  // empty last element, which is dropped after the loop; text without letters gives an empty
  // vector.
  std::vector<std::string> words(1);
  for (const std::string& character : Characters(text)) {
    if (IsLetter(character)) {
      words.back() += Lower(character);
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}
