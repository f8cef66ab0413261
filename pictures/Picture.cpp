#include "pictures/Picture.h"

#include <mutex>
#include <new>
#include <utility>

#include "pictures/PictureErrors.h"
#include "pictures/PictureRows.h"

namespace {

// From a question picture at the designed scale to one at twice it (700 x 1120, 4 bytes each).
constexpr std::size_t KeptFrom = std::size_t{256} << 10;
constexpr std::size_t KeptUpTo = std::size_t{4} << 20;

struct KeptPixels {
  std::mutex mutex;
  std::uint8_t* pixels = nullptr;
  std::size_t size = 0;
};

// Never destroyed: a picture may go after the program's static objects.
KeptPixels& Kept() {
  static auto* const kept = new KeptPixels;
  return *kept;
}

// Rows in a bitmap's byte order are padded as a device-independent bitmap's are.
std::size_t StrideOf(int width, PixelLayout layout) {
  return RowStride(width, layout, layout == PixelLayout::Rgb24 ? 1 : 4);
}

}  // namespace

std::uint8_t* PixelAllocator::allocate(std::size_t size) {
  if (size >= KeptFrom && size <= KeptUpTo) {
    KeptPixels& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    // Taken if the picture fits, and wastes no more than half of it.
    if (kept.pixels != nullptr && kept.size >= size && kept.size / 2 <= size) {
      kept.size = 0;
      return std::exchange(kept.pixels, nullptr);
    }
  }
  return static_cast<std::uint8_t*>(::operator new(size));
}

void PixelAllocator::deallocate(std::uint8_t* pixels, std::size_t size) noexcept {
  if (size >= KeptFrom && size <= KeptUpTo) {
    KeptPixels& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    if (kept.pixels == nullptr) {
      kept.pixels = pixels;
      kept.size = size;
      return;
    }
  }
  ::operator delete(pixels);
}

Picture::Picture(PictureSize natural, PictureSize stored, int dpi, PixelLayout layout)
    : natural_(natural),
      stored_(stored),
      dpi_(dpi),
      layout_(layout),
      stride_(StrideOf(stored.Width, layout)),
      rgb_(stride_ * static_cast<std::size_t>(stored.Height)) {}

JpegError::JpegError(int code)
    : PlatformError("JPEG error #" + std::to_string(code)), code_(code) {}
