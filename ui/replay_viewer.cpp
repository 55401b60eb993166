#include "ui/replay_viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <cmath>

#include "ui/about_window.h"
#include "ui/name_entry_window.h"
#include "ui/qt_label.h"
#include "ui/qt_message_boxes.h"
#include "ui/records_window.h"

namespace skorvane::ui {

namespace {

// What a label shows, to put back.
struct LabelState {
  QString text;
  bool shown;
  QPalette palette;
};

}  // namespace

ReplayViewer::ReplayViewer(Parts parts) : parts_(std::move(parts)) {}

ReplayViewer::~ReplayViewer() {
  if (watching_) qApp->removeEventFilter(this);
}

replay::PlaybackResult ReplayViewer::Watch(const replay::Replay& replay) {
  // What the window shows now comes back when the replay ends.
  const RinkRenderer::Picture picture = parts_.renderer.Take();
  PerMatchLabel<LabelState> labels{};
  for (const MatchLabel which : AllMatchLabels) {
    const QLabel& label = parts_.window.Label(which);
    labels[which] = {label.text(), !label.isHidden(), label.palette()};
  }

  watching_ = true;
  stopped_ = false;
  sinceInput_.invalidate();
  paused_ = false;
  speed_ = 1;
  baseMs_ = 0;
  sinceBase_.start();
  ShowNotice();
  qApp->installEventFilter(this);

  replay::PlaybackOutside outside{
      .labels = parts_.labels, .drawing = parts_.screen, .sounds = parts_.sounds, .view = this};
  // The rink as it stood when the match began: its reset scene.
  outside.readyContext = &parts_.screen;
  outside.ready = [](void* context, const RinkModel& model) {
    RinkModel scene = model;
    PlaceForMatchStart(scene, RinkWidth, RinkHeight);
    static_cast<ScreenRink*>(context)->ResetRinkImage(scene);
  };
  replay::PlaybackResult result = replay::PlayBack(replay, outside);

  qApp->removeEventFilter(this);
  for (const QPointer<QWidget>& widget : shown_) delete widget.data();
  shown_.clear();
  watching_ = false;
  parts_.window.ReplayNotice().hide();
  parts_.window.ReplayHint().hide();
  for (const MatchLabel which : AllMatchLabels) {
    QLabel& label = parts_.window.Label(which);
    label.setText(labels[which].text);
    label.setPalette(labels[which].palette);
    label.setVisible(labels[which].shown);
  }
  parts_.screen.Put(picture);
  parts_.window.Rink().update();
  return result;
}

double ReplayViewer::ReplayNow() const {
  if (paused_) return baseMs_;
  return baseMs_ + static_cast<double>(sinceBase_.nsecsElapsed()) / 1e6 * speed_;
}

void ReplayViewer::Rebase() {
  baseMs_ = ReplayNow();
  sinceBase_.restart();
}

bool ReplayViewer::WaitUntil(std::int64_t ms) {
  // Calls that are due at once (many at one millisecond, or a playback
  // behind its time) still let the window take its input between them: a
  // look at the window's events at least every few milliseconds.
  if (!sinceInput_.isValid() || sinceInput_.hasExpired(InputEveryMs)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceInput_.start();
  }
  while (!stopped_) {
    const double now = ReplayNow();
    if (!paused_ && now >= static_cast<double>(ms)) return true;
    QEventLoop loop;
    waiting_ = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!paused_) {
      const double realMs = (static_cast<double>(ms) - now) / speed_;
      timer.start(static_cast<int>(std::ceil(realMs)));
    }
    loop.exec();
    waiting_ = nullptr;
    sinceInput_.start();
  }
  return false;
}

void ReplayViewer::Wake() {
  if (waiting_ != nullptr) waiting_->quit();
}

void ReplayViewer::Stop() {
  stopped_ = true;
  Wake();
}

void ReplayViewer::TogglePause() {
  Rebase();
  paused_ = !paused_;
  ShowNotice();
  Wake();
}

void ReplayViewer::Faster() {
  Rebase();
  if (speed_ < FastestSpeed) speed_ *= 2;
  ShowNotice();
  Wake();
}

void ReplayViewer::NormalSpeed() {
  Rebase();
  speed_ = 1;
  ShowNotice();
  Wake();
}

void ReplayViewer::ShowNotice() {
  QString notice = QCoreApplication::translate("MainWindow", "REPLAY");
  if (paused_) {
    notice += QCoreApplication::translate("ReplayViewer", "（一時停止中）");
  } else if (speed_ > 1) {
    notice += QStringLiteral(" ×%1").arg(speed_);
  }
  QLabel& label = parts_.window.ReplayNotice();
  label.setText(notice);
  label.show();
  label.raise();
  parts_.window.ReplayHint().show();
  parts_.window.ReplayHint().raise();
}

bool ReplayViewer::eventFilter(QObject* watched, QEvent* event) {
  if (!watching_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      Stop();
      return true;
    case QEvent::ShortcutOverride:
      // No shortcut of the window's fires while watching: the keys are the
      // replay's.
      event->accept();
      return true;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->isAutoRepeat()) return true;
      switch (key->key()) {
        case Qt::Key_F2:
        case Qt::Key_Escape:
          Stop();
          break;
        case Qt::Key_Space:
        case Qt::Key_P:
        case Qt::Key_Pause:
          TogglePause();
          break;
        case Qt::Key_Right:
          Faster();
          break;
        case Qt::Key_Left:
          NormalSpeed();
          break;
        default:
          break;
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

void ReplayViewer::Open(std::unique_ptr<QWidget> widget) {
  // Shown over the window without taking the focus or any input.
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  widget->setWindowModality(Qt::NonModal);
  widget->show();
  shown_.emplace_back(widget.release());
}

void ReplayViewer::BoxShown(std::string_view text) {
  Open(MakeMessageBox(parts_.window, text, parts_.zoom()));
}

void ReplayViewer::WindowShown(replay::RecordedWindow window, const Records& records) {
  const int zoom = parts_.zoom();
  switch (window) {
    case replay::RecordedWindow::NameEntry:
      Open(std::make_unique<NameEntryWindow>(
          parts_.window, [](const std::string&) {}, zoom));
      return;
    case replay::RecordedWindow::Records:
      Open(std::make_unique<RecordsWindow>(records, parts_.window, zoom));
      return;
    case replay::RecordedWindow::About:
      Open(std::make_unique<AboutWindow>(owlFrame_, &parts_.window, zoom));
      return;
  }
}

void ReplayViewer::Closed(std::optional<std::string_view> name) {
  if (shown_.empty()) return;
  const QPointer<QWidget> innermost = shown_.back();
  shown_.pop_back();
  (void)name;
  delete innermost.data();
}

}  // namespace skorvane::ui
