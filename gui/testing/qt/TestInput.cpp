/*
 * Plays the user on Qt widgets and reads back what they show. Functions go from a form or control
 * to its widget through WindowOf or WidgetOf and hand it to QTest or QApplication; FocusedControl
 * and ControlAt go the other way through ControlOf. A Session must exist before the rest is used,
 * since it owns the QApplication. Clicks, closing and activation process events before they
 * return, while the key functions, ResizeFromFrame and DismissReport leave anything still queued
 * to a later ProcessEvents or wait.
 */
#include "gui/testing/TestInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <cctype>

#include "gui/Edit.h"
#include "gui/Form.h"
#include "gui/Timer.h"
#include "gui/qt/QtBridge.h"

namespace TestInput {

namespace {

// A window remembers its focused child even while inactive, so keys reach that control without the
// form being active.
QWidget* KeyTarget(TForm& form) {
  QWidget* focused = WindowOf(form)->focusWidget();
  return focused != nullptr ? focused : WindowOf(form);
}

Snapshot Pixels(QWidget& widget) {
  // Converted first, so that each scan line can be read as an array of QRgb whatever format the
  // grab came in.
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // A device pixel ratio of 1.5 gives 96 * 1.5 = 144.
  Snapshot snapshot{image.width(), image.height(), {}, qRound(96 * image.devicePixelRatio())};
  snapshot.Pixels.reserve(static_cast<std::size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // RGB32 has 0xFF in its top byte; masked, 0xFF102030 becomes 0x102030 and compares equal to
    // Rgb(0x10, 0x20, 0x30).
    for (int x = 0; x < image.width(); ++x) snapshot.Pixels.push_back(row[x] & 0xFFFFFFu);
  }
  return snapshot;
}

// Null both when nothing modal is up and when the modal widget is no message box.
QMessageBox* OpenBox() {
  return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

}  // namespace

struct Session::Impl {
  QApplication application;
  // QApplication keeps referring to argc and argv, so both must outlive the session.
  Impl(int& argc, char** argv) : application(argc, argv) {}
};

Session::Session(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}
Session::~Session() = default;

void Click(TControl& control) {
  QWidget* widget = WidgetOf(control);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  QApplication::processEvents();
}

void DoubleClick(TControl& control) {
  QWidget* widget = WidgetOf(control);
  const QPoint centre = widget->rect().center();
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
  QApplication::processEvents();
}

// QTest::keyClicks cannot type Cyrillic on this Qt, so each key event carries its own text.
void TypeText(TEdit& edit, const std::string& utf8) {
  QWidget* widget = WidgetOf(edit);
  // Going by code points, not UTF-16 units, keeps a character outside the basic plane in one key
  // event.
  for (const char32_t codePoint : QString::fromStdString(utf8).toUcs4()) {
    const QString text = QString::fromUcs4(&codePoint, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
  }
}

void PressKey(TForm& form, Key key) {
  // Qt has a key of its own for Shift+Tab, so no modifier is passed with it. A Key without an
  // entry here would be sent nowhere, without an error.
  constexpr struct {
    Key key;
    Qt::Key qtKey;
  } kKeys[] = {{Key::Tab, Qt::Key_Tab},       {Key::ShiftTab, Qt::Key_Backtab},
               {Key::Return, Qt::Key_Return}, {Key::KeypadEnter, Qt::Key_Enter},
               {Key::Escape, Qt::Key_Escape}, {Key::Space, Qt::Key_Space}};
  for (const auto& entry : kKeys) {
    if (entry.key == key) QTest::keyClick(KeyTarget(form), entry.qtKey);
  }
}

void PressAltLetter(TForm& form, char letter) {
  // Qt's letter keys run on from Key_A: 'c' gives 'C' - 'A' = 2, hence Key_C. Only the letters A
  // to Z give a meaningful key.
  const int offset = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  QTest::keyClick(KeyTarget(form), static_cast<Qt::Key>(Qt::Key_A + offset), Qt::AltModifier);
}

void CloseFromTitleBar(TForm& form) {
  WindowOf(form)->close();
  QApplication::processEvents();
}

void ResizeFromFrame(TForm& form, int width, int height) {
  // resize() takes the size without the frame: with Width 316 and ClientWidth 300, an outer width
  // of 400 becomes 400 - 16 = 384.
  WindowOf(form)->resize(width - (form.Width() - form.ClientWidth()),
                         height - (form.Height() - form.ClientHeight()));
}

void ActivateByUser(TForm& form) {
  // Only a request, which the window system may grant later; WaitUntilActive waits for the
  // outcome.
  WindowOf(form)->activateWindow();
  QApplication::processEvents();
}

void DeliverTimerEvent(TTimer& timer) {
  timer.DeliverTimerEvent();
}

void ProcessEvents() {
  QApplication::processEvents();
}

void Wait(int milliseconds) {
  QTest::qWait(milliseconds);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
  // The condition is tried before any waiting, so one that already holds returns true with no
  // events processed.
  return QTest::qWaitFor(condition, timeoutMilliseconds);
}

bool WaitUntilActive(TForm& form, int timeoutMilliseconds) {
  return QTest::qWaitForWindowActive(WindowOf(form), timeoutMilliseconds);
}

TForm* ActiveForm() {
  auto* window = dynamic_cast<FormWindow*>(QApplication::activeWindow());
  return window != nullptr ? &window->form : nullptr;
}

TControl* FocusedControl() {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) return nullptr;
  // The focus may be in a window that is no form, such as a message box; that counts as no
  // control.
  auto* window = dynamic_cast<FormWindow*>(focused->window());
  return window != nullptr ? ControlOf(window->form, focused) : nullptr;
}

TControl* ControlAt(TForm& form, int x, int y) {
  return ControlOf(form, WindowOf(form)->childAt(x, y));
}

ScreenRect ClientRectOnScreen(TForm& form) {
  // For a top-level window geometry() is in screen coordinates and leaves out the frame.
  const QRect client = WindowOf(form)->geometry();
  return {client.x(), client.y(), client.width(), client.height()};
}

Snapshot Grab(TForm& form) {
  return Pixels(*WindowOf(form));
}

Snapshot Grab(TControl& control) {
  return Pixels(*WidgetOf(control));
}

std::uint32_t FormBackground(TForm& form) {
  return WindowOf(form)->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

bool IsPressed(TControl& button) {
  auto* qtButton = qobject_cast<QAbstractButton*>(WidgetOf(button));
  return qtButton != nullptr && qtButton->isDown();
}

Pointer PointerOver(TControl& control) {
  switch (WidgetOf(control)->cursor().shape()) {
    case Qt::ArrowCursor:
      return Pointer::Arrow;
    case Qt::PointingHandCursor:
      return Pointer::Hand;
    default:
      return Pointer::Other;
  }
}

std::optional<ShownReport> OpenReport() {
  QMessageBox* box = OpenBox();
  if (box == nullptr) return std::nullopt;
  return ShownReport{FromQString(box->windowTitle()), FromQString(box->text()),
                     box->icon() == QMessageBox::Critical,
                     box->windowModality() == Qt::ApplicationModal};
}

bool DismissReport() {
  QMessageBox* box = OpenBox();
  if (box == nullptr) return false;
  box->accept();
  return true;
}

}  // namespace TestInput
