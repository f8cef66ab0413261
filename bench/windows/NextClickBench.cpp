// A next-question click in the test window (record, move, load, repaint) against the simplest
// program doing the same work: read the file, decode it with libjpeg into a bitmap at the
// display's scale (libjpeg's own DCT scaling, in the bitmap's pixel order), paint it. The plain
// program is measured twice: called directly, and clicked through a standard push button of its
// own, which draws itself pressed and released as any button a click lands on does. Ours is
// measured three ways: clicked (BM_CLICK), its work called with no button in between, and a mouse
// release on the button after a press whose pressed face was drawn (the release is what the user
// waits on), the last beside the peer's button released the same way. Run in the folder holding
// imagelib, at the display scale Wine is set to; all paint synchronously.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "forms/TestUnit.h"
#include "forms/resultatUnit.h"
#include "gui/Application.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Bridge.h"

namespace {

int argc = 1;
char programName[] = "iqtest";
char* argv[] = {programName, nullptr};

// A mouse message in the middle of a button, as the mouse gives it.
void MouseAtCentre(HWND button, UINT message, WPARAM keys) {
  RECT client{};
  GetClientRect(button, &client);
  SendMessageW(button, message, keys, MAKELPARAM(client.right / 2, client.bottom / 2));
}

void Press(HWND button) {
  MouseAtCentre(button, WM_LBUTTONDOWN, MK_LBUTTON);
}

void Release(HWND button) {
  MouseAtCentre(button, WM_LBUTTONUP, 0);
}

// The program as a test-taker has it: the test window on screen with a question.
class RunningTest {
 public:
  RunningTest() : application_(argc, argv) {
    application_.SetErrorReporter(
        [this](const std::string&, const std::string& text) { failure_ = text; });
    application_.Initialize();
    CreateForms(application_);
    Form1->Test.SetEnabled(true);
    Form1->TestClick();
    PumpMessages();
  }

  const std::string& Failure() const { return failure_; }

  // Forward to the last question and back again, so every click loads a picture.
  void Click() {
    SendMessageW(NextButton(), BM_CLICK, 0, 0);
    UpdateWindow(NativeWindowOf(*Form2));
  }

  // The button pressed with the mouse and its pressed face drawn, untimed; then the release that
  // clicks, timed with all it repaints.
  // The click's work with no button in between, as the plain peer is called.
  void Direct() {
    NextButton();
    if (forward_) {
      Form2->BitBtn2Click();
    } else {
      Form2->BitBtn1Click();
    }
    UpdateWindow(NativeWindowOf(*Form2));
  }

  void PressAndRelease(benchmark::State& state) {
    state.PauseTiming();
    HWND button = NextButton();
    Press(button);
    UpdateWindow(NativeWindowOf(*Form2));
    state.ResumeTiming();
    Release(button);
    UpdateWindow(NativeWindowOf(*Form2));
  }

 private:
  HWND NextButton() {
    if (CurrentTest.CurrentQuestion == QuestionCount) forward_ = false;
    if (CurrentTest.CurrentQuestion == 1) forward_ = true;
    return SiteOf(forward_ ? Form2->BitBtn2 : Form2->BitBtn1).window;
  }

