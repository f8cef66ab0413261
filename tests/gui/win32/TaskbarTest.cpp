// The program as the taskbar and Alt+Tab see it: one entry, whatever its forms do.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/win32/DeviceUnits.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Bridge.h"
#include "pictures/Picture.h"

namespace {

// The windows the taskbar gives a button: visible top-level windows that are not owned and not
// tool windows, or that ask for one.
std::vector<HWND> TaskbarEntries() {
  std::vector<HWND> entries;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM context) -> BOOL {
        const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        const bool asks = (extended & WS_EX_APPWINDOW) != 0;
        const bool tool = (extended & WS_EX_TOOLWINDOW) != 0;
        if (IsWindowVisible(window) &&
            (asks || (GetWindow(window, GW_OWNER) == nullptr && !tool))) {
          reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&entries));
  return entries;
}

// Columns of one pixel, red and blue by turns: reduced by nearest pixels they stay pure colours.
Picture Stripes(int side) {
  Picture picture({side, side}, {side, side});
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      pixel[0] = x % 2 == 0 ? 255 : 0;
      pixel[1] = 0;
      pixel[2] = x % 2 == 0 ? 0 : 255;
    }
  }
  return picture;
}

struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgra;
};

IconPixels PixelsOf(HICON icon) {
  IconPixels read;
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return read;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  read.width = bitmap.bmWidth;
  read.height = bitmap.bmHeight;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = read.width;
  format.bmiHeader.biHeight = -read.height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  read.bgra.resize(static_cast<std::size_t>(read.width) * read.height);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(read.height), read.bgra.data(), &format,
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return read;
}

HICON IconOf(HWND window, WPARAM kind) {
  return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0));
}

using Taskbar = GuiTest;

TEST_F(Taskbar, TheProgramIsOneEntryCaptionedWithItsTitleWhileAFormShows) {
  const Picture icon = Stripes(48);
  TForm main;
  main.SetIcon(icon);
  main.SetBounds(100, 100, 300, 200);
  TForm test;
  test.SetCaption("Тест IQ");
  test.SetIcon(icon);
  test.SetBounds(150, 150, 300, 200);
  EXPECT_TRUE(TaskbarEntries().empty());

  ShowAndActivate(main);
  ShowAndActivate(test);
  const std::vector<HWND> entries = TaskbarEntries();
  ASSERT_EQ(entries.size(), 1u);
  HWND entry = entries.front();
  EXPECT_EQ(WindowTextOf(entry), app_.Title());
  EXPECT_NE(IconOf(entry, ICON_BIG), nullptr);
  EXPECT_NE(IconOf(entry, ICON_SMALL), nullptr);
  for (TForm* form : {&main, &test}) {
    EXPECT_EQ(GetWindow(NativeWindowOf(*form), GW_OWNER), entry);
  }
  // The forms keep their own captions.
  EXPECT_EQ(WindowTextOf(NativeWindowOf(main)), "");
  EXPECT_EQ(WindowTextOf(NativeWindowOf(test)), "Тест IQ");

  // A hidden form leaves nothing behind, and the last one hidden takes the entry with it.
  test.Close();
  EXPECT_EQ(TaskbarEntries(), entries);
  main.Close();
  EXPECT_TRUE(TaskbarEntries().empty());
  test.Show();
  EXPECT_EQ(TaskbarEntries(), entries);
}

// Asked for from its taskbar button, the program gives the activation to the form last active.
TEST_F(Taskbar, TheEntryActivatesTheFormLastActive) {
  TForm first;
  first.SetBounds(100, 100, 300, 200);
  TForm second;
  second.SetBounds(150, 150, 300, 200);
  ShowAndActivate(first);
  ShowAndActivate(second);
  const std::vector<HWND> entries = TaskbarEntries();
  ASSERT_EQ(entries.size(), 1u);
  SetActiveWindow(entries.front());
  EXPECT_TRUE(TestInput::WaitUntilActive(second));
}

