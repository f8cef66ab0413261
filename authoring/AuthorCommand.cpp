/*
 * Turns the words of a command line into one run of the tool and folds each outcome into a
 * CommandResult. Arguments that cannot be run get the usage text. Otherwise the output folder is
 * settled first, WriteTestFromFile does the work, and either its WriteResult is spelled out as a
 * report or its exception becomes status 1 with a message.
 */
#include "authoring/AuthorCommand.h"

#include <exception>
#include <new>

#include "authoring/AuthorTool.h"
#include "files/Files.h"

CommandResult RunAuthorCommand(const std::vector<std::filesystem::path>& arguments) {
  namespace fs = std::filesystem;
  const auto asked = [&](const fs::path& word) {
#ifdef _WIN32
    if (word == "/?") return true;
#endif
    return word == "-h" || word == "--help";
  };
  // Help counts only as the sole argument: "-h" followed by a folder is taken as the name of a
  // question file.
  const bool help = arguments.size() == 1 && asked(arguments[0]);
  if (help || arguments.empty() || arguments.size() > 2) {
    const std::string in = std::string("ПАПКА") + char(fs::path::preferred_separator);
    return {help ? 0 : 2,
            "Как запускать: iqtest-author ФАЙЛ_С_ВОПРОСАМИ [ПАПКА]\n"
            "Рисует 40 вопросов из файла в " +
                in + "imagelib" + char(fs::path::preferred_separator) +
                "qwe1.jpg … qwe40.jpg и пишет ответы в " + in + AnswerSheetName +
                ". Без папки пишет туда, где лежит файл с вопросами.\n"};
  }
  const fs::path& file = arguments[0];
  // Left out, the folder is the file's own, named in full in what the tool says.
  std::error_code unknown;
  fs::path folder =
      arguments.size() == 2 ? arguments[1] : fs::absolute(file, unknown).parent_path();
  // fs::absolute gives an empty path when it fails, so the parent as typed is tried next; a bare
  // "q.txt" has none, which leaves the current folder.
  if (folder.empty()) folder = file.parent_path();
  if (folder.empty()) folder = ".";
  try {
    const WriteResult result = WriteTestFromFile(file, folder);
    std::string report = "Готово: 40 картинок в " + ShownPath(folder / "imagelib") + ", ответы в " +
                         ShownPath(folder / Utf8Path(AnswerSheetName)) + "\n";
    if (result.Replaced) {
      report +=
          "Прежние картинки теперь в " + ShownPath(folder / "imagelib.old") +
          (result.OldSheetKept ? ", их ответы в " + ShownPath(folder / Utf8Path(OldAnswerSheetName))
                               : "") +
          "\n";
    }
    if (result.Encoding == TextEncoding::Windows1251) {
      report += "Файл прочитан как текст Windows-1251.\n";
    }
    for (const std::string& left : result.LeftBehind) {
      report += "Копию картинок до прежних удалить не удалось: " + left + "\n";
    }
    return {0, report};
  } catch (const UnwritableFolderError& error) {
    // This type and PartlyWrittenError derive from AuthoringError, so both must be caught before
    // it. Only this one hands back the folder.
    return {1, std::string(error.what()) + "\nНичего не записано.\n", error.Folder()};
  } catch (const PartlyWrittenError& error) {
    // No "nothing was written" here, since files of this run may remain.
    return {1, std::string(error.what()) + "\n"};
  } catch (const AuthoringError& error) {
    return {1, std::string(error.what()) + "\nНичего не записано.\n"};
  } catch (const std::bad_alloc&) {
    return {1, "Не хватает памяти.\nНичего не записано.\n"};
  } catch (const std::exception&) {
    // Writing reports its own failures; what else fails comes before anything is written.
    return {1, "Непредвиденная ошибка при чтении вопросов.\nНичего не записано.\n"};
  }
}
