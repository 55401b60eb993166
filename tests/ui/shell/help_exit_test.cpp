// The Help command and the way out: which help page is opened (never one in
// the working folder), when Help pauses and when it does nothing, what it
// says where no browser starts, and Exit and closing the window ending the
// program through the exit handler.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/shell/shell_test_support.h"
#include "ui/help_page.h"
#include "ui/url_program.h"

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

// An opener program of the test's own: a shell script that writes down what
// it was given and then ends as `ending` says.
QString OpenerScript(const QTemporaryDir& folder, const char* ending) {
  QString path = QDir(folder.path()).filePath(QStringLiteral("opener"));
  QFile script(path);
  EXPECT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\nprintf '%s' \"$*\" > \"$0.args\"\n");
  script.write(ending);
  script.write("\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

constexpr int OpenerDeadlineMs = 30000;

struct OpenerCase {
  const char* name;
  const char* ending;  // nullptr: no program there at all
  bool opened;
};

void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

class UrlProgramTest : public ::testing::TestWithParam<OpenerCase> {};

// Waits until the opener's process has ended and deleted itself.
bool Ended(QProcess* process) {
  const QPointer<QProcess> watched(process);
  return QTest::qWaitFor([&watched] { return watched.isNull(); }, OpenerDeadlineMs);
}

// The opener is started with the page's URL and told as opened only when it
// exits with 0: one that starts and fails later (xdg-open with no browser
// exits with 3) or crashes counts as not opened, as does none at all. Each
// is told once.
TEST_P(UrlProgramTest, TellsOnceWhetherTheProgramOpenedThePage) {
  QTemporaryDir folder;
  const QString program = GetParam().ending != nullptr
                              ? OpenerScript(folder, GetParam().ending)
                              : QDir(folder.path()).filePath(QStringLiteral("no-such-opener"));
  const QUrl page =
      QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("a page.html")));
  QObject owner;
  std::vector<bool> told;
  ASSERT_TRUE(Ended(
      StartUrlProgram(program, page, &owner, [&told](bool opened) { told.push_back(opened); })));
  EXPECT_EQ(told, std::vector<bool>{GetParam().opened});
  if (GetParam().ending != nullptr) {
    QFile args(program + QStringLiteral(".args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), page.toEncoded());
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, UrlProgramTest,
                         ::testing::Values(OpenerCase{"ExitsWithZero", "exit 0", true},
                                           OpenerCase{"ExitsWithThree", "exit 3", false},
                                           OpenerCase{"ExitsWithOne", "exit 1", false},
                                           OpenerCase{"Crashes", "kill -SEGV $$", false},
                                           OpenerCase{"Missing", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window gone before its opener ends is told nothing.
TEST(UrlProgramOwnerTest, AnOwnerGoneBeforeTheEndIsToldNothing) {
  QTemporaryDir folder;
  const QString program = OpenerScript(folder, "exit 3");
  auto owner = std::make_unique<QObject>();
  int told = 0;
  QProcess* process = StartUrlProgram(program, QUrl::fromLocalFile(folder.path()), owner.get(),
                                      [&told](bool) { ++told; });
  owner.reset();
  ASSERT_TRUE(Ended(process));
  EXPECT_EQ(told, 0);
}

// F1 with xdg-open there but no browser for it: the opener starts, the
// match pauses, nothing is said yet, and when the opener fails later the box
// names the page.
TEST(HelpPageTest, AnOpenerThatFailsAfterStartingIsSaidInABoxNamingThePage) {
  QTemporaryDir folder;
  const QString program = OpenerScript(folder, "exit 3");
  ShellHarness shell;
  GameShell& game = shell.Open([&program](ShellOptions& options) {
    options.openUrl = nullptr;
    options.urlProgram = program;
  });
  game.Match().Apply(StartCommand{});
  for (int i = 0; i < 5; ++i) game.Match().Apply(CountdownTick{});  // served: play
  ModalScript boxes;
  boxes.ThenOk();
  ActionNamed(game, "helpAction").trigger();
  EXPECT_EQ(game.Match().State().PlayState, PlayStatus::Paused);
  EXPECT_TRUE(boxes.Seen().empty());  // nothing is known yet
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Seen().empty(); }, OpenerDeadlineMs));
  const QUrl page = QUrl::fromLocalFile(HelpPagePath(shell.Folder()));
  EXPECT_EQ(boxes.Seen(), std::vector<QString>{
                              HelpNotOpenedMessage(QDir::toNativeSeparators(page.toLocalFile()))});
  QFile args(program + QStringLiteral(".args"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(QUrl::fromEncoded(args.readAll()), page);
  EXPECT_EQ(game.Match().State().PlayState, PlayStatus::Paused);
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
