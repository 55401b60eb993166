// One running copy at a time for each records file: a second copy is refused
// while the first lives, in this process or another; a copy killed without a
// chance to clean up leaves nothing that blocks a start; whatever lies where a
// lock file would (empty, garbage, a folder, a link, another user's file) never
// keeps a copy from starting nor lets two run; where folders cannot be locked
// the lock file decides, and where nothing can be locked the copy is told.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "tests/support/case_name.h"
#include "ui/single_instance.h"

namespace skorvane::ui {
namespace {

using Outcome = SingleInstance::Outcome;

class SingleInstanceTest : public ::testing::Test {
 protected:
  QString Records() const { return folder_.filePath(QStringLiteral("SKORVANE.INI")); }
  QString LockFile() const { return Records() + QStringLiteral(".lock"); }

  // Starts the helper that takes the lock; its first line says whether it did.
  QString StartHolder(QProcess& holder, const QStringList& options = {}) {
    holder.setProgram(QStringLiteral(SKORVANE_LOCK_HOLDER));
    holder.setArguments(options + QStringList{Records()});
    holder.start();
    if (!holder.waitForStarted(10000)) return QStringLiteral("not started");
    if (!holder.waitForReadyRead(10000)) return QStringLiteral("no answer");
    return QString::fromLatin1(holder.readLine()).trimmed();
  }

  static void Kill(QProcess& holder) {
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    holder.waitForFinished(10000);
  }

