// Game > Replays…: the match history listed newest first from the files'
// headers, a record's match marked, a damaged file listed as unreadable; the
// buttons offered for the row chosen; Delete asking first and never taking a
// record's match; Save As copying the file; Ctrl+R opening the window only
// while no match is in progress.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/file_access.h"
#include "replay/replay_shelf.h"
#include "replay/replay_text.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/replays_window.h"

namespace skorvane::ui {
namespace {

namespace fs = std::filesystem;
using testing::ModalScript;
using testing::ShellHarness;

// Seven goals make a 7 to 2 win; any other count is a defeat with 7 against, so Match(2, 3) reads
// 3 - 7. The clock goes from 3:00 down to 2:05, which the list shows as 0:55 played.
replay::Replay Match(int level, int goalsFor, std::optional<std::string> record = std::nullopt) {
  replay::Replay r;
  r.start.match.Level = static_cast<std::int16_t>(level);
  r.start.timeLeft = "3:00";
  r.claim = {.end = goalsFor == 7 ? MatchEnd::Win : MatchEnd::Defeat,
             .playerScore = goalsFor,
             .opponentScore = goalsFor == 7 ? 2 : 7,
             .timeLeft = "2:05",
             .record = std::move(record)};
  return r;
}

// The claim is from the host's side: Ilse won 7 to 1. A window opened for Mika has to turn it
// round into a 1 - 7 defeat, with 3:00 less 0:30 giving 2:30 played.
replay::Replay WithFriend() {
  replay::Replay r;
  r.network = replay::NetworkMatch{.hostName = "Ilse", .guestName = "Mika"};
  r.start.timeLeft = "3:00";
  r.claim = {.end = MatchEnd::Win,
             .playerScore = 7,
             .opponentScore = 1,
             .timeLeft = "0:30",
             .record = std::nullopt};
  return r;
}

class ReplaysWindowTest : public ::testing::Test {
 protected:
  // Puts four files in the history one second apart, 09:00:01 to 09:00:04, which fixes the rows
  // the tests count on: 0 the damaged file, 1 the friend's match, 2 level 2, 3 the record of level
  // 1.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // The clock reads now_ at each call, so it has to be set before the first Keep for the stamps
    // to be the expected ones.
    shelf_.SetClock([this] { return now_; });
    Keep(Match(1, 7, "7-2  2:05 A"));  // the record of level 1, oldest
    Keep(Match(2, 3));
    Keep(WithFriend());  // this player is the guest, Mika
    ++now_.second;
    // Keep takes only a Replay, so the damaged file is written by hand, under a name from
    // HistoryName so that the history lists it.
    std::ofstream(fs::path(shelf_.Folder()) / replay::HistoryName(now_, 1)) << "damaged";
    owner_.resize(300, 300);
  }

  // Steps the clock first, so each match gets a second of its own and the order of the calls is
  // the order of age.
  void Keep(const replay::Replay& r) {
    ++now_.second;
    shelf_.Keep(r);
  }

  // Answers in place of the real dialogs and notes the calls in the fixture's vectors. The
  // functions read answer_ and saveTo_ only when called, so a test can change the reply between
  // two clicks on one window.
  ReplaysWindowActions Actions() {
    return ReplaysWindowActions{
        .watch = [this](const std::string& path) { watched_.push_back(path); },
        .prove =
            [this](const std::string& path) {
              proved_.push_back(path);
              return QStringLiteral("verdict");
            },
        .showFolder = [this](const QString& folder) { shown_.push_back(folder); },
        .saveAsPath = [this](const QString&) { return saveTo_; },
        .ask =
            [this](const QString& question) {
              asked_.push_back(question);
              return answer_;
            },
        .tell = [this](const QString& text) { told_.push_back(text); }};
  }

  // Rows count from 0 at the newest and shift up after a deletion, so a number is good only for
  // the list as it stands.
  void Choose(ReplaysWindow& window, int row) {
    window.List().setCurrentItem(window.List().topLevelItem(row));
  }

