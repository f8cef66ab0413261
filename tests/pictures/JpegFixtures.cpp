/*
 * Makes JPEG files in memory from a computed pattern or one flat ink, and decodes files with plain
 * libjpeg calls to give tests something to compare a picture against. The encoders share one RAII
 * wrapper around libjpeg's compressor and return a copy of its output. The reference decode and
 * the encoders use libjpeg's standard error manager, which ends the process on a fatal error. Only
 * the scan-counting reader installs its own handlers and reports the error code instead.
 */
#include "JpegFixtures.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// At y = 0, channel 0 goes from 18 at x = 6 to 111 at x = 7, where the next 7 x 5 tile adds 90.
// For channels 0 to 2 and coordinates from zero up, the sum is never negative.
std::uint8_t Pattern(int x, int y, int channel) {
  // Edges and gradients in every channel, so that chroma upsampling and crops show.
  const int value = (x * (3 + channel) + y * (5 - channel) + ((x / 7 + y / 5) % 2) * 90) % 256;
  return static_cast<std::uint8_t>(value);
}

struct Compressor {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;

  Compressor() {
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // With a null buffer and zero size libjpeg allocates the output with malloc, hence the free in
    // the destructor. Both variables describe the complete file only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
  }
  ~Compressor() {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
  std::vector<unsigned char> Finish() {
    jpeg_finish_compress(&cinfo);
    return {buffer, buffer + size};
  }
};

// Must follow jpeg_set_defaults, which fills comp_info with its own factors. Chroma stays at 1 x
// 1, so 2, 1 halves it horizontally and 1, 1 keeps it whole.
void SetSampling(jpeg_compress_struct& cinfo, int h, int v) {
  cinfo.comp_info[0].h_samp_factor = h;
  cinfo.comp_info[0].v_samp_factor = v;
  for (int c = 1; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
}

}  // namespace

std::vector<unsigned char> EncodeJpeg(int width, int height, JpegKind kind) {
  Compressor c;
  c.cinfo.image_width = static_cast<JDIMENSION>(width);
  c.cinfo.image_height = static_cast<JDIMENSION>(height);
  const bool gray = kind == JpegKind::Grayscale;
  c.cinfo.input_components = gray ? 1 : 3;
  c.cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // Reads in_color_space, so that is set first. For RGB input it picks 2 x 2 luma sampling, which
  // is why Baseline420 needs no line below.
  jpeg_set_defaults(&c.cinfo);
  jpeg_set_quality(&c.cinfo, 85, TRUE);
  if (kind == JpegKind::Baseline422) SetSampling(c.cinfo, 2, 1);
  if (kind == JpegKind::Baseline444) SetSampling(c.cinfo, 1, 1);
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&c.cinfo);
  // Counted in MCUs: at 4:2:0 a restart marker comes every 48 pixels of width.
  if (kind == JpegKind::Restarts) c.cinfo.restart_interval = 3;
  jpeg_start_compress(&c.cinfo, TRUE);

  const int channels = c.cinfo.input_components;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width * channels));
  while (c.cinfo.next_scanline < c.cinfo.image_height) {
    const int y = static_cast<int>(c.cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      for (int ch = 0; ch < channels; ++ch) row[x * channels + ch] = Pattern(x, y, ch);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c.cinfo, rows, 1);
  }
  return c.Finish();
}

std::vector<unsigned char> EncodeAdobeCmyk(int width, int height, const std::uint8_t inverted[4]) {
  Compressor c;
  c.cinfo.image_width = static_cast<JDIMENSION>(width);
  c.cinfo.image_height = static_cast<JDIMENSION>(height);
  c.cinfo.input_components = 4;
  c.cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c.cinfo);  // writes the Adobe marker for CMYK
  jpeg_set_quality(&c.cinfo, 100, TRUE);
  jpeg_start_compress(&c.cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width * 4));
  for (int x = 0; x < width; ++x) {
    for (int ch = 0; ch < 4; ++ch) row[x * 4 + ch] = inverted[ch];
  }
  while (c.cinfo.next_scanline < c.cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c.cinfo, rows, 1);
  }
  return c.Finish();
}

