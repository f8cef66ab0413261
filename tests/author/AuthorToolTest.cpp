#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TestState.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "tools/author/AuthorTool.h"
#include "tools/question_set/QuestionSet.h"

namespace {

namespace fs = std::filesystem;

fs::path Work(const std::string& name) {
  const fs::path path = fs::path(IQTEST_WORK_DIR) / name;
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file and folder under root with its bytes, by relative path.
std::map<std::string, std::string> Listing(const fs::path& root) {
  std::map<std::string, std::string> listing;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    listing[fs::relative(entry.path(), root).string()] =
        entry.is_regular_file() ? ReadAll(entry.path()) : "<folder>";
  }
  return listing;
}

int Key(int question) {
  return std::stoi(std::string(AnswerKeyTable.at(static_cast<std::size_t>(question - 1))));
}

const std::string HeavyRight = "ЖЖЖЖ";
const std::vector<std::string> LightWrong = {"i", "l", "j"};

// The right option heavy with ink and the wrong ones thin, the right one written first, second,
// third or fourth in turn.
std::string InkTest() {
  std::string text;
  for (int question = 1; question <= QuestionCount; ++question) {
    text += std::to_string(question) + ". Вопрос " + std::to_string(question) + "\n";
    std::vector<std::string> options;
    for (const std::string& wrong : LightWrong) options.push_back("- " + wrong);
    options.insert(options.begin() + question % OptionCount, "+ " + HeavyRight);
    for (const std::string& option : options) text += option + "\n";
    text += "\n";
  }
  return text;
}

int DarkPixels(const Picture& picture, const PageRect& area) {
  int dark = 0;
  for (int y = area.Y; y < area.Bottom(); ++y) {
    const std::uint8_t* row = picture.Row(y);
    for (int x = area.X; x < area.Right(); ++x) {
      const std::uint8_t* pixel = row + x * 3;
      dark += std::max({pixel[0], pixel[1], pixel[2]}) < 110 ? 1 : 0;
    }
  }
  return dark;
}

struct SheetLine {
  int Question = 0, Option = 0;
  std::string Text;
};

std::vector<SheetLine> ReadSheet(const std::string& sheet) {
  std::vector<SheetLine> lines;
  std::istringstream in(sheet);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    SheetLine parsed;
    if (fields >> parsed.Question >> parsed.Option >> parsed.Text) lines.push_back(parsed);
  }
  return lines;
}

TEST(AuthoredRoundTrip, EachRightAnswerIsDrawnWhereTheKeyExpectsIt) {
  const fs::path work = Work("ink");
  Write(work / "test.txt", InkTest());
  const PreparedTest test = PrepareTest(work / "test.txt");
  WriteTest(test, work / "out");
  ASSERT_EQ(test.Questions.size(), static_cast<std::size_t>(QuestionCount));

  const std::vector<SheetLine> sheet = ReadSheet(ReadAll(work / "out" / AnswerSheetName));
  ASSERT_EQ(sheet.size(), static_cast<std::size_t>(QuestionCount));
  for (int question = 1; question <= QuestionCount; ++question) {
    SCOPED_TRACE(question);
    const PreparedQuestion& prepared = test.Questions[static_cast<std::size_t>(question - 1)];
    const Picture picture =
        LoadPictureFile((work / "out" / QuestionPicturePath(question)).string(), QuestionBox);
    ASSERT_EQ(picture.Natural(), QuestionBox);

    std::vector<int> ink;
    for (const PageRect& area : prepared.Layout.OptionAreas) {
      ink.push_back(DarkPixels(picture, area));
    }
    const auto inkiest = std::max_element(ink.begin(), ink.end()) - ink.begin() + 1;
    EXPECT_EQ(inkiest, Key(question)) << "ink per option: " << testing::PrintToString(ink);
    EXPECT_EQ(std::count(ink.begin(), ink.end(), 0), 0) << "an option box with no text in it";

    std::vector<std::string> others;
    for (int position = 1; position <= OptionCount; ++position) {
      if (position != Key(question)) {
        others.push_back(prepared.Page.Options[static_cast<std::size_t>(position - 1)]);
      }
    }
    EXPECT_EQ(others, LightWrong);

    const SheetLine& line = sheet[static_cast<std::size_t>(question - 1)];
    EXPECT_EQ(line.Question, question);
    EXPECT_EQ(line.Option, Key(question));
    EXPECT_EQ(line.Text, HeavyRight);
  }
}