  QTemporaryDir folder_;
  PosixFileAccess files_;
  // Built from folder_ and files_, so it must be declared after them; members are destroyed in
  // reverse order, and both outlast it.
  replay::ReplayShelf shelf_{folder_.path().toStdString(), files_};
  replay::HistoryStamp now_{.year = 2027, .month = 1, .day = 3, .hour = 9};
  QWidget owner_;
  std::vector<std::string> watched_, proved_;
  std::vector<QString> shown_, asked_, told_;
  QString saveTo_;
  bool answer_ = false;
};

TEST_F(ReplaysWindowTest, ListsNewestFirstWithTheRecordMarkedAndTheDamagedUnreadable) {
  ReplaysWindow window(shelf_.History(), "Mika", Actions(), owner_);
  QTreeWidget& list = window.List();
  ASSERT_EQ(list.topLevelItemCount(), 4);
  const auto row = [&list](int i) {
    QStringList texts;
    for (int c = 0; c < list.columnCount(); ++c) texts << list.topLevelItem(i)->text(c);
    return texts;
  };
  EXPECT_EQ(row(0), (QStringList{"2027-01-03 09:00:04", "-", "読めないファイル", "", ""}));
  // Seen from this side: the guest, who lost 1 to 7 to Ilse.
  EXPECT_EQ(row(1), (QStringList{"2027-01-03 09:00:03", "Ilse", "負け", "1 - 7", "2:30"}));
  EXPECT_EQ(row(2), (QStringList{"2027-01-03 09:00:02", "Level 2", "負け", "3 - 7", "0:55"}));
  EXPECT_EQ(row(3), (QStringList{"2027-01-03 09:00:01", "Level 1", "勝ち ★記録", "7 - 2", "0:55"}));
  // Column 2 is the one that shows the result, or here the unreadable text.
  EXPECT_FALSE(list.topLevelItem(0)->toolTip(2).isEmpty()) << "says why it cannot be read";
}

TEST_F(ReplaysWindowTest, OffersTheButtonsThatFitTheRowChosen) {
  ReplaysWindow window(shelf_.History(), "Mika", Actions(), owner_);
  const struct {
    int row;
    bool watch, prove, saveAs, remove;
  } rows[] = {
      {0, false, false, true, true},  // unreadable: copied or deleted, not played
      {1, true, true, true, true},
      {2, true, true, true, true},
      {3, true, true, true, false},  // the record's
  };
  for (const auto& r : rows) {
    Choose(window, r.row);
    EXPECT_EQ(window.WatchButton().isEnabled(), r.watch) << r.row;
    EXPECT_EQ(window.ProveButton().isEnabled(), r.prove) << r.row;
    EXPECT_EQ(window.SaveAsButton().isEnabled(), r.saveAs) << r.row;
    EXPECT_EQ(window.DeleteButton().isEnabled(), r.remove) << r.row;
    EXPECT_TRUE(window.ShowFolderButton().isEnabled());
  }
  // clearSelection leaves the current item as it was, so the buttons must follow the selection and
  // not the current row.
  window.List().clearSelection();
  EXPECT_FALSE(window.WatchButton().isEnabled());
  EXPECT_FALSE(window.DeleteButton().isEnabled());

  Choose(window, 2);
  window.ProveButton().click();
  window.ShowFolderButton().click();
  EXPECT_EQ(proved_, std::vector<std::string>{window.Entries()[2].path});
  // The text that prove returns has to reach the player through tell.
  EXPECT_EQ(told_, std::vector<QString>{"verdict"});
  EXPECT_EQ(shown_, std::vector<QString>{QString::fromStdString(shelf_.Folder())});
  const std::string path = window.Entries()[2].path;
  window.WatchButton().click();
  EXPECT_FALSE(window.isVisible());
  // The action may run after click() has returned, so this runs the event loop until the call
  // arrives.
  QTRY_COMPARE(watched_.size(), std::size_t{1});  // once the window has gone
  EXPECT_EQ(watched_[0], path);
}

TEST_F(ReplaysWindowTest, DeleteAsksFirstAndNeverTakesARecordsMatch) {
  ReplaysWindow window(shelf_.History(), "Mika", Actions(), owner_);
  // Copied now because index 2 means another entry once this one is deleted.
  const std::string path = window.Entries()[2].path;
  Choose(window, 2);
  answer_ = false;
  window.DeleteButton().click();
  ASSERT_EQ(asked_.size(), 1U);
  EXPECT_TRUE(asked_[0].contains("2027-01-03 09:00:02")) << asked_[0].toStdString();
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(window.List().topLevelItemCount(), 4);

  // A yes removes both the file and its row, leaving the damaged file, the friend's match and the
  // record as rows 0 to 2.
  answer_ = true;
  window.DeleteButton().click();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(window.List().topLevelItemCount(), 3);

  // The record's row offers no Delete, and a click that reaches it anyway asks nothing.
  Choose(window, 2);
  ASSERT_TRUE(window.Entries()[2].standingRecord);
  window.DeleteButton().click();
  // The two questions are those of the refused and the accepted deletion above; this click adds
  // none.
  EXPECT_EQ(asked_.size(), 2U);
  EXPECT_TRUE(fs::exists(window.Entries()[2].path));
  // Deleting from the history must also leave the files at the record and last-match paths in
  // place.
  EXPECT_TRUE(fs::exists(shelf_.RecordPath(1)));
  EXPECT_TRUE(fs::exists(shelf_.LastPath()));
}

TEST_F(ReplaysWindowTest, SaveAsCopiesTheFileAndSaysWhenItCannot) {
  ReplaysWindow window(shelf_.History(), "Mika", Actions(), owner_);
  Choose(window, 1);
  saveTo_ = folder_.filePath("copy.replay");
  window.SaveAsButton().click();
  std::string original, copy;
  // Both files are read back whole and compared byte for byte, so a copy cut short or written anew
  // in another form would fail.
  ASSERT_EQ(files_.ReadWhole(window.Entries()[1].path, replay::MaxReplayBytes, original),
            ReadStatus::Read);
  ASSERT_EQ(files_.ReadWhole(saveTo_.toStdString(), replay::MaxReplayBytes, copy),
            ReadStatus::Read);
  EXPECT_EQ(copy, original);
  EXPECT_TRUE(told_.empty());

  // The parent folder does not exist, so the copy cannot be created, and the one message has to
  // name the file.
  saveTo_ = folder_.filePath("no/such/folder/copy.replay");
  window.SaveAsButton().click();
  ASSERT_EQ(told_.size(), 1U);
  EXPECT_TRUE(told_[0].contains("copy.replay"));
  saveTo_.clear();  // the dialog cancelled
  window.SaveAsButton().click();
  // Still only the message of the failed copy: an empty path is neither saved to nor reported.
  EXPECT_EQ(told_.size(), 1U);
}

TEST(ProofVerdict, SaysAFileThatIsNoReplayCannotBeProved) {
  QTemporaryDir folder;
  const QString path = folder.filePath("x.replay");
  std::ofstream(path.toStdString()) << "skorvane-replay 3\nPROVED\n";
  const QString verdict = ProofVerdict(path.toStdString());
  EXPECT_TRUE(verdict.startsWith("証明できません")) << verdict.toStdString();
  EXPECT_TRUE(verdict.contains("line 2")) << verdict.toStdString();
}

// Through the game's own window: Ctrl+R opens the history while the game
// waits, and nothing while a match is in progress.
TEST(ReplaysCommand, OpensTheHistoryOnlyWhileNoMatchIsInProgress) {
  ShellHarness harness;
  GameShell& shell = harness.Open();
  ModalScript script;
  // Starts at -1 so that the 0 expected below can come only from the step having run; the
  // harness's new folder holds no matches.
  int listed = -1;
  // The step is queued before the key press because the window may hold the test in its own event
  // loop until something closes it.
  script.Then([&listed](QWidget& modal) {
    auto* window = dynamic_cast<ReplaysWindow*>(&modal);
    ASSERT_NE(window, nullptr) << modal.objectName().toStdString();
    listed = window->List().topLevelItemCount();
    window->CloseButton().click();
  });
  QTest::keyClick(&shell.Window(), Qt::Key_R, Qt::ControlModifier);
  QTRY_VERIFY(script.Done());
  EXPECT_EQ(listed, 0);
  // Waits for the window to be gone, so that the match below starts with nothing modal open.
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

  shell.Inputs().Apply(StartCommand{});
  ASSERT_NE(shell.Match().State().PlayState, PlayStatus::Idle);
  shell.OpenReplays();  // returns at once: nothing opens
  // Seen still holds just the first window. One that ran its own event loop here would be
  // dismissed by the script and counted as a second.
  EXPECT_EQ(script.Seen().size(), 1U);
}

// The limit is the settings file's [REPLAYS] KEEP; one that is no number of
// 0 to 10000 leaves it at 50.
TEST(ReplaysCommand, TheHistoryKeepsAsManyAsTheSettingsSay) {
  const struct {
    const char* setting;
    std::size_t keep;
  } cases[] = {{"KEEP=2", 2}, {"KEEP=0", 0}, {"KEEP=many", 50}, {"KEEP=10001", 50}, {"", 50}};
  for (const auto& c : cases) {
    ShellHarness harness;
    // The settings must be on disk before Open builds the window that uses them, and each case has
    // a new harness so that no history carries over.
    std::ofstream(QDir(harness.Folder()).filePath("SKORVANE.INI").toStdString())
        << "[REPLAYS]\n"
        << c.setting << "\n";
    GameShell& shell = harness.Open();
    EXPECT_EQ(shell.Replays().History().Keep(), c.keep) << c.setting;
    replay::HistoryStamp when{.year = 2027, .month = 5, .day = 1};
    shell.Replays().SetClock([&when] { return when; });
    for (int i = 0; i < 4; ++i) {
      ++when.second;
      shell.Replays().Keep(Match(0, i));
    }
    // Four matches are kept in each case, so a limit of 2 lists 2, a limit of 0 lists none and a
    // limit of 50 lists all 4.
    EXPECT_EQ(shell.Replays().History().List().size(), std::min<std::size_t>(c.keep, 4))
        << c.setting;
    // The last match has its own file, which must exist even when the limit is 0 and the history
    // stays empty.
    EXPECT_TRUE(fs::exists(shell.Replays().LastPath()));
  }
}

}  // namespace
}  // namespace skorvane::ui
