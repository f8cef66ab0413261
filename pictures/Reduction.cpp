/*
 * Shrinks a picture by averaging square blocks of its pixels. ReductionFor derives the factor from
 * the size Covering gives, and Reduced applies it. Reduced takes three bytes a pixel and keeps
 * their order in an Rgb24 result, so its source must be R G B.
 */
#include "pictures/Reduction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

PictureSize Covering(PictureSize picture, PictureSize box) {
  // The tighter side decides, and 1.0 prevents enlarging: 1400 x 800 in 350 x 560 scales by 0.25
  // to 350 x 200, a reduction of 4.
  const double scale =
      std::min({1.0, double(box.Width) / picture.Width, double(box.Height) / picture.Height});
  return {std::max(1, int(std::ceil(picture.Width * scale))),
          std::max(1, int(std::ceil(picture.Height * scale)))};
}

int ReductionFor(PictureSize picture, PictureSize box) {
  const PictureSize covering = Covering(picture, box);
  return std::max(1, std::min(picture.Width / covering.Width, picture.Height / covering.Height));
}

Picture Reduced(const Picture& source, int factor) {
  if (factor <= 1) return source;
  const PictureSize size{source.Stored().Width / factor, source.Stored().Height / factor};
  Picture target(size, size);
  std::vector<std::uint32_t> sums(std::size_t(size.Width) * 3);
  const std::uint32_t area = std::uint32_t(factor) * std::uint32_t(factor);
  for (int y = 0; y < size.Height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = 0; k < factor; ++k) {
      const std::uint8_t* row = source.Row(y * factor + k);
      for (int x = 0; x < size.Width; ++x) {
        const std::uint8_t* pixel = row + std::size_t(x) * factor * 3;
        std::uint32_t* sum = &sums[std::size_t(x) * 3];
        for (int i = 0; i < factor; ++i, pixel += 3) {
          sum[0] += pixel[0], sum[1] += pixel[1], sum[2] += pixel[2];
        }
      }
    }
    std::uint8_t* out = target.Row(y);
    // Half the area rounds the average: four values adding up to 10 give (10 + 2) / 4 = 3.
    for (std::size_t i = 0; i < sums.size(); ++i)
      out[i] = std::uint8_t((sums[i] + area / 2) / area);
  }
  return target;
}