std::vector<unsigned char> PatternRgb(int width, int height) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * 3 * height);
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int ch = 0; ch < 3; ++ch) rgb[at++] = Pattern(x, y, ch);
    }
  }
  return rgb;
}

// Size is the whole scaled picture even when rows cuts the decode short, so Rgb may hold fewer
// rows than Size.Height.
FullDecode ReferenceDecode(const std::vector<unsigned char>& jpeg, int rows, int eighths) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  // Set between jpeg_read_header, which resets the scale, and jpeg_start_decompress, which uses
  // it. Sizes round up: 1001 pixels at 3/8 give 376.
  cinfo.scale_num = static_cast<unsigned>(eighths);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  FullDecode full{{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)},
                  {}};
  const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
  const JDIMENSION last = std::min(cinfo.output_height, static_cast<JDIMENSION>(rows));
  full.Rgb.resize(stride * last);
  while (cinfo.output_scanline < last) {
    JSAMPROW row[1] = {full.Rgb.data() + stride * cinfo.output_scanline};
    jpeg_read_scanlines(&cinfo, row, 1);
  }
  // Destroyed without jpeg_finish_decompress, which raises an error when rows are still unread.
  jpeg_destroy_decompress(&cinfo);
  return full;
}

namespace {

struct QuietErrors {
  // Must stay the first member: QuietExit casts the manager's address back to the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

extern "C" void QuietExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<QuietErrors*>(cinfo->err)->jump, 1);
}
extern "C" void QuietMessage(j_common_ptr, int) {}

// Kept free of objects with destructors, for the longjmp.
void Read(const std::vector<unsigned char>* jpeg, LibjpegReading* reading) {
  jpeg_decompress_struct cinfo;
  QuietErrors errors;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = QuietExit;
  errors.manager.emit_message = QuietMessage;
  // Reached a second time, with 1, through QuietExit. The scan number is copied before the
  // destroy.
  if (setjmp(errors.jump) != 0) {
    reading->Scans = cinfo.input_scan_number;
    reading->Error = errors.manager.msg_code;
    jpeg_destroy_decompress(&cinfo);
    return;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg->data(), static_cast<unsigned long>(jpeg->size()));
  jpeg_read_header(&cinfo, TRUE);
  // Lets the loop below absorb every scan without producing rows. Truncated data ends it too, as
  // libjpeg's memory source supplies an end marker.
  cinfo.buffered_image = TRUE;
  jpeg_start_decompress(&cinfo);
  while (jpeg_consume_input(&cinfo) != JPEG_REACHED_EOI) {
  }
  reading->Scans = cinfo.input_scan_number;
  jpeg_destroy_decompress(&cinfo);
}

}  // namespace

LibjpegReading ReadByLibjpeg(const std::vector<unsigned char>& jpeg) {
  LibjpegReading reading;
  Read(&jpeg, &reading);
  return reading;
}

void ExpectTopLeftOf(const FullDecode& full, const Picture& picture) {
  // An enlarged decode keeps the file's size as Natural, such as 350 x 560, while the reference is
  // 525 x 840.
  if (picture.Dpi() == PictureDpi) {
    ASSERT_EQ(picture.Natural(), full.Size);
  }
  ASSERT_LE(picture.Stored().Width, full.Size.Width);
  ASSERT_LE(picture.Stored().Height, full.Size.Height);
  const std::size_t fullStride = static_cast<std::size_t>(full.Size.Width) * 3;
  for (int y = 0; y < picture.Stored().Height; ++y) {
    const std::uint8_t* expected = full.Rgb.data() + fullStride * static_cast<std::size_t>(y);
    // Compares only the stored width: 1050 bytes of a 1200-byte reference row for 350 of 400
    // pixels. The picture must be in RGB order, and the reference must hold at least its stored
    // rows.
    ASSERT_EQ(0, std::memcmp(expected, picture.Row(y),
                             static_cast<std::size_t>(picture.Stored().Width) * 3))
        << "row " << y;
  }
}
