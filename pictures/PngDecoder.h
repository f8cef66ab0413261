#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "pictures/Picture.h"

// PNG through libpng, decoded whole as RGB with transparent parts on white. Its own target
// (png_decoder), so that only what reads PNG links libpng.

// A PNG is decoded whole before anything is reduced, three bytes a pixel.
inline constexpr std::uint64_t PngPixelLimit = 25'000'000;

struct PngDimensions {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint64_t Pixels() const { return std::uint64_t(Width) * Height; }
};

class PngError : public std::runtime_error {
 public:
  enum class Fault {
    CutShort,     // the file ends before its last chunk
    NotWhole,     // its chunks do not follow one another
    Undecodable,  // libpng refuses it
    TooLarge,     // more than PngPixelLimit pixels, or rows too long to hold
  };
  PngError(Fault fault, PngDimensions size = {});
  Fault What() const { return fault_; }
  PngDimensions Size() const { return size_; }

 private:
  Fault fault_;
  PngDimensions size_;
};

bool HasPngSignature(std::span<const unsigned char> bytes);

// The size a PNG's header states, from its first 24 bytes; none when they are not a PNG's.
std::optional<PngDimensions> PngStatedSize(std::span<const unsigned char> start);

// The whole picture. Throws PngError.
Picture DecodePng(std::span<const unsigned char> bytes);
