// export_window_icon FILE.png writes the icon the windows carry, decoded by the program's own
// decoder, so that the desktop shows exactly the picture the program does.
#include <QImage>
#include <exception>
#include <iostream>

#include "pictures/BuiltinPictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: export_window_icon FILE.png\n";
    return 2;
  }
  try {
    const Picture& icon = WindowIcon();
    const PictureSize size = icon.Stored();
    const QImage image(icon.Row(0), size.Width, size.Height, static_cast<qsizetype>(size.Width) * 3,
                       QImage::Format_RGB888);
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
      std::cerr << "export_window_icon: cannot write " << argv[1] << '\n';
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "export_window_icon: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
