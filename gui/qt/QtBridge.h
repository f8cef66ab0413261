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
  FormWindow window;
};

inline QWidget* WidgetOf(const TControl& control) {
  return control.Backend().widget;
}
inline FormWindow* WindowOf(const TForm& form) {
  return &form.Backend().window;
}
// The form's control that is, or holds, the widget; null for the window itself or another's.
TControl* ControlOf(const TForm& form, const QWidget* widget);
