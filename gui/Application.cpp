#include "gui/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <optional>
#include <stdexcept>

#include "gui/Form.h"
#include "gui/QtBridge.h"

TApplication* Application = nullptr;

namespace {

std::string ProgramBaseName(const std::string& argv0) {
  QString path = QCoreApplication::applicationFilePath();
  if (path.isEmpty()) path = QString::fromLocal8Bit(argv0.c_str());
  QString name = QFileInfo(path).fileName();
  if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
  return FromQString(name);
}

}  // namespace

struct TApplication::Impl {
  std::unique_ptr<QApplication> ownedQtApplication;
  std::string argv0;
  std::optional<std::string> title;
  ErrorReporter reporter;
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

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  TForm* created = form.get();
  forms_.push_back(std::move(form));
  if (mainForm_ == nullptr) mainForm_ = created;
  RunHandler([created] { created->DoCreate(); });
}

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

std::string TApplication::Title() const {
  return impl_->title ? *impl_->title : ProgramBaseName(impl_->argv0);
}

void TApplication::SetTitle(const std::string& title) {
  impl_->title = title;
}

void TApplication::ShowException(const std::exception& error) {
  const std::string caption = Title();
  const std::string text = ErrorReportText(error.what());
  try {
    if (impl_->reporter) {
      impl_->reporter(caption, text);
      return;
    }
    QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    impl_->openReports.push_back(&box);
    box.exec();
    std::erase(impl_->openReports, &box);
  } catch (...) {
    // A report that cannot be shown must not unwind through the event loop.
  }
}

void TApplication::SetErrorReporter(ErrorReporter reporter) {
  impl_->reporter = std::move(reporter);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

std::string ErrorReportText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}
