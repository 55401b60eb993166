// One running copy at a time: a second holder of the lock is refused while the
// first lives, in this process or another, and a copy killed without a chance
// to clean up leaves no lasting lock. The lock belongs to the records file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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

// Two copies of one records file see each other by the lock beside it, each
// whatever fallback (runtime folder) it was started with; where the records
// folder cannot hold a lock, the fallback decides; with no lock possible at
// all, a copy runs.
TEST_F(SingleInstanceTest, TheLockBesideTheRecordsFileRefusesACopyWithAnotherRuntimeFolder) {
  const QString records = folder_.filePath(QStringLiteral("SKORVANE.INI"));
  SingleInstance desktop(InstanceLockPath(records), folder_.filePath(QStringLiteral("a.lock")));
  SingleInstance ssh(InstanceLockPath(records), folder_.filePath(QStringLiteral("b.lock")));
  ASSERT_TRUE(desktop.Acquire());
  EXPECT_FALSE(ssh.Acquire());
  EXPECT_FALSE(QFileInfo::exists(folder_.filePath(QStringLiteral("a.lock"))));
  desktop.Release();
  EXPECT_TRUE(ssh.Acquire());
  ssh.Release();
}

TEST_F(SingleInstanceTest, WhereTheRecordsFolderCannotHoldTheLockTheFallbackRefusesASecondCopy) {
  // A file where the folder would be: no lock can be made there, even by root.
  QFile blocker(folder_.filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString beside = folder_.filePath(QStringLiteral("not-a-folder/SKORVANE.INI.lock"));
  const QString fallback = folder_.filePath(QStringLiteral("fallback.lock"));
  SingleInstance first(beside, fallback);
  SingleInstance second(beside, fallback);
  ASSERT_TRUE(first.Acquire());
  EXPECT_TRUE(QFileInfo::exists(fallback));
  EXPECT_FALSE(second.Acquire());
  first.Release();
  EXPECT_TRUE(second.Acquire());
  second.Release();

  const QString nowhere = folder_.filePath(QStringLiteral("not-a-folder/other.lock"));
  SingleInstance alone(beside, nowhere);
  EXPECT_TRUE(alone.Acquire());  // nothing shows another copy
}

class LockPathTest : public ::testing::Test {
 protected:
  QString Path(const char* relative) const { return folder_.filePath(QString::fromUtf8(relative)); }
  QTemporaryDir folder_;
};

TEST_F(LockPathTest, TheLockLiesBesideTheFileTheRecordsLinkLeadsTo) {
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("game")));
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("kept")));
  const QString canonical = QFileInfo(folder_.path()).canonicalFilePath();
  EXPECT_EQ(InstanceLockPath(Path("game/SKORVANE.INI")),
            canonical + QStringLiteral("/game/SKORVANE.INI.lock"));
  ASSERT_TRUE(QFile::link(Path("kept/records.ini"), Path("game/SKORVANE.INI")));
  EXPECT_EQ(InstanceLockPath(Path("game/SKORVANE.INI")),
            canonical + QStringLiteral("/kept/records.ini.lock"));
}

TEST_F(LockPathTest, TheFallbackLiesInTheRuntimeFolderOneNamePerRecordsFile) {
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("game")));
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("other")));
  ASSERT_TRUE(QFile::link(Path("game"), Path("alias")));
  const QString lock = FallbackLockPath(Path("game/SKORVANE.INI"));
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath();
  EXPECT_EQ(QFileInfo(lock).absolutePath(), QDir(runtime).absolutePath()) << lock.toStdString();
  EXPECT_TRUE(QFileInfo(lock).fileName().startsWith(QStringLiteral("skorvane-")));
  EXPECT_TRUE(lock.endsWith(QStringLiteral(".lock")));
  for (const char* sameFile :
       {"game/./SKORVANE.INI", "other/../game/SKORVANE.INI", "alias/SKORVANE.INI"}) {
    EXPECT_EQ(FallbackLockPath(Path(sameFile)), lock) << sameFile;
  }
  EXPECT_NE(FallbackLockPath(Path("other/SKORVANE.INI")), lock);
  EXPECT_NE(FallbackLockPath(Path("game /SKORVANE.INI")), lock);
}

}  // namespace
}  // namespace skorvane::ui
