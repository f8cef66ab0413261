#include "gui/BitBtn.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "gui/qt/QtBridge.h"
#include "pictures/Picture.h"

TBitBtn::TBitBtn(TForm& owner)
    : TControl(owner, std::make_unique<Impl>(MakePushButton(*WindowOf(owner), OnClick))) {}

// One picture; QIcon derives the disabled look from it through the style.
void TBitBtn::SetGlyph(const Picture& glyph) {
  auto* button = static_cast<QPushButton*>(WidgetOf(*this));
  const QPixmap pixmap = QPixmap::fromImage(MakeQImage(glyph));
  button->setIcon(QIcon(pixmap));
  button->setIconSize(pixmap.size());
}
