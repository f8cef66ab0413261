#include "IconGroup.h"

#include <QBuffer>
#include <QDataStream>
#include <array>
#include <stdexcept>

namespace {

constexpr std::array sizes{16, 20, 24, 32, 40, 48, 64, 256};
// From this size up an entry is a PNG stream, as Windows Vista and later read it; below, the
// device-independent bitmap every version reads.
constexpr int pngFrom = 256;

QImage AtSize(const QImage& picture, int size) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  if (argb.width() == size && argb.height() == size) return argb;
  return argb.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray PngEntry(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::runtime_error("cannot encode the icon as PNG");
  return bytes;
}

// A BITMAPINFOHEADER whose height counts the colour rows and the mask, BGRA rows bottom up, then
// the AND mask, one bit a pixel, rows padded to 32 bits: set where the pixel is transparent.
QByteArray BitmapEntry(const QImage& image) {
  const int size = image.width();
  const int maskStride = (size + 31) / 32 * 4;
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint32(40) << qint32(size) << qint32(size * 2) << quint16(1) << quint16(32) << quint32(0)
      << quint32(size * size * 4 + maskStride * size) << qint32(0) << qint32(0) << quint32(0)
      << quint32(0);
  for (int y = size - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) {
      out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
          << quint8(qAlpha(row[x]));
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QByteArray mask(maskStride, '\0');
    for (int x = 0; x < size; ++x) {
      if (qAlpha(row[x]) == 0) mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
    }
    out.writeRawData(mask.constData(), mask.size());
  }
  return bytes;
}

}  // namespace

QByteArray IconGroupFile(const QImage& picture) {
  std::array<QByteArray, sizes.size()> entries;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const QImage image = AtSize(picture, sizes[i]);
    entries[i] = sizes[i] >= pngFrom ? PngEntry(image) : BitmapEntry(image);
  }
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(sizes.size());
  quint32 offset = 6 + 16 * sizes.size();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // A byte holds the width and height; 0 stands for 256.
    const auto side = quint8(sizes[i] % 256);
    out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
        << quint32(entries[i].size()) << offset;
    offset += entries[i].size();
  }
  for (const QByteArray& entry : entries) out.writeRawData(entry.constData(), entry.size());
  return bytes;
}
