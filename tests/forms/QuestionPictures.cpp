#include "QuestionPictures.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h needs the declarations of stdio first.
#include <jpeglib.h>

#include "engine/TestState.h"

QuestionPictures::QuestionPictures() {
  std::random_device random;
  folder_ = std::filesystem::temp_directory_path() /
            ("iqtest-forms-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(folder_ / "imagelib");
  for (int question = 1; question <= QuestionCount; ++question) {
    WriteJpeg(PicturePath(question), 64, 48, Colour(question));
  }
}

QuestionPictures::~QuestionPictures() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path QuestionPictures::PicturePath(int question) const {
  return folder_ / QuestionPicturePath(question);
}

std::array<std::uint8_t, 3> QuestionPictures::Colour(int question) {
  return {static_cast<std::uint8_t>(question * 6), static_cast<std::uint8_t>(250 - question * 5),
          static_cast<std::uint8_t>((question * 37) % 200 + 20)};
}

void QuestionPictures::WriteJpeg(const std::filesystem::path& path, int width, int height,
                                 std::array<std::uint8_t, 3> colour) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x * 3 + c)] = colour[c];
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
  std::fwrite(buffer, 1, size, file);
  std::fclose(file);
  std::free(buffer);
}
