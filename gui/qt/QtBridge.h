#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "gui/Control.h"
#include "gui/Form.h"
#include "gui/Graphics.h"

class Picture;
class QFont;
class QImage;
class QPushButton;
class QString;

// Conversions at the Qt boundary; everything outside gui/ holds UTF-8 std::string.
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

// The installed face that stands in for a designed family, at the size the designed face renders.
QFont MakeQFont(const TFont& font);
void ApplyFontColor(QWidget& widget, TColor color);

// Labels and image boxes are painted on the form itself, beneath every button and edit, whatever
// the order they were created in.
void StackUnderWindowedControls(QWidget& graphic);

// The stored part of the picture as RGB; a null image for an empty picture.
QImage MakeQImage(const Picture& picture);
// The same without a copy: an image over the picture's own rows, valid while the picture lives
// unchanged.
QImage ViewOfPicture(const Picture& picture);
// The image at `ratio` times its size in device pixels, smoothly filtered, drawn at its own size.
QImage SmoothlyScaled(const QImage& image, qreal ratio);

// Gives each control of the form, labels aside, the name a screen reader reads for it
// (AccessibleNameOf), as the form now stands.
void RefreshAccessibleNames(const TForm& form);

// The platform Qt is to use, given the environment, when the user has chosen none: X11 through
// XWayland on a Wayland desktop that offers it; empty for Qt's own choice.
std::string PreferredQtPlatform(const std::function<const char*(const char*)>& environment);

// A push button that is never a default button and takes the focus only when clicked; a click
// runs the handler as it stands at that moment, through the event boundary.
QPushButton* MakePushButton(QWidget& parent, const std::function<void()>& onClick);

// A control is one child widget of its form's window, deleted with the control.
struct TControl::Impl {
  explicit Impl(QWidget* widget) : widget(widget) {}
  ~Impl() { delete widget; }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  QWidget* widget;
};

// The window of a form: activation and the title bar's close control are passed to the form,
// and Tab walks the form's own Tab order.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(TForm& form) : form(form) {}
  TForm& form;
  std::function<void()> onActivate;
  std::function<void()> onCloseRequest;
  std::function<bool(bool forward)> onTab;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;
};

struct TForm::Impl {
  explicit Impl(TForm& form) : window(form) {}
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  FormWindow window;
  // The interface a reader is told announcements by, registered on the first; 0 until then.
  unsigned announcement = 0;
  // Given each announcement too, for a reader in the program's own process: Qt tells none where
  // it has no bridge to a reader, as on the offscreen platform.
  std::function<void(const std::string&)> announced;
};

inline QWidget* WidgetOf(const TControl& control) {
  return control.Backend().widget;
}
inline FormWindow* WindowOf(const TForm& form) {
  return &form.Backend().window;
}
// The form's control that is, or holds, the widget; null for the window itself or another's.
TControl* ControlOf(const TForm& form, const QWidget* widget);
