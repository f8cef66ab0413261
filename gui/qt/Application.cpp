#include "gui/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QString>

#include "gui/Form.h"
#include "gui/qt/QtBridge.h"

struct TApplication::Impl {
  std::unique_ptr<QApplication> ownedQtApplication;
  std::string argv0;
  bool terminated = false;
  QEventLoop* loop = nullptr;
  std::vector<QMessageBox*> openReports;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
  // Tests make one QApplication for the whole binary and a TApplication per case.
  if (QApplication::instance() == nullptr) {
    impl_->ownedQtApplication = std::make_unique<QApplication>(argc, argv);
  }
  if (argc > 0 && argv != nullptr && argv[0] != nullptr) impl_->argv0 = argv[0];
  QApplication::setStyle(QStringLiteral("Fusion"));
  // Only the main form's closing ends the program; hiding the last window does not.
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
}

TApplication::~TApplication() {
  mainForm_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
  if (Application == this) Application = nullptr;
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

void TApplication::ShowReportBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  impl_->openReports.push_back(&box);
  box.exec();
  std::erase(impl_->openReports, &box);
}
