#include "ui/replay_viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include "records/printable_text.h"
#include "ui/about_window.h"
#include "ui/kept_window.h"
#include "ui/name_entry_window.h"
#include "ui/qt_label.h"
#include "ui/qt_message_boxes.h"
#include "ui/records_window.h"
#include "ui/side_labels.h"
#include "ui/video_export.h"

namespace skorvane::ui {

namespace {

// A label that shows nothing: the resume hint of the recorded match, whose
// left button would end the replay.
class QuietLabel final : public Label {
 public:
  void SetText(std::string_view) override {}
  void SetVisible(bool) override {}
  void SetColour(Rgb) override {}
  void Repaint() override {}
};

// The window's labels for the recorded match, the resume hint quiet.
struct ReplayLabels {
  MatchLabels window;
  QuietLabel& quiet;
  Label& operator[](MatchLabel label) {
    return label == MatchLabel::ResumeHint ? quiet : window[label];
  }
};

// The replay's own keys, without Ctrl, Alt or Meta: any other key (Ctrl+Plus,
// F1, F3, an access key) is the window's.
bool IsReplayKey(const QKeyEvent& key) {
  if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
    return false;
  }
  switch (key.key()) {
    case Qt::Key_F2:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_P:
    case Qt::Key_Pause:
    case Qt::Key_Right:
    case Qt::Key_Left:
      return true;
    default:
      return false;
  }
}

}  // namespace

ReplayViewer::ReplayViewer(Parts parts) : parts_(std::move(parts)) {}

ReplayViewer::~ReplayViewer() {
  if (watching_) qApp->removeEventFilter(this);
}

replay::PlaybackResult ReplayViewer::Watch(const replay::Replay& replay,
                                           std::optional<replay::PlayedSide> side) {
  // What the window shows now comes back when the replay ends.
  KeptWindow kept(parts_.window, parts_.renderer);
  QLabel& pauseHint = parts_.window.PauseHint();

  watching_ = true;
  replay_ = &replay;
  side_ = side;
  stopped_ = false;
  sinceInput_.invalidate();
  wall_.start();
  pace_ = replay::PlaybackPace(WallMs());
  // The panel's hints are the replay's: its pause key, and none of the
  // recorded match's resume hint.
  pauseHint.setText(QCoreApplication::translate("MainWindow", "Space/P：一時停止"));
  parts_.window.Label(MatchLabel::ResumeHint).hide();
  ShowNotice();
  qApp->installEventFilter(this);

  players_.reset();
  std::optional<SideLabels> sideLabels;
  MatchLabels labels = parts_.labels;
  if (replay.network) {
    players_ = MatchPlayers{.guest = side == replay::PlayedSide::Guest,
                            .hostName = QString::fromStdString(replay.network->hostName),
                            .guestName = QString::fromStdString(replay.network->guestName)};
    sideLabels.emplace(parts_.labels, players_->guest, players_->FriendName());
    labels = MatchLabels::Of(*sideLabels);
    if (parts_.turn) parts_.turn(players_->guest);
  }
  QuietLabel quiet;
  ReplayLabels shown{labels, quiet};
  replay::PlaybackOutside outside{.labels = MatchLabels::Of(shown),
                                  .drawing = parts_.screen,
                                  .sounds = parts_.sounds,
                                  .view = this};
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
  replay_ = nullptr;
  parts_.window.ReplayNotice().hide();
  parts_.window.ReplayHint().hide();
  if (players_ && parts_.turn) parts_.turn(false);
  kept.PutBack(parts_.screen);
  if (then_) std::exchange(then_, nullptr)();
  return result;
}

double ReplayViewer::WallMs() const { return static_cast<double>(wall_.nsecsElapsed()) / 1e6; }

