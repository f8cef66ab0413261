#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"

// Placeholder until the decoders land; every picture fails with a clear error.
Picture DecodeJpeg(std::span<const unsigned char>, PictureSize) {
  throw PictureFormatError("JPEG decoding is not built yet");
}
Picture DecodeBmp(std::span<const unsigned char>, PictureSize) {
  throw PictureFormatError("BMP decoding is not built yet");
}
Picture DecodeIco(std::span<const unsigned char>, PictureSize) {
  throw PictureFormatError("Icon decoding is not built yet");
}
