/*
 * Checks the JPEG page of each question in two ways. The first test reads the file's bytes, looks
 * up the frame marker and has DecodeBare fill a Decoded, whose header fields and pixels it then
 * judges; the pixels also go into a set, so that two identical pages are noticed. The second test
 * loads the same files with LoadPictureFile and compares size and text with the sample questions.
 * A fatal libjpeg error comes back to DecodeBare by longjmp and ends as an error code in Decoded.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// jpeglib.h uses FILE without declaring it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "engine/TestState.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "questions/QuestionSet.h"
#include "questions/painter/PageWords.h"

namespace {

std::string SamplePath(int question) {
  return std::string(IQTEST_SAMPLE_DIR) + "/" + QuestionPicturePath(question);
}

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The marker of the first start-of-frame segment, walking the segments from the start of image.
int FrameMarker(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return -1;
  std::size_t at = 2;
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    const int marker = bytes[at + 1];
    // 0xC4, 0xC8 and 0xCC lie in the range of the frame markers but do not start a frame: 0xC4,
    // for one, holds Huffman tables and often comes before the frame.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return marker;
    }
    // The length is big-endian and counts its own two bytes but not the marker's, so FF E0 00 10
    // moves on by 2 + 16 = 18 bytes.
    at += 2 + (std::size_t{bytes[at + 2]} << 8 | bytes[at + 3]);
  }
  return -1;
}

struct Decoded {
  int errorCode = 0;
  long warnings = 0;
  int width = 0, height = 0, components = 0;
  bool progressive = false;
  J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
  std::vector<unsigned char> rgb;
};

// The manager must stay the first member: libjpeg hands back a pointer to it, and JumpOut casts
// that to the whole struct.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

extern "C" void JumpOut(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// libjpeg on its own, without the program's decoder. The row buffer is sized before decoding
// starts, so nothing with a destructor is created between setjmp and the jump.
void DecodeBare(const std::vector<unsigned char>& bytes, Decoded* out) {
  jpeg_decompress_struct info;
  ErrorJump error;
  info.err = jpeg_std_error(&error.manager);
  // Set after jpeg_std_error, which fills in all handlers; its own error_exit would end the test
  // process.
  error.manager.error_exit = JumpOut;
  out->rgb.resize(static_cast<std::size_t>(QuestionBox.Width) * QuestionBox.Height * 3);
  // Zero on the direct call, 1 when JumpOut lands here. Header fields read before the failure stay
  // in out.
  if (setjmp(error.jump) != 0) {
    out->errorCode = error.manager.msg_code;
    jpeg_destroy_decompress(&info);
    return;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  out->width = static_cast<int>(info.image_width);
  out->height = static_cast<int>(info.image_height);
  out->components = info.num_components;
  out->progressive = info.progressive_mode != 0;
  out->colorSpace = info.jpeg_color_space;
  // Takes effect only between jpeg_read_header, which sets the defaults, and
  // jpeg_start_decompress.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // A picture with more pixels than QuestionBox would overrun rgb, so its rows are left unread;
  // jpeg_finish_decompress then reports an error, and errorCode is set.
  if (info.output_width * info.output_height * 3 <= out->rgb.size()) {
    while (info.output_scanline < info.output_height) {
      // output_scanline is the next row to be read, and jpeg_read_scanlines advances it.
      JSAMPROW row = out->rgb.data() + std::size_t{info.output_scanline} * info.output_width * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
  }
  jpeg_finish_decompress(&info);
  out->warnings = error.manager.num_warnings;
  jpeg_destroy_decompress(&info);
}

TEST(SamplePictures, AreBaselineColourJpegsOfTheQuestionBoxSize) {
  std::set<std::vector<unsigned char>> distinct;
  for (int question = 1; question <= QuestionCount; ++question) {
    SCOPED_TRACE(SamplePath(question));
    const std::vector<unsigned char> bytes = ReadAll(SamplePath(question));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(FrameMarker(bytes), 0xC0);  // SOF0: baseline, Huffman coded

    Decoded decoded;
    DecodeBare(bytes, &decoded);
    ASSERT_EQ(decoded.errorCode, 0);
    EXPECT_EQ(decoded.warnings, 0);
    EXPECT_EQ(decoded.width, QuestionBox.Width);
    EXPECT_EQ(decoded.height, QuestionBox.Height);
    EXPECT_EQ(decoded.components, 3);
    EXPECT_EQ(decoded.colorSpace, JCS_YCbCr);
    EXPECT_FALSE(decoded.progressive);

    // White paper with dark writing on it.
    const auto pixel = [&](int x, int y) {
      // Stays inside rgb even when the size checks above have failed, since DecodeBare sizes the
      // buffer by QuestionBox and not by the header.
      return &decoded.rgb[(static_cast<std::size_t>(y) * QuestionBox.Width + x) * 3];
    };
    EXPECT_GT(pixel(2, 2)[0], 245);
    EXPECT_GT(pixel(QuestionBox.Width - 3, QuestionBox.Height - 3)[2], 245);
    int dark = 0;
    for (int y = 0; y < QuestionBox.Height; ++y) {
      for (int x = 0; x < QuestionBox.Width; ++x) dark += pixel(x, y)[0] < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 2000);
    distinct.insert(decoded.rgb);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(QuestionCount));
}

TEST(SamplePictures, LoadThroughTheProgramsLoaderAtNaturalSize) {
  const std::vector<Question> questions = SampleQuestions();
  for (int question = 1; question <= QuestionCount; ++question) {
    SCOPED_TRACE(SamplePath(question));
    Picture picture;
    // The picture is declared outside the macro, whose statement runs in a block of its own.
    ASSERT_NO_THROW(picture = LoadPictureFile(SamplePath(question), QuestionBox));
    EXPECT_EQ(picture.Natural(), QuestionBox);
    // Question numbers start at 1 and places in the vector at 0.
    EXPECT_EQ(picture.Stored(), QuestionBox);
    // The page's words, for a screen reader.
    EXPECT_EQ(picture.Text(), PageWords(questions[static_cast<std::size_t>(question - 1)]));
  }
}

}  // namespace
