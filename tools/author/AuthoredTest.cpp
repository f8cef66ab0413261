/*
 * Parses the plain-text question format and works out where each option is shown. Parser reads
 * line by line and gathers one open question in current_; the next number or the end of the file
 * closes it through Finish, which checks it and adds it to questions_. The first mistake stops the
 * parse with an AuthoringError naming the file and line. ShownOrder then places the right option
 * where the answer key wants it and keeps the others in their written order.
 */
#include "tools/author/AuthoredTest.h"

#include <optional>

#include "engine/TestState.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Compared byte by byte, so only these three spellings count; another mix of capitals is read as
// ordinary text.
constexpr std::string_view PictureWords[] = {"картинка:", "Картинка:", "КАРТИНКА:"};

// Beyond the shape of the sequences, this refuses overlong forms, surrogates and codes above
// U+10FFFF. The bytes C0 80, for instance, decode to 0, which is below the 0x80 a two-byte
// sequence must reach.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, least = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. C3 A9 starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  // Including '\r' lets files with Windows line ends parse like the others, since lines are split
  // at '\n' alone.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

struct Header {
  int Number = 0;
  // A view into the parsed text, valid only as long as that text is.
  std::string_view Rest;
};

// "12." alone, or followed by a space and the first prompt line.
std::optional<Header> AsHeader(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // The limit of three digits keeps std::stoi within range and leaves a line such as "2024. ..."
  // to be ordinary text.
  if (digits == 0 || digits > 3 || digits >= line.size() || line[digits] != '.') return {};
  const std::string_view rest = line.substr(digits + 1);
  // Without a blank after the full stop, as in "3.14", the line is no header.
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return {};
  return Header{std::stoi(std::string(line.substr(0, digits))), Trimmed(rest)};
}

// "+ text" or "- text"; the space keeps a prompt line such as "-3, -1, 1, ?" from being one.
std::optional<AuthoredOption> AsOption(std::string_view line, int number) {
  if (line.empty() || (line.front() != '+' && line.front() != '-')) return {};
  // A lone "+" or "-" still counts as an option, so that AddOption can report its missing text.
  if (line.size() > 1 && line[1] != ' ' && line[1] != '\t') return {};
  return AuthoredOption{std::string(Trimmed(line.substr(1))), line.front() == '+', number};
}

std::optional<std::string_view> AsPicture(std::string_view line) {
  for (std::string_view word : PictureWords) {
    if (line.starts_with(word)) return Trimmed(line.substr(word.size()));
  }
  return {};
}

// Holds the state of a single parse: questions_ has the finished questions in order, and current_
// is empty until question 1 begins. Results accumulate in questions_, so a Parser serves one call
// of Parse.
class Parser {
 public:
  explicit Parser(const std::string& name) : name_(name) {}

