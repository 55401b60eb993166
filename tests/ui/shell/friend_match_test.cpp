// A match against a friend in the main window. The friend is a session of its
// own, the host, over a real ENet link on localhost, served from the same
// event loop as the window; the window joins it through Play a Friend, as a
// player does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "match/match_input.h"
#include "net/enet_link.h"
#include "net/enet_pipe.h"
#include "net/local_hello.h"
#include "net/net_session.h"
#include "replay/replay_text.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/friend_match.h"
#include "ui/side_labels.h"
#include "ui/side_words.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ProcessUntil;
using testing::ShellHarness;

constexpr int WaitMs = 8000;  // a guard against a hang; the link answers in milliseconds

// The friend who hosts: listens, and once the window has joined plays its
// side of the match.
class FriendHost final : public net::SessionOwner {
 public:
  explicit FriendHost(std::string name) : name_(std::move(name)) {
    std::string error;
    link_ = net::EnetLink::Listen(net::LocalHello(name_), 0, error);
    EXPECT_NE(link_, nullptr) << error;
    clock_.start();
    QObject::connect(&serve_, &QTimer::timeout, [this] { Serve(); });
    serve_.start(2);
  }
  ~FriendHost() override { serve_.stop(); }

  std::string Address() const { return "127.0.0.1:" + std::to_string(link_->Port()); }
  // The friend's program hangs: nothing more is read or sent.
  void Freeze() { serve_.stop(); }
  net::NetSession* Session() { return session_.get(); }

 private:
  void Serve() {
    if (session_ == nullptr) {
      while (std::optional<net::LinkEvent> event = link_->Poll(0)) {
        if (event->kind != net::LinkEvent::Kind::Joined) continue;
        net::SessionConfig config;
        config.side = net::Side::Host;
        config.hostName = name_;
        config.guestName = event->hello.name;
        pipe_ = std::make_unique<net::EnetPipe>(*link_);
        session_ = std::make_unique<net::NetSession>(config, *pipe_, *this);
        session_->Start(clock_.elapsed());
        return;
      }
      return;
    }
    if (session_->Closed()) {
      while (pipe_->Receive()) {
      }
      return;
    }
    session_->Service(clock_.elapsed());
  }
  void WaitInBox() override { QCoreApplication::processEvents(); }
  // The friend closes every box at once.
  void BoxOpened(std::string_view) override { session_->LocalInput(BoxAnswered{}); }

  std::string name_;
  std::unique_ptr<net::EnetLink> link_;
  std::unique_ptr<net::EnetPipe> pipe_;
  std::unique_ptr<net::NetSession> session_;
  QElapsedTimer clock_;
  QTimer serve_;
};

class FriendMatchTest : public ::testing::Test {
 protected:
  FriendMatchTest() : FriendMatchTest(nullptr) {}
  explicit FriendMatchTest(const std::function<void(ShellOptions&)>& adjust)
      : game_(shell_.Open(adjust)) {}

  // Joins the host as Kai; `during` runs once the match shows in the window,
  // and returns when it has ended.
  void Join(FriendHost& host, const std::function<void()>& during) {
    // Run from inside the match's own loop, once it plays.
    QTimer look;
    bool ran = false;
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (ran || game_.MatchWithFriend() == nullptr || host.Session() == nullptr) return;
      ran = true;
      look.stop();
      during();
      // A test that stopped short still ends its match.
      if (!host.Session()->Over()) host.Session()->Leave();
    });
    look.start(5);
    game_.PlayFriend(
        FriendStart{.host = false, .port = net::DefaultPort, .address = host.Address()},
        [](FriendDialogOptions& options) { options.name = "Kai"; });
    EXPECT_TRUE(ran);
  }

  QString Shown(MatchLabel label) { return game_.Window().Label(label).text(); }

  ShellHarness shell_;
  GameShell& game_;
};

