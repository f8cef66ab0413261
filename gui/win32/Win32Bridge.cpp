#include "gui/win32/Win32Bridge.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "pictures/Picture.h"
#include "pictures/PictureRows.h"
#include "pictures/Resample.h"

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

// Callers must not delete the font they get, since the same handle is returned for every equal
// request.
HFONT FontFor(const TFont& font, int dpi) {
  using Key = std::tuple<std::string, int, bool, bool, int, int>;
  static std::map<Key, HFONT> fonts;
  // Colour is left out, as it is set on the DC and not held by the font.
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
    // The font has to leave the DC before it can be deleted below.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A bitmap face has only the widths it was drawn with: asked to narrow, the mapper squeezes
    // its glyphs into each other, so it keeps them.
    if ((metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0) {
      // An average width of 7 at a stretch of 90 gives 630 / 100 = 6. The minimum of 1 matters
      // because 0 would bring the natural width back.
      const int width = std::max(1, static_cast<int>(metrics.tmAveCharWidth * font.Stretch / 100));
      // The natural-width font served only for measuring and is not in the cache yet.
      DeleteObject(made);
      made = CreateDesignedFont(font, dpi, width);
    }
  }
  // A failed creation is cached as well, so the same request is not tried again.
  fonts.emplace(key, made);
  return made;
}

COLORREF ColorOf(TColor color) {
  // Anything but red follows the system's text colour, and with it the user's colour scheme.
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
  // DIB rows are padded to four bytes: 5 pixels take 15 bytes and occupy 16.
  WritePictureRows(picture, PixelLayout::Bgr24, static_cast<std::uint8_t*>(bits),
                   RowStride(size.Width, PixelLayout::Bgr24, 4));
  // The size is recorded only once the pixels are written.
  width_ = size.Width;
  height_ = size.Height;
}

DeviceBitmap::~DeviceBitmap() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

// The source is left without a handle, so its destructor does not delete the bitmap taken from it.
DeviceBitmap::DeviceBitmap(DeviceBitmap&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

DeviceBitmap& DeviceBitmap::operator=(DeviceBitmap&& other) noexcept {
  // Without this test, assigning an object to itself would delete its own bitmap.
  if (this != &other) {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = std::exchange(other.bitmap_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

// Crops to the given box and never stretches; a smaller bitmap leaves the rest of the box
// untouched.
void DeviceBitmap::Draw(HDC dc, int x, int y, int maxWidth, int maxHeight) const {
  if (Empty() || maxWidth <= 0 || maxHeight <= 0) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap_);
  BitBlt(dc, x, y, std::min(width_, maxWidth), std::min(height_, maxHeight), source, 0, 0, SRCCOPY);
  // The bitmap is taken out before the DC goes, because it can be selected into only one DC at a
  // time.
  SelectObject(source, old);
  DeleteDC(source);
}

void ReplacedProcedures::Replace(HWND window, WNDPROC procedure) {
  before_[window] = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

LRESULT ReplacedProcedures::PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = before_.find(window);
  if (found == before_.end()) return DefWindowProcW(window, message, wParam, lParam);
  const WNDPROC before = found->second;
  if (message == WM_NCDESTROY) before_.erase(found);
  return CallWindowProcW(before, window, message, wParam, lParam);
}

WNDPROC ReplacedProcedures::Before(HWND window) const {
  const auto found = before_.find(window);
  return found != before_.end() ? found->second : nullptr;
}

bool DrawPictureRows(HDC dc, const Picture& picture, int x, int y, int maxWidth, int maxHeight) {
  const PixelLayout layout = picture.Layout();
  if (layout == PixelLayout::Rgb24) return false;
  const PictureSize size = picture.Stored();
  const int width = std::min(size.Width, maxWidth);
  const int height = std::min(size.Height, maxHeight);
  if (picture.Empty() || width <= 0 || height <= 0) return true;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.Width;
  info.bmiHeader.biHeight = -height;  // the top rows, top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = layout == PixelLayout::Bgra32 ? 32 : 24;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, x, y, width, height, 0, 0, width, height, picture.Row(0), &info, DIB_RGB_COLORS,
                SRCCOPY);
  return true;
}

Picture DisabledLook(const Picture& glyph) {
  Picture faded(glyph.Natural(), glyph.Stored());
  const PictureSize size = glyph.Stored();
  for (int y = 0; y < size.Height; ++y) {
    const std::uint8_t* from = glyph.Row(y);
    std::uint8_t* to = faded.Row(y);
    for (int x = 0; x < size.Width; ++x) {
      // The weights add up to 1000, so the result stays within 0 to 255; pure red gives 76.
      const int luma = (299 * from[3 * x] + 587 * from[3 * x + 1] + 114 * from[3 * x + 2]) / 1000;
      // Squeezes the range into its upper half: black becomes 128, pure red 128 + 38 = 166, and
      // white stays 255.
      const auto grey = static_cast<std::uint8_t>(128 + luma / 2);
      to[3 * x] = to[3 * x + 1] = to[3 * x + 2] = grey;
    }
  }
  return faded;
}

void ScaledBitmap::SetPicture(const Picture& picture) {
  picture_ = picture;
  // No real DPI is 0, so the next At builds the bitmap afresh.
  dpi_ = 0;
  bitmap_ = DeviceBitmap();
}

const DeviceBitmap& ScaledBitmap::At(int dpi) {
  if (dpi == dpi_ || picture_.Empty()) return bitmap_;
  dpi_ = dpi;
  const PictureSize size = picture_.Stored();
  const int width = MulDiv(size.Width, dpi, picture_.Dpi());
  const int height = MulDiv(size.Height, dpi, picture_.Dpi());
  bitmap_ = width == size.Width && height == size.Height
                ? DeviceBitmap(picture_)
                : DeviceBitmap(Resampled(AsRgb(picture_), width, height));
  return bitmap_;
}

// The caller must destroy the icon, as FormWindow does with those it shows. A source that is not
// square is stretched to the square, and null comes back when there is no picture, no size or a
// failed creation.
HICON IconFor(const Picture& source, int side) {
  HICON icon = nullptr;
  if (!source.Empty() && side > 0) {
    // A picture already of this size is used directly, without a copy.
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
      // Mask rows are padded to 16 bits: a width of 20 takes (20 + 15) / 16 * 2 = 4 bytes.
      HBITMAP mask = CreateBitmap(size.Width, size.Height, 1, 1, maskBits.data());
      ICONINFO iconInfo{TRUE, 0, 0, mask, color};
      icon = CreateIconIndirect(&iconInfo);
      // The icon holds its own copies of both bitmaps, so they are deleted here whether or not it
      // was made.
      DeleteObject(mask);
    }
    if (color != nullptr) DeleteObject(color);
  }
  return icon;
}