  std::vector<AuthoredQuestion> Parse(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      const std::string_view raw = text.substr(0, end);
      // The last line may lack its '\n'. A file that ends in one yields no extra empty line, as
      // the remaining text is then empty.
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++number;
      if (!IsValidUtf8(raw)) Fail(number, "строка не в кодировке UTF-8; сохраните файл в UTF-8");
      Take(Trimmed(raw), number);
    }
    // No header follows the last question, so the end of the file has to close it.
    Finish();
    if (questions_.size() < QuestionCount) {
      Fail(std::max(number, 1), "вопросов в файле: " + std::to_string(questions_.size()) +
                                    ", а нужно " + std::to_string(QuestionCount));
    }
    return questions_;
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw AuthoringError(name_ + ":" + std::to_string(line) + ": " + what);
  }

  static std::string LastQuestionEnded() {
    return "тест уже кончился: после вариантов ответа вопроса " + std::to_string(QuestionCount) +
           " ничего не пишут";
  }

  // Reads current_, so it may be called only while a question is open.
  std::string Which() const { return "у вопроса " + std::to_string(current_->Number); }

  void Take(std::string_view line, int number) {
    // Such a line still counts in the numbering but, unlike a blank one, does not start the
    // display text.
    if (line.starts_with('#')) return;
    // The number the next header must have. With three questions finished and the fourth open it
    // is 3 + 2 = 5; before the first question it is 0 + 1 = 1.
    const int expected = static_cast<int>(questions_.size()) + (current_ ? 2 : 1);
    const std::optional<Header> header = AsHeader(line);
    if (header && header->Number == expected) {
      if (expected > QuestionCount) {
        Fail(number, "вопрос " + std::to_string(expected) + " лишний: в тесте " +
                         std::to_string(QuestionCount) + " вопросов");
      }
      // The open question must be checked and stored before emplace overwrites it.
      Finish();
      current_.emplace();
      display_ = false;
      current_->Number = expected;
      current_->Line = number;
      if (!header->Rest.empty()) AddPrompt(header->Rest, number);
      return;
    }
    // A different number is a mistake only before the first question or once options have begun.
    // Within a prompt, a line like "1. ..." in question 3 falls through and stays part of the
    // text.
    if (header && (!current_ || !current_->Options.empty())) {
      if (expected > QuestionCount) Fail(number, LastQuestionEnded());
      Fail(number, "здесь ждали вопрос " + std::to_string(expected) + ", а стоит номер " +
                       std::to_string(header->Number));
    }
    if (line.empty()) {
      // Blank lines ahead of the prompt mean nothing; after it, one switches the text that follows
      // to Display until the next question resets the flag.
      if (current_ && !current_->Prompt.empty()) display_ = true;
      return;
    }
    if (!current_) Fail(number, "до вопроса 1 ничего не пишут; вопрос начинают строкой «1.»");
    if (std::optional<AuthoredOption> option = AsOption(line, number)) {
      AddOption(std::move(*option));
    } else if (std::optional<std::string_view> picture = AsPicture(line)) {
      AddPicture(*picture, number);
    } else if (!current_->Options.empty()) {
      if (expected > QuestionCount) Fail(number, LastQuestionEnded());
      Fail(number,
           "непонятная строка после вариантов ответа: вариант пишут «+ текст» или "
           "«- текст», следующий вопрос начинают строкой «" +
               std::to_string(expected) + ".»");
    } else {
      AddPrompt(line, number);
    }
  }

  // The text and its line number are added together, so the two vectors stay parallel and an index
  // into one finds the other; the overflow messages depend on that.
  void AddPrompt(std::string_view line, int number) {
    (display_ ? current_->Display : current_->Prompt).emplace_back(line);
    (display_ ? current_->DisplayLines : current_->PromptLines).push_back(number);
  }

  void AddPicture(std::string_view file, int number) {
    if (!current_->Options.empty()) Fail(number, "картинку указывают до вариантов ответа");
    if (file.empty()) Fail(number, "после «картинка:» нет имени файла");
    if (!current_->Picture.empty()) {
      Fail(number, Which() + " уже есть картинка (строка " + std::to_string(current_->PictureLine) +
                       "); картинка может быть одна");
    }
    current_->Picture = std::string(file);
    current_->PictureLine = number;
  }

  void AddOption(AuthoredOption option) {
    if (option.Text.empty()) Fail(option.Line, "у варианта ответа нет текста");
    // Comparing with each earlier option lets the message name the line of the first one. Texts
    // must differ exactly, so a change of case makes another option.
    for (const AuthoredOption& before : current_->Options) {
      if (before.Text == option.Text) {
        Fail(option.Line, "вариант «" + option.Text + "» уже есть у этого вопроса (строка " +
                              std::to_string(before.Line) + ")");
      }
      if (before.Right && option.Right) {
        Fail(option.Line, Which() + " второй верный ответ (первый в строке " +
                              std::to_string(before.Line) +
                              "); верный ответ один, остальные пишут с «-»");
      }
    }
    if (current_->Options.size() == OptionCount) {
      Fail(option.Line, Which() + " уже четыре варианта ответа, а больше не бывает");
    }
    current_->Options.push_back(std::move(option));
  }

  // Does nothing when no question is open, which is the case at the first header and in a file
  // without questions.
  void Finish() {
    if (!current_) return;
    AuthoredQuestion& question = *current_;
    if (question.Prompt.empty() && question.Picture.empty()) {
      Fail(question.Line, Which() + " нет ни текста, ни картинки");
    }
    if (question.Options.size() != OptionCount) {
      Fail(question.Line, Which() +
                              " вариантов ответа: " + std::to_string(question.Options.size()) +
                              ", а нужно четыре: один с «+» и три с «-»");
    }
    // AddOption has already refused a second right answer, so finding one here means there is
    // exactly one.
    bool anyRight = false;
    for (const AuthoredOption& option : question.Options) anyRight = anyRight || option.Right;
    if (!anyRight) Fail(question.Line, Which() + " нет верного ответа: отметьте его знаком «+»");
    questions_.push_back(std::move(question));
    current_.reset();
  }

  std::string name_;
  std::vector<AuthoredQuestion> questions_;
  std::optional<AuthoredQuestion> current_;
  bool display_ = false;  // a blank line came after the prompt
};

}  // namespace

std::vector<AuthoredQuestion> ParseAuthoredTest(std::string_view text, const std::string& name) {
  return Parser(name).Parse(text);
}

// Takes a question number from 1 and returns a position from 1, read from the first character of
// the key's entry. A number outside the table makes at() throw.
int KeyPosition(int question) {
  return AnswerKeyTable.at(static_cast<std::size_t>(question - 1)).front() - '0';
}

// Needs a question with exactly one right option, as Finish guarantees. If the right one is
// written first and the key is position 3, the others fill positions 1, 2 and 4, giving {1, 2, 0,
// 3}.
std::array<int, OptionCount> ShownOrder(const AuthoredQuestion& question) {
  const auto key = static_cast<std::size_t>(KeyPosition(question.Number) - 1);
  std::array<int, OptionCount> shown{};
  std::size_t position = 0;
  for (std::size_t written = 0; written < question.Options.size(); ++written) {
    if (question.Options[written].Right) {
      shown[key] = static_cast<int>(written);
      continue;
    }
    // Skips the place reserved for the right option, whether or not that option has been met yet.
    if (position == key) ++position;
    shown.at(position++) = static_cast<int>(written);
  }
  return shown;
}