TEST(AuthoredRoundTrip, SampleItemsWrittenAsTextAreDrawnAsTheSampleDrawsThem) {
  // The sample set puts its right options at the key's positions, so the wrong ones, written in
  // the sample's order, must fall back into the sample's places, and the page must be the same.
  const std::vector<Question> sample = SampleQuestions();
  std::string text;
  std::vector<int> textItems;
  for (const Question& question : sample) {
    text += std::to_string(question.Number) + ". " + question.Prompt + "\n";
    if (OptionText(question, 1).empty()) {
      text += "+ да\n- нет\n- не знаю\n- может быть\n\n";
      continue;
    }
    textItems.push_back(question.Number);
    text += "\n";
    for (const std::string& line : StemLines(question)) text += line + "\n";
    for (int option = 1; option <= OptionCount; ++option) {
      text += (IsRightOption(question, option) ? "+ " : "- ") + OptionText(question, option) + "\n";
    }
    text += "\n";
  }
  ASSERT_FALSE(textItems.empty());
  const fs::path work = Work("sample");
  Write(work / "test.txt", text);
  // The example test holds the same items at the same numbers.
  for (const fs::path& file : {work / "test.txt", fs::path(IQTEST_EXAMPLE_TEST)}) {
    SCOPED_TRACE(file.string());
    const PreparedTest test = PrepareTest(file);
    for (int number : textItems) {
      SCOPED_TRACE(number);
      const Question& question = sample[static_cast<std::size_t>(number - 1)];
      const PreparedQuestion& prepared = test.Questions[static_cast<std::size_t>(number - 1)];
      for (int option = 1; option <= OptionCount; ++option) {
        EXPECT_EQ(prepared.Page.Options[static_cast<std::size_t>(option - 1)],
                  OptionText(question, option))
            << "option " << option;
      }
      const Picture authored = DrawTextPage(prepared.Page, prepared.Layout);
      const Picture drawn = DrawQuestion(question);
      EXPECT_TRUE(std::ranges::equal(authored.Rgb(), drawn.Rgb()))
          << "the authored page differs from the sample's";
    }
  }
}

TEST(AuthoredRoundTrip, ReplacesAnExistingImagelibWholeAndKeepsTheOneBefore) {
  const fs::path work = Work("swap");
  Write(work / "test.txt", InkTest());
  fs::create_directories(work / "out" / "imagelib");
  Write(work / "out" / "imagelib" / "qwe1.jpg", "old picture");
  Write(work / "out" / "imagelib" / "notes.txt", "the teacher's notes");

  WriteTestFromFile(work / "test.txt", work / "out");
  const std::map<std::string, std::string> first = Listing(work / "out" / "imagelib");
  EXPECT_EQ(first.size(), static_cast<std::size_t>(QuestionCount));
  EXPECT_EQ(ReadAll(work / "out" / "imagelib.old" / "notes.txt"), "the teacher's notes");
  EXPECT_EQ(ReadAll(work / "out" / "imagelib.old" / "qwe1.jpg"), "old picture");
  EXPECT_FALSE(fs::exists(work / "out" / "imagelib.new"));

  WriteTestFromFile(work / "test.txt", work / "out");
  EXPECT_EQ(Listing(work / "out" / "imagelib.old"), first);
  EXPECT_EQ(Listing(work / "out" / "imagelib"), first) << "drawn again, the bytes changed";
}

