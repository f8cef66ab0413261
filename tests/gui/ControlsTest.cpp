/*
 * Builds small forms in each test, drives labels, images, buttons and timers on them, and checks
 * what comes back: sizes, grabbed pixels, click counts or ticks. Label sizes and failing loads are
 * table-driven, each row a struct that carries its own test name. The image tests share one form
 * and one image box, which the load failures reuse; their pictures encode the position in each
 * pixel, so a grab shows whether a picture was moved, scaled or clipped. Timers are tested both by
 * delivering events by hand and by letting the event loop run.
 */
#include <filesystem>
#include <fstream>
#include <random>

// jpeglib.h needs the declarations of stdio first; jerror.h then gives the decoder's codes.
#include <jerror.h>
#include <jpeglib.h>

#include <cstdio>

#include "GuiFixture.h"
#include "gui/BitBtn.h"
#include "gui/Button.h"
#include "gui/Edit.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Timer.h"
#include "pictures/PictureErrors.h"

namespace {

const TFont kWindowFont{};                         // MS Sans Serif 11
const TFont kSmallFont{"MS Sans Serif", 8};        // renders at its smallest bitmap size
const TFont kBoldFont{"MS Sans Serif", 16, true};  // the registration window's labels

// One row of the size table. The label becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores. A row may leave out the tolerance and get 3 pixels.
struct DesignedLabel {
  std::string label;
  std::string caption;
  TFont font;
  int width;
  int height;
  int widthTolerance = 3;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's own
// namespace; without it a failing row would be printed as raw bytes.
void PrintTo(const DesignedLabel& c, std::ostream* out) {
  *out << c.label;
}

class LabelSizeTest : public GuiTest, public testing::WithParamInterface<DesignedLabel> {};

// The installed stand-in faces must keep the windows' labels within a few pixels of the design.
TEST_P(LabelSizeTest, ComesCloseToDesignedSize) {
  TForm form;
  TLabel label(form);
  label.SetFont(GetParam().font);
  label.SetCaption(GetParam().caption);
  // The tolerance is inclusive: "Time", designed 33 wide, passes from 30 to 36.
  EXPECT_NEAR(label.Width(), GetParam().width, GetParam().widthTolerance);
  EXPECT_NEAR(label.Height(), GetParam().height, 2);
}

// The closing lambda names each test after its row, as in
// DesignedLabels/LabelSizeTest.ComesCloseToDesignedSize/Time. The "Empty" row requires a label
// without text to keep a line's height, 11 to 15 pixels, while its width may be anything from 0 to
// 6.
INSTANTIATE_TEST_SUITE_P(
    DesignedLabels, LabelSizeTest,
    testing::Values(DesignedLabel{"Time", "Время", kWindowFont, 33, 13},
                    DesignedLabel{"AnswerFieldFirstLine", "Поле для ", kWindowFont, 50, 13},
                    DesignedLabel{"AnswerFieldSecondLine", "ответов", kWindowFont, 40, 13},
                    DesignedLabel{"NextSmall", "Следующий", kSmallFont, 59, 13},
                    DesignedLabel{"QuestionSmall", "вопрос", kSmallFont, 36, 13},
                    DesignedLabel{"PreviousSmall", "Предыдущий", kSmallFont, 66, 13},
                    DesignedLabel{"Result", "Результат", kWindowFont, 52, 13},
                    DesignedLabel{"Exit", "Выход", kWindowFont, 32, 13},
                    DesignedLabel{"Salutation", "Уважаемый(ая)", kWindowFont, 80, 13},
                    DesignedLabel{"CountFirstLine", "Колличество", kWindowFont, 65, 13},
                    DesignedLabel{"CountSecondLine", "правильных ответов", kWindowFont, 104, 13},
                    DesignedLabel{"FirstName", "Имя", kBoldFont, 35, 20},
                    // The bold bitmap face is wider than any installed one.
                    DesignedLabel{"Surname", "Фамилия", kBoldFont, 80, 20, 7},
                    DesignedLabel{"Empty", "", kWindowFont, 3, 13}),
    [](const testing::TestParamInfo<DesignedLabel>& info) { return info.param.label; });

using LabelTest = GuiTest;

TEST_F(LabelTest, SizeFollowsTextAndFontAndOnlyPositionIsSet) {
  TForm form;
  TLabel label(form);
  label.SetCaption("вопрос");
  const int shortWidth = label.Width();
  label.SetCaption("вопрос вопрос");
  // The second caption adds a space and six letters, which must widen the label by more than 20
  // pixels.
  EXPECT_GT(label.Width(), shortWidth + 20);
  const int windowFontWidth = label.Width();
  const int windowFontHeight = label.Height();

  // The form's font reaches a label that has none of its own.
  form.SetFont({"Arial", 21});
  EXPECT_GT(label.Width(), windowFontWidth);
  EXPECT_GT(label.Height(), windowFontHeight);
  // Measured after the font change, so that the check after SetBounds compares sizes in the same
  // font.
  const int arialWidth = label.Width();
  const int arialHeight = label.Height();

  label.SetPosition(384, 16);
  // The position is taken from the bounds, but the 500 by 500 size must be ignored.
  label.SetBounds(5, 6, 500, 500);
  EXPECT_EQ(label.Left(), 5);
  EXPECT_EQ(label.Top(), 6);
  EXPECT_EQ(label.Width(), arialWidth);
  EXPECT_EQ(label.Height(), arialHeight);

  // "&" is text, and counts in the size.
  label.SetCaption("A&B");
  // Were "&" taken as a shortcut prefix, "A&B" would measure the same as "AB" and the comparison
  // below would fail.
  const int withAmpersand = label.Width();
  label.SetCaption("AB");
  EXPECT_GT(withAmpersand, label.Width());
}

TEST_F(LabelTest, LabelsAndImagesLieBeneathButtonsAndEditsCreatedBeforeThem) {
  TForm form;
  TButton button(form);
  button.SetBounds(0, 0, 100, 30);
  TEdit edit(form);
  edit.SetBounds(0, 40, 100, 21);
  TLabel label(form);
  label.SetCaption("Знаете ли вы Кальмирова? Знаете ли вы Кальмирова?");
  TImage image(form);
  // Covers the button and the edit completely, so the points (5,5) and (5,45) lie in the image too
  // and only the stacking order decides who is found there. The point (150,5) is to the right of
  // the button, which ends at 100.
  image.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(TestInput::ControlAt(form, 5, 5), &button);
  EXPECT_EQ(TestInput::ControlAt(form, 5, 45), &edit);
  // Among themselves they keep their order: the later image covers the label.
  EXPECT_EQ(TestInput::ControlAt(form, 150, 5), &image);
}

// A picture whose every pixel tells where it came from.
Picture Gradient(PictureSize natural, PictureSize stored) {
  Picture picture(natural, stored);
  for (int y = 0; y < stored.Height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < stored.Width; ++x) {
      // Red is the column and green the row, both modulo 256, with blue constant: pixel (349,559)
      // becomes 93, 47, 200.
      row[3 * x + 0] = static_cast<std::uint8_t>(x % 256);
      row[3 * x + 1] = static_cast<std::uint8_t>(y % 256);
      row[3 * x + 2] = 200;
    }
  }
  return picture;
}

// Packs the pixel as TestInput::Rgb does, so that it compares directly with a grabbed one. It
// expects three bytes per pixel, as Gradient writes them, and a position within the stored size.
std::uint32_t PixelOf(const Picture& picture, int x, int y) {
  const std::uint8_t* p = picture.Row(y) + 3 * x;
  return TestInput::Rgb(p[0], p[1], p[2]);
}

// The box ends at x 358 and y 564, inside the form's bounds, which leaves background to the right
// and below for the tests to look at.
class ImageTest : public GuiTest {
 protected:
  ImageTest() : image_(form_) {
    form_.SetBounds(0, 0, 500, 700);
    image_.SetBounds(8, 4, 350, 560);
  }

