#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The density the boxes are designed at.
inline constexpr int PictureDpi = 96;

struct PictureSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Byte orders of pixels: of a picture's rows, and of the buffers the platforms draw from.
enum class PixelLayout {
  Rgb24,   // R G B
  Bgr24,   // B G R
  Bgra32,  // B G R 255: 32-bit device-independent bitmaps and icon images
};

// Allocates the pixels of pictures, and keeps the memory of one picture of a question box's size
// when it goes, for the next: such memory comes from the system in fresh pages and goes back to
// it, and under Wine taking a fresh page costs about what decoding into it does.
struct PixelAllocator {
  using value_type = std::uint8_t;
  template <class U>
  struct rebind {
    static_assert(std::is_same_v<U, std::uint8_t>);
    using other = PixelAllocator;
  };
  std::uint8_t* allocate(std::size_t size);
  void deallocate(std::uint8_t* pixels, std::size_t size) noexcept;
  friend bool operator==(const PixelAllocator&, const PixelAllocator&) = default;
};

// A decoded picture: its natural size, and the pixels of the part that can ever be shown (the
// top-left Stored() area, at most the box it is drawn into). They are RGB but in a picture
// decoded straight into the byte order a platform draws from, whose rows are then padded to a
// multiple of 4 bytes, as a device-independent bitmap's are.
class Picture {
 public:
  Picture() = default;
  Picture(PictureSize natural, PictureSize stored, int dpi = PictureDpi,
          PixelLayout layout = PixelLayout::Rgb24);

  PictureSize Natural() const { return natural_; }
  PictureSize Stored() const { return stored_; }
  // The display density the pixels are for: PictureDpi for one pixel of the file to a designed
  // pixel of the box, more for a picture decoded already enlarged for a scaled display, whose
  // Stored() is then in that display's pixels and whose Natural() stays the file's size.
  int Dpi() const { return dpi_; }
  bool Empty() const { return stored_.Width == 0 || stored_.Height == 0; }

  PixelLayout Layout() const { return layout_; }
  // Rows of Stored().Width pixels in Layout() (R G B, 3 bytes each, unless decoded otherwise),
  // Stride() bytes apart, top row first.
  std::uint8_t* Row(int y) { return rgb_.data() + RowOffset(y); }
  const std::uint8_t* Row(int y) const { return rgb_.data() + RowOffset(y); }
  std::size_t Stride() const { return stride_; }
  // All rows, as stored.
  std::span<const std::uint8_t> Rgb() const { return rgb_; }

  // What the picture says in words, as its file carries it (a JPEG's comment); empty if none.
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::size_t RowOffset(int y) const { return static_cast<std::size_t>(y) * stride_; }

  PictureSize natural_;
  PictureSize stored_;
  int dpi_ = PictureDpi;
  PixelLayout layout_ = PixelLayout::Rgb24;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t, PixelAllocator> rgb_;
  std::string text_;
};

// A length in designed pixels in the pixels of a display at dpi, rounded as the window
// system's own scaling rounds it.
constexpr int DisplayPixels(int designed, int dpi) {
  return (designed * dpi + PictureDpi / 2) / PictureDpi;
}

// The largest area any box shows; a picture is never decoded beyond what can be seen.
inline constexpr PictureSize QuestionBox{350, 560};
inline constexpr PictureSize PortraitBox{201, 249};
