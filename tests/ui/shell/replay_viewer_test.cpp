// Watching a replay in the main window: the REPLAY notice, each way of
// stopping, pausing and speeding up, the recorded boxes shown without taking
// input, the idle rink and its labels as they were afterwards, and no
// records written, not even by a replay of a record.

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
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

}  // namespace
}  // namespace skorvane::ui
