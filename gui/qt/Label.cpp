#include "gui/Label.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
    const QString text = ToQString(caption);
    const bool changed = text != text_;
    text_ = text;
    measured_ = ToQString(LabelMeasuredText(caption));
    Fit();
    update();
    // A screen reader hears a label's new text, the running time's included.
    if (changed) {
      QAccessibleEvent event(this, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
  }

  const QString& Text() const { return text_; }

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

// Static text whose name is its caption; a plain widget would be a nameless filler.
class LabelAccessible : public QAccessibleWidget {
 public:
  explicit LabelAccessible(LabelWidget* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<LabelWidget*>(widget())->Text();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* LabelAccessibleFactory(const QString&, QObject* object) {
  auto* label = dynamic_cast<LabelWidget*>(object);
  return label != nullptr ? new LabelAccessible(label) : nullptr;
}

}  // namespace

TLabel::TLabel(TForm& owner)
    : TControl(owner, std::make_unique<Impl>(new LabelWidget(WindowOf(owner)))) {
  // Again for each new QApplication, which forgets the factories of the last.
  QAccessible::installFactory(&LabelAccessibleFactory);
  StackUnderWindowedControls(*WidgetOf(*this));
}

// Each caption or font change measures the label anew, and may rename the controls it labels.
void TLabel::AdjustBounds() {
  static_cast<LabelWidget*>(WidgetOf(*this))->SetText(caption_);
  if (Owner().Visible()) RefreshAccessibleNames(Owner());
}