TEST_F(FriendMatchTest, TheGuestPlaysFromItsSideUntilTheHostLeavesThenTheGameAloneComesBack) {
  FriendHost host("Hana");
  const QString levelBefore = Shown(MatchLabel::LevelName);
  ModalScript script;
  script.Then([](QWidget&) {}).ThenOk();  // the dialog joins; "Hana left the match."
  QString levelDuring;
  std::string hostReplay;
  Join(host, [&] {
    FriendMatch& match = *game_.MatchWithFriend();
    EXPECT_TRUE(match.Players().guest);
    // The friend's name where the level is shown; the countdown runs.
    ASSERT_TRUE(ProcessUntil([&] { return match.Session().Present() > 10; }, WaitMs));
    levelDuring = Shown(MatchLabel::LevelName);
    // The guest's rink is turned, its own mallet drawn as the player's.
    EXPECT_TRUE(game_.Window().Rink().Turned());
    EXPECT_TRUE(game_.Renderer().MalletArtSwapped());
    // The window's pointer moves the guest's mallet: mallet 1, turned.
    game_.Window().Rink().PointerMovedAt(QPointF(60, 300) * game_.Zoom());
    ASSERT_TRUE(ProcessUntil(
        [&] { return match.Session().GameState().Match().FriendTarget().X == 180; }, WaitMs));
    EXPECT_EQ(match.Session().GameState().Match().FriendTarget().Y, 100);
    host.Session()->Leave();
    ASSERT_TRUE(ProcessUntil([&] { return host.Session()->Over(); }, WaitMs));
    hostReplay = replay::WriteReplayText(host.Session()->Recording());
  });
  EXPECT_EQ(levelDuring, QStringLiteral("Hana"));
  EXPECT_EQ(
      script.Seen(),
      (std::vector<QString>{QStringLiteral("friendDialog"),
                            EndMessage(net::SessionEnd::FriendLeft, QStringLiteral("Hana"), -1)}));
  // Back in the game alone, as it stood.
  EXPECT_EQ(game_.MatchWithFriend(), nullptr);
  EXPECT_EQ(Shown(MatchLabel::LevelName), levelBefore);
  EXPECT_FALSE(game_.Window().Label(MatchLabel::IdlePrompt).isHidden());
  EXPECT_EQ(game_.Match().State().PlayState, PlayStatus::Idle);
  // The same replay on both machines, this side kept beside it.
  QFile last(QString::fromStdString(game_.Replays().LastPath()));
  ASSERT_TRUE(last.open(QIODevice::ReadOnly));
  EXPECT_EQ(last.readAll().toStdString(), hostReplay);
  EXPECT_EQ(game_.Replays().LastSide(), replay::PlayedSide::Guest);
  EXPECT_FALSE(game_.Window().Rink().Turned());
  EXPECT_FALSE(game_.Renderer().MalletArtSwapped());
  // Watch the last match plays it from this side: turned, the friend named.
  bool turnedInReplay = false;
  QString levelInReplay;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (!game_.Viewer().Watching()) return;
    turnedInReplay = game_.Window().Rink().Turned();
    levelInReplay = Shown(MatchLabel::LevelName);
    game_.Viewer().Stop();
  });
  look.start(5);
  game_.WatchReplay(game_.Replays().LastPath());
  EXPECT_TRUE(turnedInReplay);
  EXPECT_EQ(levelInReplay, QStringLiteral("Hana"));
  EXPECT_FALSE(game_.Window().Rink().Turned());
  EXPECT_EQ(Shown(MatchLabel::LevelName), levelBefore);
  // The name and the address are kept in the settings, and offered again.
  QFile settings(shell_.Folder() + QStringLiteral("/SKORVANE.INI"));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  const QByteArray text = settings.readAll();
  EXPECT_TRUE(text.contains("NAME=Kai")) << text.toStdString();
  EXPECT_TRUE(text.contains(QByteArray("ADDRESS1=") + host.Address().c_str()))
      << text.toStdString();
}

TEST_F(FriendMatchTest, StartAsksFirstAndYesEndsTheMatchForBothWithOneReplay) {
  FriendHost host("Hana");
  ModalScript script;
  script
      .Then([](QWidget&) {})  // the dialog joins
      .Then(
          [](QWidget& modal) { static_cast<QMessageBox&>(modal).button(QMessageBox::No)->click(); })
      .Then([](QWidget& modal) {
        static_cast<QMessageBox&>(modal).button(QMessageBox::Yes)->click();
      });
  std::string hostReplay;
  bool goesOnAfterNo = false;
  Join(host, [&] {
    FriendMatch& match = *game_.MatchWithFriend();
    ASSERT_TRUE(ProcessUntil([&] { return match.Session().Present() > 4; }, WaitMs));
    game_.Window().findChild<QAction*>(QStringLiteral("startAction"))->trigger();
    ASSERT_TRUE(ProcessUntil([&] { return script.Seen().size() == 2; }, WaitMs));
    const std::int64_t present = match.Session().Present();
    ASSERT_TRUE(ProcessUntil([&] { return match.Session().Present() > present + 4; }, WaitMs));
    goesOnAfterNo = !match.Session().Over();
    game_.Window().findChild<QAction*>(QStringLiteral("startAction"))->trigger();
    ASSERT_TRUE(ProcessUntil([&] { return host.Session()->Over(); }, WaitMs));
    EXPECT_EQ(host.Session()->End(), net::SessionEnd::FriendLeft);
    hostReplay = replay::WriteReplayText(host.Session()->Recording());
  });
  EXPECT_TRUE(goesOnAfterNo);
  const QString question = EndMatchQuestion(QStringLiteral("Hana"));
  EXPECT_EQ(script.Seen(),
            (std::vector<QString>{QStringLiteral("friendDialog"), question, question}));
  QFile last(QString::fromStdString(game_.Replays().LastPath()));
  ASSERT_TRUE(last.open(QIODevice::ReadOnly));
  EXPECT_EQ(last.readAll().toStdString(), hostReplay);
  EXPECT_NE(hostReplay.find("left"), std::string::npos);
}

