#include "gui/Label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "gui/AccessibleName.h"
#include "gui/CaptionText.h"
#include "gui/qt/QtBridge.h"

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;

// Painted by hand rather than by QLabel: no margins, no rich text, and "&" is never a mnemonic.
class LabelWidget : public QWidget {
 public:
  LabelWidget(QWidget* parent, const TLabel& label) : QWidget(parent), label(label) { Fit(); }

  const TLabel& label;

  void SetText(const std::string& caption) {
    const QString text = ToQString(caption);
    const QString name = ToQString(AccessibleNameOf(label));
    const bool changed = name != toldName_;
    toldName_ = name;
    text_ = text;
    measured_ = ToQString(LabelMeasuredText(caption));
    Fit();
    update();
    // A reader's copy of the name follows it, the running time's included, so that whatever reads
    // it again reads it as it stands.
    if (changed) {
      QAccessibleEvent event(this, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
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
  QString toldName_;
  QString measured_ = ToQString(LabelMeasuredText({}));
};

// Static text whose name is its caption, or a status line; a plain widget would be a nameless
// filler.
class LabelAccessible : public QAccessibleWidget {
 public:
  explicit LabelAccessible(LabelWidget* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QAccessible::Role role() const override {
    return Label().IsStatus() ? QAccessible::StatusBar : QAccessible::StaticText;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return ToQString(AccessibleNameOf(Label()));
    if (kind == QAccessible::Description) return ToQString(Label().AccessibleDescription());
    return QAccessibleWidget::text(kind);
  }

 private:
  const TLabel& Label() const { return static_cast<LabelWidget*>(widget())->label; }
};

QAccessibleInterface* LabelAccessibleFactory(const QString&, QObject* object) {
  auto* label = dynamic_cast<LabelWidget*>(object);
  return label != nullptr ? new LabelAccessible(label) : nullptr;
}

// Before the widget exists, which a reader may ask for at once; again for each new QApplication,
// which forgets the factories of the last.
LabelWidget* MakeLabelWidget(TForm& owner, const TLabel& label) {
  QAccessible::installFactory(&LabelAccessibleFactory);
  return new LabelWidget(WindowOf(owner), label);
}

}  // namespace

TLabel::TLabel(TForm& owner)
    : TControl(owner, std::make_unique<Impl>(MakeLabelWidget(owner, *this))) {
  StackUnderWindowedControls(*WidgetOf(*this));
}

// Each caption or font change measures the label anew, and may rename the controls it labels.
void TLabel::AdjustBounds() {
  static_cast<LabelWidget*>(WidgetOf(*this))->SetText(caption_);
  if (Owner().Visible()) RefreshAccessibleNames(Owner());
}
