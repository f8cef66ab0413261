#include "gui/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "gui/Boundary.h"
#include "gui/Control.h"
#include "gui/qt/QtBridge.h"

namespace {

// The sizeable frame at 96 dpi: a 4-pixel border on every side and a 19-pixel caption above the
// client area. The outer rectangle is what the windows are designed in; Qt places the client area.
constexpr int kBorder = 4;
constexpr int kCaption = 19;
constexpr int kFrameLeft = kBorder;
constexpr int kFrameTop = kBorder + kCaption;
constexpr int kFrameWidth = 2 * kBorder;
constexpr int kFrameHeight = 2 * kBorder + kCaption;

// A top-level window is a frame named by its caption, not a nameless part of one; one with a
// description is a dialog, which a reader reads out when it opens.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(FormWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

  QAccessible::Role role() const override {
    return Form().AccessibleDescription().empty() ? QAccessible::Window : QAccessible::Dialog;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return ToQString(Form().AccessibleName());
    if (kind == QAccessible::Description) return ToQString(Form().AccessibleDescription());
    return QAccessibleWidget::text(kind);
  }

 private:
  const TForm& Form() const { return static_cast<FormWindow*>(widget())->form; }
};

// What a form announces: a notification that is never shown, whose appearance a reader says.
// It is no child of the window, so that reading the window finds only what it shows.
class AnnouncementAccessible : public QAccessibleInterface {
 public:
  explicit AnnouncementAccessible(FormWindow* window) : window_(window) {}

  void SetText(const QString& text) { text_ = text; }

  bool isValid() const override { return !window_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return window_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(window_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? text_ : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<FormWindow> window_;
  QString text_;
};

// The forms' windows in the order they were last active or asked to be, the latest first.
std::vector<FormWindow*> activeOrder;

void MoveToFront(FormWindow& window) {
  std::erase(activeOrder, &window);
  activeOrder.insert(activeOrder.begin(), &window);
}

QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object) {
  auto* window = dynamic_cast<FormWindow*>(object);
  return window != nullptr ? new FormAccessible(window) : nullptr;
}

}  // namespace

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && onActivate) onActivate();
  return QWidget::event(event);
}

// The title bar's close control does what Close does; the form hides itself, or not at all
// when its close handler fails.
void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  RunAtBoundary(onCloseRequest);
}

bool FormWindow::focusNextPrevChild(bool next) {
  return onTab && onTab(next);
}

TForm::TForm() : impl_(std::make_unique<Impl>(*this)) {
  // Again for each new QApplication, which forgets the factories of the last.
  QAccessible::installFactory(&FormAccessibleFactory);
  FormWindow& window = impl_->window;
  window.setAttribute(Qt::WA_QuitOnClose, false);
  window.setAutoFillBackground(true);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  window.setPalette(palette);
  window.onActivate = [this] {
    MoveToFront(impl_->window);
    if (TControl* target = FocusOnActivation()) {
      WidgetOf(*target)->setFocus(Qt::ActiveWindowFocusReason);
    }
  };
  window.onCloseRequest = [this] { Close(); };
  window.onTab = [this](bool forward) {
    TControl* target = NextInTabOrder(ActiveControl(), forward);
    if (target == nullptr) return false;
    WidgetOf(*target)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  };
  SetFont(TFont{});
}

TForm::~TForm() {
  std::erase(activeOrder, &impl_->window);
}

TForm::Impl::~Impl() {
  if (announcement != 0) QAccessible::deleteAccessibleInterface(announcement);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  impl_->window.setGeometry(left + kFrameLeft, top + kFrameTop, std::max(0, width - kFrameWidth),
                            std::max(0, height - kFrameHeight));
}

int TForm::Left() const {
  return impl_->window.geometry().x() - kFrameLeft;
}
int TForm::Top() const {
  return impl_->window.geometry().y() - kFrameTop;
}
int TForm::Width() const {
  return impl_->window.geometry().width() + kFrameWidth;
}
int TForm::Height() const {
  return impl_->window.geometry().height() + kFrameHeight;
}
int TForm::ClientWidth() const {
  return impl_->window.geometry().width();
}
int TForm::ClientHeight() const {
  return impl_->window.geometry().height();
}

void TForm::ShowCaption() {
  // "[*]" is Qt's modified-marker placeholder; doubled, it shows as written. Qt puts the
  // program's name in a title left empty, so an empty caption is shown as a blank one.
  const QString title = caption_.empty() ? QStringLiteral(" ") : ToQString(caption_);
  impl_->window.setWindowTitle(
      QString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void TForm::SetFont(const TFont& font) {
  impl_->window.setFont(MakeQFont(font));
  ApplyFontColor(impl_->window, font.Color);
}

void TForm::SetIcon(const Picture& icon) {
  impl_->window.setWindowIcon(QIcon(QPixmap::fromImage(MakeQImage(icon))));
}

void TForm::TellAccessibleText() {
  for (QAccessible::Event change : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
    QAccessibleEvent event(&impl_->window, change);
    QAccessible::updateAccessibility(&event);
  }
}

void TForm::Announce(const std::string& text) {
  auto* announcement =
      static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(impl_->announcement));
  if (announcement == nullptr) {
    announcement = new AnnouncementAccessible(&impl_->window);
    impl_->announcement = QAccessible::registerAccessibleInterface(announcement);
  }
  announcement->SetText(ToQString(text));
  QAccessibleEvent event(announcement, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&event);
  if (impl_->announced) impl_->announced(text);
}

void TForm::Show() {
  QWidget& window = impl_->window;
  RefreshAccessibleNames(*this);
  if (window.isMinimized()) {
    window.showNormal();
  } else if (!window.isVisible()) {
    window.show();
  }
  window.raise();
  window.activateWindow();
  MoveToFront(impl_->window);
}

// The form active before this one takes the activation back before this one goes, rather than
// whatever window the desktop picks; not when another form was shown meanwhile and waits for it.
void TForm::Hide() {
  FormWindow& window = impl_->window;
  if (window.isActiveWindow() && !activeOrder.empty() && activeOrder.front() == &window) {
    for (FormWindow* before : activeOrder) {
      if (before != &window && before->isVisible()) {
        before->raise();
        before->activateWindow();
        break;
      }
    }
  }
  std::erase(activeOrder, &window);
  window.hide();
}

bool TForm::Visible() const {
  return impl_->window.isVisible();
}

TControl* TForm::ActiveControl() const {
  return ControlOf(*this, impl_->window.focusWidget());
}
