#include "gui/win32/Win32Bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "gui/PictureRows.h"
#include "pictures/Picture.h"

std::string WindowTextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, copied)));
  return Utf8FromWide(text);
}

void SetWindowTextOf(HWND window, const std::string& text) {
  SetWindowTextW(window, WideFromUtf8(text).c_str());
}

namespace {

HFONT CreateDesignedFont(const TFont& font, int dpi, int width) {
  const int height = MulDiv(std::max(1, font.Height), dpi, 96);
  return CreateFontW(-std::max(1, height), width, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL,
                     font.Italic ? TRUE : FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     WideFromUtf8(font.Name).c_str());
}

}  // namespace

HFONT FontFor(const TFont& font, int dpi) {
  using Key = std::tuple<std::string, int, bool, bool, int, int>;
  static std::map<Key, HFONT> fonts;
  const Key key{font.Name, font.Height, font.Bold, font.Italic, font.Stretch, dpi};
  if (const auto found = fonts.find(key); found != fonts.end()) return found->second;

  HFONT made = CreateDesignedFont(font, dpi, 0);
  if (font.Stretch != 100 && made != nullptr) {
    // Condensed by narrowing the face's own average width, rounded down: the text must not
    // grow past the width it was condensed to fit.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, made);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A bitmap face has only the widths it was drawn with: asked to narrow, the mapper squeezes
    // its glyphs into each other, so it keeps them.
    if ((metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0) {
      const int width = std::max(1, static_cast<int>(metrics.tmAveCharWidth * font.Stretch / 100));
      DeleteObject(made);
      made = CreateDesignedFont(font, dpi, width);
    }
  }
  fonts.emplace(key, made);
  return made;
}

COLORREF ColorOf(TColor color) {
  return color == TColor::Red ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOWTEXT);
}

DeviceBitmap::DeviceBitmap(const Picture& picture) {
  if (picture.Empty()) return;
  const PictureSize size = picture.Stored();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.Width;
  info.bmiHeader.biHeight = -size.Height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr || bits == nullptr) return;
  WritePictureRows(picture, PixelLayout::Bgr24, static_cast<std::uint8_t*>(bits),
                   RowStride(size.Width, PixelLayout::Bgr24, 4));
  width_ = size.Width;
  height_ = size.Height;
}

DeviceBitmap::~DeviceBitmap() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

DeviceBitmap::DeviceBitmap(DeviceBitmap&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

DeviceBitmap& DeviceBitmap::operator=(DeviceBitmap&& other) noexcept {
  if (this != &other) {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = std::exchange(other.bitmap_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

void DeviceBitmap::Draw(HDC dc, int x, int y, int maxWidth, int maxHeight) const {
  if (Empty() || maxWidth <= 0 || maxHeight <= 0) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap_);
  BitBlt(dc, x, y, std::min(width_, maxWidth), std::min(height_, maxHeight), source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

Picture DisabledLook(const Picture& glyph) {
  Picture faded(glyph.Natural(), glyph.Stored());
  const PictureSize size = glyph.Stored();
  for (int y = 0; y < size.Height; ++y) {
    const std::uint8_t* from = glyph.Row(y);
    std::uint8_t* to = faded.Row(y);
    for (int x = 0; x < size.Width; ++x) {
      const int luma = (299 * from[3 * x] + 587 * from[3 * x + 1] + 114 * from[3 * x + 2]) / 1000;
      const auto grey = static_cast<std::uint8_t>(128 + luma / 2);
      to[3 * x] = to[3 * x + 1] = to[3 * x + 2] = grey;
    }
  }
  return faded;
}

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
  const PictureSize natural{MulDiv(picture.Natural().Width, width, from.Width),
                            MulDiv(picture.Natural().Height, height, from.Height)};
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

void ScaledBitmap::SetPicture(const Picture& picture) {
  picture_ = picture;
  dpi_ = 0;
  bitmap_ = DeviceBitmap();
}

const DeviceBitmap& ScaledBitmap::At(int dpi) {
  if (dpi == dpi_ || picture_.Empty()) return bitmap_;
  dpi_ = dpi;
  const PictureSize size = picture_.Stored();
  const int width = MulDiv(size.Width, dpi, 96);
  const int height = MulDiv(size.Height, dpi, 96);
  bitmap_ = width == size.Width && height == size.Height
                ? DeviceBitmap(picture_)
                : DeviceBitmap(Resampled(picture_, width, height));
  return bitmap_;
}

HICON IconFor(const Picture& source, int side) {
  HICON icon = nullptr;
  if (!source.Empty() && side > 0) {
    const bool asDrawn = source.Stored() == PictureSize{side, side};
    const Picture resized = asDrawn ? Picture() : Resampled(source, side, side);
    const Picture& picture = asDrawn ? source : resized;
    const PictureSize size = picture.Stored();
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = size.Width;
    header.bV5Height = -size.Height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                     &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    if (color != nullptr && bits != nullptr) {
      WritePictureRows(picture, PixelLayout::Bgra32, static_cast<std::uint8_t*>(bits),
                       RowStride(size.Width, PixelLayout::Bgra32, 4));
      // An all-zero mask: every pixel opaque.
      const std::vector<std::uint8_t> maskBits(
          static_cast<std::size_t>((size.Width + 15) / 16 * 2) * size.Height, 0);
      HBITMAP mask = CreateBitmap(size.Width, size.Height, 1, 1, maskBits.data());
      ICONINFO iconInfo{TRUE, 0, 0, mask, color};
      icon = CreateIconIndirect(&iconInfo);
      DeleteObject(mask);
    }
    if (color != nullptr) DeleteObject(color);
  }
  return icon;
}