  // Grabs the form anew on each call, so a check made after a change sees the new state.
  std::uint32_t FormPixel(int x, int y) { return TestInput::Grab(form_).At(x, y); }
  std::uint32_t Background() { return TestInput::FormBackground(form_); }

  // Must be declared before the image, which is constructed on it and has to be destroyed first.
  TForm form_;
  TImage image_;
};

TEST_F(ImageTest, LargePictureIsClippedToTheBox) {
  const Picture picture = Gradient({400, 600}, {400, 600});
  image_.SetPicture(picture);
  EXPECT_EQ(FormPixel(8, 4), PixelOf(picture, 0, 0));
  // The box's last pixel shows the picture's pixel at the same offset, so the 400 by 600 picture
  // is cut off, not shrunk. One pixel further right or down is already background.
  EXPECT_EQ(FormPixel(8 + 349, 4 + 559), PixelOf(picture, 349, 559));
  EXPECT_EQ(FormPixel(8 + 350, 4 + 100), Background());
  EXPECT_EQ(FormPixel(8 + 100, 4 + 560), Background());
}

TEST_F(ImageTest, SmallPictureSitsTopLeftWithBackgroundElsewhere) {
  const Picture picture = Gradient({100, 100}, {100, 100});
  image_.SetPicture(picture);
  EXPECT_EQ(FormPixel(8, 4), PixelOf(picture, 0, 0));
  // The picture's last pixel lands 99 pixels from the box's corner, which rules out both
  // stretching and centring.
  EXPECT_EQ(FormPixel(8 + 99, 4 + 99), PixelOf(picture, 99, 99));
  EXPECT_EQ(FormPixel(8 + 100, 4 + 50), Background());
  EXPECT_EQ(FormPixel(8 + 50, 4 + 100), Background());
  EXPECT_EQ(FormPixel(8 + 349, 4 + 559), Background());

  image_.Clear();
  EXPECT_TRUE(image_.CurrentPicture().Empty());
  EXPECT_EQ(FormPixel(8, 4), Background());
}

// One way for a load to fail. A "%s" in the error stands for the file's full path, which is known
// only when the test runs.
struct FailedLoad {
  std::string label;
  std::string name;
  std::string bytes;  // written to the file first, unless empty
  std::string error;
};

void PrintTo(const FailedLoad& c, std::ostream* out) {
  *out << c.label;
}

class LoadFailureTest : public ImageTest, public testing::WithParamInterface<FailedLoad> {
 protected:
  // Runs even after a failed check, and does no harm if the folder was never created.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // The random number keeps test processes running at the same time out of each other's folder.
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("gui_tests_" + std::to_string(std::random_device{}()));
};

TEST_P(LoadFailureTest, KeepsPreviousPictureAndPropagatesError) {
  const Picture previous = Gradient({100, 100}, {100, 100});
  image_.SetPicture(previous);
  std::filesystem::create_directories(folder_);
  const std::string path = (folder_ / GetParam().name).string();
  // With no bytes the file is not created, which is the missing-file case. The stream is a
  // temporary, closed at the end of the statement, so the contents are on file before the load
  // reads them.
  if (!GetParam().bytes.empty()) std::ofstream(path, std::ios::binary) << GetParam().bytes;

  try {
    image_.LoadFromFile(path);
    // Reached only if the load did not throw. The failure is not fatal, so the checks on the kept
    // picture still run.
    ADD_FAILURE() << "no error";
  } catch (const PlatformError& error) {
    std::string expected = GetParam().error;
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);
    EXPECT_EQ(error.what(), expected);
  }
  // The size and the last pixel together show that the failed load replaced neither the stored
  // picture nor what is painted.
  EXPECT_EQ(image_.CurrentPicture().Stored(), previous.Stored());
  EXPECT_EQ(FormPixel(8 + 99, 4 + 99), PixelOf(previous, 99, 99));
}

