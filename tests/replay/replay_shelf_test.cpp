// Keeping replays beside the records: the last match always, a record's
// match as its level's, replacing the one it beat; a replay that cannot be
// kept is one line on standard error and nothing else.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <sstream>

#include "tests/support/case_name.h"

#include "records/file_access.h"
#include "replay/replay_shelf.h"

namespace skorvane::replay {
namespace {

class ReplayShelfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("skorvane_shelf_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // A folder without its write bit cannot be emptied, so the bits come back first. This reaches
    // folder_ only; a test that narrows a subfolder has to restore it itself.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder_);
  }

  static Replay Match(int level, int goalsFor, std::optional<std::string> record) {
    Replay r;
    r.start.match.Level = static_cast<std::int16_t>(level);  // 0..5
    r.claim = {.end = goalsFor == 7 ? MatchEnd::Win : MatchEnd::Defeat,
               .playerScore = goalsFor,
               .opponentScore = 7,
               .timeLeft = "1:00",
               .record = std::move(record)};
    r.events.push_back(Event{.input = ButtonPress{.button = Button::Left}});
    return r;
  }

  std::filesystem::path folder_;
  PosixFileAccess files_;
};

TEST_F(ReplayShelfTest, KeepsTheLastMatchAndEachRecordsMatchInTheReplaysFolder) {
  ReplayShelf shelf(folder_.string(), files_);
  EXPECT_EQ(shelf.LastPath(), (folder_ / "replays" / "last.replay").string());

  shelf.Keep(Match(2, 3, std::nullopt));
  ASSERT_TRUE(shelf.Load(shelf.LastPath()).ok);
  EXPECT_EQ(shelf.Load(shelf.LastPath()).replay.claim.playerScore, 3);
  EXPECT_FALSE(std::filesystem::exists(shelf.RecordPath(2)));

  shelf.Keep(Match(2, 7, "7-6  1:00 A"));
  // A match without a record takes the last match's place and leaves the record's replay of the
  // same level alone.
  shelf.Keep(Match(2, 5, std::nullopt));
  EXPECT_EQ(shelf.Load(shelf.LastPath()).replay.claim.playerScore, 5);
  EXPECT_EQ(shelf.Load(shelf.RecordPath(2)).replay.claim.record, "7-6  1:00 A");

  shelf.Keep(Match(2, 7, "7-4  1:00 B"));  // beats it
  EXPECT_EQ(shelf.Load(shelf.RecordPath(2)).replay.claim.record, "7-4  1:00 B");
  // Level 1 has had no record, so its file is not made, and loading it gives an error text, not a
  // throw.
  EXPECT_FALSE(std::filesystem::exists(shelf.RecordPath(1)));
  EXPECT_FALSE(shelf.Load(shelf.RecordPath(1)).ok);
  EXPECT_NE(shelf.Load(shelf.RecordPath(1)).error.find("there is no replay"), std::string::npos);
}

// The side this machine played stands beside the last match only while that
// is the match between two players it was played in.
TEST_F(ReplayShelfTest, TheSidePlayedStandsBesideTheLastMatchBetweenTwoPlayersOnly) {
  ReplayShelf shelf(folder_.string(), files_);
  Replay network = Match(0, 7, std::nullopt);
  network.network = NetworkMatch{.hostName = "H", .guestName = "G"};
  const auto sideText = [&shelf] {
    std::ifstream in(shelf.LastSidePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct Step {
    const char* what;
    bool twoPlayers;
    std::optional<PlayedSide> side;
    const char* file;  // nullptr: none
  };
  const Step steps[] = {
      {"the guest's match", true, PlayedSide::Guest, "guest\n"},
      {"then the host's", true, PlayedSide::Host, "host\n"},
      {"then one against the computer", false, std::nullopt, nullptr},
      {"the guest's again", true, PlayedSide::Guest, "guest\n"},
      {"then one between two players with no side told", true, std::nullopt, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    shelf.Keep(step.twoPlayers ? network : Match(0, 3, std::nullopt), step.side);
    EXPECT_EQ(shelf.Load(shelf.LastPath()).replay.network.has_value(), step.twoPlayers);
    EXPECT_EQ(shelf.LastSide(), step.side);
    EXPECT_EQ(std::filesystem::exists(shelf.LastSidePath()), step.file != nullptr);
    if (step.file != nullptr) {
      EXPECT_EQ(sideText(), step.file);
    }
  }
  // A side file damaged, or longer than a side, tells no side.
  for (const char* damaged : {"gues", "host", "guest\n\n", "Host\n", ""}) {
    std::ofstream(shelf.LastSidePath(), std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_EQ(shelf.LastSide(), std::nullopt) << damaged;
  }
}

TEST_F(ReplayShelfTest, AReplayThatCannotBeKeptIsOneLineOnStandardError) {
  std::ofstream(folder_ / "replays") << "a file where the folder would be";
  ReplayShelf shelf(folder_.string(), files_);
  ::testing::internal::CaptureStderr();
  // This match would go to two files, the last and the record's, but the folder that cannot be
  // made is told once for both.
  shelf.Keep(Match(0, 7, "7-0  2:00 C"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("the replay is not kept"), std::string::npos) << err;

  // A folder this user may not write: each replay is said once.
  std::filesystem::remove(folder_ / "replays");
  std::filesystem::create_directories(folder_ / "replays");
  // Read and execute without write: the folder can be entered, but no file can be made in it.
  std::filesystem::permissions(
      folder_ / "replays", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root passes over the permission bits, so the refusal cannot be shown.
  if (::geteuid() != 0) {
    ::testing::internal::CaptureStderr();
    shelf.Keep(Match(0, 7, "7-0  2:00 C"));
    const std::string denied = ::testing::internal::GetCapturedStderr();
    // Here the folder exists and each file fails by itself, so the two replays give two lines.
    EXPECT_EQ(std::count(denied.begin(), denied.end(), '\n'), 2) << denied;
    EXPECT_NE(denied.find("the last match's replay not saved"), std::string::npos) << denied;
  }
  std::filesystem::permissions(folder_ / "replays", std::filesystem::perms::owner_all);
}

// An empty folder path and files that cannot be written both mean that nothing is to be kept. That
// is a way to run, not a failure, so standard error stays empty.
TEST_F(ReplayShelfTest, ARunThatKeepsNoRecordsKeepsNoReplays) {
  UnwritableFiles none;
  ReplayShelf nowhere("", files_);
  ReplayShelf unwritable(folder_.string(), none);
  ::testing::internal::CaptureStderr();
  nowhere.Keep(Match(0, 7, "7-0  2:00 C"));
  unwritable.Keep(Match(0, 7, "7-0  2:00 C"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "replays"));
}

// Two games with records of their own must never write one replays folder:
// the replays go only into the records' own "replays", a real folder of this
// user's, never a link out of it.
struct ReplaysFolderCase {
  const char* what;
  bool needsRoot;
  // Makes the records' folder `mine` and its replays beside the folder
  // `theirs` of another game, whose last replay holds "theirs".
  std::function<void(const std::filesystem::path& mine, const std::filesystem::path& theirs)> make;
  bool kept;
  const char* said;  // part of the one line on standard error; empty for none
};

void PrintTo(const ReplaysFolderCase& c, std::ostream* os) { *os << c.what; }

const ReplaysFolderCase ReplaysFolders[] = {
    {"a real folder of its own", false,
     [](const auto& mine, const auto&) { std::filesystem::create_directories(mine / "replays"); },
     true, ""},
    {"not made yet", false, [](const auto&, const auto&) {}, true, ""},
    {"a link to another games replays", false,
     [](const auto& mine, const auto& theirs) {
       std::filesystem::create_symlink(theirs / "replays", mine / "replays");
     },
     false, "is not a folder of this user's own"},
    {"a relative link to another games replays", false,
     [](const auto& mine, const auto&) {
       std::filesystem::create_symlink("../theirs/replays", mine / "replays");
     },
     false, "is not a folder of this user's own"},
    {"another users folder", true,
     [](const auto& mine, const auto&) {
       std::filesystem::create_directories(mine / "replays");
       ASSERT_EQ(::chown((mine / "replays").c_str(), 65534, 65534), 0);
     },
     false, "is not a folder of this user's own"},
    {"its last replay another users link to the other games", true,
     [](const auto& mine, const auto& theirs) {
       std::filesystem::create_directories(mine / "replays");
       std::filesystem::create_symlink(theirs / "replays" / "last.replay",
                                       mine / "replays" / "last.replay");
       ASSERT_EQ(::lchown((mine / "replays" / "last.replay").c_str(), 65534, 65534), 0);
     },
     false, "another user's symbolic link"},
};

class SharedReplaysFolder : public ReplayShelfTest,
                            public ::testing::WithParamInterface<ReplaysFolderCase> {};

TEST_P(SharedReplaysFolder, IsNeverWrittenByTheSecondGame) {
  const ReplaysFolderCase& c = GetParam();
  if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's files";
  const auto mine = folder_ / "mine";
  const auto theirs = folder_ / "theirs";
  std::filesystem::create_directories(mine);
  std::filesystem::create_directories(theirs / "replays");
  ReplayShelf other(theirs.string(), files_);
  other.Keep(Match(4, 6, std::nullopt));
  const std::string theirLast =
      std::string(std::istreambuf_iterator<char>(std::ifstream(other.LastPath()).rdbuf()), {});
  c.make(mine, theirs);

  ReplayShelf shelf(mine.string(), files_);
  ::testing::internal::CaptureStderr();
  shelf.Keep(Match(1, 2, std::nullopt));
  shelf.Keep(Match(1, 7, "7-5  0:10 Me"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  std::ifstream after(other.LastPath());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), theirLast);
  EXPECT_FALSE(std::filesystem::exists(theirs / "replays" / "level1.replay"));
  if (c.kept) {
    EXPECT_EQ(err, "");
    EXPECT_EQ(shelf.Load(shelf.LastPath()).replay.claim.playerScore, 7);
    EXPECT_TRUE(shelf.Load(shelf.RecordPath(1)).ok);
  } else {
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    // Said once for the folder, or once per replay for the file.
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SharedReplaysFolder, ::testing::ValuesIn(ReplaysFolders),
                         NameFromWhat<::testing::TestParamInfo<ReplaysFolderCase>>);

// What a crash in the middle of a replay's save leaves beside it is cleared
// at the next start once it is surely of no more use: a temporary file whose
// maker is gone, and a copy of old bytes when the replay it belongs to reads
// whole -- never while the replay is damaged or missing, nor while its maker
// may still be writing it.
struct LeftoverCase {
  const char* what;
  bool replayWhole;  // else damaged
  const char* mark;  // TempMark or KeepMark
  bool makerGone;    // a process id no process has; else this process's own
  long secondsAgo;   // when the leftover was last written
  bool cleared;
};

void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.what; }

const LeftoverCase Leftovers[] = {
    {"a kept copy of a whole replay whose maker is gone", true, ".skorvane-keep-", true, 0, true},
    {"a kept copy of a damaged replay", false, ".skorvane-keep-", true, 0, false},
    {"a kept copy whose maker may still be writing", true, ".skorvane-keep-", false, 0, false},
    {"a kept copy whose makers id a later process has", true, ".skorvane-keep-", false, 3600, true},
    {"a temporary file whose maker is gone", false, ".skorvane-save-", true, 0, true},
    {"a temporary file whose makers id a later process has", true, ".skorvane-save-", false, 3600,
     true},
    {"a temporary file whose maker may still be writing", true, ".skorvane-save-", false, 0, false},
};

class ReplayLeftovers : public ReplayShelfTest,
                        public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(ReplayLeftovers, AreClearedAtStartOnlyWhenOfNoMoreUse) {
  const LeftoverCase& c = GetParam();
  ReplayShelf shelf(folder_.string(), files_);
  shelf.Keep(Match(3, 4, std::nullopt));
  const std::string whole =
      std::string(std::istreambuf_iterator<char>(std::ifstream(shelf.LastPath()).rdbuf()), {});
  if (!c.replayWhole) {
    std::ofstream(shelf.LastPath(), std::ios::binary) << whole.substr(0, whole.size() / 2);
  }
  const std::string leftover = shelf.LastPath() + c.mark +
                               (c.makerGone ? std::string("4194304") : std::to_string(::getpid())) +
                               "-3";
  std::ofstream(leftover) << whole;
  const std::time_t when = std::time(nullptr) - c.secondsAgo;
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), times, 0), 0);

  ReplayShelf(folder_.string(), files_).Tidy();
  EXPECT_EQ(std::filesystem::exists(leftover), !c.cleared);
  EXPECT_TRUE(std::filesystem::exists(shelf.LastPath()));
  EXPECT_EQ(shelf.Load(shelf.LastPath()).ok, c.replayWhole);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplayLeftovers, ::testing::ValuesIn(Leftovers),
                         NameFromWhat<::testing::TestParamInfo<LeftoverCase>>);

// Anything at a replay's place that is not a file says so when read, apart
// from a missing one.
TEST_F(ReplayShelfTest, AReplayThatIsThereButNoFileSaysWhyItCannotBeRead) {
  ReplayShelf shelf(folder_.string(), files_);
  std::filesystem::create_directories(shelf.LastPath());
  const ReadResult folder = shelf.Load(shelf.LastPath());
  EXPECT_FALSE(folder.ok);
  EXPECT_NE(folder.error.find("cannot be read: it is a folder"), std::string::npos) << folder.error;
  std::filesystem::remove(shelf.LastPath());
  ASSERT_EQ(::mkfifo(shelf.LastPath().c_str(), 0600), 0);
  EXPECT_NE(shelf.Load(shelf.LastPath()).error.find("it is a named pipe"), std::string::npos);
}

}  // namespace
}  // namespace skorvane::replay
