#include "ui/friend_match.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <variant>

#include "ui/box_opening.h"
#include "ui/kept_window.h"
#include "ui/qt_message_boxes.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

// How often the session is served: well inside a tick, so that the own
// mallet's input is in the next tick and the friend's packets are read soon.
constexpr int ServeEveryMs = 4;
// How long the link is kept after the match, for its last words to go out.
constexpr std::int64_t LinkLingerMs = 1500;
// The own pointer's answers kept for their 99th percentile: a move every
// tick for an hour.
constexpr std::size_t MostAnswerSamples = 144000;
// Where the waiting notice stands over the rink, in the player's half.
const QRect WaitingNoticeAt(0, 276, 240, 34);

// `value` with one decimal.
std::string Tenths(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

std::string MatchReport(const std::string& friendName, const FriendMatchResult& result) {
  const FriendMatchStats& stats = result.stats;
  std::string line = "the match with " + friendName + " ended (" + net::Describe(result.end) +
                     ") after " + Tenths(static_cast<double>(stats.ms) / 1000.0) +
                     " s: " + std::to_string(stats.counts.rollbacks) + " corrections, " +
                     std::to_string(stats.counts.ticksAgain) + " ticks played again, at most " +
                     std::to_string(stats.counts.deepest) + " at once; ";
  const double seconds = static_cast<double>(std::max<std::int64_t>(stats.ms, 1)) / 1000.0;
  line += Tenths(static_cast<double>(stats.bytesSent) / 1000.0 / seconds) + " kB/s sent";
  if (stats.answers > 0) {
    line += "; the own pointer was in the rules " + Tenths(stats.answerMeanMs) +
            " ms after its move on average, 99 in 100 within " + std::to_string(stats.answerP99Ms) +
            " ms, " + std::to_string(stats.answerMostMs) + " ms at most";
  }
  return line;
}

// What the rules do after the end, under a box the end left open (the goal
// counted, the next serve drawn), is no part of the match: it is neither
// drawn nor heard.
class FriendMatch::UntilEnd final : public RinkDrawing, public SoundCues {
 public:
  UntilEnd(RinkDrawing& drawing, SoundCues& sounds, std::function<bool()> ended)
      : drawing_(drawing), sounds_(sounds), ended_(std::move(ended)) {}
  void DrawPuck(float x, float y) override {
    if (!ended_()) drawing_.DrawPuck(x, y);
  }
  void DrawPuckOn(Surface surface, float x, float y) override {
    if (!ended_()) drawing_.DrawPuckOn(surface, x, y);
  }
  void DrawMallet(int index, float newX, float newY, float prevX, float prevY) override {
    if (!ended_()) drawing_.DrawMallet(index, newX, newY, prevX, prevY);
  }
  void RedrawRink(const RinkModel& model) override {
    if (!ended_()) drawing_.RedrawRink(model);
  }
  void ResetRinkImage(const RinkModel& model) override {
    if (!ended_()) drawing_.ResetRinkImage(model);
  }
  void DrawFaceOff(const RinkModel& model) override {
    if (!ended_()) drawing_.DrawFaceOff(model);
  }
  void Play(SoundCue cue) override {
    if (!ended_()) sounds_.Play(cue);
  }

 private:
  RinkDrawing& drawing_;
  SoundCues& sounds_;
  std::function<bool()> ended_;
};

FriendMatch::FriendMatch(FriendMatchParts parts, net::PeerPipe& pipe, net::SessionConfig config,
                         MatchPlayers players)
    : parts_(std::move(parts)),
      pipe_(pipe),
      config_(std::move(config)),
      players_(std::move(players)),
      labels_(
          parts_.labels, players_.guest, players_.FriendName(), [this] { return Over(); },
          [this] { ShowPauseNotice(); }),
      matchLabels_(MatchLabels::Of(labels_)),
      untilEnd_(
          std::make_unique<UntilEnd>(parts_.screen, parts_.sounds, [this] { return Over(); })) {
  config_.side = players_.guest ? net::Side::Guest : net::Side::Host;
  config_.hostName = players_.hostName.toStdString();
  config_.guestName = players_.guestName.toStdString();
  serve_.setInterval(ServeEveryMs);
  serve_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&serve_, &QTimer::timeout, this, [this] { Serve(); });

  QLabel& idle = parts_.window.Label(MatchLabel::IdlePrompt);
  waiting_ = new QLabel(&parts_.window.Rink());
  waiting_->setObjectName(QStringLiteral("waiting-notice"));
  waiting_->setAlignment(Qt::AlignCenter);
  waiting_->setPalette(idle.palette());
  waiting_->setAutoFillBackground(idle.autoFillBackground());
  waiting_->setAttribute(Qt::WA_TransparentForMouseEvents);
  waiting_->setTextFormat(Qt::PlainText);
  waiting_->hide();
}