// The code in the JPEG message is taken from jerror.h, so the expected text follows the libjpeg
// the tests are built with.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureTest,
    testing::Values(FailedLoad{"Missing", "qwe1.jpg", "", "Cannot open file %s"},
                    FailedLoad{"UnknownExtension", "notes.txt", "text",
                               "Unknown picture file extension (.txt)"},
                    FailedLoad{"Undecodable", "qwe2.jpg", "plain text, not a JPEG",
                               "JPEG error #" + std::to_string(JERR_NO_SOI)}),
    [](const testing::TestParamInfo<FailedLoad>& info) { return info.param.label; });

using BitBtnTest = GuiTest;

// The margins are halved in whole pixels: (73 - 40) / 2 = 16 across and (65 - 40) / 2 = 12 down.
// The dark bar in glyph columns 18 to 21 therefore shows at x 34 to 37 of the button.
TEST_F(BitBtnTest, GlyphIsCentredAndDisabledLookIsDerived) {
  TForm form;
  TBitBtn button(form);
  button.SetBounds(0, 0, 73, 65);
  Picture glyph({40, 40}, {40, 40});
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      std::uint8_t* p = glyph.Row(y) + 3 * x;
      p[0] = 220;  // red, with a dark bar in the middle columns
      p[1] = p[2] = (x >= 18 && x < 22) ? 0 : 30;
    }
  }
  button.SetGlyph(glyph);
  const TestInput::Snapshot enabled = TestInput::Grab(button);
  using TestInput::Rgb;
  // Centred: the glyph spans x 16..55 and y 12..51 of the 73 x 65 button.
  EXPECT_EQ(enabled.At(16 + 5, 12 + 5), Rgb(220, 30, 30));
  EXPECT_EQ(enabled.At(16 + 34, 12 + 34), Rgb(220, 30, 30));
  EXPECT_EQ(enabled.At(16 + 19, 12 + 20), Rgb(220, 0, 0));
  // x 13 and x 59 lie just outside the glyph's span on either side, so its red must not appear
  // there.
  EXPECT_NE(enabled.At(16 - 3, 12 + 20), Rgb(220, 30, 30));
  EXPECT_NE(enabled.At(16 + 43, 12 + 20), Rgb(220, 30, 30));

  button.SetEnabled(false);
  const TestInput::Snapshot disabled = TestInput::Grab(button);
  EXPECT_NE(disabled.At(16 + 5, 12 + 5), enabled.At(16 + 5, 12 + 5));
  // The disabled look must differ from the enabled one yet keep the bar distinct from its
  // surroundings; a glyph flattened to one colour would fail here.
  EXPECT_NE(disabled.At(16 + 5, 12 + 5), disabled.At(16 + 19, 12 + 20));
}

