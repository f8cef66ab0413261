#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

// A folder with imagelib/qwe1.jpg ... qwe40.jpg, each a flat colour of its own, so that a test can
// tell from one pixel which question's picture a box shows.
class QuestionPictures {
 public:
  QuestionPictures();
  ~QuestionPictures();

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path PicturePath(int question) const;

  static std::array<std::uint8_t, 3> Colour(int question);
  // Writes a baseline JPEG of the given size in the question's colour, with the words it says,
  // if any.
  static void WriteJpeg(const std::filesystem::path& path, int width, int height,
                        std::array<std::uint8_t, 3> colour, std::string_view words = {});

 private:
  std::filesystem::path folder_;
};