bool ReplayViewer::WaitUntil(std::int64_t ms) {
  // Calls that are due at once (many at one millisecond, a playback behind
  // its time, or a box's wait skipped) still let the window take its input
  // between them: a look at the window's events at least every few
  // milliseconds.
  if (!sinceInput_.isValid() || sinceInput_.hasExpired(InputEveryMs)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceInput_.start();
  }
  while (!stopped_) {
    const std::optional<double> wait = pace_.WaitFor(ms, WallMs());
    if (wait && *wait <= 0) return true;
    QEventLoop loop;
    waiting_ = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Paused, only a key wakes it.
    if (wait) timer.start(static_cast<int>(std::ceil(*wait)));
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

void ReplayViewer::StopThen(std::function<void()> command) {
  if (!watching_) {
    command();
    return;
  }
  then_ = std::move(command);
  Stop();
}

void ReplayViewer::HeldWhile(const std::function<void()>& run) {
  const bool hold = watching_ && !pace_.Paused();
  if (hold) pace_.TogglePause(WallMs());
  run();
  if (hold && watching_) {
    pace_.TogglePause(WallMs());
    Wake();
  }
}

void ReplayViewer::SaveAsVideo(const std::function<QString()>& ask) {
  if (!watching_ || replay_ == nullptr) return;
  const replay::Replay& replay = *replay_;
  HeldWhile([&] {
    QString path =
        ask ? ask()
            : QFileDialog::getSaveFileName(
                  &parts_.window, QCoreApplication::translate("ReplayViewer", "動画として保存"),
                  QDir::home().filePath(QStringLiteral("skorvane.webm")),
                  QCoreApplication::translate("ReplayViewer", "WebM 動画 (*.webm)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".webm");
    QProgressDialog progress(QCoreApplication::translate("ReplayViewer", "動画を書き出しています…"),
                             QCoreApplication::translate("ReplayViewer", "キャンセル"), 0, 1000,
                             &parts_.window);
    progress.setObjectName(QStringLiteral("videoProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    VideoExportOptions options;
    options.out = QFile::encodeName(path).toStdString();
    options.scale = parts_.zoom ? parts_.zoom() : 1;
    options.soundFolder = parts_.soundFolder;
    options.side = side_;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    options.progress = [&](double done) {
      // The bar and its Cancel a few times a second.
      if (sinceEvents.elapsed() >= 50) {
        progress.setValue(static_cast<int>(done * 1000));
        QCoreApplication::processEvents();
        sinceEvents.restart();
      }
      return !progress.wasCanceled();
    };
    const VideoExportResult result = ExportVideo(replay, options);
    progress.reset();
    if (result.status == VideoExportResult::Status::Failed ||
        result.status == VideoExportResult::Status::Unplayable) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Skorvane!"),
                      QCoreApplication::translate("ReplayViewer", "動画を保存できません: %1")
                          .arg(QString::fromStdString(Printable(result.error))),
                      QMessageBox::Ok, &parts_.window);
      box.setObjectName(QStringLiteral("videoFailed"));
      box.exec();
    }
  });
}

void ReplayViewer::TogglePause() {
  pace_.TogglePause(WallMs());
  ShowNotice();
  Wake();
}

void ReplayViewer::Faster() {
  pace_.Faster(WallMs());
  pace_.SkipBoxes();
  ShowNotice();
  Wake();
}

void ReplayViewer::NormalSpeed() {
  pace_.NormalSpeed(WallMs());
  ShowNotice();
  Wake();
}

void ReplayViewer::ShowNotice() {
  QString notice = QCoreApplication::translate("MainWindow", "REPLAY");
  if (pace_.Paused()) {
    notice += QCoreApplication::translate("ReplayViewer", "（一時停止中）");
  } else if (pace_.Speed() > 1) {
    notice += QStringLiteral(" ×%1").arg(pace_.Speed());
  }
  QLabel& label = parts_.window.ReplayNotice();
  label.setText(notice);
  label.show();
  label.raise();
  parts_.window.ReplayHint().show();
  parts_.window.ReplayHint().raise();
}

bool ReplayViewer::OnGame(const QWidget& widget) const {
  const QWidget& panel = parts_.window.Panel();
  return &widget == &panel || panel.isAncestorOf(&widget);
}

bool ReplayViewer::OfReplay(const QWidget& widget) const {
  const QWidget* top = widget.window();
  return std::any_of(shown_.begin(), shown_.end(),
                     [top](const QPointer<QWidget>& box) { return box.data() == top; });
}

bool ReplayViewer::InWindow(const QWidget& widget) const {
  if (widget.window() != &parts_.window) return false;
  const QWidget* menus = parts_.window.menuBar();
  return &widget != menus && !menus->isAncestorOf(&widget);
}

bool ReplayViewer::ReplayKey(const QWidget& widget, const QKeyEvent& key) const {
  if (!IsReplayKey(key) || QApplication::activePopupWidget() != nullptr) return false;
  return widget.window() == &parts_.window || OfReplay(widget);
}

bool ReplayViewer::eventFilter(QObject* watched, QEvent* event) {
  if (!watching_) return QObject::eventFilter(watched, event);
  // Input comes to a window's QWindow first and to its widget next: the
  // widget decides.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A click on the rink or the panel ends the replay. The replay's boxes
      // and the window's blue around the game take none; the menu bar, the
      // menus and the live game's own windows take theirs.
      if (OnGame(*widget)) {
        Stop();
        return true;
      }
      return OfReplay(*widget) || InWindow(*widget);
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      // The live game takes no pointer while the replay plays.
      return OfReplay(*widget) || InWindow(*widget);
    case QEvent::ShortcutOverride:
      // The replay's keys are its own, not the window's shortcuts (F2, P and
      // Esc); the others' shortcuts work on.
      if (!ReplayKey(*widget, *static_cast<QKeyEvent*>(event))) return false;
      event->accept();
      return true;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!ReplayKey(*widget, *key)) return false;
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
    case QEvent::KeyRelease:
      return ReplayKey(*widget, *static_cast<QKeyEvent*>(event));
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
  pace_.BoxOpened(WallMs());
}

void ReplayViewer::BoxShown(std::string_view text) {
  if (players_) {
    Open(MakeMessageBoxShowing(parts_.window, TextFromSide(text, *players_), parts_.zoom()));
    return;
  }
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
  pace_.BoxClosed();
  if (shown_.empty()) return;
  const QPointer<QWidget> innermost = shown_.back();
  shown_.pop_back();
  (void)name;
  delete innermost.data();
}

}  // namespace skorvane::ui
