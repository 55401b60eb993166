// Where the game keeps its records and finds its data: the records stay in a
// program folder this user may write that is not a system install, else go to
// the player's data folder (XDG_DATA_HOME when it is an absolute path, else
// .local/share in a home that is an absolute path: HOME's, else the password
// database's), else nowhere; the sounds and the help page come from
// ../share/games/skorvane beside the program when it is there; the settings of
// a game whose records are in the data folder go to the config folder.

#include "ui/game_folders.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <grp.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace skorvane::ui {
namespace {

struct PlaceCase {
  const char* name;
  const char* programFolder;
  bool programFolderWritable;
  const char* xdgDataHome;
  const char* home;
  const char* passwordHome;
  const char* folder;  // where the records live; empty for nowhere
  bool inDataFolder;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class RecordsPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RecordsPlaceTest, RecordsStayInAWritableProgramFolderElseGoToTheDataFolderOfARealHome) {
  const PlaceCase& c = GetParam();
  const RecordsPlace place = ChooseRecordsPlace(RecordsPlaceInputs{
      .programFolder = QString::fromUtf8(c.programFolder),
      .xdgDataHome = c.xdgDataHome,
      .home = c.home,
      .passwordHome = c.passwordHome,
      .writable = [&](const QString&) { return c.programFolderWritable; },
  });
  EXPECT_EQ(place.folder, c.folder);
  EXPECT_EQ(place.inDataFolder, c.inDataFolder);
  EXPECT_EQ(place.Nowhere(), std::string(c.folder).empty());
}

constexpr const char* Games = "/nowhere/games";
constexpr const char* Mika = "/nowhere/home/mika";
constexpr const char* MikasData = "/nowhere/home/mika/.local/share/skorvane";
constexpr const char* Pw = "/nowhere/pw/mika";
constexpr const char* PwData = "/nowhere/pw/mika/.local/share/skorvane";

INSTANTIATE_TEST_SUITE_P(
    Places, RecordsPlaceTest,
    ::testing::Values(
        PlaceCase{"WritableProgramFolder", Games, true, "", Mika, Pw, Games, false},
        PlaceCase{"WritableProgramFolderWinsOverXdgDataHome", Games, true, "/nowhere/data", Mika,
                  Pw, Games, false},
        PlaceCase{"ReadOnlyProgramFolderWithXdgDataHome", Games, false, "/nowhere/data", Mika, Pw,
                  "/nowhere/data/skorvane", true},
        PlaceCase{"ReadOnlyProgramFolderWithoutXdgDataHome", Games, false, "", Mika, Pw, MikasData,
                  true},
        PlaceCase{"ARelativeXdgDataHomeCountsAsUnset", Games, false, "data", Mika, Pw, MikasData,
                  true},
        // A system install is never written, not even by root who may.
        PlaceCase{"ASystemInstallGoesToTheDataFolder", "/usr/games", true, "", Mika, Pw, MikasData,
                  true},
        PlaceCase{"AnyFolderUnderUsrIsASystemInstall", "/usr/local/lib/skorvane", true, "", Mika,
                  Pw, MikasData, true},
        PlaceCase{"AFolderThatOnlyBeginsLikeUsrIsNot", "/usrlocal/games", true, "", Mika, Pw,
                  "/usrlocal/games", false},
        // A home only counts when it is one.
        PlaceCase{"AnEmptyHomeTakesThePasswordDatabasesHome", Games, false, "", "", Pw, PwData,
                  true},
        PlaceCase{"ARelativeHomeTakesThePasswordDatabasesHome", Games, false, "", "relhome", Pw,
                  PwData, true},
        PlaceCase{"AnAbsoluteXdgDataHomeNeedsNoHome", Games, false, "/nowhere/data", "", "",
                  "/nowhere/data/skorvane", true},
        PlaceCase{"NoHomeAnywhereIsNowhere", Games, false, "", "", "", "", false},
        PlaceCase{"ARelativePasswordHomeIsNowhere", Games, false, "", "relhome", "pw", "", false},
        // The bytes are the path, UTF-8 or not.
        PlaceCase{"AnXdgDataHomeThatIsNotUtf8KeepsItsBytes", Games, false,
                  "/nowhere/d\xff\xfe/./x/", Mika, Pw, "/nowhere/d\xff\xfe/x/skorvane", true},
        PlaceCase{"AHomeThatIsNotUtf8KeepsItsBytes", Games, false, "", "/nowhere/h\xe9", Pw,
                  "/nowhere/h\xe9/.local/share/skorvane", true}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The settings: with the records in a program folder, in the records file;
// else in their own file in the config folder, XDG_CONFIG_HOME when it is an
// absolute path, else .config in the same home as the records'; with no home
// at all (a data folder named), with the records.
struct SettingsCase {
  const char* name;
  bool programFolderWritable;
  const char* xdgDataHome;
  const char* xdgConfigHome;
  const char* home;
  const char* passwordHome;
  const char* settingsFile;  // empty: in the records file
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class SettingsPlaceTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsPlaceTest, AnInstalledGamesSettingsGoWhereDesktopProgramsKeepTheirs) {
  const SettingsCase& c = GetParam();
  const RecordsPlace place = ChooseRecordsPlace(RecordsPlaceInputs{
      .programFolder = QString::fromUtf8(Games),
      .xdgDataHome = c.xdgDataHome,
      .xdgConfigHome = c.xdgConfigHome,
      .home = c.home,
      .passwordHome = c.passwordHome,
      .writable = [&](const QString&) { return c.programFolderWritable; },
  });
  EXPECT_EQ(place.settingsFile, c.settingsFile);
  EXPECT_EQ(ForeignSettingsFolder(place), "");  // nothing there: made by this user
}

INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPlaceTest,
    ::testing::Values(
        SettingsCase{"AProgramFolderGameKeepsThemWithItsRecords", true, "", "/nowhere/config", Mika,
                     Pw, ""},
        SettingsCase{"XdgConfigHome", false, "", "/nowhere/config", Mika, Pw,
                     "/nowhere/config/skorvane/skorvane.conf"},
        SettingsCase{"XdgConfigHomeUnsetIsDotConfigInTheHome", false, "", "", Mika, Pw,
                     "/nowhere/home/mika/.config/skorvane/skorvane.conf"},
        SettingsCase{"ARelativeXdgConfigHomeCountsAsUnset", false, "/nowhere/data", "config", Mika,
                     Pw, "/nowhere/home/mika/.config/skorvane/skorvane.conf"},
        SettingsCase{"NoUsableHomeTakesThePasswordDatabasesHome", false, "", "", "relhome", Pw,
                     "/nowhere/pw/mika/.config/skorvane/skorvane.conf"},
        SettingsCase{"XdgConfigHomeNeedsNoHome", false, "/nowhere/data", "/nowhere/c/./x/", "", "",
                     "/nowhere/c/x/skorvane/skorvane.conf"},
        SettingsCase{"NoHomeNorConfigFolderKeepsThemWithTheRecords", false, "/nowhere/data", "", "",
                     "", ""}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
      return std::string(info.param.name);
    });

// The data folder is made at the start, private to this user, for the lock
// taken on it; a program folder is never made.
TEST(RecordsFolder, TheDataFolderIsMadeAtTheStartPrivateToThisUser) {
  QTemporaryDir root;
  const RecordsPlace data{
      .folder = QFile::encodeName(root.filePath(QStringLiteral("data/skorvane"))).toStdString(),
      .inDataFolder = true};
  EXPECT_TRUE(PrepareRecordsFolder(data));
  EXPECT_TRUE(QFileInfo(data.Shown()).isDir());
  struct stat info {};
  ASSERT_EQ(::stat(data.folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(RecordsFilePath(data), data.folder + "/SKORVANE.INI");

  const RecordsPlace program{
      .folder = QFile::encodeName(root.filePath(QStringLiteral("games"))).toStdString()};
  EXPECT_FALSE(PrepareRecordsFolder(program));
  EXPECT_FALSE(QFileInfo::exists(program.Shown()));
  EXPECT_FALSE(PrepareRecordsFolder(RecordsPlace{}));
}

// From the environment itself: the folder made is the one XDG_DATA_HOME's
// bytes name, not a decoded and re-encoded copy of it.
TEST(RecordsFolder, TheDataFolderMadeIsTheOneTheEnvironmentsBytesName) {
  QTemporaryDir root;
  const std::string data = QFile::encodeName(root.path()).toStdString() + "/d\xff\xfe";
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string kept = before != nullptr ? before : "";
  ASSERT_EQ(::setenv("XDG_DATA_HOME", data.c_str(), 1), 0);
  const RecordsPlace place = ChooseRecordsPlace(QStringLiteral("/usr/games"));
  if (before != nullptr) {
    ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(place.folder, data + "/skorvane");
  EXPECT_TRUE(PrepareRecordsFolder(place));
  struct stat info {};
  EXPECT_EQ(::stat((data + "/skorvane").c_str(), &info), 0);
  EXPECT_EQ(RecordsFilePath(place), data + "/skorvane/SKORVANE.INI");
}

// A data folder in another user's (root with that user's HOME) is not made,
// nor one to keep records in; a program folder is never judged so.
TEST(RecordsFolder, ADataFolderInAnotherUsersIsNeitherMadeNorKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  QTemporaryDir root;
  const std::string theirs = QFile::encodeName(root.path()).toStdString() + "/eve";
  ASSERT_EQ(::mkdir(theirs.c_str(), 0755), 0);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  const RecordsPlace inside{.folder = theirs + "/.local/share/skorvane", .inDataFolder = true};
  EXPECT_NE(ForeignDataFolder(inside).find(theirs + " belongs to another user"), std::string::npos)
      << ForeignDataFolder(inside);
  EXPECT_FALSE(PrepareRecordsFolder(inside));
  EXPECT_FALSE(QFileInfo::exists(QFile::decodeName((theirs + "/.local").c_str())));
  const RecordsPlace own{.folder = theirs, .inDataFolder = true};
  EXPECT_FALSE(ForeignDataFolder(own).empty());
  const RecordsPlace program{.folder = theirs, .inDataFolder = false};
  EXPECT_EQ(ForeignDataFolder(program), "");

  // The same for a settings file of their own under another user's folder
  // (XDG_CONFIG_HOME naming it), whatever the records' folder.
  const std::string mine = QFile::encodeName(root.path()).toStdString() + "/mine";
  const RecordsPlace settingsInTheirs{.folder = mine + "/skorvane",
                                      .inDataFolder = true,
                                      .settingsFile = theirs + "/.config/skorvane/skorvane.conf"};
  EXPECT_EQ(ForeignDataFolder(settingsInTheirs), "");
  EXPECT_NE(ForeignSettingsFolder(settingsInTheirs).find(theirs + " belongs to another user"),
            std::string::npos)
      << ForeignSettingsFolder(settingsInTheirs);
  const RecordsPlace settingsInMine{.folder = mine + "/skorvane",
                                    .inDataFolder = true,
                                    .settingsFile = mine + "/.config/skorvane/skorvane.conf"};
  EXPECT_EQ(ForeignSettingsFolder(settingsInMine), "");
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

TEST(SystemInstall, APackagesLayoutIsOneWhereverItWasUnpacked) {
  QTemporaryDir root;
  const QString program = root.filePath(QStringLiteral("usr/games"));
  ASSERT_TRUE(QDir().mkpath(program));
  EXPECT_FALSE(IsSystemFolder(program));  // the build tree's layout
  ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("usr/share/games/skorvane"))));
  EXPECT_TRUE(IsSystemFolder(program));
  const RecordsPlace place = ChooseRecordsPlace(RecordsPlaceInputs{
      .programFolder = program,
      .xdgDataHome = QFile::encodeName(root.filePath(QStringLiteral("data"))).toStdString(),
      .home = {},
      .passwordHome = {},
      .writable = [](const QString&) { return true; },  // as root
  });
  EXPECT_TRUE(place.inDataFolder);
  EXPECT_EQ(place.Shown(), QDir::cleanPath(root.filePath(QStringLiteral("data/skorvane"))));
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
