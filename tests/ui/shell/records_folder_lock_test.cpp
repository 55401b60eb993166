// The records' folder deleted, or renamed and made again, under a running
// copy: its lock stays on the old folder, so before every save the copy checks
// that the folder it holds is still the records' one. It takes the lock again
// on the folder now there (with the socket a second copy asks it by), or -- where a second copy
// holds that one, or it cannot be locked -- stops saving the records, the settings and the replays
// for the rest of the run and says so, so that two copies never write over
// each other's records. And what F3 says of a last replay that is there but
// cannot be read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "records/file_access.h"
#include "records/settings_file.h"
#include "records/stored_record_book.h"
#include "replay/replay_shelf.h"
#include "tests/support/case_name.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/game_folders.h"
#include "ui/raise_request.h"
#include "ui/records_guard.h"
#include "ui/single_instance.h"

namespace skorvane::ui {
namespace {

namespace fs = std::filesystem;
using Outcome = SingleInstance::Outcome;

// One running copy of the game as start-up wires it: the lock on the
// records, the guard asked before every save, the records, settings and
// replays kept with it.
struct RunningCopy {
  explicit RunningCopy(const RecordsPlace& where)
      : place(where),
        instance(RecordsFilePath(place)),
        guard(instance, place),
        book(place.folder, files,
             place.inDataFolder ? RecordsFolder::MadeOnFirstSave : RecordsFolder::Existing),
        settings(place.folder, files),
        replays(place.folder, files) {
    files.SetSaveCheck([this] { return guard.Check().isEmpty(); });
    guard.OnRelocked([this] { Listen(); });
  }
  Outcome Start() {
    PrepareRecordsFolder(place);
    const Outcome outcome = instance.Acquire();
    if (outcome == Outcome::Held) Listen();
    book.Load();
    return outcome;
  }
  // The socket a second copy asks by, beside the lock.
  void Listen() {
    listener.Listen(SingleInstance::SocketFile(RecordsFilePath(place)), instance.HeldFolder());
  }
  SaveResult SaveRecord(int level, const std::string& text) {
    book.SetText(level, text);
    book.Save();
    return book.LastSave();
  }

