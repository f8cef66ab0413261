/*
 * Damages question pictures on disk and checks what the user then gets: the report text, the
 * picture box, the answer field and the clock. Each test begins registered, alters files in the
 * working folder, then presses the window's own buttons, so that a load failure ends up in
 * `reports`. A picture is read when its question is entered, so a file has to be altered before
 * the click that leads to it. `reports` keeps growing within a test unless it is cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// jpeglib.h needs the declarations of stdio first.
#include <jpeglib.h>

#include <cstdio>
// jerror.h turns its message table into the codes the decoder reports.
#include <jerror.h>

#include "FormsFixture.h"
#include "forms/MainUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"

namespace {

class PictureFailureTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Register("Иванова", "Анна");
  }

  // Truncation drops the whole former picture, so the decoder meets only the given bytes. The file
  // still exists and opens, which sets this case apart from a removed one.
  void Replace(int question, const std::string& bytes) {
    std::ofstream(pictures.PicturePath(question), std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(PictureFailureTest, EveryKindOfBadPictureIsReportedWithItsText) {
  StartTest();
  ASSERT_TRUE(reports.empty());

  // Question 1 is already loaded by now. The four clicks below enter questions 2 to 5 in turn, and
  // each meets its own damage: a missing file, text instead of a picture, a folder under the
  // picture's name, and a picture that breaks off.
  std::filesystem::remove(pictures.PicturePath(2));
  Replace(3, "this is not a picture");
  std::filesystem::remove(pictures.PicturePath(4));
  std::filesystem::create_directory(pictures.PicturePath(4));
  // The file begins as a JPEG and ends at once, so it should fail later than question 3, whose
  // text lacks even the start marker.
  const std::string jpegHeaderOnly("\xFF\xD8\xFF", 3);
  Replace(5, jpegHeaderOnly);

  const std::string expected[] = {
      "Cannot open file imagelib/qwe2.jpg.",
      "JPEG error #" + std::to_string(JERR_NO_SOI) + ".",
      "Cannot open file imagelib/qwe4.jpg.",
  };
  for (const std::string& text : expected) {
    reports.clear();
    Click(Form2->BitBtn2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, text);
    EXPECT_EQ(reports[0].caption, application->Title());
  }
  reports.clear();
  Click(Form2->BitBtn2);
  ASSERT_EQ(reports.size(), 1u);
  // Only the prefix is compared for question 5, which leaves open the code the decoder gives for a
  // file cut short.
  EXPECT_EQ(reports[0].text.rfind("JPEG error #", 0), 0u) << reports[0].text;
  EXPECT_TRUE(Clock.Running) << "a failed move leaves the test running";

  // Question paths always end in ".jpg"; an image box asked for another kind reports it too.
  std::filesystem::copy_file(pictures.PicturePath(1), pictures.Folder() / "imagelib/qwe1.png");
  reports.clear();
  // This load is not started by a click, so RunHandler gives it the error reporting that an event
  // handler has.
  application->RunHandler([] { Form2->Image1.LoadFromFile("imagelib/qwe1.png"); });
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "Unknown picture file extension (.png)");
}

TEST_F(PictureFailureTest, FailedMoveStillMovesAndNeverShowsAnotherQuestion) {
  StartTest();
  // These moves store "4" for question 1 and "3" for question 2. After the failed move the field
  // can then be told apart from an empty one and from question 1's answer.
  Type(Form2->Edit1, "4");
  Click(Form2->BitBtn2);
  Type(Form2->Edit1, "3");
  Click(Form2->BitBtn1);
  ASSERT_EQ(ShownQuestion(), 1);
  std::filesystem::remove(pictures.PicturePath(2));

  Click(Form2->BitBtn2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(CurrentTest.CurrentQuestion, 2);
  EXPECT_EQ(ShownQuestion(), 0) << "the box is empty, not question 1";
  EXPECT_EQ(Form2->Edit1.Text(), "3") << "the field shows question 2's own answer";

  // Leaving the question without a picture stores its answer like any other move, and the next
  // good picture fills the box again.
  Click(Form2->BitBtn2);
  EXPECT_EQ(CurrentTest.Answers[1], "4");
  EXPECT_EQ(CurrentTest.Answers[2], "3");
  EXPECT_EQ(ShownQuestion(), 3);
}

TEST_F(PictureFailureTest, FailedFirstPictureLeavesTheClockStoppedAndTheTestRestartable) {
  std::filesystem::remove(pictures.PicturePath(1));
  StartTest();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "Cannot open file imagelib/qwe1.jpg.");
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(ShownQuestion(), 0);
  EXPECT_FALSE(Clock.Running);
  EXPECT_FALSE(Form2->Timer1.Enabled());
  EXPECT_TRUE(Form1->registr.Enabled());

  // With the clock stopped the test command is not ignored, so putting the file back is enough for
  // a second start. The report count stays at 1 because this start adds none.
  QuestionPictures::WriteJpeg(pictures.PicturePath(1), 64, 48, QuestionPictures::Colour(1));
  StartTest();
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(ShownQuestion(), 1);
  EXPECT_TRUE(Clock.Running);
  EXPECT_FALSE(Form1->registr.Enabled());
}

TEST_F(PictureFailureTest, StartedFromAnotherFolderEveryPictureFails) {
  // Picture paths are relative to the working folder, so from here the program looks for
  // imagelib/imagelib/qwe1.jpg. The start and three moves ask for 1, 2, 1 and, wrapping backwards,
  // 40.
  std::filesystem::current_path(pictures.Folder() / "imagelib");
  StartTest();
  Click(Form2->BitBtn2);
  Click(Form2->BitBtn1);
  Click(Form2->BitBtn1);
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].text, "Cannot open file imagelib/qwe1.jpg.");
  EXPECT_EQ(reports[1].text, "Cannot open file imagelib/qwe2.jpg.");
  EXPECT_EQ(reports[2].text, "Cannot open file imagelib/qwe1.jpg.");
  EXPECT_EQ(reports[3].text, "Cannot open file imagelib/qwe40.jpg.");
  EXPECT_EQ(ShownQuestion(), 0);
}

TEST_F(PictureFailureTest, ReplacedFileShowsItsNewContentNextTime) {
  StartTest();
  // Question 2's file gets the colour of question 7, so a result of 7 shows that the file was read
  // at the move and not kept from an earlier load.
  QuestionPictures::WriteJpeg(pictures.PicturePath(2), 64, 48, QuestionPictures::Colour(7));
  Click(Form2->BitBtn2);
  EXPECT_EQ(ShownQuestion(), 7);
}

}  // namespace