TEST(AuthoredRoundTrip, LeavesAFileNamedImagelibAlone) {
  const fs::path work = Work("file-in-the-way");
  Write(work / "test.txt", InkTest());
  fs::create_directories(work / "out");
  Write(work / "out" / "imagelib", "not a folder");
  const std::map<std::string, std::string> before = Listing(work);
  try {
    WriteTestFromFile(work / "test.txt", work / "out");
    ADD_FAILURE() << "wrote over a file named imagelib";
  } catch (const AuthoringError& error) {
    EXPECT_EQ(error.what(), (work / "out" / "imagelib").string() + " есть, но это не папка");
  }
  EXPECT_EQ(Listing(work), before);
}

// A valid test of 40 questions, six lines each: question N's number is on line 6N - 5, its right
// option on the next line, then "- первый", "- второй", "- третий" and a blank line.
std::string ValidTest() {
  std::string text;
  for (int question = 1; question <= QuestionCount; ++question) {
    const std::string n = std::to_string(question);
    text += n + ". Вопрос " + n + "\n+ верный " + n + "\n- первый\n- второй\n- третий\n\n";
  }
  return text;
}

const std::string Question3 = "3. Вопрос 3\n+ верный 3\n- первый\n- второй\n- третий\n";
const std::string Question40 = "40. Вопрос 40\n+ верный 40\n- первый\n- второй\n- третий\n\n";
const std::string LongWord(80, 'w');

struct BadInput {
  const char* Name;
  std::string From, To;  // the valid test with From replaced by To; From empty: no file at all
  int Line;              // 0: the message names no line
  std::string Message;
};

void PrintTo(const BadInput& bad, std::ostream* out) {
  *out << bad.Name;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("not in the valid test: " + from);
  return text.replace(at, from.size(), to);
}

std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "слово ";
  return text;
}

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreRefusedWithFileAndLineAndNothingIsWritten) {
  const BadInput& bad = GetParam();
  const fs::path work = Work(std::string("bad-") + bad.Name);
  const fs::path file = work / "test.txt";
  if (!bad.From.empty()) Write(file, Replaced(ValidTest(), bad.From, bad.To));
  Write(work / "битая.png", "not a picture at all");
  fs::create_directories(work / "out" / "imagelib");
  Write(work / "out" / "imagelib" / "qwe1.jpg", "old picture");
  const std::map<std::string, std::string> before = Listing(work);

  const std::string expected =
      file.string() + (bad.Line ? ":" + std::to_string(bad.Line) : "") + ": " + bad.Message;
  try {
    WriteTestFromFile(file, work / "out");
    ADD_FAILURE() << "accepted; expected: " << expected;
  } catch (const AuthoringError& error) {
    EXPECT_EQ(error.what(), expected);
  }
  EXPECT_EQ(Listing(work), before);
}

