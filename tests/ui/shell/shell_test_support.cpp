/*
 * Builds real game windows for the tests and answers the modal windows that would otherwise block
 * them. A test opens the window, queues its steps, then triggers the action; a short timer finds
 * each new modal window from inside whatever event loop is running and hands it to the next step.
 * Steps therefore have to be queued before the action that opens their window.
 */
#include "tests/ui/shell/shell_test_support.h"

#include <cstdio>
#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QMetaObject>
#include <QTest>

namespace skorvane::ui {
namespace {

template <typename Child>
Child& Named(QWidget& window, std::string_view name) {
  const QString objectName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  Child* child = window.findChild<Child*>(objectName);
  if (child == nullptr) {
    // The caller gets a reference, so there is no null to return; a missing name ends the whole
    // test program, not just one test.
    std::fprintf(stderr, "no widget or action named %s in the window\n",
                 objectName.toLatin1().constData());
    std::abort();
  }
  return *child;
}

}  // namespace

QLabel& LabelNamed(QWidget& window, std::string_view name) { return Named<QLabel>(window, name); }
QAction& ActionNamed(QWidget& window, const char* name) { return Named<QAction>(window, name); }

}  // namespace skorvane::ui

namespace skorvane::ui::testing {

ShellHarness::ShellHarness() = default;
ShellHarness::~ShellHarness() = default;

GameShell& ShellHarness::Open(const std::function<void(ShellOptions&)>& adjust) {
  // The old window goes first, so two never work on the same folder at once. References from an
  // earlier Open end here.
  window_.reset();
  ShellOptions options;
  options.programFolder = folder_.path();
  options.playSounds = false;
  options.openUrl = [this](const QUrl& url) {
    opened_.push_back(url);
    return true;
  };
  options.exitNow = [this] { ++exits_; };
  // Runs after the defaults are set, so a test can override any of them.
  if (adjust) adjust(options);
  window_ = std::make_unique<GameShell>(options);
  window_->SetUpAtLevelZero();
  window_->Window().show();
  (void)QTest::qWaitForWindowExposed(&window_->Window());
  return *window_;
}

ModalScript::ModalScript() {
  poll_.setInterval(2);
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  poll_.start();
}

ModalScript::~ModalScript() = default;

ModalScript& ModalScript::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

void ModalScript::ClickOk(QWidget& modal) {
  // A message box is also a QDialog, so it is tried first; one without an OK button falls through
  // to accept().
  if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
      return;
    }
  }
  if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
    dialog->accept();
    return;
  }
  modal.close();
}

void ModalScript::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // A box may open at the address of the one before it: mark what was handled.
  if (modal == nullptr || modal->property("skorvaneScripted").toBool()) return;
  // Marked before the step runs, since a step that starts an event loop lets the timer call Poll
  // again on the same window.
  modal->setProperty("skorvaneScripted", true);
  QString name = modal->objectName();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) name = box->text();
  if (steps_.empty()) {
    seen_.push_back(QStringLiteral("unexpected: ") + name);
    ClickOk(*modal);
    return;
  }
  seen_.push_back(name);
  // Taken off the queue before it runs, so Done() is already true during the last step.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step(*modal);
}

// QRect's bottom and right are inclusive: top 0 and height 10 end at 9. An empty area counts as
// the same.
bool SameInside(const QImage& a, const QImage& b, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  return true;
}

void FireTimeout(QTimer& timer) {
  // The signal is private to QTimer; its meta-method still delivers it.
  const bool sent = QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
  Q_ASSERT(sent);
  (void)sent;
}

bool ProcessUntil(const std::function<bool()>& done, int limitMs) {
  if (done()) return true;
  QEventLoop loop;
  bool held = false;
  QTimer check;
  check.setInterval(1);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) {
      held = true;
      loop.quit();
    }
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.quit(); });
  check.start();
  guard.start(limitMs);
  loop.exec();
  // The last done() catches a condition that came true between the final check and the time limit.
  return held || done();
}

}  // namespace skorvane::ui::testing
