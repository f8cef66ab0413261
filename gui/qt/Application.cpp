#include "gui/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QString>
#include <cstdlib>
#include <functional>

#include "gui/Form.h"
#include "gui/qt/QtBridge.h"

std::string PreferredQtPlatform(const std::function<const char*(const char*)>& environment) {
  const auto given = [&environment](const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
  };
  if (given("WAYLAND_DISPLAY") && !given("QT_QPA_PLATFORM") && given("DISPLAY")) return "xcb";
  return {};
}

struct TApplication::Impl {
  // The program takes no command line, so Qt is shown none: only the program's name, kept as
  // long as the QApplication that reads it.
  std::string argv0;
  int qtArgc = 1;
  char* qtArgv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> ownedQtApplication;
  bool terminated = false;
  QEventLoop* loop = nullptr;
  std::vector<QMessageBox*> openReports;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
  // Tests make one QApplication for the whole binary and a TApplication per case.
  if (argc > 0 && argv != nullptr && argv[0] != nullptr) impl_->argv0 = argv[0];
  if (QApplication::instance() == nullptr) {
    // On a Wayland desktop the compositor places every window; through XWayland they open where
    // they are designed to. Only when the user has chosen no platform.
    const std::string platform = PreferredQtPlatform(std::getenv);
    if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    impl_->qtArgv[0] = impl_->argv0.data();
    impl_->ownedQtApplication = std::make_unique<QApplication>(impl_->qtArgc, impl_->qtArgv);
  }
  QApplication::setStyle(QStringLiteral("Fusion"));
  // Only the main form's closing ends the program; hiding the last window does not.
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
}

TApplication::~TApplication() {
  ReleaseForms();
}

// Style, palette and fonts are set up when the object is made, before any form exists.
void TApplication::Initialize() {}

void TApplication::Run() {
  if (mainForm_ == nullptr || impl_->terminated) return;
  mainForm_->Show();
  if (impl_->terminated) return;
  // A loop of our own rather than QApplication::exec: QCoreApplication::exit would leave Qt
  // refusing every later nested loop in the process, including an error report's.
  QEventLoop loop;
  impl_->loop = &loop;
  loop.exec();
  impl_->loop = nullptr;
}

void TApplication::Terminate() {
  impl_->terminated = true;
  // The program ends at once, also from under an error report's box.
  for (QMessageBox* box : impl_->openReports) box->done(QMessageBox::Ok);
  if (impl_->loop != nullptr) impl_->loop->exit(0);
}

std::string TApplication::ProgramFilePath() const {
  const QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? impl_->argv0 : FromQString(path);
}

namespace {

// The window the report belongs to: the active form's, else the main form's while it shows.
QWidget* ReportOwner(const TForm* mainForm) {
  if (auto* active = dynamic_cast<FormWindow*>(QApplication::activeWindow())) return active;
  if (mainForm != nullptr && mainForm->Visible()) return WindowOf(*mainForm);
  return nullptr;
}

}  // namespace

void TApplication::ShowReportBox(const std::string& caption, const std::string& text) {
  // Owned by its form, the box opens centred over it, moves and minimises with it.
  QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok,
                  ReportOwner(mainForm_));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // Fusion puts an icon on dialog buttons; a message box's OK carries none.
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
  impl_->openReports.push_back(&box);
  box.exec();
  std::erase(impl_->openReports, &box);
}
