#include "authoring/AuthorTool.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "authoring/OutputFolder.h"
#include "authoring/QuestionPictureFile.h"
#include "authoring/Utf8Text.h"
#include "engine/TestState.h"
#include "questions/canvas/Canvas.h"
#include "questions/painter/PageWords.h"

namespace {

namespace fs = std::filesystem;

const fs::path Pictures = "imagelib";
const fs::path Staging = "imagelib.new";
const fs::path Backup = "imagelib.old";

std::string Located(const PreparedTest& test, int line) {
  return test.Name + ":" + std::to_string(line) + ": ";
}

Picture LoadOwnPicture(const PreparedTest& test, const AuthoredQuestion& question,
                       const std::filesystem::path& folder) {
  try {
    return LoadQuestionPicture(folder, question.Picture, QuestionBox);
  } catch (const QuestionPictureError& error) {
    throw AuthoringError(Located(test, question.PictureLine) + error.what());
  }
}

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
      const AuthoredOption& option =
          question.Options.at(std::size_t(prepared.Shown.at(std::size_t(overflow.Index()))));
      return Located(test, option.Line) + "вариант «" + Excerpt(option.Text) +
             "» не помещается в свою рамку" + smallest;
    }
  }
  return overflow.what();
}

// Display lines that all end with a full stop are statements, set one under another as the sample
// set sets its premises; any other display lines are centred like its series.
bool AreStatements(const std::vector<std::string>& lines) {
  return !lines.empty() && std::all_of(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.ends_with('.'); });
}

}  // namespace

PreparedTest PrepareTest(const std::filesystem::path& file) {
  PreparedTest test;
  test.Name = ShownPath(file);
  std::error_code error;
  const auto unopenable = [&](const std::string& why) {
    return AuthoringError(test.Name + ": не удаётся открыть файл" + why);
  };
  // A folder or a device would be read as nothing, or for ever.
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status)) throw unopenable("");
  if (!fs::is_regular_file(status)) {
    throw unopenable(fs::is_directory(status) ? ": это папка" : ": это не обычный файл");
  }
  const std::uintmax_t size = fs::file_size(file, error);
  if (!error && size > TextFileLimit) {
    throw AuthoringError(test.Name + ": файл больше 4 МБ, а в тесте из " +
                         std::to_string(QuestionCount) + " вопросов столько текста не бывает");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in || error) throw unopenable("");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  for (AuthoredQuestion& question : ParseAuthoredTest(text, test.Name)) {
    PreparedQuestion prepared;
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
    prepared.Source = std::move(question);
    try {
      prepared.Layout = LayOutTextPage(prepared.Page);
    } catch (const PageOverflow& overflow) {
      throw AuthoringError(Overflowed(test, prepared, overflow));
    }
    // A photograph can be thousands of pixels wide; keep only what the page shows.
    Picture& picture = prepared.Page.Picture;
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
    const auto key = static_cast<std::size_t>(KeyPosition(question.Source.Number) - 1);
    sheet += std::string(6 - number.size(), ' ') + number + "  " + std::string(5, ' ') +
             std::to_string(key + 1) + "  " +
             question.Source.Options[static_cast<std::size_t>(question.Shown[key])].Text + "\n";
  }
  return sheet;
}

namespace {

// The renames that put the new pictures and sheet in place, each undone in reverse order if a
// later one fails, so that a failure leaves the folder as it was, or says exactly what it left.
class Swap {
 public:
  void Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) Fail(to, error);
    done_.push_back({from, to});
  }

  [[noreturn]] void Fail(const fs::path& path, std::error_code error) {
    std::string message = "не удаётся записать " + ShownPath(path) + ": " + Reason(error);
    while (!done_.empty()) {
      const auto [from, to] = done_.back();
      std::error_code undone;
      fs::rename(to, from, undone);
      if (undone) {
        throw PartlyWrittenError(message + "; вернуть всё как было тоже не удалось: " +
                                 ShownPath(from) + " теперь называется " + ShownPath(to));
      }
      done_.pop_back();
    }
    throw AuthoringError(message);
  }

 private:
  std::vector<std::pair<fs::path, fs::path>> done_;
};

