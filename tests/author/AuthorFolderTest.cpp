#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "authoring/AuthorTool.h"
#include "files/Files.h"
#include "tests/author/AuthorFiles.h"

namespace {

using namespace author_test;

// What is left in the output folder besides what the tool writes: none of its working names.
std::set<std::string> Names(const fs::path& folder) {
  // Names are kept as UTF-8 bytes, so they compare equal to AnswerSheetName whatever narrow
  // encoding the platform uses for paths.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::u8string name = entry.path().filename().u8string();
    names.insert(std::string(name.begin(), name.end()));
  }
  return names;
}

const std::set<std::string> Written = {"imagelib", "imagelib.old", AnswerSheetName,
                                       OldAnswerSheetName};

std::string Sheet(const fs::path& folder) {
  return ReadAll(folder / Utf8Path(AnswerSheetName));
}

// One obstacle in the output folder. Set plants it after the folder already holds an old picture.
// Message is a function and not a string because the expected text contains the path of the output
// folder, which is known only when the test runs.
struct Trap {
  const char* Name;
  std::function<void(const fs::path& out)> Set;
  std::function<std::string(const fs::path& out)> Message;
  // True when the obstacle is itself a symbolic link, which lets the test skip where the link
  // could not be made.
  bool Links = false;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in place of a
// dump of the object's bytes.
void PrintTo(const Trap& trap, std::ostream* out) {
  *out << trap.Name;
}

class FolderTraps : public testing::TestWithParam<Trap> {};

TEST_P(FolderTraps, AreRefusedAndTheFolderStaysAsItWas) {
  const Trap& trap = GetParam();
  const fs::path work = Work(std::string("trap-") + trap.Name);
  Write(work / "test.txt", ValidTest());
  Write(work / Utf8Path("чужой.txt"), "someone else's file");
  fs::create_directories(work / "out" / "imagelib");
  Write(work / "out" / "imagelib" / "qwe1.jpg", "old picture");
  trap.Set(work / "out");
  if (trap.Links && !IsLink(work / "out" / FolderLock::FileName)) GTEST_SKIP() << NoFileLinks;
  const std::map<std::string, std::string> before = Listing(work);
  try {
    WriteTestFromFile(work / "test.txt", work / "out");
    ADD_FAILURE() << "accepted";
  } catch (const PartlyWrittenError& error) {
    ADD_FAILURE() << "partly written: " << error.what();
  } catch (const AuthoringError& error) {
    EXPECT_EQ(error.what(), trap.Message(work / "out"));
  }
  EXPECT_EQ(Listing(work), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FolderTraps,
    testing::Values(
        Trap{"FileNamedImagelib",
             [](const fs::path& out) {
               fs::remove_all(out / "imagelib");
               Write(out / "imagelib", "not a folder");
             },
             [](const fs::path& out) {
               return ShownPath(out / "imagelib") + " есть, но это не папка";
             }},
        Trap{"FolderNamedLikeTheSheet",
             [](const fs::path& out) { fs::create_directories(out / Utf8Path(AnswerSheetName)); },
             [](const fs::path& out) {
               return ShownPath(out / Utf8Path(AnswerSheetName)) + " есть, но это папка, а не файл";
             }},
        // The lock would be opened through the link and could be anybody's file.
        Trap{"LinkAtTheLock",
             [](const fs::path& out) {
               if (FileLinksShow) {
                 MakeLink(fs::path("..") / Utf8Path("чужой.txt"), out / FolderLock::FileName);
               }
             },
             [](const fs::path& out) {
               return "не удаётся записать " + ShownPath(out / FolderLock::FileName) +
                      ": на этом месте ссылка, а ссылки здесь не открываются";
             },
             true}),
    [](const testing::TestParamInfo<Trap>& info) { return std::string(info.param.Name); });

// Links planted at every name the tool has used or uses lead to files and folders outside; none
// is followed, written through or emptied, and what the tool writes replaces the links.
TEST(AuthoredOutput, FollowsNoLinkPlantedAtItsNames) {
  const fs::path work = Work("planted");
  Write(work / "test.txt", ValidTest());
  fs::create_directories(work / "outside" / "new");
  fs::create_directories(work / "outside" / "old");
  Write(work / "outside" / "new" / "keep.txt", "outside, new");
  Write(work / "outside" / "old" / "keep.txt", "outside, old");
  Write(work / "outside" / "sheet.txt", "someone's sheet");
  Write(work / "outside" / "staged.txt", "someone's staged sheet");
  const fs::path out = work / "out";
  fs::create_directories(out / "imagelib");
  Write(out / "imagelib" / "qwe1.jpg", "old picture");
  const fs::path sheet = out / Utf8Path(AnswerSheetName);
  ASSERT_TRUE(MakeLink("../outside/new", out / "imagelib.new"));
  ASSERT_TRUE(MakeLink("../outside/old", out / "imagelib.old"));
  // Where a link to a file would not show as one, the tool could not tell it from a file.
  if (FileLinksShow) {
    ASSERT_TRUE(MakeLink("../outside/sheet.txt", sheet));
    ASSERT_TRUE(
        MakeLink("../outside/staged.txt", out / Utf8Path(std::string(AnswerSheetName) + ".new")));
  }
  const std::map<std::string, std::string> outside = Listing(work / "outside");

  try {
    const WriteResult result = WriteTestFromFile(work / "test.txt", out);
    EXPECT_TRUE(result.Replaced);
    EXPECT_FALSE(IsLink(sheet));
    const std::string written = Sheet(out);
    EXPECT_TRUE(written.starts_with("Ответы к тесту") ||
                written.starts_with("\xEF\xBB\xBFОтветы к тесту"));
    EXPECT_EQ(Listing(out / "imagelib").size(), static_cast<std::size_t>(QuestionCount));
    EXPECT_EQ(Listing(out / "imagelib.old"),
              (std::map<std::string, std::string>{{"qwe1.jpg", "old picture"}}));
  } catch (const AuthoringError& error) {
#ifdef _WIN32
    // Wine removes no Unix link to a folder as itself, so the older copy's link stays and the
    // run is refused; on Windows the link goes.
    EXPECT_EQ(error.what(), ShownPath(out / "imagelib.old") +
                                " — ссылка, а убрать её не удалось (это ссылка, и система не "
                                "даёт удалить её саму, не тронув того, куда она ведёт); уберите "
                                "её сами");
#else
    ADD_FAILURE() << error.what();
#endif
  }
  EXPECT_EQ(Listing(work / "outside"), outside);
  EXPECT_TRUE(IsLink(out / "imagelib.new"));
}

// One holder at a time, however long the other waits, and no trace of the lock once let go.
TEST(FolderLocks, AWaiterGetsTheLockWhenItIsLetGoOrGivesUp) {
  const fs::path path = Work("lock");
  const Folder folder = Folder::Open(path);
  std::optional<FolderLock> first(std::in_place, folder, std::chrono::milliseconds(0));
  try {
    FolderLock impatient(folder, std::chrono::milliseconds(100));
    ADD_FAILURE() << "two holders at once";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Code(), std::errc::device_or_resource_busy);
  }
  std::atomic<bool> letGo = false;
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    letGo = true;
    first.reset();
  });
  {
    const FolderLock second(folder, std::chrono::seconds(30));
    EXPECT_TRUE(letGo) << "taken while the first still held it";
  }
  release.join();
  EXPECT_TRUE(fs::is_empty(path));
}

