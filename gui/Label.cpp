#include "gui/Label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "gui/Form.h"
#include "gui/QtBridge.h"

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;

// Painted by hand rather than by QLabel: no margins, no rich text, and "&" is never a mnemonic.
class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(QWidget* parent) : QWidget(parent) { Fit(); }

  const QString& Text() const { return text_; }
  void SetText(const QString& text) {
    text_ = text;
    Fit();
    update();
  }

  // An empty caption is measured as one space, so the label keeps a size.
  void Fit() {
    const QString measured = text_.isEmpty() ? QStringLiteral(" ") : text_;
    resize(QFontMetrics(font()).size(kTextFlags, measured));
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) Fit();
    QWidget::changeEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), kTextFlags, text_);
  }

 private:
  QString text_;
};

}  // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, new LabelWidget(owner.Widget())) {
  StackUnderWindowedControls(*Widget());
}

void TLabel::SetPosition(int left, int top) {
  Widget()->move(left, top);
}

std::string TLabel::Caption() const {
  return FromQString(static_cast<LabelWidget*>(Widget())->Text());
}

void TLabel::SetCaption(const std::string& caption) {
  static_cast<LabelWidget*>(Widget())->SetText(ToQString(caption));
}

void TLabel::AdjustBounds() {
  static_cast<LabelWidget*>(Widget())->Fit();
}
