// The installed game's settings in a file of their own: its first run takes
// over the zoom and the View switches from the records file's [VIEW] and
// leaves the records file as it was; later runs read and write only their own
// file. One that cannot be read is said, read as the usual values and never
// written over, and the game still plays and saves its records.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <string>

#include "tests/ui/shell/shell_test_support.h"

namespace skorvane::ui {
namespace {

using testing::ShellHarness;

class SettingsFilePlaceTest : public ::testing::Test {
 protected:
  ~SettingsFilePlaceTest() override {
    if (opened_) shell_.Window().Match().ResetMatch();
  }
  QString Own() const { return shell_.Folder() + QStringLiteral("/config/skorvane/skorvane.conf"); }
  QString Records() const { return shell_.Folder() + QStringLiteral("/SKORVANE.INI"); }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  GameShell& Open() {
    opened_ = true;
    GameShell& game = shell_.Open([this](ShellOptions& options) {
      options.settingsFile = QFile::encodeName(Own()).toStdString();
    });
    game.Window().activateWindow();
    (void)QTest::qWaitForWindowActive(&game.Window());
    return game;
  }
  void ZoomIn(GameShell& game) {
    QTest::keyClick(&game.Window(), Qt::Key_Plus, Qt::ControlModifier);
  }

  ShellHarness shell_;
  bool opened_ = false;
  const QByteArray records_ = "[RECORDS]\nLEVEL2=7-1  1:00 Ann\n[VIEW]\nZOOM=2\nSOUND=0\n";
};

TEST_F(SettingsFilePlaceTest, TheFirstRunTakesOverTheRecordsFilesViewAndLaterRunsUseTheirOwn) {
  Write(Records(), records_);
  {
    GameShell& first = Open();
    EXPECT_EQ(first.Zoom(), 2);
    EXPECT_FALSE(first.Window().Sound());
    EXPECT_TRUE(first.Window().PauseWhenInactive());
    EXPECT_EQ(Read(Own()), QByteArray("[VIEW]\nZOOM=2\nSOUND=0\n"));
    EXPECT_EQ(Read(Records()), records_);
  }
  // The records file's [VIEW] no longer counts; a change goes to the file of
  // their own alone.
  const QByteArray changed = "[RECORDS]\nLEVEL2=7-1  1:00 Ann\n[VIEW]\nZOOM=1\nSOUND=1\n";
  Write(Records(), changed);
  GameShell& later = Open();
  EXPECT_EQ(later.Zoom(), 2);
  EXPECT_FALSE(later.Window().Sound());
  ZoomIn(later);
  ActionNamed(later, "pauseWhenInactiveAction").trigger();
  EXPECT_EQ(Read(Own()), QByteArray("[VIEW]\nZOOM=3\nSOUND=0\nPAUSEINACTIVE=0\n"));
  EXPECT_EQ(Read(Records()), changed);
  // The records are kept in the records file as ever.
  later.RecordsBook().SetText(4, "7-0  2:30 Ko");
  later.RecordsBook().Save();
  EXPECT_EQ(later.RecordsBook().LastSave(), SaveResult::Saved);
  EXPECT_TRUE(Read(Records()).contains("LEVEL4=7-0  2:30 Ko"));
  EXPECT_FALSE(Read(Own()).contains("LEVEL"));
}

TEST_F(SettingsFilePlaceTest, AFileThatCannotBeReadIsSaidAndLeftAloneAndTheRecordsStillSave) {
  Write(Records(), records_);
  ASSERT_TRUE(QDir().mkpath(Own()));  // a folder where the file goes
  ::testing::internal::CaptureStderr();
  GameShell& game = Open();
  ZoomIn(game);
  game.RecordsBook().SetText(1, "7-3  0:10 Bo");
  game.RecordsBook().Save();
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string own = QFile::encodeName(Own()).toStdString();
  EXPECT_NE(said.find("the settings in " + own + " cannot be read"), std::string::npos) << said;
  EXPECT_NE(said.find("settings not saved in " + own), std::string::npos) << said;
  // The usual values, not the records file's; the zoom works for this run.
  EXPECT_TRUE(game.Window().Sound());
  EXPECT_EQ(game.Zoom(), 2);
  EXPECT_TRUE(QFileInfo(Own()).isDir());
  EXPECT_EQ(game.RecordsBook().LastSave(), SaveResult::Saved);
  EXPECT_TRUE(Read(Records()).startsWith("[RECORDS]\nLEVEL2=7-1  1:00 Ann\n"));
  EXPECT_TRUE(Read(Records()).contains("LEVEL1=7-3  0:10 Bo"));
  EXPECT_TRUE(Read(Records()).contains("[VIEW]\nZOOM=2\nSOUND=0\n"));
}

TEST_F(SettingsFilePlaceTest, WithoutAFileOfTheirOwnTheSettingsStayInTheRecordsFile) {
  // The program-folder game, as before.
  Write(Records(), records_);
  opened_ = true;
  GameShell& game = shell_.Open();
  EXPECT_EQ(game.Zoom(), 2);
  QTest::keyClick(&game.Window(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_TRUE(Read(Records()).contains("ZOOM=3"));
  EXPECT_FALSE(QFileInfo::exists(shell_.Folder() + QStringLiteral("/config")));
}

}  // namespace
}  // namespace skorvane::ui
