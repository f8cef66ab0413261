/*
 * Turns a page into plain sentences. Both PageWords functions gather the prompt, the stem lines
 * and the options from their own source and pass them to Words, which adds them in that order
 * through AppendSentence. A line that comes out blank adds nothing.
 */
#include "questions/painter/PageWords.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

// A line ends a sentence unless it ends in a mark of its own. The page spaces some lines out
// (a series, pairs); read, one space is a space.
void AppendSentence(std::string& words, std::string_view line) {
  std::string sentence;
  for (const char c : line) {
    // Drops leading spaces and the repeats in a run; with the trailing ones cut below, "2   4 " is
    // added as "2 4.".
    if (c == ' ' && (sentence.empty() || sentence.back() == ' ')) continue;
    sentence += c;
  }
  while (!sentence.empty() && sentence.back() == ' ') sentence.pop_back();
  if (sentence.empty()) return;
  if (!words.empty()) words += ' ';
  words += sentence;
  const char last = sentence.back();
  if (last != '.' && last != '?' && last != '!' && last != ':' && last != ';') words += '.';
}

std::string Words(const std::vector<std::string>& prompt, const std::vector<std::string>& stem,
                  const std::array<std::string, OptionCount>& options) {
  std::string words;
  std::string joined;
  // The prompt's lines are joined before they are added, so they are closed as one sentence, while
  // the stem lines are closed one by one.
  for (const std::string& line : prompt) joined += (joined.empty() ? "" : " ") + line;
  AppendSentence(words, joined);
  for (const std::string& line : stem) AppendSentence(words, line);
  // Stays true when every option is empty; a single text among them brings the numbered list
  // instead.
  bool figures = true;
  for (const std::string& option : options) figures = figures && option.empty();
  if (figures) {
    AppendSentence(words, "Варианты ответа 1–4 — фигуры на рисунке");
    return words;
  }
  std::string listed = "Варианты ответа:";
  for (int option = 1; option <= OptionCount; ++option) {
    listed += (option == 1 ? " " : "; ") + std::to_string(option) + " — " +
              options[static_cast<std::size_t>(option - 1)];
  }
  AppendSentence(words, listed);
  return words;
}

}  // namespace

std::string PageWords(const Question& question) {
  std::array<std::string, OptionCount> options;
  for (int option = 1; option <= OptionCount; ++option) {
    options[static_cast<std::size_t>(option - 1)] = OptionText(question, option);
  }
  return Words({question.Prompt}, StemLines(question), options);
}

std::string PageWords(const TextPage& page) {
  return Words(page.Prompt, page.Stem, page.Options);
}
