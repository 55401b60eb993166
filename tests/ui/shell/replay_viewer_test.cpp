// Watching a replay in the main window: the REPLAY notice, each way of
// stopping, pausing and speeding up, the recorded boxes shown without taking
// input, the idle rink and its labels as they were afterwards, and no
// records written, not even by a replay of a record.

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "replay/replay_text.h"
#include "replay/verify.h"
#include "tests/replay/recorded_rig.h"
#include "tests/ui/shell/shell_test_support.h"
#include "tests/ui/shell/webm_reader.h"
#include "ui/name_entry_window.h"

namespace skorvane::ui {
namespace {

using testing::SameInside;
using testing::ShellHarness;

// A match cut short by the Level command a few seconds in, its box open for
// a while over the ticks.
replay::Replay CutByLevel() {
  replay::RecordedRig rig(11);
  rig.SetBoxDwell(3000);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(1500);
  rig.Recorder().Apply(LevelCommand{4});
  return rig.kept.at(0);
}

// A whole match won, its record set with a name.
replay::Replay RecordSet() {
  replay::RecordedRig rig(3, "Mika Q");
  for (int match = 0; match < 12; ++match) {
    rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    rig.RunToIdle();
    if (rig.kept.back().claim.record) break;
  }
  return rig.kept.back();
}

class ReplayViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { game_ = &harness_.Open(); }

  std::string Keep(const replay::Replay& replay) {
    std::string path = game_->Replays().LastPath();
    std::filesystem::create_directories(game_->Replays().Folder());
    std::ofstream(path, std::ios::binary) << replay::WriteReplayText(replay);
    return path;
  }

  // Runs `during` once the replay has played `afterMs` of real time, with
  // the viewer watching; the replay itself runs in WatchReplay.
  void Watch(const std::string& path, int afterMs, std::function<void()> during) {
    QTimer::singleShot(afterMs, [this, during = std::move(during)] {
      ASSERT_TRUE(game_->Viewer().Watching());
      during();
    });
    game_->WatchReplay(path);
  }

  struct Shown {
    QImage rink;
    std::vector<QString> texts;
    std::vector<bool> visible;
  };
  Shown Now() {
    Shown shown{game_->Renderer().VisibleRink().copy(), {}, {}};
    MainWindow& w = game_->Window();
    for (const MatchLabel label : AllMatchLabels) {
      shown.texts.push_back(w.Label(label).text());
      shown.visible.push_back(!w.Label(label).isHidden());
    }
    return shown;
  }
  void ExpectAsBefore(const Shown& before) {
    const Shown after = Now();
    EXPECT_TRUE(SameInside(before.rink, after.rink, before.rink.rect()));
    EXPECT_EQ(before.texts, after.texts);
    EXPECT_EQ(before.visible, after.visible);
    EXPECT_TRUE(game_->Window().ReplayNotice().isHidden());
    EXPECT_TRUE(game_->Window().ReplayHint().isHidden());
    EXPECT_FALSE(game_->Viewer().Watching());
    EXPECT_EQ(game_->Match().State().PlayState, PlayStatus::Idle);
  }

