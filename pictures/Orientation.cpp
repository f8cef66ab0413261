/*
 * Finds the orientation value in an Exif block and rearranges a picture's pixels by it. The parser
 * gives only 1 to 8, falling back to 1, and the other two functions agree that 5 to 8 exchange
 * width and height.
 */
#include "pictures/Orientation.h"

#include <cstring>

#include "pictures/ByteOrder.h"

int ExifOrientation(std::span<const unsigned char> exif) {
  if (exif.size() < 8) return 1;
  const bool little = StartsWith(exif, 0, "II");
  if (!little && !StartsWith(exif, 0, "MM")) return 1;
  const auto u16 = [&](std::size_t at) -> unsigned {
    return little ? unsigned(exif[at]) | unsigned(exif[at + 1]) << 8 : Big16(&exif[at]);
  };
  const auto u32 = [&](std::size_t at) -> std::uint32_t {
    return little ? u16(at) | std::uint32_t(u16(at + 2)) << 16
                  : std::uint32_t(u16(at)) << 16 | u16(at + 2);
  };
  const std::size_t directory = u32(4);
  // The size is at least 8 here, so the subtraction cannot wrap, and the two count bytes read next
  // lie inside the block.
  if (directory > exif.size() - 2) return 1;
  const unsigned count = u16(directory);
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = directory + 2 + 12 * std::size_t(i);
    // The count comes from the file and may promise more 12-byte entries than the block holds.
    if (entry + 12 > exif.size()) break;
    if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
      const unsigned value = u16(entry + 8);
      return value >= 1 && value <= 8 ? int(value) : 1;
    }
  }
  return 1;
}

PictureSize Swapped(PictureSize size, int orientation) {
  return orientation >= 5 ? PictureSize{size.Height, size.Width} : size;
}

Picture Upright(const Picture& source, int orientation) {
  if (orientation <= 1 || orientation > 8) return source;
  const int w = source.Stored().Width;
  const int h = source.Stored().Height;
  const PictureSize size = Swapped(source.Stored(), orientation);
  Picture target(size, size);
  // Walking the target writes each of its pixels once. With a 4 x 3 source and orientation 6, the
  // target is 3 x 4 and its (0, 0) comes from source (0, 2), the bottom left.
  for (int y = 0; y < size.Height; ++y) {
    std::uint8_t* out = target.Row(y);
    for (int x = 0; x < size.Width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x, sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y, sy = x;
          break;
        case 6:
          sx = y, sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y, sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y, sy = x;
          break;
      }
      std::memcpy(out + std::size_t(x) * 3, source.Row(sy) + std::size_t(sx) * 3, 3);
    }
  }
  return target;
}