  QTemporaryDir folder_;
};

TEST_F(SingleInstanceTest, ASecondCopyIsRefusedWhileTheFirstHoldsTheLockAndMayStartAfterItLetsGo) {
  SingleInstance first(Records());
  SingleInstance second(Records());
  ASSERT_EQ(first.Acquire(), Outcome::Held);
  EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
  EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
  first.Release();
  EXPECT_EQ(second.Acquire(), Outcome::Held);
  EXPECT_EQ(first.Acquire(), Outcome::HeldByAnother);
}

TEST_F(SingleInstanceTest, AnotherProcessIsRefusedWhileThisOneRuns) {
  SingleInstance running(Records());
  ASSERT_EQ(running.Acquire(), Outcome::Held);
  QProcess holder;
  EXPECT_EQ(StartHolder(holder), QStringLiteral("busy"));
  EXPECT_TRUE(holder.waitForFinished(10000));
}

TEST_F(SingleInstanceTest, ACopyRunningInAnotherProcessRefusesThisOneUntilItIsKilled) {
  QProcess holder;
  ASSERT_EQ(StartHolder(holder), QStringLiteral("locked"));
  SingleInstance newcomer(Records());
  EXPECT_EQ(newcomer.Acquire(), Outcome::HeldByAnother);
  ASSERT_EQ(::kill(static_cast<pid_t>(holder.processId()), SIGKILL), 0);
  ASSERT_TRUE(holder.waitForFinished(10000));
  EXPECT_EQ(holder.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(QFileInfo::exists(LockFile())) << "the killed copy's lock file stays";
  EXPECT_EQ(newcomer.Acquire(), Outcome::Held);  // and blocks nothing
}

// What a power cut, another machine or another user may leave where the lock
// file goes: none of it keeps a copy from starting, and a second copy is still
// refused.
struct Leftover {
  const char* what;
  void (*make)(const QString& path);
};

void PrintTo(const Leftover& c, std::ostream* os) { *os << c.what; }

void WriteFile(const QString& path, const QByteArray& bytes, int mode = 0644) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

const Leftover Leftovers[] = {
    {"an empty file", [](const QString& p) { WriteFile(p, {}); }},
    {"garbage", [](const QString& p) { WriteFile(p, QByteArray("\x01\xff\nnot a pid\0x", 15)); }},
    {"another host's lock", [](const QString& p) { WriteFile(p, "4242\nskorvane\nfaraway\n"); }},
    {"a dead copy's pid", [](const QString& p) { WriteFile(p, "2147483646\n"); }},
    {"a pid that does not parse", [](const QString& p) { WriteFile(p, "12ab\n"); }},
    {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
    {"a link to nowhere", [](const QString& p) { ASSERT_TRUE(QFile::link(p + ".gone", p)); }},
    {"a link to a folder",
     [](const QString& p) {
       ASSERT_TRUE(QDir().mkpath(p + ".dir"));
       ASSERT_TRUE(QFile::link(p + ".dir", p));
     }},
    {"a file no one may read or write",
     [](const QString& p) {
       WriteFile(p, "1\n", 0);
       // Someone else's as well where the test may give it away (root).
       if (::geteuid() == 0) {
         ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0)
             << std::strerror(errno);
       }
     }},
};

class LeftoverLockTest : public SingleInstanceTest,
                         public ::testing::WithParamInterface<Leftover> {};

TEST_P(LeftoverLockTest, NeverBlocksAStartNorLetsTwoCopiesRun) {
  GetParam().make(LockFile());
  SingleInstance first(Records());
  ASSERT_EQ(first.Acquire(), Outcome::Held) << first.Failure().toStdString();
  SingleInstance second(Records());
  EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
  QProcess holder;
  EXPECT_EQ(StartHolder(holder), QStringLiteral("busy"));
  holder.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, LeftoverLockTest, ::testing::ValuesIn(Leftovers),
                         NameFromWhat<::testing::TestParamInfo<Leftover>>);

// Where folders cannot be locked (NFS), the lock file decides alone, also
// against a copy that holds both locks (the machine that serves the folder).
TEST_F(SingleInstanceTest, WithoutFolderLocksTheLockFileRefusesASecondCopy) {
  SingleInstance first(Records(), false);
  ASSERT_EQ(first.Acquire(), Outcome::Held);
  SingleInstance second(Records(), false);
  EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
  first.Release();

  QProcess server;
  ASSERT_EQ(StartHolder(server), QStringLiteral("locked"));
  EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
  Kill(server);
  QProcess client;
  ASSERT_EQ(StartHolder(client, {QStringLiteral("--no-folder-lock")}), QStringLiteral("locked"));
  SingleInstance local(Records());
  EXPECT_EQ(local.Acquire(), Outcome::HeldByAnother);
  Kill(client);
  EXPECT_EQ(local.Acquire(), Outcome::Held);
}

TEST_F(SingleInstanceTest, WithNeitherLockTheCopyIsToldWhy) {
  ASSERT_TRUE(QDir().mkpath(LockFile()));  // a folder in the lock file's place
  SingleInstance alone(Records(), false);
  EXPECT_EQ(alone.Acquire(), Outcome::Impossible);
  EXPECT_TRUE(alone.Failure().startsWith(LockFile())) << alone.Failure().toStdString();

  SingleInstance nowhere(folder_.filePath(QStringLiteral("missing/SKORVANE.INI")));
  EXPECT_EQ(nowhere.Acquire(), Outcome::Impossible);
  EXPECT_TRUE(nowhere.Failure().contains(QStringLiteral("missing")));
}

// The lock needs nothing of the folder above the records': a data folder whose
// parent this user may not write is locked all the same.
TEST_F(SingleInstanceTest, AFolderWhoseParentIsReadOnlyIsLocked) {
  const QString data = folder_.filePath(QStringLiteral("share/skorvane"));
  ASSERT_TRUE(QDir().mkpath(data));
  ASSERT_EQ(::chmod(QFile::encodeName(folder_.filePath(QStringLiteral("share"))).constData(), 0555),
            0);
  const QString records = QDir(data).filePath(QStringLiteral("SKORVANE.INI"));
  SingleInstance first(records);
  SingleInstance second(records);
  EXPECT_EQ(first.Acquire(), Outcome::Held) << first.Failure().toStdString();
  EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
  ::chmod(QFile::encodeName(folder_.filePath(QStringLiteral("share"))).constData(), 0755);
}

// Records reached through a link are guarded where they are written: two
// program folders whose records link to one file see each other.
TEST_F(SingleInstanceTest, TheLockFollowsTheRecordsFilesLink) {
  for (const char* folder : {"a", "b", "kept"}) ASSERT_TRUE(QDir(folder_.path()).mkpath(folder));
  const QString kept = folder_.filePath(QStringLiteral("kept/records.ini"));
  ASSERT_TRUE(QFile::link(kept, folder_.filePath(QStringLiteral("a/SKORVANE.INI"))));
  ASSERT_TRUE(QFile::link(kept, folder_.filePath(QStringLiteral("b/SKORVANE.INI"))));
  const QString canonical = QFileInfo(folder_.path()).canonicalFilePath();
  EXPECT_EQ(SingleInstance::LockFile(folder_.filePath(QStringLiteral("a/SKORVANE.INI"))),
            canonical + QStringLiteral("/kept/records.ini.lock"));
  EXPECT_EQ(SingleInstance::LockedFolder(folder_.filePath(QStringLiteral("b/SKORVANE.INI"))),
            canonical + QStringLiteral("/kept"));
  // The socket a second copy asks by lies beside the lock.
  EXPECT_EQ(
      SingleInstance::SocketFile(
          QFile::encodeName(folder_.filePath(QStringLiteral("b/SKORVANE.INI"))).toStdString()),
      QFile::encodeName(canonical).toStdString() + "/kept/records.ini.socket");
  SingleInstance viaA(folder_.filePath(QStringLiteral("a/SKORVANE.INI")));
  SingleInstance viaB(folder_.filePath(QStringLiteral("b/SKORVANE.INI")));
  ASSERT_EQ(viaA.Acquire(), Outcome::Held);
  EXPECT_EQ(viaB.Acquire(), Outcome::HeldByAnother);
}

}  // namespace
}  // namespace skorvane::ui
