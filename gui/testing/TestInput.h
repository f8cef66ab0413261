#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TControl;
class TEdit;
class TForm;
class TTimer;

// What window tests do and read, the same on every back end: real input where focus or clicks
// matter, and readers of what a form shows. Each back end implements it in gui/testing/<back end>/.
namespace TestInput {

// Platform state that lives as long as the test binary (a test binary's main holds one).
class Session {
 public:
  Session(int& argc, char** argv);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

enum class Key { Tab, ShiftTab, Return, KeypadEnter, Escape, Space };

// A left click at the control's centre, as the mouse gives it, then the events it caused.
void Click(TControl& control);
// Two left clicks at the control's centre within the double-click time, as the window system
// delivers them: the second press comes as a double-click.
void DoubleClick(TControl& control);
// Key events carrying the text, one character (code point) at a time, into the edit as it stands;
// the focus is not moved first.
void TypeText(TEdit& edit, const std::string& utf8);
// A key press and release sent to the form's focused control, or to the form when none has it.
void PressKey(TForm& form, Key key);
// Alt held with a letter key, as a user reaching for an accelerator.
void PressAltLetter(TForm& form, char letter);
// The title bar's close control, as the window system sends it, then the events it caused.
void CloseFromTitleBar(TForm& form);
// The user resizing the window by its frame to an outer size.
void ResizeFromFrame(TForm& form, int width, int height);
// The user bringing an already visible form to the front (a click on its frame).
void ActivateByUser(TForm& form);
// One timer event, as the event loop would deliver it.
void DeliverTimerEvent(TTimer& timer);

void ProcessEvents();
// Processes events for the given time.
void Wait(int milliseconds);
// Processes events until the condition holds; false when the time ran out first.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
// Shows the form and waits until the window system has made it the active window.
bool ShowAndActivate(TForm& form);
bool WaitUntilActive(TForm& form, int timeoutMilliseconds = 5000);

TForm* ActiveForm();
// The control with the keyboard focus in the active window, if one of ours has it.
TControl* FocusedControl();
// The topmost control at a point of the form's client area, null where the form shows itself.
TControl* ControlAt(TForm& form, int x, int y);

// Where the client area lies on the screen, in pixels.
struct ScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const ScreenRect&) const = default;
};
ScreenRect ClientRectOnScreen(TForm& form);

// Colours as 0xRRGGBB, in the device pixels the window draws.
struct Snapshot {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // rows top to bottom
  // Device pixels per inch where the layer's designed pixels are 96 per inch.
  int Dpi = 96;
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};
// What the form's client area shows, controls included.
Snapshot Grab(TForm& form);
// What the control shows, in its own coordinates.
Snapshot Grab(TControl& control);
// The colour a form shows where nothing is drawn.
std::uint32_t FormBackground(TForm& form);
inline std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// A push button held down (pressed look), as a mnemonic would leave it for a moment.
bool IsPressed(TControl& button);
// The mouse pointer shown over the control.
enum class Pointer { Arrow, Hand, Other };
Pointer PointerOver(TControl& control);

// The error report on screen, if one is open.
struct ShownReport {
  std::string Caption;
  std::string Text;
  bool ErrorIcon = false;
  bool ApplicationModal = false;
};
std::optional<ShownReport> OpenReport();
// Presses the open report's OK; false when none is open.
bool DismissReport();

// Runs an action once from the event loop after a delay, unless destroyed first; built on TTimer.
class RunLater {
 public:
  RunLater(TForm& owner, int milliseconds, std::function<void()> action);
  ~RunLater();
  RunLater(const RunLater&) = delete;
  RunLater& operator=(const RunLater&) = delete;

 private:
  std::unique_ptr<TTimer> timer_;
};

}  // namespace TestInput
