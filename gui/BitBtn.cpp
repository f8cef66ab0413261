#include "gui/BitBtn.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "gui/Form.h"
#include "gui/QtBridge.h"
#include "pictures/Picture.h"

namespace {

QPushButton* MakeGlyphButton(TForm& owner) {
  auto* button = new QPushButton(owner.Widget());
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setFocusPolicy(Qt::ClickFocus);
  return button;
}

}  // namespace

TBitBtn::TBitBtn(TForm& owner) : TControl(owner, MakeGlyphButton(owner)) {
  QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] {
    const auto handler = OnClick;
    RunAtBoundary(handler);
  });
}

// One picture; QIcon derives the disabled look from it through the style.
void TBitBtn::SetGlyph(const Picture& glyph) {
  auto* button = static_cast<QPushButton*>(Widget());
  const QPixmap pixmap = QPixmap::fromImage(MakeQImage(glyph));
  button->setIcon(QIcon(pixmap));
  button->setIconSize(pixmap.size());
}