using ButtonTest = GuiTest;

TEST_F(ButtonTest, CursorIsArrowOrHandPointer) {
  TForm form;
  TButton button(form);
  using TestInput::Pointer;
  EXPECT_EQ(TestInput::PointerOver(button), Pointer::Arrow);
  button.SetCursor(TCursor::HandPoint);
  EXPECT_EQ(TestInput::PointerOver(button), Pointer::Hand);
  button.SetCursor(TCursor::Default);
  EXPECT_EQ(TestInput::PointerOver(button), Pointer::Arrow);
}

// The second click of a double-click counts, on a push button as on a picture button.
TEST_F(ButtonTest, ADoubleClickIsTwoClicks) {
  TForm form;
  TButton button(form);
  button.SetBounds(8, 8, 97, 25);
  TBitBtn glyphButton(form);
  glyphButton.SetBounds(8, 40, 73, 65);
  ShowAndActivate(form);
  int pushClicks = 0;
  int glyphClicks = 0;
  button.OnClick = [&pushClicks] { ++pushClicks; };
  glyphButton.OnClick = [&glyphClicks] { ++glyphClicks; };
  // Some platforms report the second press as a double-click message in place of a plain press; a
  // control that handled only plain presses would count 1 here.
  TestInput::DoubleClick(button);
  TestInput::DoubleClick(glyphButton);
  EXPECT_EQ(pushClicks, 2);
  EXPECT_EQ(glyphClicks, 2);
}

using TimerTest = GuiTest;

TEST_F(TimerTest, EachEventRunsHandlerOnceOnlyWhileEnabled) {
  TForm form;
  TTimer timer(form);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  for (int i = 0; i < 3; ++i) TestInput::DeliverTimerEvent(timer);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(false);
  // An event that arrives while the timer is disabled is dropped, not saved up: after enabling,
  // one more event makes the count 4, not 5.
  TestInput::DeliverTimerEvent(timer);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(true);
  TestInput::DeliverTimerEvent(timer);
  EXPECT_EQ(ticks, 4);
}

TEST_F(TimerTest, EventLoopDeliversEventsOnlyWhileEnabled) {
  TForm form;
  TTimer timer(form);
  timer.SetEnabled(false);
  timer.SetInterval(1);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  // Twenty times the interval, long enough for a timer that ignored being disabled to show itself.
  TestInput::Wait(20);
  EXPECT_EQ(ticks, 0);
  timer.SetEnabled(true);
  // Waits for a count, not for a fixed time, so a slow machine does not fail the test.
  EXPECT_TRUE(TestInput::WaitUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  // Read after disabling, since the count may have passed 3 by then; no late event may raise it
  // further.
  const int stopped = ticks;
  TestInput::Wait(20);
  EXPECT_EQ(ticks, stopped);
}

TEST_F(TimerTest, HeldTimerGetsOnlyTheEventsDelivered) {
  TForm form;
  TTimer timer(form);
  timer.SetInterval(1);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  // Holding is not disabling: the timer still reports itself enabled with its interval of 1, and
  // an event delivered by hand still runs the handler.
  timer.HoldPlatformEvents(true);
  TestInput::Wait(30);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1);
  TestInput::DeliverTimerEvent(timer);
  EXPECT_EQ(ticks, 1);
  timer.HoldPlatformEvents(false);
  // One tick came by hand, so at least two more must come from the event loop once the hold is
  // lifted.
  EXPECT_TRUE(TestInput::WaitUntil([&] { return ticks >= 3; }));
}

}  // namespace
