/*
 * Turns a file of questions into a folder of JPEG pages and an answer sheet. PrepareTest parses
 * the file, orders the options by the answer key, loads the pictures and lays out each page, so
 * mistakes in the questions surface before the output folder is touched. WriteTest then draws and
 * encodes the pages in memory, writes them under temporary names and renames them into place.
 * Failures found along the way become AuthoringError, with a file and line where a question is to
 * blame.
 */
#include "tools/author/AuthorTool.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/TestState.h"

namespace {

// The three folders are siblings inside the destination, so pictures are swapped by renaming
// directories instead of copying files.
const std::filesystem::path Pictures = "imagelib";
const std::filesystem::path Staging = "imagelib.new";
const std::filesystem::path Backup = "imagelib.old";

std::string Located(const PreparedTest& test, int line) {
  return test.Name + ":" + std::to_string(line) + ": ";
}

// Changes ASCII letters only; the bytes of UTF-8 sequences are all above 0x7F and pass through
// untouched.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The picture's name is resolved against the folder passed in, which PrepareTest makes the folder
// of the question file. Each refusal names the line where the picture was given.
Picture LoadOwnPicture(const PreparedTest& test, const AuthoredQuestion& question,
                       const std::filesystem::path& folder) {
  const std::string at = Located(test, question.PictureLine);
  const std::filesystem::path path = folder / Utf8Path(question.Picture);
  const std::string extension = Lower(path.extension().string());
  if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") {
    throw AuthoringError(at + "картинка «" + question.Picture + "» должна быть PNG или JPEG");
  }
  std::error_code error;
  // With an error_code, a path that cannot be examined gives false instead of throwing, so it is
  // reported as a missing picture too.
  if (!std::filesystem::is_regular_file(path, error)) {
    throw AuthoringError(at + "нет файла картинки «" + question.Picture + "»");
  }
  QImageReader reader(QString::fromStdString(path.string()));
  // Applies the orientation stored in the photograph. It must be set before reading, and the size
  // is taken from the resulting image because a quarter turn swaps width and height.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) {
    throw AuthoringError(at + "картинку «" + question.Picture + "» не удалось прочитать");
  }
  // What is transparent shows the page's white.
  QImage rgb(image.size(), QImage::Format_RGB888);
  rgb.fill(Qt::white);
  // The painter is a temporary, so it has finished with the image by the end of this statement,
  // before the pixels are read.
  QPainter(&rgb).drawImage(0, 0, image);
  const PictureSize size{rgb.width(), rgb.height()};
  Picture picture(size, size);
  // QImage pads its lines to a multiple of four bytes, so rows are copied singly: at width 5 only
  // 15 of the 16 bytes are pixels.
  for (int y = 0; y < size.Height; ++y) {
    std::memcpy(picture.Row(y), rgb.constScanLine(y), static_cast<std::size_t>(size.Width) * 3);
  }
  return picture;
}

// Turns a layout failure into a message pointing at the author's own line. The overflow's index
// counts lines within the prompt or the display text, or options as shown on the page, so each
// case picks the matching table of line numbers.
std::string Overflowed(const PreparedTest& test, const PreparedQuestion& prepared,
                       const PageOverflow& overflow) {
  const AuthoredQuestion& question = prepared.Source;
  const std::string smallest = " даже шрифтом " + std::to_string(overflow.Pixels()) + " пикселей";
  const std::string page = " не помещается на страницу 350 × 560" + smallest;
  const auto at = [](const std::vector<int>& lines, int index) {
    return lines.at(static_cast<std::size_t>(index));
  };
  switch (overflow.Where()) {
    case PageOverflow::Part::PromptTooWide:
      return Located(test, at(question.PromptLines, overflow.Index())) +
             "слово этой строки не помещается в ширину страницы" + smallest;
    case PageOverflow::Part::PromptTooLong:
      return Located(test, at(question.PromptLines, overflow.Index())) + "текст вопроса " +
             std::to_string(question.Number) + page;
    case PageOverflow::Part::StemTooWide:
      return Located(test, at(question.DisplayLines, overflow.Index())) +
             "крупная строка (после пустой строки) не помещается в ширину страницы" + smallest +
             ": сократите её или уберите пустую строку перед ней";
    case PageOverflow::Part::StemTooLong:
      return Located(test, at(question.DisplayLines, overflow.Index())) + "текст вопроса " +
             std::to_string(question.Number) + page;
    case PageOverflow::Part::Picture:
      return Located(test, question.PictureLine) + "картинка вопроса " +
             std::to_string(question.Number) + " вместе с его текстом" + page;
    case PageOverflow::Part::Option: {
      // The index is a position on the page and goes through Shown to reach the option as written:
      // with Shown = {1, 2, 0, 3}, index 0 means the option written second.
      const AuthoredOption& option =
          question.Options.at(std::size_t(prepared.Shown.at(std::size_t(overflow.Index()))));
      return Located(test, option.Line) + "вариант «" + option.Text +
             "» не помещается в свою рамку" + smallest;
    }
  }
  return overflow.what();
}

// Display lines that all end with a full stop are statements, set one under another as the sample
// set sets its premises; any other display lines are centred like its series.
bool AreStatements(const std::vector<std::string>& lines) {
  // std::all_of is true for an empty range, so a question without display lines needs the separate
  // check.
  return !lines.empty() && std::all_of(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.ends_with('.'); });
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may only show up here; the stream is tested
  // afterwards for that reason.
  out.close();
  if (!out) throw AuthoringError("не удаётся записать " + path.string());
}

}  // namespace

