/*
 * Makes small pictures of known colours and encodes them as JPEG bytes held in a string, for tests
 * that need picture files with predictable content.
 */
#include "tests/author/PictureFixtures.h"

#include <vector>

#include "questions/painter/PageFrame.h"

namespace author_test {

Picture Filled(int width, int height, Rgb color) {
  Picture picture({width, height}, {width, height});
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < width; ++x, row += 3) row[0] = color.R, row[1] = color.G, row[2] = color.B;
  }
  return picture;
}

Picture Halves(int width, int height) {
  Picture picture = Filled(width, height, {0, 0, 255});
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    // Repaints the left part of an all-blue picture. An odd width gives the spare column to blue:
    // 5 becomes 2 red and 3 blue.
    for (int x = 0; x < width / 2; ++x, row += 3) row[0] = 255, row[1] = 0, row[2] = 0;
  }
  return picture;
}

std::string Jpeg(const Picture& picture) {
  const std::vector<unsigned char> bytes = EncodeQuestionPicture(picture);
  return {bytes.begin(), bytes.end()};
}

std::string JpegWith(const Picture& picture, const JpegOptions& options) {
  // Hands over the first row and a step of three bytes per pixel, so the rows must lie back to
  // back.
  const std::vector<unsigned char> bytes =
      EncodeJpeg(picture.Row(0), picture.Stored().Width, picture.Stored().Height,
                 static_cast<std::size_t>(picture.Stored().Width) * 3, options);
  return {bytes.begin(), bytes.end()};
}

}  // namespace author_test
