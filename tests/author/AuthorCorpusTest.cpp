#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/QuestionPictureFile.h"
#include "tests/author/AuthorFiles.h"

namespace {

using namespace author_test;

const fs::path Corpus = IQTEST_CORPUS_DIR;

struct CorpusJpeg {
  std::string File, Group;
  int ReferenceExit = 0;  // the reference decoder's: 0 clean, 1 refused, 2 decoded with warnings
};

std::vector<CorpusJpeg> Jpegs() {
  std::vector<CorpusJpeg> files;
  std::ifstream in(Corpus / "manifest.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    if (cells.size() < 12 || cells[1] != "jpeg") continue;
    files.push_back({cells[0], cells[2], cells[11].empty() ? 0 : std::stoi(cells[11])});
  }
  return files;
}

const std::string Arithmetic =
    "картинка «фото.jpg» сжата арифметическим кодированием, а такие JPEG здесь не читаются; "
    "сохраните её заново обычным JPEG";

// A refusal is Russian: the only Latin words in it are the names of formats.
bool OnlyFormatNamesInLatin(const std::string& message) {
  const std::vector<std::string> names = {"JPEG", "PNG",  "GIF",  "BMP", "TIFF",
                                          "WebP", "HEIC", "AVIF", "PDF"};
  std::string word;
  for (std::size_t i = 0; i <= message.size(); ++i) {
    const char c = i < message.size() ? message[i] : ' ';
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      word += c;
    } else if (!word.empty()) {
      if (std::find(names.begin(), names.end(), word) == names.end()) return false;
      word.clear();
    }
  }
  return true;
}

// Real files good, odd and bad: whatever the author tool draws is kept near the size it is drawn,
// whatever it refuses is refused in words of its own, and it takes every file that any loader
// must show and every other one the reference decoder takes cleanly, arithmetic coding aside.
TEST(QuestionPictureCorpus, EveryJpegIsDrawnSmallOrRefusedInRussian) {
  if (Corpus.empty() || !fs::exists(Corpus / "manifest.tsv")) {
    GTEST_SKIP() << "no picture corpus (IQTEST_CORPUS_DIR is '" << Corpus.string()
                 << "'): corpus checks skipped";
  }
  const std::vector<CorpusJpeg> files = Jpegs();
  ASSERT_FALSE(files.empty());
  for (const CorpusJpeg& jpeg : files) {
    SCOPED_TRACE(jpeg.File);
    const std::string bytes = ReadAll(Corpus / jpeg.File);
    const std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size());
    try {
      const PictureSize size = DecodeQuestionPicture(data, "фото.jpg", QuestionBox).Stored();
      EXPECT_GT(size.Width, 0);
      EXPECT_LE(size.Width, 2 * QuestionBox.Width);
      EXPECT_LE(size.Height, 2 * QuestionBox.Height);
      // What the reference decoder refuses is no JPEG, unless it is one by its content only.
      if (jpeg.ReferenceExit == 1) {
        EXPECT_TRUE(bytes.starts_with("\x89PNG")) << "accepted";
      }
    } catch (const QuestionPictureError& error) {
      const std::string message = error.what();
      const std::string named = "картинка «фото.jpg» ";
      EXPECT_TRUE(message.starts_with(named)) << message;
      EXPECT_TRUE(OnlyFormatNamesInLatin(message.substr(named.size()))) << message;
      EXPECT_NE(jpeg.Group, "valid") << message;
      if (jpeg.Group == "odd" && jpeg.ReferenceExit == 0) {
        EXPECT_EQ(message, Arithmetic);
      }
    }
  }
}

}  // namespace
