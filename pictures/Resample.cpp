#include "pictures/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Weights in fixed point: those of one target pixel add up to exactly kOne.
constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

// The source pixels each target pixel is made of along one axis: the first, how many, and where
// their weights start in `weights`.
struct Kernel {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> start;
  std::vector<int> weights;
};

Kernel KernelAlong(int from, int to) {
  Kernel kernel;
  const double ratio = static_cast<double>(from) / to;
  std::vector<double> shares;
  for (int i = 0; i < to; ++i) {
    shares.clear();
    int first = 0;
    if (ratio <= 1.0) {
      // Enlarged: between the two source pixels whose centres lie either side of this one's.
      const double centre = (i + 0.5) * ratio - 0.5;
      const int left = static_cast<int>(std::floor(centre));
      if (left < 0 || left >= from - 1) {
        first = std::clamp(left, 0, from - 1);
        shares = {1.0};
      } else {
        first = left;
        shares = {1.0 - (centre - left), centre - left};
      }
    } else {
      // Reduced: every source pixel by the share of it this one covers.
      const double begin = i * ratio;
      const double end = std::min<double>(from, (i + 1) * ratio);
      first = static_cast<int>(std::floor(begin));
      for (int k = first; k < end; ++k) {
        shares.push_back((std::min<double>(end, k + 1) - std::max<double>(begin, k)) / ratio);
      }
    }
    kernel.first.push_back(first);
    kernel.count.push_back(static_cast<int>(shares.size()));
    kernel.start.push_back(static_cast<int>(kernel.weights.size()));
    // Each share rounded down, what that leaves given to the largest: none is negative.
    int given = 0;
    std::size_t largest = 0;
    for (std::size_t k = 0; k < shares.size(); ++k) {
      const int weight = static_cast<int>(shares[k] * kOne);
      kernel.weights.push_back(weight);
      given += weight;
      if (shares[k] > shares[largest]) largest = k;
    }
    kernel.weights[static_cast<std::size_t>(kernel.start.back()) + largest] += kOne - given;
  }
  return kernel;
}

// a * b / c to the nearest, halves away from zero, as the platforms' own MulDiv; c > 0.
int RoundedRatio(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

Picture Resampled(const Picture& picture, int width, int height) {
  const PictureSize from = picture.Stored();
  if (picture.Empty() || width <= 0 || height <= 0) return {};
  const Kernel across = KernelAlong(from.Width, width);
  const Kernel down = KernelAlong(from.Height, height);
  const std::size_t rowLength = static_cast<std::size_t>(width) * 3;
  // Across each source row first, kept with 8 bits below the point, then down the columns.
  std::vector<std::uint16_t> rows(rowLength * static_cast<std::size_t>(from.Height));
  for (int y = 0; y < from.Height; ++y) {
    const std::uint8_t* source = picture.Row(y);
    std::uint16_t* to = rows.data() + rowLength * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = source + across.first[x] * 3;
      const int* weight = across.weights.data() + across.start[x];
      int r = weight[0] * pixel[0];
      int g = weight[0] * pixel[1];
      int b = weight[0] * pixel[2];
      for (int k = 1; k < across.count[x]; ++k) {
        pixel += 3;
        r += weight[k] * pixel[0];
        g += weight[k] * pixel[1];
        b += weight[k] * pixel[2];
      }
      constexpr int kShift = kWeightBits - 8;
      to[x * 3] = static_cast<std::uint16_t>((r + (1 << (kShift - 1))) >> kShift);
      to[x * 3 + 1] = static_cast<std::uint16_t>((g + (1 << (kShift - 1))) >> kShift);
      to[x * 3 + 2] = static_cast<std::uint16_t>((b + (1 << (kShift - 1))) >> kShift);
    }
  }
  const PictureSize natural{RoundedRatio(picture.Natural().Width, width, from.Width),
                            RoundedRatio(picture.Natural().Height, height, from.Height)};
  Picture resampled(natural, {width, height});
  constexpr int kShift = kWeightBits + 8;
  constexpr std::int32_t kHalf = 1 << (kShift - 1);
  std::vector<std::int32_t> sums(rowLength);
  for (int y = 0; y < height; ++y) {
    const int* weight = down.weights.data() + down.start[y];
    const std::uint16_t* row = rows.data() + rowLength * static_cast<std::size_t>(down.first[y]);
    std::uint8_t* to = resampled.Row(y);
    if (down.count[y] <= 2) {
      // Enlarged, the common case: two rows at most, straight into the target.
      const std::int32_t upper = weight[0];
      const std::int32_t lower = down.count[y] == 2 ? weight[1] : 0;
      const std::uint16_t* next = down.count[y] == 2 ? row + rowLength : row;
      for (std::size_t i = 0; i < rowLength; ++i) {
        to[i] = static_cast<std::uint8_t>(
            std::min<std::int32_t>(255, (upper * row[i] + lower * next[i] + kHalf) >> kShift));
      }
      continue;
    }
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = 0; k < down.count[y]; ++k, row += rowLength) {
      for (std::size_t i = 0; i < rowLength; ++i) sums[i] += weight[k] * row[i];
    }
    for (std::size_t i = 0; i < rowLength; ++i) {
      to[i] = static_cast<std::uint8_t>(std::min<std::int32_t>(255, (sums[i] + kHalf) >> kShift));
    }
  }
  return resampled;
}
