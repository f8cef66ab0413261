#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

#include "authoring/AuthorTool.h"
#include "authoring/QuestionPictureFile.h"
#include "files/Files.h"
#include "tests/author/AuthorFiles.h"
#include "tests/author/PictureFixtures.h"

namespace {

using namespace author_test;

// A link at `link` to the folder `target` (relative to the link's folder).
void LinkFolder(const fs::path& target, const fs::path& link) {
  ASSERT_TRUE(MakeLink(target, link)) << "no link made at " << link.string();
}

std::string Outside(const std::string& file) {
  return "картинка «" + file +
         "» лежит вне папки файла с вопросами; положите её в эту папку или в папку внутри неё";
}

std::string RefusalOf(const fs::path& folder, const std::string& written) {
  try {
    LoadQuestionPicture(folder, written, QuestionBox);
  } catch (const QuestionPictureError& error) {
    return error.what();
  }
  return "";
}

// Removing the older copy removes a link inside it as the link; what it leads to stays whole.
// Wine can remove no Unix link to a folder without touching its target: there the link is left
// and the result says so.
TEST(AuthoredLinks, ALinkInsideTheOlderCopyKeepsItsTarget) {
  const fs::path work = Work("link-in-old");
  Write(work / "test.txt", ValidTest());
  fs::create_directories(work / "precious");
  Write(work / "precious" / "keep.txt", "someone's file");
  const fs::path out = work / "out";
  fs::create_directories(out / "imagelib");
  fs::create_directories(out / "imagelib.old" / "deeper");
  LinkFolder(fs::path("..") / ".." / "precious", out / "imagelib.old" / "link");
  LinkFolder(fs::path("..") / ".." / ".." / "precious", out / "imagelib.old" / "deeper" / "link");
  const std::map<std::string, std::string> precious = Listing(work / "precious");

  const WriteResult result = WriteTestFromFile(work / "test.txt", out);
  EXPECT_TRUE(result.Replaced);
  EXPECT_EQ(Listing(work / "precious"), precious);
  EXPECT_EQ(Listing(out / "imagelib").size(), static_cast<std::size_t>(QuestionCount));
#ifdef _WIN32
  if (!result.LeftBehind.empty()) {
    EXPECT_NE(result.LeftBehind[0].find("link: это ссылка, и система не даёт удалить её саму"),
              std::string::npos)
        << result.LeftBehind[0];
    return;
  }
#endif
  EXPECT_TRUE(result.LeftBehind.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3)
      << "the older copy was not removed";
}

// imagelib.old itself a link: it goes as the link, never what it leads to.
TEST(AuthoredLinks, AnOlderCopyThatIsALinkKeepsItsTarget) {
  const fs::path work = Work("old-is-link");
  Write(work / "test.txt", ValidTest());
  fs::create_directories(work / "precious");
  Write(work / "precious" / "keep.txt", "someone's file");
  const fs::path out = work / "out";
  fs::create_directories(out / "imagelib");
  Write(out / "imagelib" / "qwe1.jpg", "old picture");
  LinkFolder(fs::path("..") / "precious", out / "imagelib.old");
  const std::map<std::string, std::string> precious = Listing(work / "precious");
  try {
    WriteTestFromFile(work / "test.txt", out);
    EXPECT_EQ(Listing(out / "imagelib.old"),
              (std::map<std::string, std::string>{{"qwe1.jpg", "old picture"}}));
  } catch (const AuthoringError& error) {
#ifdef _WIN32
    EXPECT_EQ(error.what(), ShownPath(out / "imagelib.old") +
                                " — ссылка, а убрать её не удалось (это ссылка, и система не "
                                "даёт удалить её саму, не тронув того, куда она ведёт); уберите "
                                "её сами");
#else
    ADD_FAILURE() << error.what();
#endif
  }
  EXPECT_EQ(Listing(work / "precious"), precious);
}

// imagelib linked to the older copy: following it would remove the old pictures as trash.
TEST(AuthoredLinks, ImagelibAsALinkIsRefusedAndTheOldPicturesStay) {
  const fs::path work = Work("imagelib-link");
  Write(work / "test.txt", ValidTest());
  const fs::path out = work / "out";
  fs::create_directories(out / "imagelib.old");
  Write(out / "imagelib.old" / "qwe1.jpg", "old picture");
  LinkFolder("imagelib.old", out / "imagelib");
  const std::map<std::string, std::string> before = Listing(out / "imagelib.old");
  try {
    WriteTestFromFile(work / "test.txt", out);
    ADD_FAILURE() << "written through the link";
  } catch (const AuthoringError& error) {
    EXPECT_EQ(error.what(), ShownPath(out / "imagelib") +
                                " есть, но это ссылка, а не папка; ссылки здесь не открываются, "
                                "уберите её");
  }
  EXPECT_EQ(Listing(out / "imagelib.old"), before);
}

// A folder of pictures that is a link: inside the questions' folder it is read, out of it never.
TEST(AuthoredLinks, APictureIsReadThroughALinkOnlyWhileItStaysInside) {
  const fs::path work = Work("picture-links");
  fs::create_directories(work / "outside");
  fs::create_directories(work / "test" / "real");
  Write(work / "outside" / "a.png", Png(Filled(8, 8, {255, 0, 0})));
  Write(work / "test" / "real" / "a.png", Png(Filled(8, 8, {0, 0, 255})));
  LinkFolder(fs::path("..") / "outside", work / "test" / "out");
  LinkFolder("real", work / "test" / "in");
  fs::create_directories(work / "test" / "real" / "sub");
  LinkFolder(fs::path("..") / ".." / ".." / "outside", work / "test" / "real" / "sub" / "up");

  EXPECT_EQ(RefusalOf(work / "test", "out/a.png"), Outside("out/a.png"));
  EXPECT_EQ(RefusalOf(work / "test", "real/sub/up/a.png"), Outside("real/sub/up/a.png"));
  const Picture inside = LoadQuestionPicture(work / "test", "in/a.png", QuestionBox);
  ASSERT_FALSE(inside.Empty());
  EXPECT_EQ(inside.Row(0)[2], 255);
}

#ifdef _WIN32
// Paths in the system's own spelling, \\?\ before them, and longer than the old limit of 260
// characters: the example with its pictures is read and written as from any other path.
TEST(AuthoredOutput, LongPathsInTheSystemsOwnSpellingWork) {
  const fs::path work = Work("long-paths");
  const std::wstring prefix = L"\\\\?\\";
  const fs::path example = prefix + fs::absolute(IQTEST_EXAMPLE_TEST).make_preferred().wstring();
  fs::path out = prefix + fs::absolute(work).make_preferred().wstring();
  for (int level = 0; level < 6; ++level) out /= std::string(50, char('a' + level));
  ASSERT_GT(out.native().size(), 300u);
  const WriteResult result = WriteTestFromFile(example, out);
  EXPECT_FALSE(result.Replaced);
  EXPECT_TRUE(fs::exists(out / "imagelib" / "qwe40.jpg"));
  EXPECT_TRUE(fs::exists(out / Utf8Path(AnswerSheetName)));
}

// A file of the older copy held open by another program: the new pictures are in place, and the
// copy that could not be removed is named with the reason.
TEST(AuthoredOutput, AnOlderCopyHeldOpenIsNamedInTheResult) {
  const fs::path work = Work("held-old");
  Write(work / "test.txt", ValidTest());
  const fs::path out = work / "out";
  fs::create_directories(out / "imagelib");
  fs::create_directories(out / "imagelib.old");
  Write(out / "imagelib.old" / "qwe1.jpg", "older picture");
  const HANDLE held = CreateFileW((out / "imagelib.old" / "qwe1.jpg").c_str(), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Wine renames the folder around the open file and cannot remove it afterwards; Windows may
  // refuse the rename itself. Either way the reason is the open file's.
  const std::map<std::string, std::string> before = Listing(out);
  try {
    const WriteResult result = WriteTestFromFile(work / "test.txt", out);
    EXPECT_EQ(Listing(out / "imagelib").size(), static_cast<std::size_t>(QuestionCount));
    ASSERT_EQ(result.LeftBehind.size(), 1u);
    EXPECT_TRUE(result.LeftBehind[0].ends_with("qwe1.jpg: файл занят другой программой"))
        << result.LeftBehind[0];
  } catch (const PartlyWrittenError& error) {
    ADD_FAILURE() << error.what();
  } catch (const AuthoringError& error) {
    EXPECT_TRUE(std::string(error.what()).ends_with(": файл занят другой программой"))
        << error.what();
    EXPECT_EQ(Listing(out), before);
  }
  CloseHandle(held);
}

// The sheet held open by another program (an editor, say) cannot be replaced: said so, naming
// the file, and the renames made before are undone.
TEST(AuthoredOutput, AHeldOpenSheetIsNamedAndTheFolderStaysAsItWas) {
  const fs::path work = Work("held-sheet");
  Write(work / "test.txt", ValidTest());
  const fs::path out = work / "out";
  fs::create_directories(out / "imagelib");
  Write(out / "imagelib" / "qwe1.jpg", "old picture");
  Write(out / Utf8Path(AnswerSheetName), "old sheet");
  const std::map<std::string, std::string> before = Listing(out);
  const HANDLE held = CreateFileW((out / Utf8Path(AnswerSheetName)).c_str(), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  try {
    WriteTestFromFile(work / "test.txt", out);
    ADD_FAILURE() << "accepted";
  } catch (const PartlyWrittenError& error) {
    ADD_FAILURE() << error.what();
  } catch (const AuthoringError& error) {
    EXPECT_EQ(error.what(), "не удаётся записать " + ShownPath(out / Utf8Path(OldAnswerSheetName)) +
                                ": файл занят другой программой");
  }
  CloseHandle(held);
  EXPECT_EQ(Listing(out), before);
}
#else
// A folder on the way swapped for a link to the outside, again and again, while the picture is
// opened: it is read from inside or refused, never from outside.
TEST(AuthoredRaces, AFolderSwappedForALinkNeverShowsTheOutsidePicture) {
  const fs::path work = Work("race-picture");
  fs::create_directories(work / "outside");
  fs::create_directories(work / "test" / "real");
  Write(work / "outside" / "a.png", Png(Filled(8, 8, {255, 0, 0})));
  Write(work / "test" / "real" / "a.png", Png(Filled(8, 8, {0, 0, 255})));
  fs::create_directory_symlink(fs::path("..") / "outside", work / "test" / "link");
  const fs::path sub = work / "test" / "sub";
  fs::rename(work / "test" / "real", sub);
  std::atomic<bool> stop = false;
  std::thread swapper([&] {
    bool real = true;
    while (!stop) {
      // Swapped by rename, so that "sub" is always one or the other.
      fs::rename(sub, work / "test" / (real ? "real" : "link"));
      fs::rename(work / "test" / (real ? "link" : "real"), sub);
      real = !real;
    }
  });
  int inside = 0, refused = 0, outside = 0;
  for (int round = 0; round < 3000; ++round) {
    try {
      const Picture picture = LoadQuestionPicture(work / "test", "sub/a.png", QuestionBox);
      (picture.Row(0)[0] == 255 ? outside : inside) += 1;
    } catch (const QuestionPictureError&) {
      ++refused;
    }
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 0);
  EXPECT_GT(refused, 0) << "the link was never met: the race did not happen";
}

// The staging folder swapped for a link to the outside while the pictures are written, over many
// runs: nothing is written outside, and imagelib/ is never that link.
TEST(AuthoredRaces, AStagingFolderSwappedMidRunNeverLeadsTheWritesOutside) {
  const fs::path work = Work("race-staging");
  Write(work / "test.txt", ValidTest());
  fs::create_directories(work / "outside");
  const PreparedTest test = PrepareTest(work / "test.txt");
  const fs::path out = work / "out";
  fs::create_directories(out);
  int swapped = 0;
  for (int round = 0; round < 60; ++round) {
    std::atomic<bool> stop = false;
    std::atomic<bool> done = false;
    std::thread swapper([&] {
      while (!stop && !done) {
        for (const auto& entry : fs::directory_iterator(out)) {
          const std::string name = entry.path().filename().string();
          if (!name.starts_with("imagelib.new-") || entry.is_symlink()) continue;
          std::error_code error;
          fs::rename(entry.path(), work / ("moved-" + std::to_string(round)), error);
          if (error) continue;
          fs::create_directory_symlink(work / "outside", entry.path(), error);
          done = true;
          break;
        }
      }
    });
    try {
      WriteTest(test, out);
    } catch (const AuthoringError&) {
    }
    stop = true;
    swapper.join();
    swapped += done ? 1 : 0;
    EXPECT_TRUE(fs::is_empty(work / "outside")) << "round " << round;
    EXPECT_FALSE(fs::is_symlink(out / "imagelib")) << "round " << round;
    if (fs::exists(out / "imagelib")) {
      EXPECT_EQ(Listing(out / "imagelib").size(), static_cast<std::size_t>(QuestionCount));
    }
    for (const auto& entry : fs::directory_iterator(out)) {
      if (entry.is_symlink()) fs::remove(entry.path());
    }
  }
  EXPECT_GT(swapped, 0) << "the staging folder was never swapped: the race did not happen";
}
#endif

}  // namespace
