/*
 * Turns the bytes of a question file into questions plus a list of mistakes, each tied to its
 * line. Parser decodes the bytes, cuts them into lines and sorts each line by its form and by the
 * state of the question being read; a header line or the end of the file closes that question,
 * checks it and stores it. Mistakes are gathered so that one run can show many, and the exceptions
 * thrown inside only choose how much input to pass over. A finished question's options are later
 * put in page order by ShownOrder.
 */
#include "authoring/AuthoredTest.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "authoring/LookAlike.h"
#include "engine/TestState.h"
#include "text/Printable.h"
#include "text/Utf16.h"
#include "text/Windows1251.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Matched byte for byte, so only these three spellings, colon included, name a picture; any other
// mix of capitals is read as ordinary text.
constexpr std::string_view PictureWords[] = {"картинка:", "Картинка:", "КАРТИНКА:"};

std::string CodePoint(char32_t c) {
  // Enough for the longest result: "U+", eight hex digits and the terminating zero.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Combining marks add nothing to a line's length.
std::size_t Letters(std::string_view text) {
  std::size_t count = 0;
  // An "и" followed by U+0306 counts as one, the same as a ready-made "й".
  for (char32_t c : DecodeUtf8(text)) count += c >= 0x300 && c <= 0x36F ? 0 : 1;
  return count;
}

// The result is a view into the caller's text, so it lasts only as long as that text does. Only
// ASCII blanks go; a no-break space stays.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Rest points into the line it was cut from and must be copied to be kept.
struct Header {
  int Number = 0;
  std::string_view Rest;
};

// "12." alone, or followed by a space and the first prompt line.
std::optional<Header> AsHeader(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // The limit of three digits also keeps std::stoi below within range. The size is tested before
  // line[digits] is read, so a line of digits alone is no header.
  if (digits == 0 || digits > 3 || digits >= line.size() || line[digits] != '.') return {};
  const std::string_view rest = line.substr(digits + 1);
  // "12.5 кг" is text because a digit follows the dot, while "12. Текст" gives 12 and "Текст".
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return {};
  return Header{std::stoi(std::string(line.substr(0, digits))), Trimmed(rest)};
}

// "+ text" or "- text"; the space keeps a prompt line such as "-3, -1, 1, ?" from being one.
std::optional<AuthoredOption> AsOption(std::string_view line, int number) {
  if (line.empty() || (line.front() != '+' && line.front() != '-')) return {};
  // A lone "+" or "-" still passes, as an option with empty text, so that OptionMistake can report
  // it.
  if (line.size() > 1 && line[1] != ' ' && line[1] != '\t') return {};
  return AuthoredOption{std::string(Trimmed(line.substr(1))), line.front() == '+', number};
}

// No value means the line is not about a picture; an empty view means the word stands there
// without a file name, which AddPicture reports.
std::optional<std::string_view> AsPicture(std::string_view line) {
  for (std::string_view word : PictureWords) {
    if (line.starts_with(word)) return Trimmed(line.substr(word.size()));
  }
  return {};
}

// Good for one Parse, which moves the result out. Between lines its state is the finished
// questions in parsed_, the open one in current_, and display_, which says where text goes.
class Parser {
 public:
  explicit Parser(const std::string& name) : name_(name) {}

  ParsedTest Parse(std::string_view text) {
    try {
      Read(text);
    } catch (const StopReading&) {
      // A stop skips the Finish at the end of Read, so the open question is dropped and neither
      // its gaps nor the number of questions is reported.
      stopped_ = true;
    }
    std::stable_sort(parsed_.Mistakes.begin(), parsed_.Mistakes.end(),
                     [](const Mistake& a, const Mistake& b) { return a.Line < b.Line; });
    parsed_.Complete = !stopped_;
    return std::move(parsed_);
  }

 private:
  // A mistake after which the line is passed over, and one after which nothing more of the file
  // can be read with sense.
  struct SkipLine {};
  struct StopReading {};

  // The file as UTF-8 with its line ends as they are, or a stop when its encoding is not read.
  std::string Decoded(std::string_view bytes) {
    // Must come before the UTF-16 test, since the little-endian UTF-32 mark itself begins with FF
    // FE. The explicit length 4 keeps the zero bytes, at which a plain literal would be cut short.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
      Stop(1,
           "файл сохранён в кодировке UTF-32, а она здесь не читается: " + std::string(SaveAsUtf8));
    }
    const bool little = bytes.starts_with("\xFF\xFE");
    if (little || bytes.starts_with("\xFE\xFF")) {
      parsed_.Encoding = little ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
      std::u16string units;
      // Starts after the two-byte mark and drops an odd last byte. Little-endian 31 00 becomes
      // 0x0031, the digit 1.
      for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        units += little ? char16_t(second << 8 | first) : char16_t(first << 8 | second);
      }
      return Utf8FromUtf16(units);
    }
    if (bytes.starts_with(ByteOrderMark)) bytes.remove_prefix(ByteOrderMark.size());
    // Valid UTF-8 is never taken for Windows-1251. Bytes that pass neither test go on unchanged,
    // and Read reports the bad lines one by one.
    if (!IsValidUtf8(bytes) && ReadsAsWindows1251(bytes)) {
      parsed_.Encoding = TextEncoding::Windows1251;
      return Utf8FromWindows1251(bytes);
    }
    return std::string(bytes);
  }

  void Read(std::string_view bytes) {
    const std::string decoded = Decoded(bytes);
    // The lines and what is cut from them are views into decoded, which must outlive the loop;
    // what a question keeps is copied into its own strings.
    std::string_view text = decoded;
    // Lines end at LF, after any CRs (CR LF, and the CR CR LF of an editor that added its own CR
    // to one already there); a file with no LF at all ends them at CR. A CR anywhere else is a
    // control character like any other.
    const char lineEnd = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find(lineEnd);
      std::string_view raw = text.substr(0, end);
      // A last line without an end is still read, and an end at the very close of the file adds no
      // empty line.
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++number;
      while (raw.ends_with('\r')) raw.remove_suffix(1);
      // Two files joined byte for byte put the second one's mark at the start of a line.
      if (raw.starts_with(ByteOrderMark)) raw.remove_prefix(ByteOrderMark.size());
      try {
        if (!IsValidUtf8(raw)) {
          Note(number, "строка не в кодировке UTF-8; сохраните файл в UTF-8");
        }
        CheckControls(raw, number);
        Take(Trimmed(raw), number);
      } catch (const SkipLine&) {
      }
      // Reading goes on until there is at least one mistake over the limit; that surplus is how
      // Mistakes knows to say the list is cut.
      if (parsed_.Mistakes.size() > MistakeLimit) throw StopReading{};
    }
    // No header follows the last question, so it is closed here, before the questions are counted.
    Finish();
    if (parsed_.Questions.size() < QuestionCount) {
      Note(std::max(number, 1), "вопросов в файле: " + std::to_string(parsed_.Questions.size()) +
                                    ", а нужно " + std::to_string(QuestionCount));
    }
  }

  // The prefix is the file's name, a colon, the line and another colon, the form AuthorTool gives
  // its own messages.
  void Note(int line, const std::string& what) {
    parsed_.Mistakes.push_back({line, name_ + ":" + std::to_string(line) + ": " + what});
  }

  [[noreturn]] void Fail(int line, const std::string& what) {
    Note(line, what);
    throw SkipLine{};
  }

  [[noreturn]] void Stop(int line, const std::string& what) {
    Note(line, what);
    throw StopReading{};
  }

  static constexpr std::string_view SaveAsUtf8 =
      "откройте его в Блокноте, выберите «Файл» → «Сохранить как», внизу в поле «Кодировка» — "
      "UTF-8, и сохраните";

  // The first hidden control of the line, if any; the line is read on all the same.
  void CheckControls(std::string_view line, int number) {
    for (char32_t c : DecodeUtf8(line)) {
      if (!IsHiddenControl(c)) continue;
      if (c >= 0x202A) {
        Note(number, "в строке знак " + CodePoint(c) +
                         ", меняющий направление письма: он не виден, но переставляет буквы; "
                         "уберите его");
      } else {
        Note(number, "в строке управляющий знак " + CodePoint(c) +
                         ": он не виден и не печатается; уберите его");
      }
      // One report a line is enough, however many such characters it holds.
      return;
    }
  }

  static std::string LastQuestionEnded() {
    return "тест уже кончился: после вариантов ответа вопроса " + std::to_string(QuestionCount) +
           " ничего не пишут";
  }

  std::string Which() const { return "у вопроса " + std::to_string(current_->Number); }

  void Take(std::string_view line, int number) {
    // A comment line is dropped before the blank-line test, so it does not start the display part.
    if (line.starts_with('#')) return;
    // The number the next header must bear. With three questions stored and the fourth open it is
    // 3 + 2 = 5; before the first it is 0 + 1 = 1.
    const int expected = static_cast<int>(parsed_.Questions.size()) + (current_ ? 2 : 1);
    const std::optional<Header> header = AsHeader(line);
    // The expected number opens a question wherever it stands, even amid the previous one's text;
    // Finish then reports what that one lacks.
    if (header && header->Number == expected) {
      if (expected > QuestionCount) {
        Stop(number, "вопрос " + std::to_string(expected) + " лишний: в тесте " +
                         std::to_string(QuestionCount) + " вопросов");
      }
      // Finish moves the open question away and empties current_, so it has to run before emplace.
      Finish();
      current_.emplace();
      display_ = false;
      current_->Number = expected;
      current_->Line = number;
      if (!header->Rest.empty()) AddPrompt(header->Rest, number);
      return;
    }
    // While a question has no options yet, a header with another number is just text: "7. ..."
    // inside question 3 joins its prompt. Before question 1 or after options it can only be a
    // misnumbered question, and reading stops.
    if (header && (!current_ || !current_->Options.empty())) {
      if (expected > QuestionCount) Stop(number, LastQuestionEnded());
      Stop(number, "здесь ждали вопрос " + std::to_string(expected) + ", а стоит номер " +
                       std::to_string(header->Number));
    }
    if (line.empty()) {
      // Blank lines between the header and the first prompt line change nothing; only one after
      // some prompt text turns the lines that follow into display lines.
      if (current_ && !current_->Prompt.empty()) display_ = true;
      return;
    }
    if (!current_) Fail(number, "до вопроса 1 ничего не пишут; вопрос начинают строкой «1.»");
    if (std::optional<AuthoredOption> option = AsOption(line, number)) {
      AddOption(std::move(*option));
    } else if (std::optional<std::string_view> picture = AsPicture(line)) {
      AddPicture(*picture, number);
    } else if (!current_->Options.empty()) {
      if (expected > QuestionCount) Stop(number, LastQuestionEnded());
      Fail(number,
           "непонятная строка после вариантов ответа: вариант пишут «+ текст» или "
           "«- текст», следующий вопрос начинают строкой «" +
               std::to_string(expected) + ".»");
    } else {
      AddPrompt(line, number);
    }
  }

  // A line too long, or one line too many, is said once and still counted as text.
  void AddPrompt(std::string_view line, int number) {
    // Line numbers are stored in step with the texts, so that a page overflow, which names a text
    // line by index, can be traced to its line in the file.
    if (Letters(line) > TextLineLimit) {
      Note(number, "строка длиннее " + std::to_string(TextLineLimit) +
                       " знаков не поместится на страницу даже самым мелким шрифтом: «" +
                       Excerpt(line) + "»");
    } else if (current_->Prompt.size() + current_->Display.size() == QuestionLineLimit) {
      // Prompt and display lines share one limit. Testing for equality reports only the first line
      // over it, as the count has moved past the limit by the next.
      Note(number, Which() + " больше " + std::to_string(QuestionLineLimit) +
                       " строк текста: столько не поместится на страницу даже самым мелким "
                       "шрифтом");
    }
    (display_ ? current_->Display : current_->Prompt).emplace_back(line);
    (display_ ? current_->DisplayLines : current_->PromptLines).push_back(number);
  }

  void AddPicture(std::string_view file, int number) {
    // Each refusal here drops the line, so a picture already named stays. Whether the file exists
    // is not looked at until the page is prepared.
    if (!current_->Options.empty()) Fail(number, "картинку указывают до вариантов ответа");
    if (file.empty()) Fail(number, "после «картинка:» нет имени файла");
    if (!current_->Picture.empty()) {
      Fail(number, Which() + " уже есть картинка (строка " + std::to_string(current_->PictureLine) +
                       "); картинка может быть одна");
    }
    current_->Picture = std::string(file);
    current_->PictureLine = number;
  }

  // The first thing wrong with an option, in the order a reader would see it.
  std::optional<std::string> OptionMistake(const AuthoredOption& option) const {
    if (option.Text.empty()) return "у варианта ответа нет текста";
    if (Letters(option.Text) > OptionLimit) {
      return "вариант длиннее " + std::to_string(OptionLimit) +
             " знаков не поместится в свою рамку даже самым мелким шрифтом: «" +
             Excerpt(option.Text) + "»";
    }
    // The same text is tested before mere likeness, so an exact copy gets the plainer message.
    // Each earlier option is compared in full before the next, and only the first mistake found is
    // returned.
    for (const AuthoredOption& before : current_->Options) {
      if (before.Text == option.Text) {
        return "вариант «" + Excerpt(option.Text) + "» уже есть у этого вопроса (строка " +
               std::to_string(before.Line) + ")";
      }
      if (LookAlike(before.Text, option.Text)) {
        return "вариант «" + Excerpt(option.Text) + "» на вид тот же, что в строке " +
               std::to_string(before.Line) +
               ": они разнятся только тем, чего на странице не видно (пробелы, невидимые знаки, "
               "латинские буквы вместо русских, буквы со значками, записанные по-разному)";
      }
      if (before.Right && option.Right) {
        return Which() + " второй верный ответ (первый в строке " + std::to_string(before.Line) +
               "); верный ответ один, остальные пишут с «-»";
      }
    }
    return {};
  }

  void AddOption(AuthoredOption option) {
    // A fifth option is dropped, not counted, so a question never holds more than OptionCount of
    // them.
    if (current_->Options.size() == OptionCount) {
      Fail(option.Line, Which() + " уже четыре варианта ответа, а больше не бывает");
    }
    // A mistake in an option is said, and the option still counted, so that the question is not
    // also said to lack it.
    const std::optional<std::string> mistake = OptionMistake(option);
    if (mistake) Note(option.Line, *mistake);
    current_->Options.push_back(std::move(option));
  }

  void Finish() {
    if (!current_) return;
    AuthoredQuestion& question = *current_;
    // A picture alone is enough to make a question.
    if (question.Prompt.empty() && question.Picture.empty()) {
      Note(question.Line, Which() + " нет ни текста, ни картинки");
    }
    if (question.Options.size() != OptionCount) {
      Note(question.Line, Which() +
                              " вариантов ответа: " + std::to_string(question.Options.size()) +
                              ", а нужно четыре: один с «+» и три с «-»");
    }
    bool anyRight = false;
    for (const AuthoredOption& option : question.Options) anyRight = anyRight || option.Right;
    if (!anyRight) Note(question.Line, Which() + " нет верного ответа: отметьте его знаком «+»");
    // A faulty question is stored too: the expected number is reckoned from the count of stored
    // ones, and would otherwise fall behind the file.
    parsed_.Questions.push_back(std::move(question));
    // Moving from the question does not empty the optional, and Take would go on treating it as
    // open.
    current_.reset();
  }

  std::string name_;
  ParsedTest parsed_;
  bool stopped_ = false;
  // Empty before question 1 and after Finish; Which and the Add methods need it set.
  std::optional<AuthoredQuestion> current_;
  bool display_ = false;  // a blank line came after the prompt
};

}  // namespace

