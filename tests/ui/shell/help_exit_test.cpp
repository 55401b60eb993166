// The Help command and the way out: which help page is opened (never one in
// the working folder), when Help pauses and when it does nothing, what it
// says where no browser starts, and Exit and closing the window ending the
// program through the exit handler.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "tests/ui/shell/shell_test_support.h"
#include "ui/help_page.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ShellHarness;

class HelpExitTest : public ::testing::Test {
 protected:
  HelpExitTest() : window_(shell_.Open()) {}
  ~HelpExitTest() override { window_.Match().ResetMatch(); }

  QUrl ExpectedPage() const { return QUrl::fromLocalFile(HelpPagePath(shell_.Folder())); }
  void Help() { ActionNamed(window_, "helpAction").trigger(); }

  ShellHarness shell_;
  GameShell& window_;
};

TEST_F(HelpExitTest, HelpDuringPlayPausesAndOpensThePageAsAFileUrl) {
  window_.Match().Apply(StartCommand{});
  for (int i = 0; i < 5; ++i) window_.Match().Apply(CountdownTick{});  // served: play
  ASSERT_TRUE(window_.SimulationTimer().IsEnabled());
  Help();
  EXPECT_EQ(window_.Match().State().PlayState, PlayStatus::Paused);
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
  EXPECT_FALSE(window_.ClockTimer().IsEnabled());
  EXPECT_TRUE(LabelNamed(window_, MatchLabel::PauseNotice).isVisible());
  ASSERT_EQ(shell_.Opened().size(), 1u);
  EXPECT_TRUE(shell_.Opened()[0].isLocalFile());
  EXPECT_EQ(shell_.Opened()[0], ExpectedPage());

  Help();  // paused: only the page again
  EXPECT_EQ(shell_.Opened().size(), 2u);
  EXPECT_EQ(window_.Match().State().PlayState, PlayStatus::Paused);
}

TEST_F(HelpExitTest, HelpDuringACountdownDoesNothing) {
  window_.Match().Apply(StartCommand{});
  Help();
  EXPECT_TRUE(shell_.Opened().empty());
  EXPECT_EQ(window_.Match().State().PlayState, PlayStatus::Running);
  EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
  EXPECT_TRUE(window_.CountdownTimer().IsEnabled());
  EXPECT_FALSE(LabelNamed(window_, MatchLabel::PauseNotice).isVisible());
}

TEST_F(HelpExitTest, HelpWhileIdleOnlyOpensThePage) {
  Help();
  EXPECT_EQ(shell_.Opened().size(), 1u);
  EXPECT_EQ(window_.Match().State().PlayState, PlayStatus::Idle);
  EXPECT_TRUE(LabelNamed(window_, MatchLabel::IdlePrompt).isVisible());
}

// Started from a folder holding a help page of its own, the game still opens
// the one in its data folder (in the build layout, the program's folder).
TEST(HelpPageTest, ADecoyPageInTheWorkingFolderIsNeverOpened) {
  QTemporaryDir decoy;
  for (const char* name : {HelpFileName, EnglishHelpFileName}) {
    QFile page(QDir(decoy.path()).filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!DOCTYPE html><title>decoy</title>");
  }
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(decoy.path()));
  ShellHarness shell;
  GameShell& game = shell.Open();
  ActionNamed(game, "helpAction").trigger();
  QDir::setCurrent(before);
  ASSERT_EQ(shell.Opened().size(), 1u);
  EXPECT_EQ(QFileInfo(shell.Opened()[0].toLocalFile()).path(), shell.Folder());
  game.Match().ResetMatch();
}

// Where no browser can be started, Help says so in a box naming the page,
// and the match stays as Help left it.
TEST(HelpPageTest, NoBrowserToStartIsSaidInABox) {
  ShellHarness shell;
  std::vector<QUrl> tried;
  GameShell& game = shell.Open([&tried](ShellOptions& options) {
    options.openUrl = [&tried](const QUrl& url) {
      tried.push_back(url);
      return false;
    };
  });
  ModalScript boxes;
  boxes.ThenOk();
  ActionNamed(game, "helpAction").trigger();
  ASSERT_EQ(tried.size(), 1u);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0],
            HelpNotOpenedMessage(QDir::toNativeSeparators(tried[0].toLocalFile())));
  EXPECT_TRUE(boxes.Seen()[0].contains(tried[0].toLocalFile()));
  EXPECT_EQ(game.Match().State().PlayState, PlayStatus::Idle);
  game.Match().ResetMatch();
}

TEST_F(HelpExitTest, TheExitCommandEndsTheProgramFromPlay) {
  window_.Match().Apply(StartCommand{});
  ActionNamed(window_, "exitAction").trigger();
  EXPECT_EQ(shell_.Exits(), 1);
  for (QtTimer* timer :
       {&window_.SimulationTimer(), &window_.CountdownTimer(), &window_.ClockTimer()}) {
    EXPECT_FALSE(timer->IsEnabled());
  }
}

TEST_F(HelpExitTest, ClosingTheWindowEndsTheProgram) {
  EXPECT_TRUE(window_.Window().close());
  EXPECT_EQ(shell_.Exits(), 1);
}

}  // namespace
}  // namespace skorvane::ui