void Remove(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

}  // namespace

WriteResult WriteTest(const PreparedTest& test, const fs::path& folder) {
  std::vector<std::string> jpegs;
  for (const PreparedQuestion& question : test.Questions) {
    const std::vector<unsigned char> jpeg = EncodeQuestionPicture(
        DrawTextPage(question.Page, question.Layout), PageWords(question.Page));
    jpegs.emplace_back(jpeg.begin(), jpeg.end());
  }
  const fs::path target = folder / Pictures;
  const fs::path backup = folder / Backup;
  const fs::path sheet = folder / Utf8Path(AnswerSheetName);

  std::error_code error;
  // The folders this run makes, from the innermost; on failure each goes again if still empty.
  std::vector<fs::path> made;
  for (fs::path missing = folder; !missing.empty() && !fs::exists(missing, error);
       missing = missing.parent_path()) {
    made.push_back(missing);
    if (missing == missing.parent_path()) break;
  }
  fs::create_directories(folder, error);
  if (error) {
    throw AuthoringError("не удаётся создать папку " + ShownPath(folder) + ": " + Reason(error));
  }
  WriteResult result;
  fs::path staging, sheetStaging, trash;
  try {
    const FolderLock lock(folder, LockPatience);
    const fs::file_status pictures = fs::symlink_status(target, error);
    if (fs::exists(pictures) && !fs::is_directory(fs::status(target, error))) {
      throw AuthoringError(ShownPath(target) + " есть, но это не папка");
    }
    if (fs::is_directory(fs::symlink_status(sheet, error))) {
      throw AuthoringError(ShownPath(sheet) + " есть, но это папка, а не файл");
    }
    staging = MakeFreshFolder(folder, Staging.string());
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
      WriteNewFile(staging / fs::path(QuestionPicturePath(int(i) + 1)).filename(), jpegs[i]);
    }
    sheetStaging = FreshName(folder, std::string(AnswerSheetName) + ".new");
    WriteNewFile(sheetStaging, AnswerSheet(test));

    Swap swap;
    result.Replaced = fs::exists(pictures);
    if (result.Replaced && fs::exists(fs::symlink_status(backup, error))) {
      trash = FreshName(folder, Backup.string());
      swap.Rename(backup, trash);
    }
    if (result.Replaced) swap.Rename(target, backup);
    swap.Rename(staging, target);
    swap.Rename(sheetStaging, sheet);
  } catch (const std::exception& failure) {
    // Both are this run's own, under names nobody else has; whatever is left of them goes.
    if (!staging.empty()) Remove(staging);
    if (!sheetStaging.empty()) Remove(sheetStaging);
    if (dynamic_cast<const PartlyWrittenError*>(&failure)) throw;
    for (const fs::path& path : made) {
      if (!fs::remove(path, error)) break;
    }
    if (const auto* own = dynamic_cast<const AuthoringError*>(&failure)) throw *own;
    if (const auto* system = dynamic_cast<const FolderError*>(&failure)) {
      if (system->Code() == std::errc::device_or_resource_busy) {
        throw AuthoringError("в папку " + ShownPath(folder) +
                             " уже пишет другой запуск iqtest-author, и он не кончил и за " +
                             std::to_string(LockPatience.count() / 1000) + " секунд");
      }
      throw AuthoringError(std::string("не удаётся записать ") + system->what());
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure)) throw AuthoringError("не хватает памяти");
    throw AuthoringError("не удаётся записать в папку " + ShownPath(folder));
  }
  if (!trash.empty()) Remove(trash);
  return result;
}

WriteResult WriteTestFromFile(const std::filesystem::path& file,
                              const std::filesystem::path& folder) {
  return WriteTest(PrepareTest(file), folder);
}
