// The Help command and the way out: which help page is opened, when Help
// pauses and when it does nothing, and Exit and closing the window ending the
// program through the exit handler.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell_test_support.h"
#include "ui/help_page.h"

namespace skorvane::ui {
namespace {

using testing::ShellHarness;

void WritePage(const QString& folder) {
  QFile page(QDir(folder).filePath(QStringLiteral("help.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html></html>");
}

struct HelpPathCase {
  const char* what;
  bool inWorking, inProgram;
  bool expectWorking;
};

TEST(HelpPagePathTest, PrefersTheWorkingFoldersPageElseTheOneBesideTheProgram) {
  const HelpPathCase cases[] = {
      {"in both", true, true, true},
      {"only in the working folder", true, false, true},
      {"only beside the program", false, true, false},
      {"nowhere", false, false, false},
  };
  for (const HelpPathCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir working, program;
    if (c.inWorking) WritePage(working.path());
    if (c.inProgram) WritePage(program.path());
    const QString expected =
        QDir(c.expectWorking ? working.path() : program.path()).filePath("help.html");
    EXPECT_EQ(HelpPagePath(working.path(), program.path()), expected);
  }
}

class HelpExitTest : public ::testing::Test {
 protected:
  HelpExitTest() : window_(shell_.Open()) {}
  ~HelpExitTest() override { window_.Match().ResetMatch(); }

  QUrl ExpectedPage() const {
    return QUrl::fromLocalFile(HelpPagePath(QDir::currentPath(), shell_.Folder()));
  }
  void Help() { ActionNamed(window_, "helpAction").trigger(); }

  ShellHarness shell_;
  GameShell& window_;
};

TEST_F(HelpExitTest, HelpDuringPlayPausesAndOpensThePageAsAFileUrl) {
  window_.Match().StartCommand();
  for (int i = 0; i < 5; ++i) window_.Match().OnCountdownTick();  // served: play
  ASSERT_TRUE(window_.SimulationTimer().IsEnabled());
  Help();
  EXPECT_EQ(window_.Match().State().PlayState, PlayState::Paused);
  EXPECT_FALSE(window_.SimulationTimer().IsEnabled());
  EXPECT_FALSE(window_.ClockTimer().IsEnabled());
  EXPECT_TRUE(LabelNamed(window_, "pauseNotice").isVisible());
  ASSERT_EQ(shell_.Opened().size(), 1u);
  EXPECT_TRUE(shell_.Opened()[0].isLocalFile());
  EXPECT_EQ(shell_.Opened()[0], ExpectedPage());

  Help();  // paused: only the page again
  EXPECT_EQ(shell_.Opened().size(), 2u);
  EXPECT_EQ(window_.Match().State().PlayState, PlayState::Paused);
}

TEST_F(HelpExitTest, HelpDuringACountdownDoesNothing) {
  window_.Match().StartCommand();
  Help();
  EXPECT_TRUE(shell_.Opened().empty());
  EXPECT_EQ(window_.Match().State().PlayState, PlayState::Running);
  EXPECT_TRUE(window_.SimulationTimer().IsEnabled());
  EXPECT_TRUE(window_.CountdownTimer().IsEnabled());
  EXPECT_FALSE(LabelNamed(window_, "pauseNotice").isVisible());
}

TEST_F(HelpExitTest, HelpWhileIdleOnlyOpensThePage) {
  Help();
  EXPECT_EQ(shell_.Opened().size(), 1u);
  EXPECT_EQ(window_.Match().State().PlayState, PlayState::Idle);
  EXPECT_TRUE(LabelNamed(window_, "idlePrompt").isVisible());
}

TEST_F(HelpExitTest, TheExitCommandEndsTheProgramFromPlay) {
  window_.Match().StartCommand();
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