  TApplication application_;
  std::string failure_;
  bool forward_ = true;
};

RunningTest& Program() {
  static RunningTest* const test = new RunningTest;
  return *test;
}

// The peer: a window that paints one bitmap, replaced by each click, with or without a push
// button that the click goes through.
class PlainViewer {
 public:
  explicit PlainViewer(bool withButton) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"PlainViewer";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, L"PlainViewer", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 700, 0,
                              800, 1000, nullptr, nullptr, windowClass.hInstance, this);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (withButton) {
      // Where the test window has its button, at the same size.
      button_ =
          CreateWindowExW(0, L"BUTTON", L"Next", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                          MulDiv(368, dpi_, 96), MulDiv(208, dpi_, 96), MulDiv(73, dpi_, 96),
                          MulDiv(65, dpi_, 96), window_, nullptr, windowClass.hInstance, nullptr);
    }
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    PumpMessages();
  }

  void PressAndRelease(benchmark::State& state) {
    state.PauseTiming();
    Press(button_);
    UpdateWindow(window_);
    state.ResumeTiming();
    Release(button_);
    UpdateWindow(window_);
  }

  void Click() {
    if (button_ != nullptr) {
      SendMessageW(button_, BM_CLICK, 0, 0);
      UpdateWindow(window_);
      return;
    }
    Load();
    UpdateWindow(window_);
  }

 private:
  void Load() {
    question_ = question_ % QuestionCount + 1;
    const std::wstring path = L"imagelib\\qwe" + std::to_wstring(question_) + L".jpg";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes_.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    ReadFile(file, bytes_.data(), static_cast<DWORD>(bytes_.size()), &read, nullptr);
    CloseHandle(file);
    Decode();
    InvalidateRect(window_, nullptr, FALSE);
  }

  void Decode() {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes_.data(), static_cast<unsigned long>(bytes_.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    cinfo.scale_num = static_cast<unsigned>(dpi_ * 8 / 96);
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(cinfo.output_width);
    info.bmiHeader.biHeight = -static_cast<LONG>(cinfo.output_height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const std::size_t stride = (cinfo.output_width * 3 + 3) / 4 * 4;
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = static_cast<JSAMPLE*>(bits) + stride * cinfo.output_scanline;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    width_ = static_cast<int>(cinfo.output_width);
    height_ = static_cast<int>(cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* viewer = reinterpret_cast<PlainViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && viewer != nullptr) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (viewer->bitmap_ != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, viewer->bitmap_);
        BitBlt(dc, 0, 0, viewer->width_, viewer->height_, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
      }
      EndPaint(window, &paint);
      return 0;
    }
    if (message == WM_COMMAND && viewer != nullptr && HIWORD(wParam) == BN_CLICKED) {
      viewer->Load();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  HWND button_ = nullptr;
  int dpi_ = 96;
  int question_ = 0;
  std::vector<unsigned char> bytes_;
  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

PlainViewer& Peer() {
  static PlainViewer* const viewer = new PlainViewer(false);
  return *viewer;
}

PlainViewer& PeerWithButton() {
  static PlainViewer* const viewer = new PlainViewer(true);
  return *viewer;
}

void NextClickOurs(benchmark::State& state) {
  RunningTest& test = Program();
  for (auto _ : state) test.Click();
  if (!test.Failure().empty()) state.SkipWithError(test.Failure().c_str());
  state.counters["dpi"] = static_cast<double>(WindowOf(*Form2).Scale().Dpi());
}

void NextClickPlain(benchmark::State& state) {
  PlainViewer& peer = Peer();
  for (auto _ : state) peer.Click();
}

void NextClickPlainButton(benchmark::State& state) {
  PlainViewer& peer = PeerWithButton();
  for (auto _ : state) peer.Click();
}

void NextClickOursDirect(benchmark::State& state) {
  RunningTest& test = Program();
  for (auto _ : state) test.Direct();
  if (!test.Failure().empty()) state.SkipWithError(test.Failure().c_str());
}

// The click as the mouse makes it: from the release of a press whose pressed face is drawn.
void ReleaseOurs(benchmark::State& state) {
  RunningTest& test = Program();
  for (auto _ : state) test.PressAndRelease(state);
  if (!test.Failure().empty()) state.SkipWithError(test.Failure().c_str());
}

void ReleasePlainButton(benchmark::State& state) {
  PlainViewer& peer = PeerWithButton();
  for (auto _ : state) peer.PressAndRelease(state);
}

BENCHMARK(NextClickOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextClickPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextClickPlainButton)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextClickOursDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReleaseOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReleasePlainButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
