// iqtest-author FILE FOLDER: draws the 40 questions written in FILE into FOLDER/imagelib/ with
// each right answer where the program's key expects it, and writes the answer sheet beside it.
#include <QGuiApplication>
#include <exception>
#include <iostream>

#include "tools/author/AuthorTool.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Как запускать: iqtest-author ФАЙЛ_С_ВОПРОСАМИ ПАПКА\n"
                 "Рисует 40 вопросов из файла в ПАПКА/imagelib/qwe1.jpg … qwe40.jpg и пишет "
                 "ответы в ПАПКА/"
              << AnswerSheetName << ".\n";
    return 2;
  }
  // Drawing needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (const QString standIn = PageFontStandIn(); !standIn.isEmpty()) {
    std::cerr << "iqtest-author: шрифт Liberation Sans не установлен, рисую шрифтом "
              << standIn.toStdString() << "\n";
  }
  try {
    const std::filesystem::path folder(argv[2]);
    const bool replacing = std::filesystem::exists(folder / "imagelib");
    WriteTestFromFile(argv[1], folder);
    std::cout << "Готово: 40 картинок в " << (folder / "imagelib").string() << ", ответы в "
              << (folder / Utf8Path(AnswerSheetName)).string() << "\n";
    if (replacing) {
      std::cout << "Прежние картинки теперь в " << (folder / "imagelib.old").string() << "\n";
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\nНичего не записано.\n";
    return 1;
  }
  return 0;
}