FriendMatch::~FriendMatch() {
  delete box_.data();
  delete endBox_.data();
  delete question_.data();
  delete waiting_;
}

FriendMatchResult FriendMatch::Play() {
  MainWindow& window = parts_.window;
  KeptWindow kept(window, parts_.renderer);
  QLabel& pauseNotice = window.Label(MatchLabel::PauseNotice);
  const bool rinkInput = window.Rink().TakesInput();
  parts_.turn(players_.guest);
  net::SessionOwner& owner = *this;
  session_ = std::make_unique<net::NetSession>(
      config_, pipe_, owner,
      net::SessionPorts{
          .labels = &matchLabels_, .drawing = untilEnd_.get(), .sounds = untilEnd_.get()});
  FollowZoom();
  startedAt_ = parts_.nowMs();
  session_->Start(startedAt_);
  Follow();
  QEventLoop loop;
  loop_ = &loop;
  serve_.start();
  loop.exec();
  loop_ = nullptr;
  serve_.stop();

  delete box_.data();
  delete endBox_.data();
  delete question_.data();
  waiting_->hide();
  pauseNotice.setFont(pauseFont_);
  window.Rink().SetPointerHidden(false);
  window.Rink().SetTakesInput(rinkInput);
  parts_.turn(false);
  kept.PutBack(parts_.screen);
  result_.end = session_->End();
  result_.replay = session_->Recording();
  FriendMatchStats& stats = result_.stats;
  stats.ms = parts_.nowMs() - startedAt_;
  stats.bytesSent = pipe_.BytesSent();
  stats.counts = session_->Counts();
  if (stats.answers > 0) stats.answerMeanMs = answerTotalMs_ / static_cast<double>(stats.answers);
  if (!answerSamples_.empty()) {
    const auto p99 = answerSamples_.begin() +
                     static_cast<std::ptrdiff_t>((answerSamples_.size() - 1) * 99 / 100);
    std::nth_element(answerSamples_.begin(), p99, answerSamples_.end());
    stats.answerP99Ms = *p99;
  }
  return result_;
}

bool FriendMatch::Over() const { return session_ != nullptr && session_->Over(); }

void FriendMatch::Serve() {
  // Inside the session only from its wait in a box: there the timer serves
  // it as the box's own wait does.
  if (serving_ != waitingInBox_) return;
  ++serving_;
  session_->Service(parts_.nowMs());
  --serving_;
  if (unanswered_ && session_->Present() > unanswered_->second) {
    const std::int64_t ms = parts_.nowMs() - unanswered_->first;
    FriendMatchStats& stats = result_.stats;
    ++stats.answers;
    answerTotalMs_ += static_cast<double>(ms);
    if (answerSamples_.size() < MostAnswerSamples) answerSamples_.push_back(ms);
    stats.answerMostMs = std::max(stats.answerMostMs, ms);
    unanswered_.reset();
  }
  Follow();
}

