#include "authoring/AuthorTool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "authoring/QuestionPictureFile.h"
#include "engine/TestState.h"
#include "files/Files.h"
#include "questions/canvas/Canvas.h"
#include "questions/painter/PageWords.h"
#include "text/Printable.h"

namespace {

namespace fs = std::filesystem;

const fs::path Pictures = "imagelib";
const fs::path Staging = "imagelib.new";
const fs::path Backup = "imagelib.old";

std::string Located(const PreparedTest& test, int line) {
  return test.Name + ":" + std::to_string(line) + ": ";
}

Picture LoadOwnPicture(const PreparedTest& test, const AuthoredQuestion& question,
                       const std::optional<Folder>& folder) {
  try {
    if (!folder) {
      throw QuestionPictureError("нет файла картинки «" + Excerpt(question.Picture, 200) + "»");
    }
    return LoadQuestionPicture(*folder, question.Picture, QuestionBox);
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
  // The pictures are looked for below the folder the file was read from, opened once.
  std::optional<Folder> pictures;
  try {
    pictures.emplace(Folder::Open(file.parent_path().empty() ? fs::path(".") : file.parent_path()));
  } catch (const FileError&) {
  }
  ParsedTest parsed = ParseAuthoredText(text, test.Name);
  test.Encoding = parsed.Encoding;
  std::vector<Mistake>& mistakes = parsed.Mistakes;
  // Pictures are read and pages laid out only when the text itself is right: a question with a
  // mistake in it has no page.
  const bool textRight = mistakes.empty();
  const auto mistake = [&](const std::string& message) {
    const int line = std::atoi(message.c_str() + test.Name.size() + 1);
    mistakes.push_back({line, message});
  };
  for (AuthoredQuestion& question : parsed.Questions) {
    PreparedQuestion prepared;
    prepared.Page.Number = question.Number;
    prepared.Page.Prompt = question.Prompt;
    prepared.Page.Stem = question.Display;
    prepared.Page.Statements = AreStatements(question.Display);
    if (!textRight) break;
    if (!question.Picture.empty()) {
      try {
        prepared.Page.Picture = LoadOwnPicture(test, question, pictures);
      } catch (const AuthoringError& error) {
        mistake(error.what());
        continue;
      }
    }
    prepared.Shown = ShownOrder(question);
    for (std::size_t position = 0; position < OptionCount; ++position) {
      prepared.Page.Options[position] =
          question.Options[static_cast<std::size_t>(prepared.Shown[position])].Text;
    }
    prepared.Source = std::move(question);
    try {
      prepared.Layout = LayOutTextPage(prepared.Page);
    } catch (const PageOverflow& overflow) {
      mistake(Overflowed(test, prepared, overflow));
      continue;
    }
    // A photograph can be thousands of pixels wide; keep only what the page shows.
    Picture& picture = prepared.Page.Picture;
    if (!picture.Empty() && picture.Stored() != prepared.Layout.Picture.Size()) {
      picture = ScaledSmoothly(picture, prepared.Layout.Picture.Size());
    }
    test.Questions.push_back(std::move(prepared));
  }
  if (!mistakes.empty()) throw AuthoringError(Mistakes(std::move(mistakes)));
  return test;
}

std::string AnswerSheet(const PreparedTest& test) {
  // On Windows for Notepad, which before Windows 10 shows lines ended by LF alone as one and reads
  // UTF-8 without a byte-order mark in the ANSI code page.
#ifdef _WIN32
  const std::string start = "\xEF\xBB\xBF", end = "\r\n";
#else
  const std::string start, end = "\n";
#endif
  std::string sheet = start + "Ответы к тесту из файла «" + test.Name + "»" + end + end +
                      "Вопрос  Ответ  Текст ответа" + end;
  for (const PreparedQuestion& question : test.Questions) {
    const std::string number = std::to_string(question.Source.Number);
    const auto key = static_cast<std::size_t>(KeyPosition(question.Source.Number) - 1);
    sheet += std::string(6 - number.size(), ' ') + number + "  " + std::string(5, ' ') +
             std::to_string(key + 1) + "  " +
             question.Source.Options[static_cast<std::size_t>(question.Shown[key])].Text + end;
  }
  return sheet;
}

namespace {

// The renames that put the new pictures and sheet in place, each undone in reverse order if a
// later one fails, so that a failure leaves the folder as it was, or says exactly what it left.
class Swap {
 public:
  explicit Swap(const Folder& folder) : folder_(folder) {}

  void Rename(const fs::path& from, const fs::path& to) {
    try {
      folder_.Rename(from, to);
    } catch (const FileError& error) {
      Fail("не удаётся записать " + ShownPath(error.Path()) + ": " +
           WriteFailureReason(error.Code()));
    }
    done_.push_back({from, to});
  }

  [[noreturn]] void Fail(const std::string& message) {
    while (!done_.empty()) {
      const auto [from, to] = done_.back();
      try {
        folder_.Rename(to, from);
      } catch (const FileError& error) {
        throw PartlyWrittenError(message + "; вернуть всё как было тоже не удалось (" +
                                 WriteFailureReason(error.Code()) +
                                 "): " + ShownPath(folder_.PathOf(from)) + " теперь называется " +
                                 ShownPath(folder_.PathOf(to)));
      }
      done_.pop_back();
    }
    throw AuthoringError(message);
  }

 private:
  const Folder& folder_;
  std::vector<std::pair<fs::path, fs::path>> done_;
};

// The folder as named and the folders this run makes for it, outermost first. Only the part that
// does not exist yet is taken apart by its text: a "." or ".." there names no link.
std::vector<fs::path> MissingFolders(const fs::path& folder) {
  std::error_code error;
  fs::path whole = fs::absolute(folder, error).lexically_normal();
  if (error) whole = folder.lexically_normal();
  // A path in the system's own spelling (\\?\...) is taken as written: there "." and ".." are
  // names, and the library takes its prefix apart.
  if (folder.native().starts_with(fs::path(u8"\\\\?\\").native())) whole = folder;
  if (!whole.has_filename()) whole = whole.parent_path();
  std::vector<fs::path> missing;
  for (fs::path at = whole; !at.empty() && !fs::exists(fs::symlink_status(at, error));
       at = at.parent_path()) {
    missing.insert(missing.begin(), at);
    if (at == at.parent_path()) break;
  }
  return missing;
}

}  // namespace

WriteResult WriteTest(const PreparedTest& test, const fs::path& folder) {
  std::vector<std::string> jpegs;
  for (const PreparedQuestion& question : test.Questions) {
    const std::vector<unsigned char> jpeg = EncodeQuestionPicture(
        DrawTextPage(question.Page, question.Layout), PageWords(question.Page));
    jpegs.emplace_back(jpeg.begin(), jpeg.end());
  }
  const fs::path sheet = Utf8Path(AnswerSheetName);
  const fs::path oldSheet = Utf8Path(OldAnswerSheetName);

  // The folders this run makes; on failure each goes again, from the innermost, if still empty.
  const std::vector<fs::path> missing = MissingFolders(folder);
  std::vector<fs::path> made;
  const auto unmake = [&] {
    std::error_code error;
    while (!made.empty() && fs::remove(made.back(), error)) made.pop_back();
    return made.empty();
  };
  for (const fs::path& each : missing) {
    std::error_code error;
    if (!fs::create_directory(each, error) && error) {
      const std::string message =
          "не удаётся создать папку " + ShownPath(each) + ": " + WriteFailureReason(error);
      if (!unmake())
        throw PartlyWrittenError(message + "; осталась папка " + ShownPath(made.back()));
      if (DeniesWriting(error)) throw UnwritableFolderError(message, folder);
      throw AuthoringError(message);
    }
    made.push_back(each);
  }

  WriteResult result;
  std::optional<Folder> out;
  fs::path staging, sheetStaging, trash, sheetTrash;
  try {
    out.emplace(Folder::Open(folder));
    const FolderLock lock(*out, LockPatience);
    switch (out->KindOf(Pictures)) {
      case EntryKind::None:
        break;
      case EntryKind::Folder:
        result.Replaced = true;
        break;
      case EntryKind::Link:
        throw AuthoringError(ShownPath(folder / Pictures) +
                             " есть, но это ссылка, а не папка; ссылки здесь не открываются, "
                             "уберите её");
      case EntryKind::File:
      case EntryKind::Other:
        throw AuthoringError(ShownPath(folder / Pictures) + " есть, но это не папка");
    }
    if (out->KindOf(sheet) == EntryKind::Folder) {
      throw AuthoringError(ShownPath(folder / sheet) + " есть, но это папка, а не файл");
    }
    // A sheet that is a link is nobody's sheet of these pictures: the new one replaces the link.
    const bool hadSheet = out->KindOf(sheet) == EntryKind::File;
    // A link at the older copy's names is removed as the link before anything else: renamed, it
    // could be what it leads to that moves (Wine renames a Unix link's target).
    for (const fs::path& name : {Backup, oldSheet}) {
      if (!result.Replaced || out->KindOf(name) != EntryKind::Link) continue;
      try {
        out->RemoveTree(name);
      } catch (const FileError& error) {
        throw AuthoringError(ShownPath(folder / name) + " — ссылка, а убрать её не удалось (" +
                             WriteFailureReason(error.Code()) + "); уберите её сами");
      }
    }
    FileIdentity stagedAs;
    {
      const Folder staged = out->MakeFresh(Staging.string());
      staging = staged.Path().filename();
      for (std::size_t i = 0; i < jpegs.size(); ++i) {
        staged.WriteNew(fs::path(QuestionPicturePath(int(i) + 1)).filename(), jpegs[i]);
      }
      stagedAs = staged.Identity();
    }
    sheetStaging = out->FreshName(std::string(AnswerSheetName) + ".new");
    out->WriteNew(sheetStaging, AnswerSheet(test));

    Swap swap(*out);
    if (result.Replaced && out->KindOf(Backup) != EntryKind::None) {
      trash = out->FreshName(Backup.string());
      swap.Rename(Backup, trash);
    }
    if (result.Replaced && hadSheet && out->KindOf(oldSheet) != EntryKind::None) {
      sheetTrash = out->FreshName(OldAnswerSheetName);
      swap.Rename(oldSheet, sheetTrash);
    }
    if (result.Replaced) swap.Rename(Pictures, Backup);
    if (result.Replaced && hadSheet) swap.Rename(sheet, oldSheet);
    if (out->IdentityOf(staging) != stagedAs) {
      swap.Fail("не удаётся записать " + ShownPath(folder / Pictures) +
                ": папку с новыми картинками подменили, пока она писалась");
    }
    swap.Rename(staging, Pictures);
    if (out->IdentityOf(Pictures) != stagedAs) {
      // Renamed back by Fail, this run's own name holds what was put there, and is removed.
      swap.Fail("не удаётся записать " + ShownPath(folder / Pictures) +
                ": папку с новыми картинками подменили, пока она писалась");
    }
    swap.Rename(sheetStaging, sheet);
    result.OldSheetKept = result.Replaced && hadSheet;
  } catch (const std::exception& failure) {
    // Both are this run's own, under names nobody else has; whatever is left of them goes.
    std::vector<std::string> left;
    for (const fs::path& own : {staging, sheetStaging}) {
      if (own.empty() || !out) continue;
      try {
        out->RemoveTree(own);
      } catch (const FileError& error) {
        left.push_back(ShownPath(error.Path()) + " (" + WriteFailureReason(error.Code()) + ")");
      }
    }
    out.reset();
    if (dynamic_cast<const PartlyWrittenError*>(&failure)) throw;
    std::string message = "не удаётся записать в папку " + ShownPath(folder);
    bool denied = false;
    if (const auto* own = dynamic_cast<const AuthoringError*>(&failure)) {
      message = own->what();
    } else if (const auto* system = dynamic_cast<const FileError*>(&failure)) {
      if (system->Code() == std::errc::device_or_resource_busy) {
        message = "в папку " + ShownPath(folder) +
                  " уже пишет другой запуск iqtest-author, и он не кончил и за " +
                  std::to_string(LockPatience.count() / 1000) + " секунд";
      } else {
        message = std::string("не удаётся записать ") + system->what();
        denied = DeniesWriting(system->Code());
      }
    } else if (dynamic_cast<const std::bad_alloc*>(&failure)) {
      message = "не хватает памяти";
    }
    if (!unmake()) left.push_back(ShownPath(made.back()));
    if (!left.empty()) {
      std::string list;
      for (const std::string& each : left) list += (list.empty() ? "" : ", ") + each;
      throw PartlyWrittenError(message + "; осталось то, что этот запуск начал писать: " + list);
    }
    if (denied) throw UnwritableFolderError(message, folder);
    throw AuthoringError(message);
  }
  for (const fs::path& old : {trash, sheetTrash}) {
    if (old.empty()) continue;
    try {
      out->RemoveTree(old);
    } catch (const FileError& error) {
      result.LeftBehind.push_back(ShownPath(error.Path()) + ": " +
                                  WriteFailureReason(error.Code()));
    }
  }
  return result;
}

WriteResult WriteTestFromFile(const std::filesystem::path& file,
                              const std::filesystem::path& folder) {
  const PreparedTest test = PrepareTest(file);
  WriteResult result = WriteTest(test, folder);
  result.Encoding = test.Encoding;
  return result;
}