// The file's name goes into the answer sheet and the messages; a terminal's escape in it must
// reach neither.
TEST(AuthoredOutput, ShowsControlCharactersOfTheFileNameAsReplacements) {
  const fs::path work = Work("escape-name");
  const fs::path file = work / Utf8Path("тест\x1B]0;взлом\x07.txt");
  Write(file, ValidTest());
  if (!fs::exists(file)) {
    GTEST_SKIP() << "Windows allows no control characters (U+0001 to U+001F) in a file name, so "
                    "no such name can reach the tool here";
  }
  WriteTestFromFile(file, work / "out");
  const std::string sheet = Sheet(work / "out");
  EXPECT_EQ(sheet.find('\x1B'), std::string::npos);
  EXPECT_EQ(sheet.find('\x07'), std::string::npos);
  EXPECT_NE(sheet.find("тест\uFFFD]0;взлом\uFFFD.txt"), std::string::npos) << sheet;

  Write(file, "");
  try {
    WriteTestFromFile(file, work / "out");
    ADD_FAILURE() << "an empty file was accepted";
  } catch (const AuthoringError& error) {
    EXPECT_EQ(std::string(error.what()).find('\x1B'), std::string::npos) << error.what();
  }
}

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

struct ToolRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs the tool through the shell and waits for it to end, so both output files are complete when
// read. log is the stem of their names: runs going on at once need different stems, or they would
// overwrite each other's output.
ToolRun RunTool(const fs::path& file, const fs::path& folder, const fs::path& log) {
  std::string command = Quoted(IQTEST_AUTHOR_TOOL) + " " + Quoted(file) + " " + Quoted(folder) +
                        " >" + Quoted(log.string() + ".out") + " 2>" +
                        Quoted(log.string() + ".err");
#ifdef _WIN32
  command = "\"" + command + "\"";  // cmd /c takes off one pair of quotes
#endif
  ToolRun run;
  int status = std::system(command.c_str());
#ifdef _WIN32
  // -1: the command processor itself did not start, which Wine does now and then when two
  // threads start one at once; the tool never ran, so it is started again.
  for (int retry = 0; status == -1 && retry < 3; ++retry) status = std::system(command.c_str());
  run.Status = status;
#else
  // Here system() returns a wait status, not the exit code: on Linux exit code 3 comes back as
  // 0x300. A run ended by a signal has no exit code and is given -1.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  run.Out = ReadAll(log.string() + ".out");
  run.Err = ReadAll(log.string() + ".err");
  return run;
}