void FriendMatch::WaitInBox() {
  ++waitingInBox_;
  QEventLoop loop;
  QTimer::singleShot(ServeEveryMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
  --waitingInBox_;
  session_->Service(parts_.nowMs());
}

void FriendMatch::Follow() {
  const headless::HeadlessKit& kit = session_->Kit();
  RinkView& rink = parts_.window.Rink();
  // As in the game alone: the pointer hidden over the rink while the
  // mallets follow it, the rink taking input while a match is in play.
  rink.SetPointerHidden(!session_->Over() && kit.simulationTimer.IsEnabled());
  if (!session_->Over()) rink.SetTakesInput(kit.shell.rinkInput);
  FollowZoom();
  if (session_->Over() && !endHandled_) {
    endHandled_ = true;
    ShowEnd();
  }
  if (!endHandled_) return;
  const std::int64_t now = parts_.nowMs();
  if (session_->Closed() && closedAt_ < 0) closedAt_ = now;
  if (closedAt_ < 0) return;
  // The link's last words (the bye, the disconnect) go out while it is read.
  const bool linkDone = pipe_.Gone() || now - closedAt_ >= LinkLingerMs;
  if (!linkDone) {
    while (pipe_.Receive()) {
    }
  }
  if (linkDone && endClosed_ && loop_ != nullptr) loop_->quit();
}

void FriendMatch::ShowEnd() {
  delete question_.data();
  delete box_.data();
  inBox_ = false;
  answered_ = false;
  friendWaited_ = false;
  UpdateWaiting();
  const QString text = EndMessage(session_->End(), players_.FriendName(), session_->DesyncTick());
  if (text.isEmpty()) {
    endClosed_ = true;
    return;
  }
  endBox_ = MakeMessageBoxShowing(parts_.window, text, parts_.window.Zoom()).release();
  endBox_->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(endBox_, &QDialog::finished, this, [this] { endClosed_ = true; });
  PrepareBoxOpening(*endBox_, parts_.window);
  endBox_->open();
}

void FriendMatch::BoxOpened(std::string_view text) {
  inBox_ = true;
  answered_ = false;
  unanswered_.reset();  // a box holds every input: no answer to measure
  delete box_.data();
  // A question not yet answered gives way to the box; F2 asks again over it.
  delete question_.data();
  leaveToExit_ = false;
  box_ = MakeMessageBoxShowing(parts_.window, TextFromSide(text, players_), parts_.window.Zoom())
             .release();
  box_->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box_, &QDialog::finished, this, [this] {
    if (!inBox_ || answered_ || session_->Over()) return;
    answered_ = true;
    session_->LocalInput(BoxAnswered{});
    UpdateWaiting();
  });
  PrepareBoxOpening(*box_, parts_.window);
  box_->open();
}

void FriendMatch::BoxClosed() {
  inBox_ = false;
  answered_ = false;
  delete box_.data();  // still open only when the match ended under it
  UpdateWaiting();
}

void FriendMatch::Waiting(bool on) {
  friendWaited_ = on;
  UpdateWaiting();
}

void FriendMatch::Ended(net::SessionEnd) { UpdateWaiting(); }

void FriendMatch::UpdateWaiting() {
  const bool show =
      session_ != nullptr && !session_->Over() && (friendWaited_ || (inBox_ && answered_));
  if (show == waiting_->isVisible()) return;
  if (show) {
    waiting_->setText(WaitingFor(players_.FriendName()));
    waiting_->raise();
  }
  waiting_->setVisible(show);
  if (parts_.repaintBeneath) parts_.repaintBeneath(*waiting_);
}

void FriendMatch::FollowZoom() {
  const int zoom = parts_.window.Zoom();
  if (zoom == noticeZoom_) return;
  noticeZoom_ = zoom;
  // The window has just laid its labels out at this zoom, fonts included.
  QLabel& pauseNotice = parts_.window.Label(MatchLabel::PauseNotice);
  pauseFont_ = pauseNotice.font();
  QFont font = parts_.window.Label(MatchLabel::IdlePrompt).font();
  font.setPointSizeF(font.pointSizeF() * 2 / 3);
  waiting_->setFont(font);
  waiting_->setGeometry(Zoomed(WaitingNoticeAt, zoom));
  FitPauseNotice();
}

void FriendMatch::ShowPauseNotice() {
  FollowZoom();
  parts_.labels[MatchLabel::PauseNotice].SetText(Caption(PausedBy(session_->Applying(), players_)));
  FitPauseNotice();
}

