#pragma once

#include <QByteArray>
#include <QImage>

// An .ico file holding the picture at each size Explorer and the taskbar ask for, 32 bits with
// alpha. The picture's own size is stored as it is; the others are resampled smoothly from it.
QByteArray IconGroupFile(const QImage& picture);