  ShellHarness harness_;
  GameShell* game_ = nullptr;
};

TEST_F(ReplayViewerTest, EachWayOfStoppingEndsTheReplayAndLeavesTheIdleRinkAsItWas) {
  const std::string path = Keep(CutByLevel());
  struct Way {
    const char* name;
    std::function<void(MainWindow&)> stop;
  };
  const Way ways[] = {
      {"a click on the rink",
       [](MainWindow& w) { QTest::mouseClick(&w.Rink(), Qt::LeftButton, {}, QPoint(100, 300)); }},
      {"a right click on the panel",
       [](MainWindow& w) { QTest::mouseClick(&w.Panel(), Qt::RightButton, {}, QPoint(10, 300)); }},
      {"F2", [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_F2); }},
      {"Esc", [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const Shown before = Now();
    bool noticed = false;
    Watch(path, 300, [&] {
      MainWindow& w = game_->Window();
      noticed = !w.ReplayNotice().isHidden() && w.ReplayNotice().text().startsWith("REPLAY") &&
                !w.ReplayHint().isHidden();
      way.stop(w);
    });
    EXPECT_TRUE(noticed);
    ExpectAsBefore(before);
  }
  // The live game took none of it: still idle, no match begun by the clicks.
  EXPECT_FALSE(game_->SimulationTimer().IsEnabled());
}

TEST_F(ReplayViewerTest, SpaceOrPPausesTheArrowsSetTheSpeedAndTheRecordedBoxShowsWithoutInput) {
  const std::string path = Keep(CutByLevel());
  const Shown before = Now();
  bool checked = false;
  Watch(path, 100, [&] {
    MainWindow& w = game_->Window();
    ReplayViewer& viewer = game_->Viewer();
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_TRUE(viewer.Paused());
    EXPECT_NE(w.ReplayNotice().text(), QStringLiteral("REPLAY"));
    QTest::keyClick(&w, Qt::Key_P);
    EXPECT_FALSE(viewer.Paused());
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_EQ(viewer.Speed(), 4);
    EXPECT_TRUE(w.ReplayNotice().text().contains(QStringLiteral("4")));
    QTest::keyClick(&w, Qt::Key_Left);
    EXPECT_EQ(viewer.Speed(), 1);
    // At 1.5 s of the match the Level command's box opened; it stays open
    // for 3 s until its answer. The replay goes on once this step has
    // returned, so the box is looked for as it plays.
    auto* poll = new QTimer(&w);
    QObject::connect(poll, &QTimer::timeout, [poll, viewer = &viewer, w = &w, &checked] {
      if (viewer->Shown().empty()) return;
      poll->deleteLater();
      poll->stop();
      auto* box = qobject_cast<QMessageBox*>(viewer->Shown().back().data());
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isVisible());
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      // A key on the box is the replay's, not the box's.
      QTest::keyClick(box, Qt::Key_Right);
      EXPECT_EQ(viewer->Speed(), 2);
      EXPECT_TRUE(box->isVisible());
      checked = true;
      QTest::keyClick(w, Qt::Key_Escape);
    });
    poll->start(10);
  });
  EXPECT_TRUE(checked);
  EXPECT_TRUE(game_->Viewer().Shown().empty());
  ExpectAsBefore(before);
}

TEST_F(ReplayViewerTest, AReplayOfARecordPlaysToItsEndWithoutWritingTheRecords) {
  const replay::Replay won = RecordSet();
  ASSERT_TRUE(won.claim.record);
  const std::string path = Keep(won);
  const QString records = harness_.Folder() + QStringLiteral("/SKORVANE.INI");
  ASSERT_FALSE(QFile::exists(records));
  const Shown before = Now();
  const Records kept = game_->RecordsBook().All();
  Watch(path, 50, [this] {
    for (int i = 0; i < 4; ++i) QTest::keyClick(&game_->Window(), Qt::Key_Right);
  });
  EXPECT_FALSE(QFile::exists(records));
  EXPECT_EQ(game_->RecordsBook().All(), kept);
  ExpectAsBefore(before);
}

TEST_F(ReplayViewerTest, TheGameKeepsEachMatchAndOffersReplaysOnlyWhileNoMatchIsInProgress) {
  QMenu& menu = *game_->Window().findChild<QMenu*>(QStringLiteral("gameMenu"));
  QAction& last = ActionNamed(*game_, "watchLastAction");
  emit menu.aboutToShow();
  EXPECT_FALSE(last.isEnabled());  // nothing kept yet
  emit menu.aboutToHide();

  // A match begun by Start and cut short by Level is kept as the last.
  game_->Inputs().Apply(StartCommand{});
  emit menu.aboutToShow();
  EXPECT_FALSE(last.isEnabled());
  EXPECT_FALSE(game_->Window().findChild<QMenu*>(QStringLiteral("watchRecordMenu"))->isEnabled());
  emit menu.aboutToHide();
  game_->WatchReplay(game_->Replays().LastPath());  // refused in a match
  EXPECT_FALSE(game_->Viewer().Watching());
  testing::ModalScript script;
  script.ThenOk();
  game_->Inputs().Apply(LevelCommand{2});
  ASSERT_EQ(game_->Match().State().PlayState, PlayStatus::Idle);
  const replay::ReadResult kept = game_->Replays().Load(game_->Replays().LastPath());
  ASSERT_TRUE(kept.ok) << kept.error;
  EXPECT_EQ(kept.replay.claim.end, replay::MatchEnd::CutByLevel);
  EXPECT_TRUE(replay::Is<StartCommand>(kept.replay.events.front()));

  Keep(CutByLevel());
  std::ofstream(game_->Replays().RecordPath(3)) << replay::WriteReplayText(CutByLevel());
  emit menu.aboutToShow();
  EXPECT_TRUE(last.isEnabled());
  EXPECT_TRUE(ActionNamed(*game_, "watchRecordAction3").isEnabled());
  EXPECT_FALSE(ActionNamed(*game_, "watchRecordAction2").isEnabled());
  emit menu.aboutToHide();
}

// The digests of the ticks of each match that ended, as --trace-hashes writes
// them.
std::vector<std::vector<std::string>> MatchDigests(const std::string& path) {
  std::vector<std::vector<std::string>> matches;
  std::vector<std::string> current;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line == "match") {
      current.clear();
    } else if (line == "end") {
      matches.push_back(current);
    } else {
      current.push_back(line);
    }
  }
  return matches;
}

