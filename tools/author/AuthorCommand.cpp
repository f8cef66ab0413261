/*
 * Runs the authoring command from its arguments and turns each outcome into an exit status and a
 * Russian report, leaving the printing to the caller. Status 0 is success, 1 a failed run and 2
 * wrong usage. Exceptions thrown while reading or writing the test end here as reports.
 */
#include "tools/author/AuthorCommand.h"

#include <exception>

#include "tools/author/AuthorTool.h"
#include "tools/author/OutputFolder.h"

std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

CommandResult RunAuthorCommand(const std::vector<std::filesystem::path>& arguments) {
  namespace fs = std::filesystem;
  if (arguments.empty() || arguments.size() > 2) {
    return {2, std::string("Как запускать: iqtest-author ФАЙЛ_С_ВОПРОСАМИ [ПАПКА]\n"
                           "Рисует 40 вопросов из файла в ПАПКА/imagelib/qwe1.jpg … qwe40.jpg и "
                           "пишет ответы в ПАПКА/") +
                   AnswerSheetName + ". Без папки пишет в папку, где лежит файл с вопросами.\n"};
  }
  const fs::path& file = arguments[0];
  fs::path folder = arguments.size() == 2 ? arguments[1] : file.parent_path();
  // A bare file name such as "questions.txt" has an empty parent path, so the current folder is
  // named explicitly.
  if (folder.empty()) folder = ".";
  try {
    const WriteResult written = WriteTestFromFile(file, folder);
    std::string report = "Готово: 40 картинок в " + ShownPath(folder / "imagelib") + ", ответы в " +
                         ShownPath(folder / Utf8Path(AnswerSheetName)) + "\n";
    if (written.Replaced) {
      report += "Прежние картинки теперь в " + ShownPath(folder / "imagelib.old") + "\n";
    }
    return {0, report};
  } catch (const PartlyWrittenError& error) {
    // This report leaves out the promise that nothing was written, which the handlers below add.
    return {1, std::string(error.what()) + "\n"};
  } catch (const AuthoringError& error) {
    return {1, std::string(error.what()) + "\nНичего не записано.\n"};
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is itself a std::exception, so its handler has to precede the general one.
    return {1, "не хватает памяти\nНичего не записано.\n"};
  } catch (const std::exception&) {
    // Writing turns its own failures into the errors above; anything else comes before it.
    return {1, "непредвиденная ошибка при чтении вопросов\nНичего не записано.\n"};
  }
}
