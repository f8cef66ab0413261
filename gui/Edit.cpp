/*
 * Wraps a QLineEdit as a control; the widget holds the text, which is converted at each read and
 * write.
 */
#include "gui/Edit.h"

#include <QLineEdit>
#include <limits>

#include "gui/Form.h"
#include "gui/QtBridge.h"

namespace {

QLineEdit* MakeLineEdit(TForm& owner) {
  auto* edit = new QLineEdit(owner.Widget());
  // QLineEdit stops at 32767 characters unless told otherwise.
  edit->setMaxLength(std::numeric_limits<int>::max());
  // Keeps the edit out of Qt's own Tab chain, while a click still focuses it.
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, MakeLineEdit(owner)) {}

std::string TEdit::Text() const {
  return FromQString(static_cast<QLineEdit*>(Widget())->text());
}

void TEdit::SetText(const std::string& text) {
  static_cast<QLineEdit*>(Widget())->setText(ToQString(text));
}

void TEdit::SetReadOnly(bool readOnly) {
  static_cast<QLineEdit*>(Widget())->setReadOnly(readOnly);
}