  RecordsPlace place;
  PosixFileAccess files;
  SingleInstance instance;
  RecordsGuard guard;
  StoredRecordBook book;
  SettingsFile settings;
  replay::ReplayShelf replays;
  RaiseListener listener{[] {}};
};

bool IsSocket(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

replay::Replay SomeMatch() {
  replay::Replay r;
  r.claim.end = replay::MatchEnd::Defeat;
  r.claim.playerScore = 2;
  r.claim.opponentScore = 7;
  r.claim.timeLeft = "1:00";
  r.events.push_back(replay::Event{.input = skorvane::ButtonPress{.button = Button::Left}});
  return r;
}

struct FolderChange {
  const char* what;
  bool dataFolder;  // the player's data folder, which a save may make again; else the program's
  // What happens to the folder (`folder`, in `root`) while the first copy runs.
  void (*change)(const std::string& folder);
  bool secondCopy;  // a second copy starts on the folder now there
  bool firstKeepsSaving;
};

void PrintTo(const FolderChange& c, std::ostream* os) { *os << c.what; }

void Delete(const std::string& folder) { fs::remove_all(folder); }
void RenameAway(const std::string& folder) { fs::rename(folder, folder + ".old"); }
void RenameAndMakeAgain(const std::string& folder) {
  RenameAway(folder);
  fs::create_directory(folder);
}
void DeleteTheLockFile(const std::string& folder) { fs::remove(folder + "/SKORVANE.INI.lock"); }

const FolderChange Changes[] = {
    {"deleted and a second copy makes it again", true, Delete, true, false},
    {"renamed and a second copy makes it again", true, RenameAway, true, false},
    {"renamed and made again and a second copy starts", true, RenameAndMakeAgain, true, false},
    {"deleted with no second copy", true, Delete, false, true},
    {"renamed and made again with no second copy", true, RenameAndMakeAgain, false, true},
    {"its lock file deleted", true, DeleteTheLockFile, false, true},
    {"a program folder deleted", false, Delete, false, false},
    {"a program folder renamed and made again by a second copy", false, RenameAndMakeAgain, true,
     false},
};

class FolderChangedUnderARunningCopy : public ::testing::TestWithParam<FolderChange> {
 protected:
  void SetUp() override {
    place_.folder =
        QFile::encodeName(root_.filePath(QStringLiteral("data/skorvane"))).toStdString();
    place_.inDataFolder = GetParam().dataFolder;
    fs::create_directories(place_.folder);
  }
  std::string Records() const { return place_.folder + "/SKORVANE.INI"; }

  QTemporaryDir root_;
  RecordsPlace place_;
};

TEST_P(FolderChangedUnderARunningCopy, NeverLetsTwoCopiesWriteOneRecordsFile) {
  const FolderChange& c = GetParam();
  RunningCopy first(place_);
  ASSERT_EQ(first.Start(), Outcome::Held);
  ASSERT_EQ(first.SaveRecord(0, "7-3  1:00 First"), SaveResult::Saved);

  c.change(place_.folder);
  std::unique_ptr<RunningCopy> second;
  if (c.secondCopy) {
    fs::create_directories(place_.folder);  // as the second copy's start-up makes it
    second = std::make_unique<RunningCopy>(place_);
    ASSERT_EQ(second->Start(), Outcome::Held) << second->instance.Failure().toStdString();
    ASSERT_EQ(second->SaveRecord(1, "7-2  1:00 Second"), SaveResult::Saved);
  }

  ::testing::internal::CaptureStderr();
  const SaveResult record = first.SaveRecord(2, "7-1  1:00 First again");
  const SaveResult setting = first.settings.Set("View", "Zoom", "2");
  first.replays.Keep(SomeMatch());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "") << "the guard's caller says it, once";

  const std::string now = Read(Records());
  if (c.firstKeepsSaving) {
    EXPECT_EQ(record, SaveResult::Saved);
    EXPECT_EQ(setting, SaveResult::Saved);
    // All of its records, from memory, in the folder now there.
    EXPECT_NE(now.find("LEVEL0=7-3  1:00 First"), std::string::npos) << now;
    EXPECT_NE(now.find("LEVEL2=7-1  1:00 First again"), std::string::npos) << now;
    EXPECT_TRUE(fs::exists(first.replays.LastPath()));
    EXPECT_TRUE(first.guard.Check().isEmpty());
    // A second copy finds it by the socket beside the lock now there.
    EXPECT_TRUE(IsSocket(place_.folder + "/SKORVANE.INI.socket"));
    // It holds the folder now there: a copy started next is refused.
    RunningCopy next(place_);
    EXPECT_EQ(next.Start(), Outcome::HeldByAnother);
  } else {
    EXPECT_EQ(record, SaveResult::NotKept);
    EXPECT_EQ(setting, SaveResult::NotKept);
    EXPECT_FALSE(fs::exists(first.replays.LastPath()));
    const QString why = first.guard.Check();
    EXPECT_TRUE(why.contains(place_.Shown())) << why.toStdString();
    EXPECT_EQ(now.find("First"), std::string::npos) << now;
    if (second != nullptr) {
      EXPECT_NE(now.find("LEVEL1=7-2  1:00 Second"), std::string::npos) << now;
      // For the rest of the run: also once the second copy has ended.
      second.reset();
      EXPECT_EQ(first.SaveRecord(3, "7-0  1:00 First late"), SaveResult::NotKept);
      EXPECT_EQ(Read(Records()).find("First"), std::string::npos);
    }
  }
  if (fs::exists(place_.folder + ".old")) {
    EXPECT_NE(Read(place_.folder + ".old/SKORVANE.INI").find("LEVEL0=7-3  1:00 First"),
              std::string::npos);
    EXPECT_EQ(Read(place_.folder + ".old/SKORVANE.INI").find("again"), std::string::npos)
        << "a save went to the folder renamed away";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, FolderChangedUnderARunningCopy, ::testing::ValuesIn(Changes),
                         NameFromWhat<::testing::TestParamInfo<FolderChange>>);

// The lock file is made in the locked folder itself, never through a link
// put in its place.
TEST(RecordsLockFile, IsNeverMadeThroughALink) {
  QTemporaryDir root;
  const std::string folder = QFile::encodeName(root.path()).toStdString();
  fs::create_directory(folder + "/elsewhere");
  fs::create_symlink(folder + "/elsewhere/made", folder + "/SKORVANE.INI.lock");
  SingleInstance instance(folder + "/SKORVANE.INI");
  EXPECT_EQ(instance.Acquire(), Outcome::Held);  // the folder lock decides
  EXPECT_FALSE(fs::exists(folder + "/elsewhere/made"));
  EXPECT_TRUE(fs::is_symlink(folder + "/SKORVANE.INI.lock"));
}

// The game shell: the first refusal stops every save for the run and is
// said on standard error, in the caption and, the match being idle, in a box.
TEST(RecordsLost, AreSaidOnceInTheCaptionABoxAndOnStandardErrorAndNothingMoreIsSaved) {
  testing::ShellHarness shell;
  int asked = 0;
  const QString lost = QStringLiteral("the records folder went away");
  testing::ModalScript script;
  script.ThenOk();
  ::testing::internal::CaptureStderr();
  GameShell& game = shell.Open([&](ShellOptions& options) {
    options.recordsCheck = [&] {
      ++asked;
      return QString(lost);
    };
  });
  ASSERT_TRUE(testing::ProcessUntil([&] { return script.Done(); }));
  ActionNamed(game, "zoomAction2").trigger();
  game.RecordsBook().AddName(1, "Late");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(asked, 1);
  const std::string line = "skorvane: " + lost.toStdString() + "\n";
  ASSERT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << "said twice: " << said;
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0], lost);
  EXPECT_TRUE(game.Window().windowTitle().endsWith(NotKeptCaption()));
  EXPECT_EQ(game.RecordsBook().LastSave(), SaveResult::NotKept);
  EXPECT_FALSE(QFile::exists(shell.Folder() + QStringLiteral("/SKORVANE.INI")));
}

// F3 on a last replay that is there but is no file to read says it cannot be
// read and why; only a missing one (or a link to nowhere) is "no match yet".
struct LastReplayCase {
  const char* what;
  void (*make)(const std::string& path);
  const char* said;  // part of the box's text; empty for the "no match yet" box
};

void PrintTo(const LastReplayCase& c, std::ostream* os) { *os << c.what; }

const LastReplayCase LastReplays[] = {
    {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "it is a named pipe"},
    {"a folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder"},
    {"a looping link", [](const std::string& p) { fs::create_symlink(p, p); }, "symbolic links"},
    {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
     "it is a device"},
    {"missing", [](const std::string&) {}, ""},
    {"a link to nowhere", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, ""},
};

class LastReplayThere : public ::testing::TestWithParam<LastReplayCase> {};

TEST_P(LastReplayThere, IsSaidToBeUnreadableWithWhyOrMissing) {
  testing::ShellHarness shell;
  GameShell& game = shell.Open();
  fs::create_directories(game.Replays().Folder());
  GetParam().make(game.Replays().LastPath());
  testing::ModalScript script;
  script.ThenOk();
  game.WatchReplay(game.Replays().LastPath());
  ASSERT_EQ(script.Seen().size(), 1u);
  const QString text = script.Seen()[0];
  if (*GetParam().said == '\0') {
    EXPECT_EQ(text, NoReplayMessage());
  } else {
    EXPECT_NE(text, NoReplayMessage());
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be read"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().said), Qt::CaseInsensitive))
        << text.toStdString();
  }
  EXPECT_FALSE(game.Viewer().Watching());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LastReplayThere, ::testing::ValuesIn(LastReplays),
                         NameFromWhat<::testing::TestParamInfo<LastReplayCase>>);

}  // namespace
}  // namespace skorvane::ui
