#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "questions/QuestionModel.h"

// A test written as plain text: 40 questions, each opened by a line "N." and holding its prompt
// lines, after a blank line the lines to show large (a series, pairs of words; statements when
// every one ends with a full stop), at most one
// "картинка: file" line, then four options, "+ text" for the right one and "- text" for the
// others.

struct AuthoredOption {
  std::string Text;
  bool Right = false;
  int Line = 0;
};

struct AuthoredQuestion {
  int Number = 0;
  int Line = 0;  // the line of its number
  std::vector<std::string> Prompt;
  std::vector<int> PromptLines;  // the file line of each prompt line
  std::vector<std::string> Display;
  std::vector<int> DisplayLines;
  std::string Picture;  // as written, relative to the file; empty for none
  int PictureLine = 0;
  std::vector<AuthoredOption> Options;  // in the order written
};

// Messages read "name:line: what is wrong", in Russian, for whoever wrote the file.
class AuthoringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far more than the page holds even set smallest and of the narrowest characters (about 1100 of
// them on a line, 100 in an option, 35 lines), so that such a text is refused before any layout.
inline constexpr std::size_t TextLineLimit = 3000;
inline constexpr std::size_t OptionLimit = 400;
inline constexpr std::size_t QuestionLineLimit = 60;

// How many mistakes one run lists: enough for a file written in the wrong way throughout, few
// enough to read.
inline constexpr std::size_t MistakeLimit = 20;

struct Mistake {
  int Line = 0;
  std::string Message;  // "name:line: what is wrong"
};

// How the file was written: UTF-8 with or without its byte order mark, UTF-16 with one, or,
// when it is not UTF-8 and reads as Russian in it, Windows-1251.
enum class TextEncoding { Utf8, Utf16Le, Utf16Be, Windows1251 };

struct ParsedTest {
  TextEncoding Encoding = TextEncoding::Utf8;
  std::vector<AuthoredQuestion> Questions;  // as far as they could be read
  std::vector<Mistake> Mistakes;            // in line order; reading stops past MistakeLimit
  bool Complete = false;                    // read to the end
};

// `name` is how messages call the file. Every mistake is listed, but past one that leaves the
// rest without sense (a number out of order, an encoding that is not UTF-8).
ParsedTest ParseAuthoredText(std::string_view text, const std::string& name);

// The mistakes in line order, one a line, at most MistakeLimit of them and a word when there are
// more.
std::string Mistakes(std::vector<Mistake> mistakes);

// ParseAuthoredText, throwing AuthoringError with its mistakes when there are any.
std::vector<AuthoredQuestion> ParseAuthoredTest(std::string_view text, const std::string& name);

// Which written option shows at each position: the right one at the key's position, the others
// around it in the order they were written.
std::array<int, OptionCount> ShownOrder(const AuthoredQuestion& question);