PreparedTest PrepareTest(const std::filesystem::path& file) {
  PreparedTest test;
  test.Name = file.string();
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  // On some systems a directory opens as a stream without an error, so it is ruled out separately.
  if (!in || std::filesystem::is_directory(file, error)) {
    throw AuthoringError(test.Name + ": не удаётся открыть файл");
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (AuthoredQuestion& question : ParseAuthoredTest(text, test.Name)) {
    PreparedQuestion prepared;
    // Shown[position] is the index of the written option that appears at that position; the page,
    // the overflow messages and the answer sheet all rely on this one mapping.
    prepared.Shown = ShownOrder(question);
    prepared.Page.Number = question.Number;
    prepared.Page.Prompt = question.Prompt;
    prepared.Page.Stem = question.Display;
    prepared.Page.Statements = AreStatements(question.Display);
    if (!question.Picture.empty()) {
      prepared.Page.Picture = LoadOwnPicture(test, question, file.parent_path());
    }
    for (std::size_t position = 0; position < OptionCount; ++position) {
      prepared.Page.Options[position] =
          question.Options[static_cast<std::size_t>(prepared.Shown[position])].Text;
    }
    // Moved only after the page has copied what it needs, yet before the layout, because
    // Overflowed reads the line numbers from Source.
    prepared.Source = std::move(question);
    try {
      prepared.Layout = LayOutTextPage(prepared.Page);
    } catch (const PageOverflow& overflow) {
      throw AuthoringError(Overflowed(test, prepared, overflow));
    }
    // A photograph can be thousands of pixels wide; keep only what the page shows.
    Picture& picture = prepared.Page.Picture;
    // The layout is computed from the full-size picture and settles the size drawn; a picture
    // already that size is left as it is.
    if (!picture.Empty() && picture.Stored() != prepared.Layout.Picture.Size()) {
      picture = ScaledSmoothly(picture, prepared.Layout.Picture.Size());
    }
    test.Questions.push_back(std::move(prepared));
  }
  return test;
}

std::string AnswerSheet(const PreparedTest& test) {
  std::string sheet =
      "Ответы к тесту из файла «" + test.Name + "»\n\nВопрос  Ответ  Текст ответа\n";
  for (const PreparedQuestion& question : test.Questions) {
    const std::string number = std::to_string(question.Source.Number);
    // KeyPosition counts from 1 and Shown from 0: position 3 looks up Shown[2] and is printed as 3
    // again.
    const auto key = static_cast<std::size_t>(KeyPosition(question.Source.Number) - 1);
    // Right-aligns the number in six columns: "7" gets five spaces before it and "12" four.
    sheet += std::string(6 - number.size(), ' ') + number + "  " + std::string(5, ' ') +
             std::to_string(key + 1) + "  " +
             question.Source.Options[static_cast<std::size_t>(question.Shown[key])].Text + "\n";
  }
  return sheet;
}

void WriteTest(const PreparedTest& test, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  // Every page is encoded before the disk is touched, so a failure in drawing leaves the folder as
  // it was.
  std::vector<std::string> jpegs;
  for (const PreparedQuestion& question : test.Questions) {
    const std::vector<unsigned char> jpeg =
        EncodeQuestionPicture(DrawTextPage(question.Page, question.Layout));
    jpegs.emplace_back(jpeg.begin(), jpeg.end());
  }
  const fs::path target = folder / Pictures;
  const fs::path staging = folder / Staging;
  const fs::path sheet = folder / Utf8Path(AnswerSheetName);
  const fs::path sheetStaging = folder / Utf8Path(std::string(AnswerSheetName) + ".new");
  try {
    if (fs::exists(target) && !fs::is_directory(target)) {
      throw AuthoringError(target.string() + " есть, но это не папка");
    }
    fs::create_directories(folder);
    // An interrupted run may have left a staging folder, whose files must not mix with the new
    // ones.
    fs::remove_all(staging);
    fs::create_directory(staging);
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
      // Only the file name of the picture's path is used, as the staging folder stands in for its
      // directory. Pictures are numbered from 1, the vector from 0.
      WriteFile(folder / Staging / fs::path(QuestionPicturePath(int(i) + 1)).filename(), jpegs[i]);
    }
    WriteFile(sheetStaging, AnswerSheet(test));
  } catch (const std::exception& error) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    fs::remove(sheetStaging, ignored);
    // An AuthoringError already carries a message for the author; other exceptions, such as
    // filesystem errors, are wrapped in one.
    if (dynamic_cast<const AuthoringError*>(&error)) throw;
    throw AuthoringError(std::string("не удаётся записать картинки: ") + error.what());
  }
  std::error_code error;
  const bool replacing = fs::exists(target);
  if (replacing) {
    // The earlier backup has to go first, since a directory cannot be renamed over one that has
    // files in it. Just one previous set is kept, and if the removal fails the current pictures
    // stay where they are.
    fs::remove_all(folder / Backup, error);
    if (!error) fs::rename(target, folder / Backup, error);
  }
  if (!error) {
    fs::rename(staging, target, error);
    // The old pictures have already moved to the backup, so they are moved back; a failure of that
    // is ignored so that the first error is the one reported.
    if (error && replacing) {
      std::error_code ignored;
      fs::rename(folder / Backup, target, ignored);
    }
  }
  if (!error) fs::rename(sheetStaging, sheet, error);
  if (error) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    fs::remove(sheetStaging, ignored);
    throw AuthoringError("не удаётся заменить " + target.string() + ": " + error.message());
  }
}

void WriteTestFromFile(const std::filesystem::path& file, const std::filesystem::path& folder) {
  WriteTest(PrepareTest(file), folder);
}
