// export_window_icon FILE.png|FILE.ico writes the icon the windows carry, decoded by the
// program's own decoder, so that the desktop shows exactly the picture the program does: as a
// PNG for the Linux desktop, or as the icon group of the Windows exes.
#include <QFile>
#include <QImage>
#include <exception>
#include <iostream>

#include "IconGroup.h"
#include "pictures/BuiltinPictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: export_window_icon FILE.png|FILE.ico\n";
    return 2;
  }
  try {
    const Picture& icon = WindowIcon();
    const PictureSize size = icon.Stored();
    const QImage image(icon.Row(0), size.Width, size.Height, static_cast<qsizetype>(size.Width) * 3,
                       QImage::Format_RGB888);
    const QString name = QString::fromLocal8Bit(argv[1]);
    bool written = false;
    if (name.endsWith(".ico", Qt::CaseInsensitive)) {
      const QByteArray group = IconGroupFile(image);
      QFile file(name);
      written =
          file.open(QIODevice::WriteOnly) && file.write(group) == group.size() && file.flush();
    } else {
      written = image.save(name, "PNG");
    }
    if (!written) {
      std::cerr << "export_window_icon: cannot write " << argv[1] << '\n';
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "export_window_icon: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