// A prompt with nothing under it is a story, set no smaller than 16 pixels.
const std::string StoryFits = " не помещается на страницу 350 × 560 даже шрифтом 16 пикселей";

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    testing::Values(
        BadInput{"NoFile", "", "", 0, "не удаётся открыть файл"},
        BadInput{"Empty", ValidTest(), "", 1, "вопросов в файле: 0, а нужно 40"},
        BadInput{"ThirtyNine", Question40, "", 234, "вопросов в файле: 39, а нужно 40"},
        BadInput{"FortyOne", Question40, Question40 + "41. Лишний\n+ а\n- б\n- в\n- г\n", 241,
                 "вопрос 41 лишний: в тесте 40 вопросов"},
        BadInput{"TextAfterTheLast", Question40, Question40 + "Конец теста\n", 241,
                 "тест уже кончился: после вариантов ответа вопроса 40 ничего не пишут"},
        BadInput{"NumberSkipped", "5. Вопрос 5", "6. Вопрос 5", 25,
                 "здесь ждали вопрос 5, а стоит номер 6"},
        BadInput{"TextBeforeTheFirst", "1. Вопрос 1", "Тест по логике\n1. Вопрос 1", 1,
                 "до вопроса 1 ничего не пишут; вопрос начинают строкой «1.»"},
        BadInput{"NotUtf8", "3. Вопрос 3", "3. \xC2\xEE\xEF\xF0\xEE\xF1", 13,
                 "строка не в кодировке UTF-8; сохраните файл в UTF-8"},
        BadInput{"NoRightOption", "+ верный 3\n", "- верный 3\n", 13,
                 "у вопроса 3 нет верного ответа: отметьте его знаком «+»"},
        BadInput{"TwoRightOptions", "+ верный 3\n- первый\n", "+ верный 3\n+ первый\n", 15,
                 "у вопроса 3 второй верный ответ (первый в строке 14); верный ответ один, "
                 "остальные пишут с «-»"},
        BadInput{"ThreeOptions", Question3, "3. Вопрос 3\n+ верный 3\n- первый\n- второй\n", 13,
                 "у вопроса 3 вариантов ответа: 3, а нужно четыре: один с «+» и три с «-»"},
        BadInput{"FiveOptions", Question3, Question3 + "- четвёртый\n", 18,
                 "у вопроса 3 уже четыре варианта ответа, а больше не бывает"},
        BadInput{"SameOptionTwice", "- первый\n- второй\n- третий\n\n4.",
                 "- первый\n- второй\n- первый\n\n4.", 17,
                 "вариант «первый» уже есть у этого вопроса (строка 15)"},
        BadInput{"OptionWithoutText", "- второй\n- третий\n\n4.", "- второй\n-\n\n4.", 17,
                 "у варианта ответа нет текста"},
        BadInput{"NoPrompt", "3. Вопрос 3\n", "3.\n", 13, "у вопроса 3 нет ни текста, ни картинки"},
        BadInput{"TextAfterTheOptions", Question3, Question3 + "+5\n", 18,
                 "непонятная строка после вариантов ответа: вариант пишут «+ текст» или "
                 "«- текст», следующий вопрос начинают строкой «4.»"},
        BadInput{"MissingPicture", "3. Вопрос 3\n", "3. Вопрос 3\nкартинка: рисунок.png\n", 14,
                 "нет файла картинки «рисунок.png»"},
        BadInput{"UnreadablePicture", "3. Вопрос 3\n", "3. Вопрос 3\nкартинка: битая.png\n", 14,
                 "картинку «битая.png» не удалось прочитать"},
        BadInput{"PictureOfAnotherKind", "3. Вопрос 3\n", "3. Вопрос 3\nКартинка: рисунок.gif\n",
                 14, "картинка «рисунок.gif» должна быть PNG или JPEG"},
        BadInput{"TwoPictures", "3. Вопрос 3\n", "3. Вопрос 3\nкартинка: а.png\nкартинка: б.png\n",
                 15, "у вопроса 3 уже есть картинка (строка 14); картинка может быть одна"},
        BadInput{"PictureAfterTheOptions", Question3, Question3 + "картинка: а.png\n", 18,
                 "картинку указывают до вариантов ответа"},
        BadInput{"PromptTooLong", "3. Вопрос 3\n", "3. " + Words(400) + "\n", 13,
                 "текст вопроса 3" + StoryFits},
        BadInput{"DisplayLineTooWide", "3. Вопрос 3\n",
                 "3. Вопрос 3\n\nкрупно, " + Words(12) + "\n", 15,
                 "крупная строка (после пустой строки) не помещается в ширину страницы даже "
                 "шрифтом 16 пикселей: сократите её или уберите пустую строку перед ней"},
        BadInput{"WordTooWide", "3. Вопрос 3\n", "3. Вопрос 3\n" + LongWord + "\n", 14,
                 "слово этой строки не помещается в ширину страницы даже шрифтом 16 пикселей"},
        // Written third, shown second: question 3's key puts the right option fourth. Too wide
        // for a half-width box, it would still fit across the page; this word does not.
        BadInput{"OptionTooWide", "- второй\n- третий\n\n4.", "- " + LongWord + "\n- третий\n\n4.",
                 16,
                 "вариант «" + LongWord + "» не помещается в свою рамку даже шрифтом 14 пикселей"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.Name); });

}  // namespace