TEST(ReplayInTheGame, AWinThatSetsARecordIsKeptWithTheNameTypedAndReplaysTickForTick) {
  ShellHarness harness;
  const std::string played = (harness.Folder() + QStringLiteral("/played.hashes")).toStdString();
  std::int64_t now = 0;  // virtual ms: the recorder's clock
  GameShell& game = harness.Open([&played, &now](ShellOptions& options) {
    options.seed = 3;
    options.traceHashes = played;
    options.nowMs = [&now] { return now; };
  });
  // The boxes are answered as they open; the name entry takes a name.
  QTimer answers;
  QObject::connect(&answers, &QTimer::timeout, [] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* entry = dynamic_cast<NameEntryWindow*>(modal)) {
      entry->NameField().setText(QStringLiteral("Mika Q"));
      entry->OkButton().click();
      return;
    }
    testing::ModalScript::ClickOk(*modal);
  });
  answers.start(2);
  // The match's timers called as fast as they go in virtual time, each when
  // it falls due on its own schedule from its turning on (so the replay's
  // times are ones the timers can give), with a pointer that follows the
  // puck along a guard line.
  struct Scheduled {
    QtTimer& timer;
    bool on = false;
    std::int64_t due = 0;
  };
  Scheduled timers[] = {{game.SimulationTimer()}, {game.CountdownTimer()}, {game.ClockTimer()}};
  const auto noteTurnedOn = [&] {
    for (Scheduled& s : timers) {
      if (s.timer.IsEnabled() && !s.on) s.due = now + s.timer.IntervalMs();
      s.on = s.timer.IsEnabled();
    }
  };
  const std::string recordPath = game.Replays().RecordPath(0);
  for (int match = 0; match < 12 && !std::filesystem::exists(recordPath); ++match) {
    game.Inputs().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
    noteTurnedOn();
    for (long t = 1; game.Match().State().PlayState != PlayStatus::Idle && t < long{20} * 60 * 40;
         ++t) {
      now += SimulationIntervalMs;
      const Puck& puck = game.GameState().Model().puck;
      game.Inputs().Apply(PointerMove{.over = Surface::VisibleRink,
                                      .x = puck.X,
                                      .y = static_cast<float>(puck.Y > 230 ? puck.Y + 12 : 355)});
      while (true) {
        Scheduled* next = nullptr;
        for (Scheduled& s : timers)
          if (s.on && s.due <= now && (next == nullptr || s.due < next->due)) next = &s;
        if (next == nullptr) break;
        next->due = now + next->timer.IntervalMs();
        testing::FireTimeout(const_cast<QTimer&>(next->timer.Underlying()));
        noteTurnedOn();
      }
    }
  }
  answers.stop();
  ASSERT_TRUE(std::filesystem::exists(recordPath)) << "no record in 12 matches";
  EXPECT_TRUE(game.RecordsBook().Text(0).ends_with(" Mika Q")) << game.RecordsBook().Text(0);

  const replay::ReadResult kept = game.Replays().Load(recordPath);
  ASSERT_TRUE(kept.ok) << kept.error;
  EXPECT_EQ(kept.replay.claim.end, replay::MatchEnd::Win);
  EXPECT_EQ(kept.replay.claim.record, game.RecordsBook().Text(0));
  EXPECT_EQ(replay::WriteReplayText(kept.replay),
            replay::WriteReplayText(game.Replays().Load(game.Replays().LastPath()).replay));

  // Proved headless, through the same states tick for tick.
  const std::string replayed =
      (harness.Folder() + QStringLiteral("/replayed.hashes")).toStdString();
  std::FILE* digests = std::fopen(replayed.c_str(), "w");
  ASSERT_NE(digests, nullptr);
  replay::FileHashLog log(digests);
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(replay::VerifyReplay(recordPath, out, stderr, &log), replay::VerifiedStatus);
  std::fclose(out);
  std::fclose(digests);
  std::fflush(nullptr);
  const auto matches = MatchDigests(played);
  const auto again = MatchDigests(replayed);
  ASSERT_FALSE(matches.empty());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_GT(again[0].size(), 1000u);
  EXPECT_EQ(again[0], matches.back());
}