void FriendMatch::FitPauseNotice() {
  QLabel& notice = parts_.window.Label(MatchLabel::PauseNotice);
  QFont font = pauseFont_;
  const int room = notice.width() - 2 * noticeZoom_;
  // Down to a third of its size, a point at a time.
  const double least = font.pointSizeF() / 3;
  while (font.pointSizeF() > least && QFontMetrics(font).horizontalAdvance(notice.text()) > room) {
    font.setPointSizeF(font.pointSizeF() - 1);
  }
  notice.setFont(font);
}

void FriendMatch::Pointer(const PointerMove& move) {
  if (session_ == nullptr) return;
  session_->LocalInput(move);
  // Measured while the mallets move: a box or a pause holds every input.
  if (!unanswered_ && !session_->Over() && !inBox_ && session_->Kit().simulationTimer.IsEnabled())
    unanswered_.emplace(parts_.nowMs(), session_->Present());
}

void FriendMatch::Press(const ButtonPress& press) {
  if (session_ != nullptr) session_->LocalInput(press);
}

void FriendMatch::Command(const MatchInput& input) {
  if (session_ == nullptr) return;
  if (std::holds_alternative<StartCommand>(input)) {
    AskToLeave(false);
  } else if (std::holds_alternative<HelpCommand>(input)) {
    session_->LocalInput(input);  // pauses both
    // As alone, no help during a countdown: the rules take none then.
    if (parts_.openHelp && !session_->Kit().countdownTimer.IsEnabled()) parts_.openHelp();
  } else if (std::holds_alternative<AboutCommand>(input)) {
    session_->LocalInput(input);
    if (parts_.openAbout) parts_.openAbout();
  } else if (std::holds_alternative<RecordsCommand>(input)) {
    if (parts_.openRecords) parts_.openRecords();
  } else if (const auto* level = std::get_if<LevelCommand>(&input)) {
    // For the game alone, once the match is over.
    if (level->level >= 0 && level->level < LevelCount) {
      result_.levelChosen = level->level;
      parts_.window.ShowLevelChosen(level->level);
    }
  } else if (std::holds_alternative<PauseKey>(input) ||
             std::holds_alternative<PauseRequest>(input)) {
    session_->LocalInput(input);
  }
  // The click on the time left does nothing between two players.
}

void FriendMatch::Away() {
  if (session_ == nullptr || !parts_.window.PauseWhenInactive()) return;
  // A box or window of the game's own is no leaving.
  if (QApplication::activeModalWidget() != nullptr) return;
  session_->LocalInput(PauseRequest{});
}

void FriendMatch::AskToLeave(bool exit) {
  if (session_ == nullptr) return;
  if (session_->Over()) {
    result_.exit = result_.exit || exit;
    return;
  }
  leaveToExit_ = leaveToExit_ || exit;
  if (question_ != nullptr) {
    question_->raise();
    question_->activateWindow();
    return;
  }
  question_ = new QMessageBox(
      QMessageBox::Question, QString::fromUtf8(MessageBoxTitle),
      EndMatchQuestion(players_.FriendName()), QMessageBox::Yes | QMessageBox::No,
      // Over the rules' box, when one is open: a box
      // answered first would stand in its way.
      box_ != nullptr ? static_cast<QWidget*>(box_.data()) : static_cast<QWidget*>(&parts_.window));
  question_->setTextFormat(Qt::PlainText);
  question_->setDefaultButton(QMessageBox::No);
  if (parts_.window.Zoom() > 1)
    question_->setFont(ZoomedFont(question_->font(), parts_.window.Zoom()));
  question_->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(question_.data(), &QDialog::finished, this, [this](int answer) {
    const bool exit = std::exchange(leaveToExit_, false);
    if (answer != QMessageBox::Yes || session_->Over()) return;
    result_.exit = result_.exit || exit;
    session_->Leave();
  });
  PrepareBoxOpening(*question_, parts_.window);
  question_->open();
}

}  // namespace skorvane::ui
