/*
 * Makes the Qt line edit behind TEdit; the methods work directly on the widget's text, so no
 * second copy can fall out of step.
 */
#include "gui/Edit.h"

#include <QLineEdit>
#include <limits>

#include "gui/qt/QtBridge.h"

namespace {

QLineEdit* MakeLineEdit(TForm& owner) {
  auto* edit = new QLineEdit(WindowOf(owner));
  edit->setMaxLength(std::numeric_limits<int>::max());
  // Qt's policy leaves Tab out, so Tab order stays with the form.
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

// The cast holds because the constructor installs a QLineEdit as this control's widget.
QLineEdit& LineEdit(const TEdit& edit) {
  return *static_cast<QLineEdit*>(WidgetOf(edit));
}

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, std::make_unique<Impl>(MakeLineEdit(owner))) {}

std::string TEdit::Text() const {
  return FromQString(LineEdit(*this).text());
}

void TEdit::SetText(const std::string& text) {
  LineEdit(*this).setText(ToQString(text));
}

void TEdit::SetReadOnly(bool readOnly) {
  LineEdit(*this).setReadOnly(readOnly);
}