TEST_F(ReplayViewerTest, AReplayThatCannotBeReadIsSaidInABoxAndNothingPlays) {
  std::filesystem::create_directories(game_->Replays().Folder());
  std::ofstream(game_->Replays().LastPath()) << "skorvane-replay 9\n";
  testing::ModalScript script;
  script.ThenOk();
  game_->WatchReplay(game_->Replays().LastPath());
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_TRUE(script.Seen()[0].contains(QStringLiteral("version 9")))
      << script.Seen()[0].toStdString();
  EXPECT_FALSE(game_->Viewer().Watching());
}

// The recorded match with `calls` put in right after the press that began it.
replay::Replay WithCallsAfterThePress(replay::Replay replay,
                                      const std::vector<replay::Event>& calls) {
  replay.events.insert(replay.events.begin() + 1, calls.begin(), calls.end());
  return replay;
}

TEST_F(ReplayViewerTest, KeysAreTakenBetweenCallsThatAreDueAtOnce) {
  // Thousands of records windows opened and closed over a few milliseconds:
  // the window is always behind the replay's time, and Esc still stops it.
  replay::Replay match = CutByLevel();
  std::vector<replay::Event> calls;
  const std::int64_t firstTick = match.events.at(1).ms;
  ASSERT_GT(firstTick, 10);
  for (std::int64_t ms = 0; ms < 10; ++ms) {
    for (int i = 0; i < 100; ++i) {
      calls.push_back(replay::Event{.ms = ms, .input = skorvane::RecordsCommand{}});
      calls.push_back(replay::Event{.ms = ms, .input = skorvane::BoxAnswered{}});
    }
  }
  const replay::Replay dense = WithCallsAfterThePress(match, calls);
  ASSERT_EQ(replay::PlayHeadless(dense).status, replay::PlaybackResult::Status::Played);
  const Shown before = Now();
  QTimer::singleShot(0, [this] { QTest::keyClick(&game_->Window(), Qt::Key_Escape); });
  const replay::PlaybackResult watched = game_->Viewer().Watch(dense);
  EXPECT_EQ(watched.status, replay::PlaybackResult::Status::Stopped);
  EXPECT_EQ(watched.ticks, 0) << "stopped only once the windows were through";
  ExpectAsBefore(before);
}

TEST_F(ReplayViewerTest, AReplayTheRulesRefuseOpensNothingInTheWindow) {
  // Windows nested deeper than the game opens them: refused in a box before
  // the replay shows a single window or tick.
  std::vector<replay::Event> calls(replay::MaxOpenWindows + 1,
                                   replay::Event{.input = skorvane::RecordsCommand{}});
  calls.insert(calls.end(), replay::MaxOpenWindows + 1,
               replay::Event{.input = skorvane::BoxAnswered{}});
  const std::string path = Keep(WithCallsAfterThePress(CutByLevel(), calls));
  const Shown before = Now();
  bool watched = false;
  QTimer::singleShot(0, [this, &watched] { watched = game_->Viewer().Watching(); });
  testing::ModalScript script;
  script.ThenOk();
  game_->WatchReplay(path);
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_TRUE(script.Seen()[0].contains(QStringLiteral("deeper than the game opens them")))
      << script.Seen()[0].toStdString();
  EXPECT_FALSE(watched);
  ExpectAsBefore(before);
}

