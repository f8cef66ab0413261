// Writes the JPEG seeds of every coding and scan kind the decoder meets, made by the project's
// own writer, into the folder named by its argument: sequential and progressive, Huffman and
// arithmetic, with restarts, the costly kinds of scans at a small size, and the files the marker
// walk refuses or reads only as far as it walked.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/writer/CostlyJpeg.h"
#include "pictures/writer/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;
using costly::ScanKind;

// Fills a packed RGB image, three bytes a pixel, with a pattern that depends on position alone, so
// each run gives the encoder the same input. Red grows from left to right, blue from top to
// bottom, and green varies sharply between neighbours. Width and height must be positive.
Bytes Pattern(int width, int height) {
  Bytes rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The cast widens the product before it is computed. In a 24-pixel row, the pixel at x = 2,
      // y = 1 starts at byte (24 + 2) * 3 = 78.
      unsigned char* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      pixel[0] = static_cast<unsigned char>(x * 255 / width);
      // For coordinates below 32 the exclusive or is at most 31, so the product is at most 248 and
      // fits a byte; larger images would wrap.
      pixel[1] = static_cast<unsigned char>((x ^ y) * 8);
      pixel[2] = static_cast<unsigned char>(y * 255 / height);
    }
  }
  return rgb;
}

// The height of 20 is not a multiple of 8, so the bottom row of 8x8 blocks is only partly covered
// by the image. The stride of 24 * 3 = 72 bytes matches Pattern's rows, which have no padding.
Bytes Written(const JpegOptions& options) {
  const Bytes rgb = Pattern(24, 20);
  return EncodeJpeg(rgb.data(), 24, 20, 24 * 3, options);
}

Bytes AsWalked(Bytes jpeg) {
  jpeg.resize(jpeg.size() - 2);
  return jpeg;
}

// Empty refinements of the luma AC coefficients appended, then the end marker.
Bytes Grown(const Bytes& jpeg) {
  Bytes grown = AsWalked(jpeg);
  for (int i = 0; i < 8; ++i) {
    grown.insert(grown.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0x10});
  }
  grown.insert(grown.end(), {0xFF, 0xD9});
  return grown;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "jpeg";
  std::filesystem::create_directories(folder);
  const struct {
    const char* Name;
    Bytes File;
  } seeds[] = {
      {"sequential-444", Written({.FullChroma = true})},
      {"progressive-low-bands-first", Written({.Scans = JpegScans::ProgressiveLowBandsFirst})},
      {"progressive-restarts", Written({.Scans = JpegScans::Progressive, .RestartInterval = 2})},
      {"arithmetic-sequential", Written({.Arithmetic = true})},
      {"arithmetic-progressive", Written({.Scans = JpegScans::Progressive, .Arithmetic = true})},
      {"arithmetic-restarts", Written({.Arithmetic = true, .RestartInterval = 1})},
      {"dc-first-with-data", costly::RepeatedScans(32, ScanKind::DcFirst, true, 2)},
      {"dc-refinement-with-data", costly::RepeatedScans(32, ScanKind::DcRefinement, true, 2)},
      {"ac-first-every-coefficient", costly::RepeatedScans(32, ScanKind::AcFirst, true, 2)},
      {"ac-refinement-correction-bits", costly::RepeatedScans(32, ScanKind::AcRefinement, true, 2)},
      {"ac-refinement-empty", costly::RepeatedScans(32, ScanKind::AcRefinement, false, 4)},
      {"ac-first-end-of-band-runs", costly::EndOfBandRunScans(32, ScanKind::AcFirst, 2)},
      {"ac-refinement-end-of-band-runs", costly::EndOfBandRunScans(32, ScanKind::AcRefinement, 2)},
      {"restart-every-block-first", costly::RestartEveryBlock(32, ScanKind::AcFirst, 2)},
      {"restart-every-block-refinement", costly::RestartEveryBlock(32, ScanKind::AcRefinement, 2)},
      {"restart-markers-between-scans", costly::RestartMarkers(32, 64)},
      {"fill-bytes", costly::FillBytes(32, 64)},
      {"comments-before-the-frame", costly::HeaderMarkers(16)},
      {"arithmetic-empty-refinements", costly::ArithmeticEmptyRefinements(32, 4)},
      {"empty-scans-with-restart-points", costly::EmptyScansWithRestarts(32, ScanKind::DcFirst, 3)},
      {"hidden-scans-behind-a-reserved-marker", costly::HiddenScans(32, 4)},
      {"components-sharing-an-id", costly::SharedComponentIds(32)},
      // A file as it stood when walked, without its end marker, and as it grew after.
      {"growing-as-walked", AsWalked(Written({.Scans = JpegScans::Progressive}))},
      {"growing-as-grown", Grown(Written({.Scans = JpegScans::Progressive}))},
  };
  for (const auto& seed : seeds) {
    std::ofstream out(folder / (std::string(seed.Name) + ".jpg"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.File.data()),
              static_cast<std::streamsize>(seed.File.size()));
    if (!out) {
      std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", seed.Name);
      return 1;
    }
  }
  std::printf("fuzz_seeds: %zu JPEG seeds in %s\n", std::size(seeds), folder.string().c_str());
  return 0;
}
