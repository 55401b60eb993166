// Where the game keeps its records and finds its data: the records stay in a
// program folder this user may write, else go to the player's data folder
// (XDG_DATA_HOME when it is an absolute path, else ~/.local/share); the lock
// follows the records; the sounds and the help page come from
// ../share/games/skorvane beside the program when it is there.

#include "ui/game_folders.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <grp.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ui/single_instance.h"

namespace skorvane::ui {
namespace {

struct PlaceCase {
  const char* name;
  bool programFolderWritable;
  const char* xdgDataHome;
  const char* folder;  // where the records live
  bool inDataFolder;
  const char* lock;  // the single-copy lock's file
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class RecordsPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RecordsPlaceTest, RecordsStayInAWritableProgramFolderElseGoToTheDataFolder) {
  const PlaceCase& c = GetParam();
  QString asked;
  const RecordsPlace place = ChooseRecordsPlace(RecordsPlaceInputs{
      .programFolder = QStringLiteral("/nowhere/games"),
      .xdgDataHome = QString::fromUtf8(c.xdgDataHome),
      .home = QStringLiteral("/nowhere/home/mika"),
      .writable =
          [&](const QString& folder) {
            asked = folder;
            return c.programFolderWritable;
          },
  });
  EXPECT_EQ(asked, QStringLiteral("/nowhere/games"));
  EXPECT_EQ(place.folder.toStdString(), c.folder);
  EXPECT_EQ(place.inDataFolder, c.inDataFolder);
  EXPECT_EQ(RecordsLockPath(place).toStdString(), c.lock);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RecordsPlaceTest,
    ::testing::Values(PlaceCase{"WritableProgramFolder", true, "", "/nowhere/games", false,
                                "/nowhere/games/SKORVANE.INI.lock"},
                      PlaceCase{"WritableProgramFolderWinsOverXdgDataHome", true, "/nowhere/data",
                                "/nowhere/games", false, "/nowhere/games/SKORVANE.INI.lock"},
                      PlaceCase{"ReadOnlyProgramFolderWithXdgDataHome", false, "/nowhere/data",
                                "/nowhere/data/skorvane", true, "/nowhere/data/skorvane.lock"},
                      PlaceCase{"ReadOnlyProgramFolderWithoutXdgDataHome", false, "",
                                "/nowhere/home/mika/.local/share/skorvane", true,
                                "/nowhere/home/mika/.local/share/skorvane.lock"},
                      PlaceCase{"ARelativeXdgDataHomeCountsAsUnset", false, "data",
                                "/nowhere/home/mika/.local/share/skorvane", true,
                                "/nowhere/home/mika/.local/share/skorvane.lock"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The data folder's lock is one file whether or not the first save has made
// the folder yet: a copy started before that save and one started after it
// see each other.
TEST(RecordsLock, TheDataFoldersLockIsTheSameBeforeAndAfterTheFolderIsMade) {
  QTemporaryDir root;
  const QString dataHome = root.filePath(QStringLiteral("data"));
  RecordsPlace place{.folder = QDir(dataHome).filePath(QStringLiteral("skorvane")),
                     .inDataFolder = true};
  PrepareLockFolder(place);
  EXPECT_TRUE(QFileInfo(dataHome).isDir()) << "the lock's folder is made";
  EXPECT_FALSE(QFileInfo::exists(place.folder)) << "the records' folder waits for a save";
  SingleInstance before(RecordsLockPath(place));
  ASSERT_TRUE(before.Acquire());
  ASSERT_TRUE(QDir().mkpath(place.folder));
  SingleInstance after(RecordsLockPath(place));
  EXPECT_FALSE(after.Acquire());
  before.Release();
  EXPECT_TRUE(after.Acquire());
  after.Release();
}

// access(2) as the user nobody, in a child, since root may write anywhere.
// -1 when the child could not become that user.
int WritableAsNobody(const QString& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    ::_exit(FolderIsWritable(folder) ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

TEST(FolderWritability, AFolderIsWritableExactlyWhenAccessSaysThisUserMayWriteIt) {
  QTemporaryDir root;
  ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
  const QString open = root.filePath(QStringLiteral("open"));
  const QString shut = root.filePath(QStringLiteral("shut"));
  ASSERT_TRUE(QDir().mkpath(open));
  ASSERT_TRUE(QDir().mkpath(shut));
  ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0555), 0);
  EXPECT_TRUE(FolderIsWritable(open));
  EXPECT_FALSE(FolderIsWritable(root.filePath(QStringLiteral("missing"))));
  if (::geteuid() != 0) {
    EXPECT_FALSE(FolderIsWritable(shut));
    return;
  }
  // Root may write the read-only folder: ask as another user.
  const int openAsNobody = WritableAsNobody(open);
  if (openAsNobody < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child";
  EXPECT_EQ(openAsNobody, 1);
  EXPECT_EQ(WritableAsNobody(shut), 0);
}

TEST(GameData, SoundsAndHelpComeFromTheSharedFolderBesideTheProgramWhenItIsThere) {
  QTemporaryDir root;
  const QString program = root.filePath(QStringLiteral("usr/games"));
  ASSERT_TRUE(QDir().mkpath(program));
  EXPECT_EQ(GameDataFolder(program), program);  // the build tree's way: beside the program
  const QString shared = root.filePath(QStringLiteral("usr/share/games/skorvane"));
  ASSERT_TRUE(QDir().mkpath(shared));
  EXPECT_EQ(GameDataFolder(program), QDir::cleanPath(shared));
}

}  // namespace
}  // namespace skorvane::ui