// A match paused by the right button once in play and resumed by the left a
// while on, then cut short by Level.
replay::Replay PausedThenCut() {
  replay::RecordedRig rig(11);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(5500);  // the countdown, which takes no presses
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Right});
  rig.Scheduler().Advance(1500);
  rig.Recorder().Apply(ButtonPress{.over = Surface::VisibleRink, .button = Button::Left});
  rig.Scheduler().Advance(1000);
  rig.Recorder().Apply(LevelCommand{4});
  return rig.kept.at(0);
}

// Runs steps in turn while a replay plays, one look every few milliseconds:
// a step that returns false is run again at the next look. Nothing here
// waits, so the replay plays on between the looks.
class Steps {
 public:
  explicit Steps(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (next_ < steps_.size() && steps_[next_]()) ++next_;
      if (next_ == steps_.size()) timer_.stop();
    });
    timer_.start(2);
  }
  bool Done() const { return next_ == steps_.size(); }

 private:
  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
  QTimer timer_;
};

TEST_F(ReplayViewerTest, TheReplaysKeysStandBelowTheRinkUncoveredAndThePanelsHintsAreTheReplays) {
  const replay::Replay paused = PausedThenCut();
  MainWindow& w = game_->Window();
  ReplayViewer& viewer = game_->Viewer();
  QLabel& pauseHint = LabelNamed(*game_, "pauseHint");
  const QString livePauseHint = pauseHint.text();
  QLabel& resumeHint = w.Label(MatchLabel::ResumeHint);
  bool resumeHintSeen = false;
  Steps steps({
      [&] {
        // At 4x: the countdown goes by in a second or two.
        QTest::keyClick(&w, Qt::Key_Right);
        QTest::keyClick(&w, Qt::Key_Right);
        QLabel& legend = w.ReplayHint();
        EXPECT_FALSE(legend.isHidden());
        // On the panel, clear of the rink and of every other label of the
        // panel, each line whole within its width.
        EXPECT_EQ(legend.parentWidget(), &w.Panel());
        EXPECT_FALSE(legend.geometry().intersects(w.Rink().geometry()));
        for (QLabel* other : w.Panel().findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
          if (other == &legend) continue;
          EXPECT_FALSE(legend.geometry().intersects(other->geometry()))
              << other->objectName().toStdString();
        }
        const QFontMetrics metrics(legend.font());
        for (const QString& line : legend.text().split(QLatin1Char('\n'))) {
          EXPECT_LE(metrics.horizontalAdvance(line), legend.width()) << line.toStdString();
        }
        EXPECT_LE(metrics.lineSpacing() * 2, legend.height());
        // The panel's pause hint gives the replay's pause key, not the live
        // game's right button, which would end the replay.
        EXPECT_NE(pauseHint.text(), livePauseHint);
        EXPECT_TRUE(pauseHint.text().contains(QStringLiteral("Space")));
        EXPECT_LE(QFontMetrics(pauseHint.font()).horizontalAdvance(pauseHint.text()),
                  pauseHint.width());
        return true;
      },
      // The recorded match pauses: its notice shows on the rink, never its
      // resume hint, whose left button would end the replay.
      [&] {
        resumeHintSeen = resumeHintSeen || !resumeHint.isHidden();
        return !w.Label(MatchLabel::PauseNotice).isHidden();
      },
      [&] {
        resumeHintSeen = resumeHintSeen || !resumeHint.isHidden();
        return w.Label(MatchLabel::PauseNotice).isHidden();  // resumed
      },
      [&] {
        QTest::keyClick(&w, Qt::Key_Escape);
        return true;
      },
  });
  const replay::PlaybackResult watched = viewer.Watch(paused);
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(watched.status, replay::PlaybackResult::Status::Stopped);
  EXPECT_FALSE(resumeHintSeen);
  EXPECT_EQ(pauseHint.text(), livePauseHint);
  EXPECT_TRUE(w.ReplayHint().isHidden());
}

