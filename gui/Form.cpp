#include "gui/Form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/QtBridge.h"

namespace {

// The sizeable frame at 96 dpi: a 4-pixel border on every side and a 19-pixel caption above the
// client area. The outer rectangle is what the windows are designed in; Qt places the client area.
constexpr int kBorder = 4;
constexpr int kCaption = 19;
constexpr int kFrameLeft = kBorder;
constexpr int kFrameTop = kBorder + kCaption;
constexpr int kFrameWidth = 2 * kBorder;
constexpr int kFrameHeight = 2 * kBorder + kCaption;

class FormWindow : public QWidget {
 public:
  std::function<void()> onActivate;
  std::function<void()> onCloseRequest;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && onActivate) onActivate();
    return QWidget::event(event);
  }

  // The title bar's close control does what Close does; the form hides itself, or not at all
  // when its close handler fails.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    RunAtBoundary(onCloseRequest);
  }
};

}  // namespace

struct TForm::Impl {
  struct Entry {
    TControl* control;
    int tabOrder;
  };

  FormWindow window;
  std::string caption;
  std::vector<Entry> controls;

  std::vector<TControl*> TabChain() const {
    std::vector<Entry> ordered;
    for (const Entry& entry : controls) {
      if (entry.tabOrder >= 0) ordered.push_back(entry);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Entry& a, const Entry& b) { return a.tabOrder < b.tabOrder; });
    std::vector<TControl*> chain;
    for (const Entry& entry : ordered) chain.push_back(entry.control);
    return chain;
  }

  static bool CanFocus(const QWidget* widget) {
    return widget != nullptr && widget->isEnabled() && !widget->isHidden() &&
           widget->focusPolicy() != Qt::NoFocus;
  }

  // An activated form gives the focus back to the control that last had it, or, the first time
  // and whenever that one cannot take it, to its first control in Tab order.
  void RestoreFocus() {
    QWidget* target = window.focusWidget();
    if (!CanFocus(target)) {
      target = nullptr;
      for (TControl* control : TabChain()) {
        if (CanFocus(control->Widget())) {
          target = control->Widget();
          break;
        }
      }
    }
    if (target != nullptr) target->setFocus(Qt::ActiveWindowFocusReason);
  }
};

TForm::TForm() : impl_(std::make_unique<Impl>()) {
  QWidget& window = impl_->window;
  window.setAttribute(Qt::WA_QuitOnClose, false);
  window.setAutoFillBackground(true);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  window.setPalette(palette);
  impl_->window.onActivate = [this] { impl_->RestoreFocus(); };
  impl_->window.onCloseRequest = [this] { Close(); };
  SetFont(TFont{});
}

TForm::~TForm() = default;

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

std::string TForm::Caption() const {
  return impl_->caption;
}

void TForm::SetCaption(const std::string& caption) {
  impl_->caption = caption;
  // "[*]" is Qt's modified-marker placeholder; doubled, it shows as written. Qt puts the
  // program's name in a title left empty, so an empty caption is shown as a blank one.
  const QString title = caption.empty() ? QStringLiteral(" ") : ToQString(caption);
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

void TForm::Show() {
  QWidget& window = impl_->window;
  if (window.isMinimized()) {
    window.showNormal();
  } else if (!window.isVisible()) {
    window.show();
  }
  window.raise();
  window.activateWindow();
}

void TForm::Close() {
  if (OnClose) OnClose();
  impl_->window.hide();
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

bool TForm::Visible() const {
  return impl_->window.isVisible();
}

TControl* TForm::ActiveControl() const {
  const QWidget* focused = impl_->window.focusWidget();
  for (const Impl::Entry& entry : impl_->controls) {
    if (entry.control->Widget() == focused) return entry.control;
  }
  return nullptr;
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate();
}

QWidget* TForm::Widget() const {
  return &impl_->window;
}

void TForm::AddControl(TControl* control) {
  impl_->controls.push_back({control, -1});
}

void TForm::RemoveControl(TControl* control) {
  std::erase_if(impl_->controls, [control](const Impl::Entry& e) { return e.control == control; });
}

void TForm::SetControlTabOrder(TControl* control, int order) {
  for (Impl::Entry& entry : impl_->controls) {
    if (entry.control == control) entry.tabOrder = order;
  }
  QWidget* widget = control->Widget();
  if (widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy(Qt::StrongFocus);
  const std::vector<TControl*> chain = impl_->TabChain();
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
  }
}
