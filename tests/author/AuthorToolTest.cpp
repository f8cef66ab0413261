/*
 * Runs the authoring tool from a question file on disk to the finished folder and checks both
 * outcomes. Good tests are drawn, written and read back: ink is measured in the option boxes,
 * pages are compared with the sample's, and the answer sheet and the swap of folders are checked.
 * Bad tests come mainly from editing a valid text; they must give the exact message and line while
 * the work folder stays as it was. The edits and the expected line numbers both depend on the
 * layout of that valid text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/AuthorCommand.h"
#include "authoring/AuthorTool.h"
#include "engine/TestState.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "questions/QuestionSet.h"
#include "questions/painter/PageWords.h"
#include "questions/painter/QuestionPainter.h"
#include "tests/author/AuthorFiles.h"
#include "tests/author/PictureFixtures.h"

namespace {

using namespace author_test;

// The JPEG with the width in its frame header set to zero.
std::string WithoutWidth(std::string jpeg) {
  // The marker takes two bytes, the length two, the precision one and the height two, so the width
  // is at offsets 7 and 8. FF C0 marks a baseline frame; a progressive JPEG has FF C2 instead.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos) throw std::logic_error("no baseline frame header");
  jpeg[frame + 7] = jpeg[frame + 8] = 0;
  return jpeg;
}

// The JPEG with the start of its scan's data overwritten by ones, which no Huffman code is.
std::string WithDamagedScan(std::string jpeg) {
  const std::size_t scan = jpeg.find("\xFF\xDA");
  if (scan == std::string::npos) throw std::logic_error("no scan");
  // The segment's big-endian length counts its own two bytes, so the data starts that far past the
  // marker: with a length of 12, at scan + 14. The casts keep a byte over 127 from turning
  // negative where char is signed.
  const std::size_t data =
      scan + 2 + (std::size_t(std::uint8_t(jpeg[scan + 2])) << 8 | std::uint8_t(jpeg[scan + 3]));
  // An FF inside scan data must be followed by a 00, which the decoder drops, or it would read as
  // a marker. The four pairs therefore give 32 one bits and spoil the codes without adding a
  // marker.
  for (std::size_t i = data; i < data + 8; i += 2) jpeg[i] = '\xFF', jpeg[i + 1] = '\0';
  return jpeg;
}

// The PNG with one byte of its image data changed, which its checksum catches.
std::string WithDamagedData(std::string png) {
  const std::size_t data = png.find("IDAT");
  if (data == std::string::npos) throw std::logic_error("no image data");
  // The chunk's data begins 4 bytes after its type with the two-byte zlib header, so offset 6 is
  // the first byte past that header. XOR with a nonzero value changes the byte whatever it was,
  // and the checksum is left as it stood.
  png[data + 6] = static_cast<char>(png[data + 6] ^ 0x55);
  return png;
}

// In each folder of the table, beside the test: pictures good and bad, each named after what it is.
void WritePictures(const fs::path& folder) {
  const std::string jpeg = Jpeg(Filled(60, 40, {0, 100, 0}));
  const std::string png = Png(Filled(60, 40, {0, 0, 140}));
  Write(folder / Utf8Path("битая.png"), "not a picture at all");
  Write(folder / Utf8Path("гиф.png"), std::string("GIF89a\x01\0\x01\0\0\0\0;", 13));
  Write(folder / Utf8Path("обрезана.jpg"), jpeg.substr(0, jpeg.size() / 2));
  // The closing IEND chunk takes 12 bytes, so losing 20 also cuts into the chunk before it.
  Write(folder / Utf8Path("обрезана.png"), png.substr(0, png.size() - 20));
  // After the 18 bytes of the JFIF segment, where the next marker should be.
  Write(folder / Utf8Path("мусор.jpg"), jpeg.substr(0, 20) + "ab" + jpeg.substr(20));
  Write(folder / Utf8Path("без-ширины.jpg"), WithoutWidth(jpeg));
  Write(folder / Utf8Path("повреждена.png"), WithDamagedData(png));
  Write(folder / Utf8Path("испорчена.jpg"), WithDamagedScan(jpeg));
  Write(folder / Utf8Path("арифметика.jpg"),
        JpegWith(Filled(60, 40, {0, 100, 0}), {.Arithmetic = true}));
  Write(folder / Utf8Path("огромная.png"), PngHeaderOnly(6000, 5000));
  fs::create_directories(folder / Utf8Path("папка.png"));
  Write(folder / Utf8Path("часы.png"), png);
  // Text that merely begins with the two letters, set against the next file, where the rest of a
  // TIFF header follows them. The explicit length 8 there keeps the NUL bytes.
  Write(folder / Utf8Path("мм.png"), "MM is how this text starts");
  Write(folder / Utf8Path("тифф.png"), std::string("MM\0*\0\0\0\x08", 8));
}

// Questions count from 1 and the table from 0; at throws on a number outside the table. The entry
// is text and is parsed into the right option's position, which counts from 1.
int Key(int question) {
  return std::stoi(std::string(AnswerKeyTable.at(static_cast<std::size_t>(question - 1))));
}

// A pixel is dark when its brightest channel is under 110, so a strong blue such as (0, 0, 140)
// does not count. The loops stop short of Bottom and Right. The area must lie inside the picture,
// because neither row nor column is checked here.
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

// A line is kept when it starts with two numbers and a word, so headings and blank lines drop out
// by failing to parse. Text gets just the first word of the answer, because >> stops at white
// space; that also leaves out the CR that ends a line on Windows.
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

// The right option's text is drawn heavy and the wrong ones light, so the box with the most dark
// pixels shows where the right answer really went, without reading letters.
TEST(AuthoredRoundTrip, EachRightAnswerIsDrawnWhereTheKeyExpectsIt) {
  const fs::path work = Work("ink");
  Write(work / "test.txt", InkTest());
  const PreparedTest test = PrepareTest(work / "test.txt");
  WriteTest(test, work / "out");
  ASSERT_EQ(test.Questions.size(), static_cast<std::size_t>(QuestionCount));

  const std::string written = ReadAll(work / "out" / Utf8Path(AnswerSheetName));
  // On Windows the sheet is for Notepad: a byte-order mark, and CR LF ending every line.
#ifdef _WIN32
  EXPECT_TRUE(written.starts_with("\xEF\xBB\xBFОтветы к тесту"));
  std::size_t lines = 0;
  for (std::size_t at = written.find('\n'); at != std::string::npos;
       at = written.find('\n', at + 1)) {
    ++lines;
    EXPECT_TRUE(at > 0 && written[at - 1] == '\r') << "line " << lines;
  }
  EXPECT_EQ(lines, static_cast<std::size_t>(QuestionCount) + 3);
#else
  EXPECT_TRUE(written.starts_with("Ответы к тесту"));
  EXPECT_EQ(written.find('\r'), std::string::npos);
#endif
  const std::vector<SheetLine> sheet = ReadSheet(written);
  ASSERT_EQ(sheet.size(), static_cast<std::size_t>(QuestionCount));
  for (int question = 1; question <= QuestionCount; ++question) {
    SCOPED_TRACE(question);
    const PreparedQuestion& prepared = test.Questions[static_cast<std::size_t>(question - 1)];
    const Picture picture =
        LoadPictureFile((work / "out" / QuestionPicturePath(question)).string(), QuestionBox);
    // The option areas are in page coordinates, so a picture of another size would make the ink
    // counts below meaningless.
    ASSERT_EQ(picture.Natural(), QuestionBox);
    EXPECT_EQ(picture.Text(), PageWords(prepared.Page)) << "the page's words, for a screen reader";

    std::vector<int> ink;
    for (const PageRect& area : prepared.Layout.OptionAreas) {
      ink.push_back(DarkPixels(picture, area));
    }
    // max_element leads to an index from 0, while the key counts from 1: with ink of 12, 9, 80 and
    // 11 the index is 2 and the option 3.
    const auto inkiest = std::max_element(ink.begin(), ink.end()) - ink.begin() + 1;
    EXPECT_EQ(inkiest, Key(question)) << "ink per option: " << testing::PrintToString(ink);
    EXPECT_EQ(std::count(ink.begin(), ink.end(), 0), 0) << "an option box with no text in it";

    std::vector<std::string> others;
    // With the right option left out, the wrong ones must stand in the order they were written:
    // for key 3 they are read from positions 1, 2 and 4.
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
    // An item whose options have no text cannot be written out as text. Placeholder options hold
    // its place, since a test needs its 40 questions in unbroken order, and its number stays out
    // of textItems, so its page is not compared.
    if (OptionText(question, 1).empty()) {
      text += "+ да\n- нет\n- не знаю\n- может быть\n\n";
      continue;
    }
    textItems.push_back(question.Number);
    // The empty line makes the first line under it a display line, which is set large.
    text += "\n";
    for (const std::string& line : StemLines(question)) text += line + "\n";
    for (int option = 1; option <= OptionCount; ++option) {
      text += (IsRightOption(question, option) ? "+ " : "- ") + OptionText(question, option) + "\n";
    }
    text += "\n";
  }
  // Without a text item the loops below would compare nothing and the test would pass.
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
      // Both pages are drawn in memory, with no compression between them, so the comparison can be
      // exact to the byte.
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
  // The old folder holds a picture and a file the tool does not make. The new imagelib must have
  // one entry per question, so the notes cannot have been merged into it, and both old files must
  // turn up in imagelib.old.
  fs::create_directories(work / "out" / "imagelib");
  Write(work / "out" / "imagelib" / "qwe1.jpg", "old picture");
  Write(work / "out" / "imagelib" / "notes.txt", "the teacher's notes");

  WriteTestFromFile(work / "test.txt", work / "out");
  const std::map<std::string, std::string> first = Listing(work / "out" / "imagelib");
  EXPECT_EQ(first.size(), static_cast<std::size_t>(QuestionCount));
  EXPECT_EQ(ReadAll(work / "out" / "imagelib.old" / "notes.txt"), "the teacher's notes");
  EXPECT_EQ(ReadAll(work / "out" / "imagelib.old" / "qwe1.jpg"), "old picture");
  EXPECT_FALSE(fs::exists(work / "out" / "imagelib.new"));

  // The second run moves the first result to imagelib.old in place of the notes and the old
  // picture, so one earlier set is kept, not a growing pile.
  WriteTestFromFile(work / "test.txt", work / "out");
  EXPECT_EQ(Listing(work / "out" / "imagelib.old"), first);
  EXPECT_EQ(Listing(work / "out" / "imagelib"), first) << "drawn again, the bytes changed";
}

TEST(AuthoredRoundTrip, LeavesAFileNamedImagelibAlone) {
  const fs::path work = Work("file-in-the-way");
  Write(work / "test.txt", InkTest());
  fs::create_directories(work / "out");
  Write(work / "out" / "imagelib", "not a folder");
  // Listed after the setup and before the run, so the comparison at the end shows that the refusal
  // left the whole work folder as it was.
  const std::map<std::string, std::string> before = Listing(work);
  try {
    WriteTestFromFile(work / "test.txt", work / "out");
    ADD_FAILURE() << "wrote over a file named imagelib";
  } catch (const AuthoringError& error) {
    EXPECT_EQ(error.what(), (work / "out" / "imagelib").string() + " есть, но это не папка");
  }
  EXPECT_EQ(Listing(work), before);
}

const std::string Question3 = "3. Вопрос 3\n+ верный 3\n- первый\n- второй\n- третий\n";
const std::string Question40 = "40. Вопрос 40\n+ верный 40\n- первый\n- второй\n- третий\n\n";
const std::string LongWord(80, 'w');

// An edit of the valid test and the refusal it must cause. An empty To with a From removes that
// text; the Empty row removes the whole test that way and still writes a file, unlike NoFile.
struct BadInput {
  const char* Name;
  std::string From, To;  // the valid test with From replaced by To; From empty: no file at all
  int Line;              // 0: the message names no line
  std::string Message;
  bool Link = false;    // ссылка.png beside the test leads to a picture outside its folder
  bool Folder = false;  // test.txt is a folder
};

void PrintTo(const BadInput& bad, std::ostream* out) {
  *out << bad.Name;
}

// Replaces the first occurrence and no other. Throwing on a missing piece keeps a row from quietly
// testing the unchanged, valid text once ValidTest is edited.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("not in the valid test: " + from);
  return text.replace(at, from.size(), to);
}

// FileOfMegabytes repeats a comment line of 101 bytes 42000 times, which is 4,242,000 bytes and so
// over 4 MB whether a megabyte is 1000 × 1000 or 1024 × 1024.
std::string Repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A word takes six characters with its space. Words(67) is 402, or 401 without the last space,
// just over the 400 allowed an option. Words(400) is 2400, under the 3000 allowed a line, so that
// row fails by not fitting the page instead.
std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "слово ";
  return text;
}

// A row's name goes into the test's name and its folder's, so it must be unique and made of
// characters GoogleTest accepts in names.
class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreRefusedWithFileAndLineAndNothingIsWritten) {
  const BadInput& bad = GetParam();
  const fs::path work = Work(std::string("bad-") + bad.Name);
  const fs::path file = work / "test.txt";
  // An empty From writes nothing, which leaves the path free for NoFile and for the row that makes
  // a folder there.
  if (!bad.From.empty()) Write(file, Replaced(ValidTest(), bad.From, bad.To));
  if (bad.Folder) fs::create_directories(file);
  WritePictures(work);
  // A good picture one level above the row's folder, so the rows that reach for it are refused for
  // where it lies, not because it is absent or broken.
  Write(fs::path(IQTEST_WORK_DIR) / Utf8Path("снаружи.png"), Png(Filled(10, 10, {255, 0, 0})));
  if (bad.Link) {
    // Unseen as a link or not, what is opened through it is outside.
    ASSERT_TRUE(MakeLink(fs::path("..") / Utf8Path("снаружи.png"), work / Utf8Path("ссылка.png")));
  }
  // An earlier result that could be lost: if the tool swapped folders before finding the mistake,
  // the listings would differ.
  fs::create_directories(work / "out" / "imagelib");
  Write(work / "out" / "imagelib" / "qwe1.jpg", "old picture");
  // Taken last, once the pictures, the link and the old imagelib are in place, so that a
  // difference comes from the run itself.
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

// Question 3 with from replaced: its number is on line 13, then "+ верный 3" and "- первый",
// "- второй", "- третий" on lines 14 to 17.
BadInput InQuestion3(const char* name, const std::string& from, const std::string& to, int line,
                     const std::string& message) {
  // From is the whole of question 3, not just the changed part. Other questions have the same
  // wrong options and Replaced takes the first match, so "- первый" alone would change question 1.
  return BadInput{name, Question3, Replaced(Question3, from, to), line, message};
}

BadInput Pictured(const char* name, const std::string& file, const std::string& message) {
  return BadInput{name, "3. Вопрос 3\n", "3. Вопрос 3\nкартинка: " + file + "\n", 14, message};
}

std::string Outside(const std::string& file) {
  return "картинка «" + file +
         "» лежит вне папки файла с вопросами; положите её в эту папку или в папку внутри неё";
}

std::string AbsoluteOutside() {
  // u8string gives UTF-8 on every platform, while string() on Windows uses the system's code page,
  // which may lack the Cyrillic letters. Its characters are char8_t, so they are copied one by one
  // into a std::string.
  const std::u8string path = (fs::path(IQTEST_WORK_DIR) / Utf8Path("снаружи.png")).u8string();
  return {path.begin(), path.end()};
}

// Cyrillic as Windows-1251 has it: А..я at 0xC0..0xFF, Ё and ё apart.
const std::string SaveAsUtf8 =
    "откройте его в Блокноте, выберите «Файл» → «Сохранить как», внизу в поле «Кодировка» — UTF-8, "
    "и сохраните";

// The table expects this message for control characters and also for the direction marks U+200F
// and U+061C. The override U+202E and the isolate U+2067 get the one from Bidi.
std::string Hidden(const std::string& code) {
  return "в строке управляющий знак " + code + ": он не виден и не печатается; уберите его";
}

std::string Bidi(const std::string& code) {
  return "в строке знак " + code +
         ", меняющий направление письма: он не виден, но переставляет буквы; уберите его";
}

const std::string LooksTheSame =
    "» на вид тот же, что в строке 15: они разнятся только тем, чего на странице не видно "
    "(пробелы, невидимые знаки, латинские буквы вместо русских, буквы со значками, записанные "
    "по-разному)";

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
        BadInput{"Utf32", ValidTest(),
                 std::string("\xFF\xFE\0\0"
                             "1\0\0\0",
                             8),
                 1, "файл сохранён в кодировке UTF-32, а она здесь не читается: " + SaveAsUtf8},
        BadInput{"EscapeInAnOption", "+ верный 3", "+ верный \x1B[2J3", 14, Hidden("U+001B")},
        BadInput{"NulInAPrompt", "3. Вопрос 3", std::string("3. Вопрос\0 3", 16), 13,
                 Hidden("U+0000")},
        InQuestion3("CarriageReturnInsideALine", "- первый", "- пер\rвый", 15, Hidden("U+000D")),
        InQuestion3("Delete", "- второй", "- вто\x7Fрой", 16, Hidden("U+007F")),
        InQuestion3("C1NextLine", "- второй", "- вто\u0085рой", 16, Hidden("U+0085")),
        BadInput{"C1InAComment", "3. Вопрос 3", "# \u009B2J\n3. Вопрос 3", 13, Hidden("U+009B")},
        InQuestion3("RightToLeftOverride", "- третий", "- \u202Eйитерт", 17, Bidi("U+202E")),
        // A direction mark turns a series around on the page: "? ,19 ,15 ,11 ,7 ,3".
        InQuestion3("RightToLeftMark", "3. Вопрос 3", "3. \u200F3, 7, 11, 15, 19, ?", 13,
                    Hidden("U+200F")),
        InQuestion3("ArabicLetterMark", "- первый", "- пер\u061Cвый", 15, Hidden("U+061C")),
        BadInput{"IsolateInAPictureName", "3. Вопрос 3\n", "3. Вопрос 3\nкартинка: а\u2067.png\n",
                 14, Bidi("U+2067")},
        InQuestion3("LatinLettersForCyrillic", "- второй\n", "- пeрвый\n", 16,
                    "вариант «пeрвый" + LooksTheSame),
        InQuestion3("NoBreakSpace", "- второй\n- третий\n", "- второй\n- второй\u00A0\n", 17,
                    "вариант «второй\u00A0» на вид тот же, что в строке 16: они разнятся только "
                    "тем, чего на странице не видно (пробелы, невидимые знаки, латинские буквы "
                    "вместо русских, буквы со значками, записанные по-разному)"),
        InQuestion3("ZeroWidthSpace", "- второй\n", "- пер\u200Bвый\n", 16,
                    "вариант «пер\u200Bвый" + LooksTheSame),
        InQuestion3("SoftHyphen", "- второй\n", "- пер\u00ADвый\n", 16,
                    "вариант «пер\u00ADвый" + LooksTheSame),
        InQuestion3("SpacesDoubledAndTabbed", "- первый\n- второй\n",
                    "- два слова\n- два \t слова\n", 16,
                    "вариант «два \t слова» на вид тот же, что в строке 15: они разнятся только "
                    "тем, чего на странице не видно (пробелы, невидимые знаки, латинские буквы "
                    "вместо русских, буквы со значками, записанные по-разному)"),
        InQuestion3("ShortIWithACombiningBreve", "- первый\n- второй\n",
                    "- первый\n- первыи\u0306\n", 16, "вариант «первыи\u0306" + LooksTheSame),
        InQuestion3("LatinEWithDiaeresisForYo", "- первый\n- второй\n", "- ёж\n- \u00EBж\n", 16,
                    "вариант «\u00EBж» на вид тот же, что в строке 15: они разнятся только тем, "
                    "чего на странице не видно (пробелы, невидимые знаки, латинские буквы вместо "
                    "русских, буквы со значками, записанные по-разному)"),
        BadInput{
            "LineThatCannotFit", "3. Вопрос 3", "3. " + std::string(3001, '.'), 13,
            "строка длиннее 3000 знаков не поместится на страницу даже самым мелким шрифтом: «" +
                std::string(40, '.') + "…»"},
        InQuestion3("OptionThatCannotFit", "- второй", "- " + Words(67), 16,
                    "вариант длиннее 400 знаков не поместится в свою рамку даже самым мелким "
                    "шрифтом: «слово слово слово слово слово слово слов…»"),
        BadInput{"TooManyLines", "3. Вопрос 3\n", "3. Вопрос 3\n" + Repeated("строка\n", 60), 73,
                 "у вопроса 3 больше 60 строк текста: столько не поместится на страницу даже самым "
                 "мелким шрифтом"},
        BadInput{"AFolderForTheFile", "", "", 0, "не удаётся открыть файл: это папка", false, true},
        BadInput{"FileOfMegabytes", ValidTest(),
                 ValidTest() + Repeated("# " + std::string(98, '-') + "\n", 42000), 0,
                 "файл больше 4 МБ, а в тесте из 40 вопросов столько текста не бывает"},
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
                 "непонятная строка после вариантов ответа: вариант пишут «+ текст» или «- текст», "
                 "следующий вопрос начинают строкой «4.»"},
        Pictured("NotAPicture", "битая.png",
                 "картинка «битая.png» должна быть PNG или JPEG, а этот файл ни то, ни другое"),
        Pictured("AnotherFormatWhateverItsName", "гиф.png",
                 "картинка «гиф.png» должна быть PNG или JPEG, а это GIF"),
        Pictured("TruncatedJpeg", "обрезана.jpg",
                 "картинка «обрезана.jpg» обрезана: файл JPEG кончается раньше самой картинки"),
        Pictured("TruncatedPng", "обрезана.png",
                 "картинка «обрезана.png» обрезана: файл PNG кончается раньше самой картинки"),
        Pictured("JpegWithGarbageBetweenSegments", "мусор.jpg",
                 "картинка «мусор.jpg» повреждена: это не целый JPEG"),
        Pictured("JpegTheDecoderRefuses", "без-ширины.jpg",
                 "картинка «без-ширины.jpg» повреждена: JPEG не читается"),
        Pictured(
            "JpegWithDamagedScanData", "испорчена.jpg",
            "картинка «испорчена.jpg» повреждена: часть сжатых данных JPEG испорчена или потеряна"),
        Pictured("ArithmeticCodedJpeg", "арифметика.jpg",
                 "картинка «арифметика.jpg» сжата арифметическим кодированием, а такие JPEG здесь "
                 "не читаются; сохраните её заново обычным JPEG"),
        Pictured("PngFailingItsChecksum", "повреждена.png",
                 "картинка «повреждена.png» повреждена: PNG не читается"),
        Pictured("PngOverThePixelLimit", "огромная.png",
                 "картинка «огромная.png» — PNG размером 6000 × 5000 точек, а PNG читаются не "
                 "больше 25 миллионов точек; уменьшите её или сохраните в JPEG"),
        Pictured("FolderForAPicture", "папка.png", "картинка «папка.png» — не файл, а папка"),
        Pictured("PictureUpTheTree", "../снаружи.png", Outside("../снаружи.png")),
        Pictured("PictureDownAndUpTheTree", "out/../../снаружи.png",
                 Outside("out/../../снаружи.png")),
        Pictured("AbsolutePicturePath", AbsoluteOutside(), Outside(AbsoluteOutside())),
        BadInput{"PictureThroughALinkOut", "3. Вопрос 3\n", "3. Вопрос 3\nкартинка: ссылка.png\n",
                 14, Outside("ссылка.png"), true},
        Pictured("TwoLettersAreNoTiff", "мм.png",
                 "картинка «мм.png» должна быть PNG или JPEG, а этот файл ни то, ни другое"),
        Pictured("BigEndianTiff", "тифф.png",
                 "картинка «тифф.png» должна быть PNG или JPEG, а это TIFF"),
        Pictured("MissingPicture", "рисунок.png", "нет файла картинки «рисунок.png»"),
        // Windows would open these; Linux would not, so neither does.
        Pictured("PictureNamedInAnotherCase", "Часы.PNG",
                 "нет файла картинки «Часы.PNG»; в папке есть «часы.png»"),
        Pictured("PictureNamedWithATrailingDot", "часы.png.",
                 "нет файла картинки «часы.png.»; в папке есть «часы.png»"),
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
                 "вариант «" + LongWord.substr(0, 40) +
                     "…» не помещается в свою рамку даже шрифтом 14 пикселей"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// Mistakes of every kind in one file are listed together, in line order, each with its line,
// then once "Ничего не записано."; a file wrong throughout lists the first MistakeLimit.
TEST(AuthoredMistakes, AreAllListedInOneRunInLineOrder) {
  const fs::path work = Work("mistakes");
  // Each inserted line moves what follows. The extra option puts question 7 on 6 × 7 - 5 + 1 = 38
  // and question 12 on 68. After the picture line on 117 the shift is two, so question 30 starts
  // on 177 and its fifth option is on 182.
  std::string text = ValidTest();
  // Question 1 with its option twice, and so five; a control character; question 12 with no
  // right option; an empty picture line; question 30 with five options.
  text = Replaced(text, "- первый\n", "- первый\n- первый\n");
  // The control character stands in the heading, yet the question must still count as the seventh:
  // the report has no message about a wrong number after it.
  text = Replaced(text, "7. Вопрос 7\n", "7. Вопрос\x01 7\n");
  text = Replaced(text, "+ верный 12\n", "- верный 12\n");
  text = Replaced(text, "20. Вопрос 20\n", "20. Вопрос 20\nкартинка:\n");
  // The fifth option is also marked as right, but its line must give one message, the one about
  // the surplus option.
  text = Replaced(text, "- третий\n\n31.", "- третий\n+ пятый\n\n31.");
  Write(work / "test.txt", text);
  const std::string name = (work / "test.txt").string();
  const CommandResult result = RunAuthorCommand({work / "test.txt", work / "out"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Report,
            name + ":4: вариант «первый» уже есть у этого вопроса (строка 3)\n" + name +
                ":6: у вопроса 1 уже четыре варианта ответа, а больше не бывает\n" + name +
                ":38: в строке управляющий знак U+0001: он не виден и не печатается; уберите "
                "его\n" +
                name + ":68: у вопроса 12 нет верного ответа: отметьте его знаком «+»\n" + name +
                ":117: после «картинка:» нет имени файла\n" + name +
                ":182: у вопроса 30 уже четыре варианта ответа, а больше не бывает\n"
                "Ничего не записано.\n");
  // Not even the output folder may be made when the test has mistakes.
  EXPECT_FALSE(fs::exists(work / "out"));

  std::string wrong;
  for (int question = 1; question <= QuestionCount; ++question) {
    wrong += std::to_string(question) + ". Вопрос\n- а\n- б\n- в\n- г\n";
  }
  Write(work / "wrong.txt", wrong);
  const CommandResult many = RunAuthorCommand({work / "wrong.txt", work / "out"});
  const std::string wrongName = (work / "wrong.txt").string();
  std::string expected;
  for (std::size_t question = 1; question <= MistakeLimit; ++question) {
    expected += wrongName + ":" + std::to_string(5 * question - 4) + ": у вопроса " +
                std::to_string(question) + " нет верного ответа: отметьте его знаком «+»\n";
  }
  // The 20 is written out in this text, so it has to change together with MistakeLimit.
  EXPECT_EQ(many.Report, expected +
                             "и это ещё не всё: показаны первые 20 ошибок\n"
                             "Ничего не записано.\n");
}

}  // namespace

namespace {

// A file read as Windows-1251 is drawn, and the result says how it was read; the sheet is UTF-8.
TEST(AuthoredEncodings, AWindows1251FileIsDrawnAndSaidToBeReadSo) {
  const fs::path work = Work("windows-1251");
  // Here the whole text is in the one encoding. The NotUtf8 row of BadInputs is the other case: a
  // few such bytes in an otherwise UTF-8 file are refused with their line.
  Write(work / "test.txt", AsWindows1251(ValidTest()));
  const CommandResult result = RunAuthorCommand({work / "test.txt", work / "out"});
  EXPECT_EQ(result.Status, 0) << result.Report;
  EXPECT_TRUE(result.Report.ends_with("Файл прочитан как текст Windows-1251.\n")) << result.Report;
  // The literal is UTF-8, so it is found when question 7's answer was converted, not when its
  // bytes were copied as read.
  EXPECT_NE(ReadAll(work / "out" / Utf8Path(AnswerSheetName)).find("верный 7"), std::string::npos);
}

}  // namespace