TEST_F(ReplayViewerTest, RightArrowOnAStandingBoxSkipsTheRestOfItsWaitAndTheReplayPlaysOnToItsEnd) {
  const replay::Replay cut = CutByLevel();
  ReplayViewer& viewer = game_->Viewer();
  MainWindow& w = game_->Window();
  // The Level command's box stood 3 s in the match. Paused with it open, it
  // stands; → marks its wait skipped, so the replay goes past its answer as
  // soon as it goes on (how soon, in replay time, is the pace's own test).
  int looksWhilePaused = 0;
  bool skippedWhilePaused = false;
  Steps steps({
      [&] {
        if (viewer.Shown().empty()) return false;
        QTest::keyClick(&w, Qt::Key_Space);
        EXPECT_TRUE(viewer.Paused());
        EXPECT_FALSE(viewer.BoxSkipped());
        QTest::keyClick(&w, Qt::Key_Right);
        return true;
      },
      [&] {
        EXPECT_EQ(viewer.Shown().size(), 1u);
        skippedWhilePaused = viewer.BoxSkipped();
        if (++looksWhilePaused < 50) return false;
        QTest::keyClick(&w, Qt::Key_Space);
        return true;
      },
  });
  const replay::PlaybackResult watched = viewer.Watch(cut);
  // The box's answer is the replay's last call.
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(skippedWhilePaused);
  EXPECT_EQ(watched.status, replay::PlaybackResult::Status::Played);
  EXPECT_EQ(watched.outcome, cut.claim);
}

class ReplayCommandsTest : public ReplayViewerTest {
 protected:
  void SetUp() override {
    // A screen that takes the larger zooms.
    game_ = &harness_.Open(
        [](ShellOptions& options) { options.freeArea = [] { return QRect(0, 0, 1920, 1080); }; });
    game_->Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&game_->Window());
  }
};

TEST_F(ReplayCommandsTest, AClickOnTheMenuBarOpensTheMenuAndTheZoomKeysWorkWhileTheReplayPlaysOn) {
  const std::string path = Keep(CutByLevel());
  bool menuOpened = false, zoomed = false, stillWatching = false;
  Watch(path, 100, [&] {
    MainWindow& w = game_->Window();
    QMenuBar& bar = *w.menuBar();
    QMenu& gameMenu = *w.findChild<QMenu*>(QStringLiteral("gameMenu"));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(gameMenu.menuAction()).center());
    menuOpened = testing::ProcessUntil([&] { return gameMenu.isVisible(); }, 2000) &&
                 game_->Viewer().Watching();
    // A key while the menu is open is the menu's: Esc closes it, the replay
    // plays on.
    QTest::keyClick(&gameMenu, Qt::Key_Escape);
    testing::ProcessUntil([&] { return !gameMenu.isVisible(); }, 2000);
    QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
    zoomed = game_->Zoom() == 2;
    QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
    zoomed = zoomed && game_->Zoom() == 1;
    stillWatching =
        !gameMenu.isVisible() && game_->Viewer().Watching() && !w.ReplayNotice().isHidden();
    // Only the rink (or the panel) ends it.
    QTest::mouseClick(&w.Rink(), Qt::LeftButton, {}, QPoint(120, 300));
  });
  EXPECT_TRUE(menuOpened);
  EXPECT_TRUE(zoomed);
  EXPECT_TRUE(stillWatching);
  EXPECT_FALSE(game_->Viewer().Watching());
  EXPECT_EQ(game_->Match().State().PlayState, PlayStatus::Idle);
}

