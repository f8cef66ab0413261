#include "tools/author/AuthorCommand.h"

#include <exception>

#include "tools/author/AuthorTool.h"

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
  if (folder.empty()) folder = ".";
  try {
    std::error_code ignored;
    const bool replacing = fs::exists(folder / "imagelib", ignored);
    WriteTestFromFile(file, folder);
    std::string report = "Готово: 40 картинок в " + Utf8Text(folder / "imagelib") + ", ответы в " +
                         Utf8Text(folder / Utf8Path(AnswerSheetName)) + "\n";
    if (replacing) {
      report += "Прежние картинки теперь в " + Utf8Text(folder / "imagelib.old") + "\n";
    }
    return {0, report};
  } catch (const std::exception& error) {
    return {1, std::string(error.what()) + "\nНичего не записано.\n"};
  }
}
