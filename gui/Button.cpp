#include "gui/Button.h"

#include <QPushButton>

#include "gui/Form.h"
#include "gui/QtBridge.h"

namespace {

// No caption carries an accelerator: every "&" is shown as written.
QString WithoutMnemonic(const std::string& caption) {
  return ToQString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TButton::TButton(TForm& owner) : TControl(owner, MakePushButton(*owner.Widget(), OnClick)) {}

std::string TButton::Caption() const {
  return FromQString(static_cast<QPushButton*>(Widget())->text().replace(QStringLiteral("&&"),
                                                                         QStringLiteral("&")));
}

void TButton::SetCaption(const std::string& caption) {
  static_cast<QPushButton*>(Widget())->setText(WithoutMnemonic(caption));
}