TEST_F(ReplayCommandsTest, ACommandThatCannotRunBesideAReplayEndsItFirstAndTheOthersRunBesideIt) {
  const replay::Replay cut = CutByLevel();
  struct Case {
    const char* what;
    const char* action;
    bool endsTheReplay;
    bool opensAWindow;                    // a box or window of the live game's
    std::function<bool(GameShell&)> ran;  // what the command did, once the watching ended
  };
  const Case cases[] = {
      {"Start", "startAction", true, false,
       [](GameShell& g) { return g.Match().State().PlayState == PlayStatus::Running; }},
      {"Level 3", "levelAction3", true, true,
       [](GameShell& g) { return g.Match().State().Level == 3; }},
      {"Records", "recordsAction", true, true, [](GameShell&) { return true; }},
      {"Exit", "exitAction", true, false, [this](GameShell&) { return harness_.Exits() == 1; }},
      {"Open help", "helpAction", false, false,
       [this](GameShell&) { return harness_.Opened().size() == 1; }},
      {"About", "aboutAction", false, true, [](GameShell&) { return true; }},
      {"2x", "zoomAction2", false, false, [](GameShell& g) { return g.Zoom() == 2; }},
      {"Sound", "soundAction", false, false, [](GameShell& g) { return !g.Window().Sound(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_ = &harness_.Open(
        [](ShellOptions& options) { options.freeArea = [] { return QRect(0, 0, 1920, 1080); }; });
    const bool opensAWindow = c.opensAWindow;
    bool watchingUnderIt = false;
    testing::ModalScript script;
    if (opensAWindow) {
      // About opens over the replay; Records and the level's box once it
      // has ended.
      script.Then([&](QWidget& modal) {
        watchingUnderIt = game_->Viewer().Watching();
        testing::ModalScript::ClickOk(modal);
      });
    }
    bool watchingLater = false;
    QTimer command, later;
    command.setSingleShot(true);
    later.setSingleShot(true);
    QObject::connect(&command, &QTimer::timeout, [&] {
      ActionNamed(*game_, c.action).trigger();
      later.start(100);
    });
    QObject::connect(&later, &QTimer::timeout, [&] {
      watchingLater = game_->Viewer().Watching();
      QTest::keyClick(&game_->Window(), Qt::Key_Escape);
    });
    command.start(100);
    const replay::PlaybackResult watched = game_->Viewer().Watch(cut);
    EXPECT_EQ(watched.status, replay::PlaybackResult::Status::Stopped);
    EXPECT_EQ(watchingLater, !c.endsTheReplay);
    EXPECT_TRUE(c.ran(*game_));
    EXPECT_EQ(script.Seen().size(), opensAWindow ? 1u : 0u);
    if (opensAWindow) {
      EXPECT_EQ(watchingUnderIt, !c.endsTheReplay);
    }
    EXPECT_FALSE(game_->Viewer().Watching());
    EXPECT_TRUE(game_->Window().ReplayNotice().isHidden());
    game_->Match().ResetMatch();
  }
}

}  // namespace
}  // namespace skorvane::ui

namespace skorvane::ui {
namespace {

// Save as Video while watching: the film written with the progress bar
// showing, or cancelled from it and nothing left; the replay stands still
// meanwhile and goes on afterwards.
TEST_F(ReplayViewerTest, SaveAsVideoWritesTheFilmOrCancelsItAndTheReplayGoesOn) {
  const std::string path = Keep(CutByLevel());
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("skorvane_viewer_video_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "written");
    QString out = QString::fromStdString((folder / "film").string());
    bool progressShown = false, goesOn = false, offered = false;
    auto& menu = *game_->Window().findChild<QMenu*>(QStringLiteral("gameMenu"));
    auto& save = *game_->Window().findChild<QAction*>(QStringLiteral("saveVideoAction"));
    emit menu.aboutToShow();
    EXPECT_FALSE(save.isEnabled()) << "offered with no replay playing";
    emit menu.aboutToHide();
    Watch(path, 300, [&] {
      emit menu.aboutToShow();
      offered = save.isEnabled();
      emit menu.aboutToHide();
      if (cancel) {
        // Cancel as soon as the bar shows.
        auto* poll = new QTimer(&game_->Window());
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
          if (auto* bar = game_->Window().findChild<QProgressDialog*>("videoProgress")) {
            bar->cancel();
            poll->deleteLater();
          }
        });
        poll->start(10);
      } else {
        QTimer::singleShot(10, [&] {
          progressShown = game_->Window().findChild<QProgressDialog*>("videoProgress") != nullptr;
        });
      }
      game_->Viewer().SaveAsVideo([&] { return out; });
      goesOn = game_->Viewer().Watching() && !game_->Viewer().Paused();
      game_->Viewer().Stop();
    });
    EXPECT_TRUE(goesOn);
    EXPECT_TRUE(offered);
    const std::string written = (folder / "film.webm").string();
    if (cancel) {
      EXPECT_TRUE(std::filesystem::is_empty(folder));
    } else {
      EXPECT_TRUE(progressShown);
      const testing::WebmContents film = testing::ReadWebm(written);
      ASSERT_TRUE(film.ok) << film.error;
      EXPECT_GT(film.pictures, 40);
      EXPECT_EQ(film.width, 334);
      std::filesystem::remove(written);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace skorvane::ui
