// iqtest-author FILE FOLDER: draws the 40 questions written in FILE into FOLDER/imagelib/ with
// each right answer where the program's key expects it, and writes the answer sheet beside it.
#include <QGuiApplication>
#include <exception>
#include <iostream>

#include "tools/author/AuthorTool.h"
#include "tools/author/OutputFolder.h"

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
    const WriteResult result = WriteTestFromFile(argv[1], folder);
    std::cout << "Готово: 40 картинок в " << ShownPath(folder / "imagelib") << ", ответы в "
              << ShownPath(folder / Utf8Path(AnswerSheetName)) << "\n";
    if (result.Replaced) {
      std::cout << "Прежние картинки теперь в " << ShownPath(folder / "imagelib.old") << "\n";
    }
  } catch (const PartlyWrittenError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const AuthoringError& error) {
    std::cerr << error.what() << "\nНичего не записано.\n";
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "Не хватает памяти.\nНичего не записано.\n";
    return 1;
  } catch (const std::exception&) {
    // Writing reports its own failures; what else fails comes before anything is written.
    std::cerr << "Непредвиденная ошибка при чтении вопросов.\nНичего не записано.\n";
    return 1;
  }
  return 0;
}
