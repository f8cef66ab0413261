#include "gui/Label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "gui/CaptionText.h"
#include "gui/qt/QtBridge.h"

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;

// Painted by hand rather than by QLabel: no margins, no rich text, and "&" is never a mnemonic.
class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(QWidget* parent) : QWidget(parent) { Fit(); }

  void SetText(const std::string& caption) {
    text_ = ToQString(caption);
    measured_ = ToQString(LabelMeasuredText(caption));
    Fit();
    update();
  }

  void Fit() { resize(QFontMetrics(font()).size(kTextFlags, measured_)); }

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
  QString measured_ = ToQString(LabelMeasuredText({}));
};

}  // namespace

TLabel::TLabel(TForm& owner)
    : TControl(owner, std::make_unique<Impl>(new LabelWidget(WindowOf(owner)))) {
  StackUnderWindowedControls(*WidgetOf(*this));
}

// Each caption or font change measures the label anew.
void TLabel::AdjustBounds() {
  static_cast<LabelWidget*>(WidgetOf(*this))->SetText(caption_);
}
