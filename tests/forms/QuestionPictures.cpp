/*
 * Builds a temporary folder of one JPEG per question and deletes it with the object. The
 * constructor names the folder from two random numbers, so that fixtures running side by side stay
 * apart, then writes each question's picture through WriteJpeg in the tint Colour gives it. Tests
 * call Colour again to know which pixel to expect.
 */
#include "QuestionPictures.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TestState.h"
#include "pictures/writer/JpegWriter.h"

QuestionPictures::QuestionPictures() {
  std::random_device random;
  folder_ = std::filesystem::temp_directory_path() /
            ("iqtest-forms-" + std::to_string(random()) + std::to_string(random()));
  // WriteJpeg creates no folders, so this one must exist before the loop.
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
  // The first channel alone tells questions apart, and none leaves a byte's range: question 1
  // gives 6, 245, 57 and question 40 gives 240, 50, 100.
  return {static_cast<std::uint8_t>(question * 6), static_cast<std::uint8_t>(250 - question * 5),
          static_cast<std::uint8_t>((question * 37) % 200 + 20)};
}

void QuestionPictures::WriteJpeg(const std::filesystem::path& path, int width, int height,
                                 std::array<std::uint8_t, 3> colour, std::string_view words) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height) * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = colour[i % 3];
  const std::vector<unsigned char> jpeg =
      EncodeJpeg(rgb.data(), width, height, static_cast<std::size_t>(width) * 3,
                 {.Quality = 95, .Description = words});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}
