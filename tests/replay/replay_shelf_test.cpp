// Keeping replays beside the records: the last match always, a record's
// match as its level's, replacing the one it beat; a replay that cannot be
// kept is one line on standard error and nothing else.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <algorithm>
#include <sstream>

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

  static Replay Match(std::int16_t level, std::int16_t goalsFor,
                      std::optional<std::string> record) {
    Replay r;
    r.start.match.Level = level;
    // Seven goals make a win, any other number a defeat. Whether a record was set is told by
    // `record` alone.
    r.claim = {.end = goalsFor == 7 ? MatchEnd::Win : MatchEnd::Defeat,
               .playerScore = goalsFor,
               .opponentScore = 7,
               .timeLeft = "1:00",
               .record = std::move(record)};
    r.events.push_back(Event{.kind = EventKind::Press, .value = 1});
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

}  // namespace
}  // namespace skorvane::replay
