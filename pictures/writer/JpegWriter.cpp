#include "pictures/writer/JpegWriter.h"

#include <csetjmp>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

#include "pictures/Xmp.h"

// jpeglib.h uses FILE without declaring it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace {

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Static: a C name is one name for the whole program, even in an unnamed namespace.
extern "C" {
static void JumpOut(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}
}

// Component 0 is luma, 1 and 2 chroma.
constexpr jpeg_scan_info LowBandsFirst[] = {
    {3, {0, 1, 2}, 0, 0, 0, 0}, {1, {0}, 1, 8, 0, 2},  {1, {1}, 1, 8, 0, 0},
    {1, {2}, 1, 8, 0, 0},       {1, {0}, 9, 63, 0, 2}, {1, {0}, 1, 63, 2, 1},
    {1, {0}, 1, 63, 1, 0},      {1, {1}, 9, 63, 0, 0}, {1, {2}, 9, 63, 0, 0},
};

struct Encoded {
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  int errorCode = 0;
};

// Kept free of objects with destructors: a longjmp out of libjpeg lands in here.
void Compress(const unsigned char* rgb, int width, int height, std::size_t stride,
              const JpegOptions* options, const std::string* xmp, Encoded* out) {
  jpeg_compress_struct info;
  ErrorJump error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOut;
  if (setjmp(error.jump) != 0) {
    out->errorCode = error.manager.msg_code;
    jpeg_destroy_compress(&info);
    return;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out->bytes, &out->size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options->Quality, TRUE);
  if (options->FullChroma) {
    info.comp_info[0].h_samp_factor = 1;
    info.comp_info[0].v_samp_factor = 1;
  }
  if (options->Scans == JpegScans::Progressive) jpeg_simple_progression(&info);
  if (options->Scans == JpegScans::ProgressiveLowBandsFirst) {
    info.scan_info = LowBandsFirst;
    info.num_scans = static_cast<int>(std::size(LowBandsFirst));
  }
  info.arith_code = options->Arithmetic ? TRUE : FALSE;
  info.restart_interval = static_cast<unsigned>(options->RestartInterval);
  info.JFIF_minor_version = static_cast<UINT8>(options->JfifMinorVersion);
  info.density_unit = 1;
  info.X_density = 96;
  info.Y_density = 96;
  jpeg_start_compress(&info, TRUE);
  if (!options->Exif.empty()) {
    jpeg_write_marker(&info, JPEG_APP0 + 1, options->Exif.data(),
                      static_cast<unsigned>(options->Exif.size()));
  }
  if (!xmp->empty()) {
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(xmp->data()),
                      static_cast<unsigned>(xmp->size()));
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

}  // namespace

std::vector<unsigned char> EncodeJpeg(const unsigned char* rgb, int width, int height,
                                      std::size_t stride, const JpegOptions& options) {
  // A marker segment's length field counts itself, two bytes, among at most 65535.
  constexpr std::size_t kLargestSegment = 65533;
  const std::string xmp =
      options.Description.empty() ? std::string() : XmpPacket(options.Description);
  if (xmp.size() > kLargestSegment) {
    throw std::length_error("the picture's description does not fit one XMP segment");
  }
  Encoded encoded;
  Compress(rgb, width, height, stride, &options, &xmp, &encoded);
  std::vector<unsigned char> bytes;
  if (encoded.errorCode == 0 && encoded.bytes != nullptr) {
    bytes.assign(encoded.bytes, encoded.bytes + encoded.size);
  }
  std::free(encoded.bytes);
  if (encoded.errorCode != 0 || bytes.empty()) {
    throw std::runtime_error("JPEG compression failed, libjpeg message " +
                             std::to_string(encoded.errorCode));
  }
  return bytes;
}
