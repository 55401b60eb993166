// One running copy at a time: a second holder of the lock is refused while the
// first lives, in this process or another, and a copy killed without a chance
// to clean up leaves no lasting lock.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "ui/single_instance.h"

namespace skorvane::ui {
namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  QString LockPath() const { return folder_.filePath(QStringLiteral("skorvane.lock")); }

  // Starts the helper that takes the lock; its first line says whether it did.
  QString StartHolder(QProcess& holder) {
    holder.setProgram(QStringLiteral(SKORVANE_LOCK_HOLDER));
    holder.setArguments({LockPath()});
    holder.start();
    if (!holder.waitForStarted(10000)) return QStringLiteral("not started");
    if (!holder.waitForReadyRead(10000)) return QStringLiteral("no answer");
    return QString::fromLatin1(holder.readLine()).trimmed();
  }

  QTemporaryDir folder_;
};

TEST_F(SingleInstanceTest, ASecondCopyIsRefusedWhileTheFirstHoldsTheLockAndMayStartAfterItLetsGo) {
  SingleInstance first(LockPath());
  SingleInstance second(LockPath());
  ASSERT_TRUE(first.Acquire());
  EXPECT_FALSE(second.Acquire());
  EXPECT_FALSE(second.Acquire());
  first.Release();
  EXPECT_TRUE(second.Acquire());
  EXPECT_FALSE(first.Acquire());
  second.Release();
}

TEST_F(SingleInstanceTest, AnotherProcessIsRefusedWhileThisOneRuns) {
  SingleInstance running(LockPath());
  ASSERT_TRUE(running.Acquire());
  QProcess holder;
  EXPECT_EQ(StartHolder(holder), QStringLiteral("busy"));
  EXPECT_TRUE(holder.waitForFinished(10000));
  running.Release();
}

TEST_F(SingleInstanceTest, ACopyRunningInAnotherProcessRefusesThisOneUntilItIsKilled) {
  QProcess holder;
  ASSERT_EQ(StartHolder(holder), QStringLiteral("locked"));

  SingleInstance newcomer(LockPath());
  EXPECT_FALSE(newcomer.Acquire());

  ASSERT_EQ(::kill(static_cast<pid_t>(holder.processId()), SIGKILL), 0);
  ASSERT_TRUE(holder.waitForFinished(10000));
  EXPECT_EQ(holder.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(newcomer.Acquire());  // the dead copy's lock is taken over
  newcomer.Release();
}

TEST(InstanceLockPathTest, LiesInTheRuntimeOrTemporaryFolderUnderTheGamesName) {
  const QString path = InstanceLockPath();
  EXPECT_TRUE(path.endsWith(QStringLiteral("/skorvane.lock"))) << path.toStdString();
}

}  // namespace
}  // namespace skorvane::ui
