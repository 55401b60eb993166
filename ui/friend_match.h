#pragma once
// A match against a friend on another machine, played in the main window: the
// rollback session (net/net_session.h) on the window's rink, labels and
// sounds. The host sees the rink as always, the guest sees it turned half a
// turn with its own mallet drawn as the player's; the panel, the boxes and the
// pause notice speak from this player's side (ui/side_words.h).
//
// The window never waits on the network: the session is served from a timer
// every few milliseconds, and everything the match opens here (its boxes, the
// question before leaving, About and Records) opens without a nested loop of
// its own, so the session goes on serving underneath. The only loop inside
// the session is its wait in a box (WaitInBox), and the timer serves the
// session from there too.
//
// What the window's input does meanwhile: the pointer and its buttons, P,
// Pause and Esc go to the match; Help and About pause both and open here;
// Records opens here; a level chosen is kept for the game alone after the
// match; the click on the time left does nothing; Start, Exit and closing the
// window ask "End the match with NAME?" first.
//
// When it has ended, everything the window showed of the game alone is back.

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match/match_input.h"
#include "net/net_session.h"
#include "net/peer_pipe.h"
#include "replay/replay.h"
#include "ui/main_window.h"
#include "ui/rink_renderer.h"
#include "ui/screen_rink.h"
#include "ui/side_labels.h"
#include "ui/side_words.h"

class QEventLoop;
class QLabel;
class QMessageBox;

namespace skorvane::ui {

struct FriendMatchParts {
  MainWindow& window;
  RinkRenderer& renderer;
  ScreenRink& screen;
  SoundCues& sounds;
  MatchLabels labels;  // the window's labels as the match writes them
  // Shows the rink turned with the mallets' pictures changed round (the
  // guest's view), or as usual.
  std::function<void(bool)> turn;
  // This side's own windows: the help page; About and the records, each
  // opened without waiting for it to close.
  std::function<void()> openHelp;
  std::function<void()> openAbout;
  std::function<void()> openRecords;
  // Repaints the rink beneath an overlay label of the rink.
  std::function<void(QLabel&)> repaintBeneath;
  // A steady clock, in ms.
  std::function<std::int64_t()> nowMs;
};

// What the match cost and how it answered, said when it ends.
struct FriendMatchStats {
  std::int64_t ms = 0;        // from the start to the end, on the wall clock
  std::size_t bytesSent = 0;  // the messages this side sent
  net::SessionCounts counts;  // the corrections: rollbacks and ticks played again
  // The own pointer's moves: from the event to its tick played (and drawn).
  std::int64_t answers = 0;
  double answerMeanMs = 0;
  std::int64_t answerP99Ms = 0;  // 99 in 100 were in by then
  std::int64_t answerMostMs = 0;
};

struct FriendMatchResult {
  net::SessionEnd end = net::SessionEnd::None;
  replay::Replay replay;           // the confirmed match, the same on both machines
  bool exit = false;               // the player asked to end the game as well
  std::optional<int> levelChosen;  // a level chosen meanwhile, for the game alone
  FriendMatchStats stats;
};

// One line on how the match went: its end, its length, the corrections, the
// bytes sent and how soon the own pointer was in the rules.
std::string MatchReport(const std::string& friendName, const FriendMatchResult& result);

class FriendMatch final : public QObject, private net::SessionOwner {
 public:
  FriendMatch(FriendMatchParts parts, net::PeerPipe& pipe, net::SessionConfig config,
              MatchPlayers players);
  ~FriendMatch() override;

  // Plays the match; returns once it has ended, its end said and closed, and
  // the link let go of.
  FriendMatchResult Play();

  // The window's input while the match plays.
  void Pointer(const PointerMove& move);
  void Press(const ButtonPress& press);
  void Command(const MatchInput& input);
  // The player left the window (View > Pause when inactive): a pause.
  void Away();
  // Start, Exit or closing the window: asks first; `exit` ends the game too.
  void AskToLeave(bool exit);

  const net::NetSession& Session() const { return *session_; }
  const MatchPlayers& Players() const { return players_; }
  // What the match shows now, for tests: its box (the rules' or the end's),
  // the question before leaving, the waiting notice.
  QMessageBox* OpenBox() const { return box_.data(); }
  QMessageBox* EndBox() const { return endBox_.data(); }
  QMessageBox* Question() const { return question_.data(); }
  QLabel& WaitingNotice() const { return *waiting_; }

 private:
  // SessionOwner.
  void WaitInBox() override;
  void BoxOpened(std::string_view text) override;
  void BoxClosed() override;
  void Waiting(bool on) override;
  void Ended(net::SessionEnd how) override;

  bool Over() const;
  void Serve();
  // The window follows the match: the pointer hidden while the mallets move,
  // the rink's input, the waiting notice, the end.
  void Follow();
  void ShowEnd();
  void ShowPauseNotice();
  // The notices laid out at the zoom shown, and the pause notice's own font
  // at it (the window's; a notice too long for it shows smaller).
  void FollowZoom();
  void FitPauseNotice();
  void UpdateWaiting();

  // The window's drawing and sounds, until the match has ended.
  class UntilEnd;

  FriendMatchParts parts_;
  net::PeerPipe& pipe_;
  net::SessionConfig config_;
  MatchPlayers players_;
  SideLabels labels_;
  MatchLabels matchLabels_;
  std::unique_ptr<UntilEnd> untilEnd_;
  std::unique_ptr<net::NetSession> session_;
  QTimer serve_;
  QEventLoop* loop_ = nullptr;
  int serving_ = 0;                 // Service calls under way
  int waitingInBox_ = 0;            // of them, waiting in a box
  QPointer<QMessageBox> box_;       // the rules' box
  QPointer<QMessageBox> endBox_;    // what ended the match, when the player has not seen it
  QPointer<QMessageBox> question_;  // "End the match with NAME?"
  QLabel* waiting_ = nullptr;       // "Waiting for NAME…" over the rink
  int noticeZoom_ = 0;              // the zoom the notices were laid out at
  QFont pauseFont_;                 // the window's font for the pause notice there
  bool inBox_ = false;              // a box of the rules' is open
  bool leaveToExit_ = false;        // the question was asked by Exit or closing the window
  bool answered_ = false;           // this player closed the rules' box
  bool friendWaited_ = false;       // the session waits for the friend
  bool endHandled_ = false;
  bool endClosed_ = false;      // the end's box, if any, was closed
  std::int64_t closedAt_ = -1;  // when the session let go, for the link's last words
  std::int64_t startedAt_ = 0;
  // The oldest own pointer move not yet in a tick played: when, and the
  // present then.
  std::optional<std::pair<std::int64_t, std::int64_t>> unanswered_;
  double answerTotalMs_ = 0;
  std::vector<std::int64_t> answerSamples_;
  FriendMatchResult result_;
};

}  // namespace skorvane::ui
