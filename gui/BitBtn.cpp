#include "gui/BitBtn.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "gui/Form.h"
#include "gui/QtBridge.h"
#include "pictures/Picture.h"

TBitBtn::TBitBtn(TForm& owner) : TControl(owner, MakePushButton(*owner.Widget(), OnClick)) {}

// One picture; QIcon derives the disabled look from it through the style.
void TBitBtn::SetGlyph(const Picture& glyph) {
  auto* button = static_cast<QPushButton*>(Widget());
  const QPixmap pixmap = QPixmap::fromImage(MakeQImage(glyph));
  button->setIcon(QIcon(pixmap));
  button->setIconSize(pixmap.size());
}