// Mistakes in the text come back in the result instead of being thrown, so a caller can add its
// own before reporting, as PrepareTest does.
ParsedTest ParseAuthoredText(std::string_view text, const std::string& name) {
  return Parser(name).Parse(text);
}

std::string Mistakes(std::vector<Mistake> mistakes) {
  // Sorted again because a caller may have appended mistakes after the parser's own sort.
  std::stable_sort(mistakes.begin(), mistakes.end(),
                   [](const Mistake& a, const Mistake& b) { return a.Line < b.Line; });
  std::string text;
  for (std::size_t i = 0; i < mistakes.size() && i < MistakeLimit; ++i) {
    text += (i ? "\n" : "") + mistakes[i].Message;
  }
  // Exactly MistakeLimit mistakes are all shown, without this closing line.
  if (mistakes.size() > MistakeLimit) {
    text += "\nи это ещё не всё: показаны первые " + std::to_string(MistakeLimit) + " ошибок";
  }
  return text;
}

std::vector<AuthoredQuestion> ParseAuthoredTest(std::string_view text, const std::string& name) {
  ParsedTest parsed = ParseAuthoredText(text, name);
  // All or nothing: a single mistake anywhere withholds every question.
  if (!parsed.Mistakes.empty()) throw AuthoringError(Mistakes(std::move(parsed.Mistakes)));
  return std::move(parsed.Questions);
}

// Gives, for each place on the page, the index of the option as written. The right one goes to the
// place KeyPosition sets for the question's number, and the wrong ones fill the rest in written
// order. With the right option written first and key position 3, the result is {1, 2, 0, 3}. Needs
// a question without mistakes: four options, one of them right.
std::array<int, OptionCount> ShownOrder(const AuthoredQuestion& question) {
  const auto key = static_cast<std::size_t>(KeyPosition(question.Number) - 1);
  std::array<int, OptionCount> shown{};
  std::size_t position = 0;
  for (std::size_t written = 0; written < question.Options.size(); ++written) {
    if (question.Options[written].Right) {
      shown[key] = static_cast<int>(written);
      continue;
    }
    // Leaves the right option's place free, whether or not that option has been met yet.
    if (position == key) ++position;
    // With no right option the fourth wrong one would land past the end, and at() throws instead
    // of writing there.
    shown.at(position++) = static_cast<int>(written);
  }
  return shown;
}