TEST_F(FriendMatchTest, EitherPlayerPausesBothAndTheNoticeSaysWho) {
  FriendHost host("Hana");
  ModalScript script;
  // The dialog joins; a goal's box, should the puck be quicker than the
  // pause; "Hana left the match.".
  script.Then([](QWidget&) {}).ThenOk().ThenOk().ThenOk();
  QString ownPause;
  QString friendsPause;
  Join(host, [&] {
    FriendMatch& match = *game_.MatchWithFriend();
    const MatchController& guest = match.Session().GameState().Match();
    const MatchController& hosts = host.Session()->GameState().Match();
    // Help is taken once the serve is in play (it is ignored in the countdown).
    ASSERT_TRUE(ProcessUntil([&] { return match.Session().Kit().clockTimer.IsEnabled(); }, WaitMs));
    game_.Window().findChild<QAction*>(QStringLiteral("helpAction"))->trigger();
    ASSERT_TRUE(
        ProcessUntil([&] { return hosts.State().PlayState == PlayStatus::Paused; }, WaitMs));
    ASSERT_TRUE(
        ProcessUntil([&] { return guest.State().PlayState == PlayStatus::Paused; }, WaitMs));
    ownPause = game_.Window().Label(MatchLabel::PauseNotice).text();
    EXPECT_EQ(shell_.Opened().size(), 1U);  // the help page, on this side
    // The friend resumes, and pauses.
    host.Session()->LocalInput(PauseKey{});
    ASSERT_TRUE(
        ProcessUntil([&] { return guest.State().PlayState == PlayStatus::Running; }, WaitMs));
    EXPECT_TRUE(game_.Window().Label(MatchLabel::PauseNotice).isHidden());
    host.Session()->LocalInput(PauseKey{});
    ASSERT_TRUE(
        ProcessUntil([&] { return guest.State().PlayState == PlayStatus::Paused; }, WaitMs));
    friendsPause = game_.Window().Label(MatchLabel::PauseNotice).text();
    host.Session()->Leave();
    ASSERT_TRUE(ProcessUntil([&] { return host.Session()->Over(); }, WaitMs));
  });
  EXPECT_EQ(friendsPause, QStringLiteral("Hana さんが一時停止"));
  EXPECT_EQ(ownPause, QStringLiteral("あなたが一時停止"));
  // Back in the game alone, the pause notice as it was.
  EXPECT_TRUE(game_.Window().Label(MatchLabel::PauseNotice).isHidden());
}

// How soon a silent friend is waited for and the match ended, made short.
class SilentFriendTest : public FriendMatchTest {
 protected:
  SilentFriendTest()
      : FriendMatchTest([](ShellOptions& options) {
          options.friendSession = [](net::SessionConfig& config) {
            config.waitingAfterMs = 300;
            config.silentEndAfterMs = 1500;
          };
        }) {}
};

TEST_F(SilentFriendTest, IsWaitedForOverTheRinkThenTheMatchEndsAndSaysSo) {
  FriendHost host("Hana");
  ModalScript script;
  script.Then([](QWidget&) {}).ThenOk();  // the dialog joins; the end
  QString waiting;
  net::SessionEnd end = net::SessionEnd::None;
  Join(host, [&] {
    FriendMatch& match = *game_.MatchWithFriend();
    ASSERT_TRUE(ProcessUntil([&] { return match.Session().Present() > 4; }, WaitMs));
    host.Freeze();
    ASSERT_TRUE(ProcessUntil([&] { return match.WaitingNotice().isVisible(); }, WaitMs));
    waiting = match.WaitingNotice().text();
    ASSERT_TRUE(ProcessUntil([&] { return match.Session().Over(); }, WaitMs));
    end = match.Session().End();
  });
  EXPECT_EQ(waiting, WaitingFor(QStringLiteral("Hana")));
  EXPECT_EQ(end, net::SessionEnd::FriendSilent);
  EXPECT_EQ(script.Seen(), (std::vector<QString>{QStringLiteral("friendDialog"),
                                                 EndMessage(net::SessionEnd::FriendSilent,
                                                            QStringLiteral("Hana"), -1)}));
  EXPECT_FALSE(game_.Window().Label(MatchLabel::IdlePrompt).isHidden());
}

// The rules tell a network match in the host's terms; each window says it
// from its own player's side (host Hana, guest Kai).
struct FromSide {
  const char* rules;
  bool guest;
  const char* shown;
};

