/*
 * Makes the push button behind TButton and doubles each "&" in its text, which Qt would otherwise
 * take as a shortcut marker.
 */
#include "gui/Button.h"

#include <QPushButton>

#include "gui/CaptionText.h"
#include "gui/qt/QtBridge.h"

TButton::TButton(TForm& owner)
    : TControl(owner, std::make_unique<Impl>(MakePushButton(*WindowOf(owner), OnClick))) {}

void TButton::ShowCaption() {
  static_cast<QPushButton*>(WidgetOf(*this))->setText(ToQString(AmpersandsAsWritten(caption_)));
}