// Two runs of the tool with different tests into one folder, many times over: each waits for the
// other, so the folder always holds one whole run's pictures with that run's sheet, the one before
// whole beside it, nothing else, and each run's message says what it did.
TEST(AuthoredOutput, TwoRunsAtOnceIntoOneFolderNeverMix) {
  const fs::path work = Work("together");
  const std::vector<fs::path> tests = {work / "a.txt", work / "b.txt"};
  Write(tests[0], ValidTest());
  Write(tests[1], InkTest());
  std::vector<std::map<std::string, std::string>> pictures;
  std::vector<std::string> sheets;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    const fs::path alone = work / ("alone-" + std::to_string(i));
    ASSERT_EQ(RunTool(tests[i], alone, work / "alone").Status, 0);
    pictures.push_back(Listing(alone / "imagelib"));
    sheets.push_back(Sheet(alone));
  }
  ASSERT_NE(pictures[0], pictures[1]);

  const fs::path out = work / "out";
  constexpr int Rounds = 12;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool hadPictures = fs::exists(out / "imagelib");
    std::vector<ToolRun> runs(2);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < 2; ++i) {
      threads.emplace_back(
          [&, i] { runs[i] = RunTool(tests[i], out, work / ("run-" + std::to_string(i))); });
    }
    for (std::thread& thread : threads) thread.join();

    int replaced = 0;
    for (const ToolRun& run : runs) {
      EXPECT_EQ(run.Status, 0) << run.Err;
      EXPECT_EQ(run.Err, "");
      EXPECT_TRUE(run.Out.starts_with("Готово: 40 картинок в ")) << run.Out;
      replaced += run.Out.find("Прежние картинки теперь в ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(replaced, hadPictures ? 2 : 1) << "a message about the pictures before is untrue";

    EXPECT_EQ(Names(out), Written);
    const std::map<std::string, std::string> now = Listing(out / "imagelib");
    const std::size_t last = now == pictures[0] ? 0 : 1;
    EXPECT_EQ(now, pictures[last]) << "imagelib/ is a mixture of the two runs";
    EXPECT_EQ(Sheet(out), sheets[last]) << "the sheet is not the pictures' own";
    const std::map<std::string, std::string> before = Listing(out / "imagelib.old");
    EXPECT_TRUE(before == pictures[0] || before == pictures[1]) << "imagelib.old/ is not whole";
    EXPECT_EQ(ReadAll(out / Utf8Path(OldAnswerSheetName)), sheets[before == pictures[0] ? 0 : 1])
        << "the old sheet is not the old pictures' own";
  }
}

#ifndef _WIN32
// A folder this user cannot write is said to be so at once, named, and left as it was. Run as
// root, the command is run as nobody, for whom the folder is not writable.
TEST(AuthoredOutput, AFolderThatCannotBeWrittenIsNamedAtOnce) {
  const fs::path work = Work("read-only");
  fs::permissions(work, fs::perms::all);
  Write(work / "test.txt", ValidTest());
  fs::permissions(work / "test.txt", fs::perms::owner_all | fs::perms::others_read);
  const fs::path out = work / "out";
  fs::create_directories(out / "imagelib");
  Write(out / "imagelib" / "qwe1.jpg", "old picture");
  fs::permissions(out, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const bool root = ::geteuid() == 0;
  if (!root) fs::permissions(out, fs::perms::owner_write, fs::perm_options::remove);
  const std::map<std::string, std::string> before = Listing(out);
  const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = as + Quoted(IQTEST_AUTHOR_TOOL) + " " + Quoted(work / "test.txt") +
                              " " + Quoted(out) + " >" + Quoted(work / "log.out") + " 2>" +
                              Quoted(work / "log.err");
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const auto waited = std::chrono::steady_clock::now() - start;
  fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(ReadAll(work / "log.err"), "не удаётся записать " + ShownPath(out) +
                                           ": нет прав на запись\nНичего не записано.\n");
  EXPECT_LT(waited, LockPatience / 2) << "it waited as if another run held the folder";
  EXPECT_EQ(Listing(out), before);
}
#endif

}  // namespace