// Minimised from a title bar, the program goes to its taskbar button whole, and comes back whole
// from it, to the form that was active.
TEST_F(Taskbar, MinimisingAFormMinimisesTheProgram) {
  TForm first;
  first.SetBounds(100, 100, 300, 200);
  TForm second;
  second.SetBounds(150, 150, 300, 200);
  ShowAndActivate(first);
  ShowAndActivate(second);
  const std::vector<HWND> entries = TaskbarEntries();
  ASSERT_EQ(entries.size(), 1u);
  HWND entry = entries.front();

  SendMessageW(NativeWindowOf(second), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  TestInput::ProcessEvents();
  EXPECT_TRUE(IsIconic(entry));
  EXPECT_FALSE(IsWindowVisible(NativeWindowOf(first)));
  EXPECT_FALSE(IsWindowVisible(NativeWindowOf(second)));
  // Still shown as far as the program is concerned, and still one entry.
  EXPECT_TRUE(first.Visible());
  EXPECT_TRUE(second.Visible());
  EXPECT_EQ(TaskbarEntries(), entries);

  SendMessageW(entry, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(TestInput::WaitUntilActive(second));
  EXPECT_FALSE(IsIconic(entry));
  EXPECT_TRUE(IsWindowVisible(NativeWindowOf(first)));
  EXPECT_TRUE(IsWindowVisible(NativeWindowOf(second)));
}

// The title bar's icon is the picture reduced smoothly to the size the system asks for: a pixel
// of the small icon blends the red and blue it covers (nearest pixels would keep them pure). An
// icon larger than the picture is enlarged smoothly too, pure only along its edges.
TEST_F(Taskbar, TheSmallIconIsThePictureReducedSmoothly) {
  const Picture icon = Stripes(48);
  TForm form;
  form.SetIcon(icon);
  ShowAndActivate(form);
  const int dpi = WindowOf(form).Scale().Dpi();
  for (const auto& [kind, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}}) {
    const IconPixels pixels = PixelsOf(IconOf(NativeWindowOf(form), kind));
    ASSERT_EQ(pixels.width, MetricAt(metric, dpi));
    ASSERT_EQ(pixels.height, MetricAt(metric, dpi));
    if (pixels.width == 48) continue;
    int pure = 0;
    for (std::uint32_t pixel : pixels.bgra) {
      const std::uint32_t rgb = pixel & 0xFFFFFF;
      pure += rgb == 0xFF0000 || rgb == 0x0000FF;
    }
    EXPECT_LE(pure, 2 * pixels.height) << pixels.width << " x " << pixels.height;
  }
}

// The forms' window class carries the icons of the form whose window was made first, so that its
// windows show them from the moment they are made: a form with another picture, or given one
// later, still shows its own, and the taskbar's entry the one set last.
TEST_F(Taskbar, EachFormShowsItsOwnIconThoughTheirClassCarriesOne) {
  Picture green({48, 48}, {48, 48});
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) green.Row(y)[x * 3 + 1] = 255;
  }
  // Every pixel green, as a solid picture stays when it is reduced; a striped one never is.
  const auto showsGreen = [](HWND window, WPARAM kind) {
    const IconPixels pixels = PixelsOf(IconOf(window, kind));
    return !pixels.bgra.empty() && std::ranges::all_of(pixels.bgra, [](std::uint32_t p) {
      return (p & 0xFFFFFF) == 0x00FF00;
    });
  };
  TForm first;
  first.SetIcon(Stripes(48));
  first.SetBounds(100, 100, 300, 200);
  ShowAndActivate(first);
  TForm second;
  second.SetIcon(green);
  second.SetBounds(150, 150, 300, 200);
  ShowAndActivate(second);
  for (WPARAM kind : {ICON_SMALL, ICON_BIG}) {
    EXPECT_FALSE(showsGreen(NativeWindowOf(first), kind)) << kind;
    EXPECT_TRUE(showsGreen(NativeWindowOf(second), kind)) << kind;
  }

  first.SetIcon(green);
  const std::vector<HWND> entries = TaskbarEntries();
  ASSERT_EQ(entries.size(), 1u);
  for (WPARAM kind : {ICON_SMALL, ICON_BIG}) {
    EXPECT_TRUE(showsGreen(NativeWindowOf(first), kind)) << kind;
    EXPECT_TRUE(showsGreen(entries.front(), kind)) << kind;
  }
}

}  // namespace