TEST(SideWordsTest, TheBoxesSpeakFromEachPlayersSide) {
  const FromSide cases[] = {
      {"You Get it!", false, "あなたの得点です。"},
      {"You Get it!", true, "Hana さんの得点です。"},
      {"You lost!", false, "Kai さんの得点です。"},
      {"You lost!", true, "あなたの得点です。"},
      {"You defeated Level 0!", false, "あなたの勝ちです！"},
      {"You defeated Level 0!", true, "Hana さんの勝ちです。"},
      {"You were defeated by Level 0.", false, "Kai さんの勝ちです。"},
      {"You were defeated by Level 0.", true, "あなたの勝ちです！"},
      {"Time Up\r\n3 - 5", false, "Time Up\n3 - 5"},
      {"Time Up\r\n3 - 5", true, "Time Up\n5 - 3"},
      {"Time Up\r\n7 - 12", true, "Time Up\n12 - 7"},
      // Anything else passes as the game alone shows it.
      {"Time Up\r\nnot a score", true, "Time Up\nnot a score"},
  };
  for (const FromSide& c : cases) {
    const MatchPlayers players{
        .guest = c.guest, .hostName = QStringLiteral("Hana"), .guestName = QStringLiteral("Kai")};
    EXPECT_EQ(TextFromSide(c.rules, players), QString::fromUtf8(c.shown))
        << c.rules << (c.guest ? " (guest)" : " (host)");
  }
}

TEST(SideWordsTest, ThePauseNoticeSaysWhoPaused) {
  const MatchPlayers guest{
      .guest = true, .hostName = QStringLiteral("Hana"), .guestName = QStringLiteral("Kai")};
  const MatchPlayers host{
      .guest = false, .hostName = QStringLiteral("Hana"), .guestName = QStringLiteral("Kai")};
  EXPECT_EQ(PausedBy(net::Side::Host, guest), QStringLiteral("Hana さんが一時停止"));
  EXPECT_EQ(PausedBy(net::Side::Guest, guest), QStringLiteral("あなたが一時停止"));
  EXPECT_EQ(PausedBy(net::Side::Host, host), QStringLiteral("あなたが一時停止"));
  EXPECT_EQ(PausedBy(net::Side::Guest, host), QStringLiteral("Kai さんが一時停止"));
  EXPECT_EQ(PausedBy(std::nullopt, host), QStringLiteral("PAUSE. !!"));
}

// A label that keeps what it was told.
struct KeptLabel final : Label {
  std::string text;
  bool visible = false;
  Rgb colour;
  void SetText(std::string_view t) override { text = std::string(t); }
  void SetVisible(bool v) override { visible = v; }
  void SetColour(Rgb c) override { colour = c; }
  void Repaint() override {}
};

TEST(SideLabelsTest, TheGuestsOwnGoalsShowAtTheBottomAndTheFriendsNameWhereTheLevelIs) {
  for (const bool guest : {false, true}) {
    PerMatchLabel<KeptLabel> window;
    bool ended = false;
    int pauses = 0;
    SideLabels labels(
        MatchLabels::Of(window), guest, QStringLiteral("R&B"), [&] { return ended; },
        [&] { ++pauses; });
    // The rules write the host's goals as the player's.
    labels[MatchLabel::PlayerScore].SetText("3");
    labels[MatchLabel::PlayerScore].SetColour(ScoreMagenta);
    labels[MatchLabel::OpponentScore].SetText("1");
    labels[MatchLabel::LevelName].SetText("Level 0");
    labels[MatchLabel::PauseNotice].SetVisible(true);
    labels[MatchLabel::TimeLeft].SetText("2:59");
    EXPECT_EQ(window[MatchLabel::PlayerScore].text, guest ? "1" : "3");
    EXPECT_EQ(window[MatchLabel::OpponentScore].text, guest ? "3" : "1");
    EXPECT_EQ(window[guest ? MatchLabel::OpponentScore : MatchLabel::PlayerScore].colour,
              ScoreMagenta);
    // An ampersand in the name is shown, not taken for an access key.
    EXPECT_EQ(window[MatchLabel::LevelName].text, "R&&B");
    EXPECT_EQ(window[MatchLabel::TimeLeft].text, "2:59");
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(window[MatchLabel::PauseNotice].visible);
    // After the end nothing more is written.
    ended = true;
    labels[MatchLabel::PlayerScore].SetText("4");
    labels[MatchLabel::PauseNotice].SetVisible(false);
    EXPECT_EQ(window[MatchLabel::PlayerScore].text, guest ? "1" : "3");
    EXPECT_EQ(window[guest ? MatchLabel::OpponentScore : MatchLabel::PlayerScore].text, "3");
    EXPECT_TRUE(window[MatchLabel::PauseNotice].visible);
  }
}

}  // namespace
}  // namespace skorvane::ui
