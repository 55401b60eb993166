// The game's other settings in the records file: read when asked, written one
// value at a time without costing a record, and never over a file that could
// not be read or may not be written.

#include "records/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/records_store.h"
#include "tests/support/as_another_user.h"
#include "tests/support/records_file_fixture.h"

namespace skorvane {
namespace {

namespace fs = std::filesystem;

using SettingsFileTest = testing::RecordsFileFixture;

TEST_F(SettingsFileTest, AMissingFileHasNoValueAndTheFirstSetMakesIt) {
  SettingsFile settings(folder_, files_);
  EXPECT_EQ(settings.Get("VIEW", "ZOOM"), std::nullopt);
  EXPECT_EQ(settings.Set("VIEW", "ZOOM", "2"), SaveResult::Saved);
  EXPECT_EQ(ReadFile(), "[VIEW]\nZOOM=2\n");
  EXPECT_EQ(settings.Get("view", "zoom"), "2");
}

TEST_F(SettingsFileTest, ASetKeepsTheRecordsAndEveryOtherByte) {
  const std::string before =
      "; my notes\r\n[RECORDS]\r\nLEVEL0=7-2  0:50 Ann\r\nLEVEL3 = 7-0  1:00 Bo\r\n[OTHER]\r\nx=1";
  WriteFile(before);
  SettingsFile settings(folder_, files_);
  ASSERT_EQ(settings.Set("VIEW", "ZOOM", "3"), SaveResult::Saved);
  EXPECT_EQ(ReadFile(), before + "\r\n[VIEW]\r\nZOOM=3\r\n");
  ASSERT_EQ(settings.Set("VIEW", "ZOOM", "1"), SaveResult::Saved);
  EXPECT_EQ(ReadFile(), before + "\r\n[VIEW]\r\nZOOM=1\r\n");
  const Records records = LoadRecords(folder_, files_);
  EXPECT_EQ(records[0], "7-2  0:50 Ann");
  EXPECT_EQ(records[3], "7-0  1:00 Bo");

  // And a records save keeps the setting.
  Records changed = records;
  changed[5] = "7-6  0:02 Cy";
  ASSERT_EQ(SaveRecords(changed, folder_, files_), SaveResult::Saved);
  EXPECT_EQ(settings.Get("VIEW", "ZOOM"), "1");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftAlone) {
  std::string huge = "[VIEW]\nZOOM=2\n";
  huge.resize(MaxRecordsFileBytes + 1, 'z');
  WriteFile(huge);
  SettingsFile settings(folder_, files_);
  EXPECT_EQ(settings.Get("VIEW", "ZOOM"), std::nullopt);
  EXPECT_EQ(settings.Set("VIEW", "ZOOM", "3"), SaveResult::OldFileUnreadable);
  EXPECT_EQ(ReadFile(), huge);
}

TEST_F(SettingsFileTest, AFileThisUserMayNotWriteIsLeftAlone) {
  const std::string before = "[RECORDS]\nLEVEL0=7-2  0:50 Ann\n";
  WriteFile(before);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  // An ordinary user's own 0444 file in their own folder: as root, the set
  // runs as nobody, whose folder and file they become.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder_.c_str(), testing::Nobody, testing::Nobody), 0);
    ASSERT_EQ(::chown(path_.c_str(), testing::Nobody, testing::Nobody), 0);
  }
  const int result = testing::RunAsAnOrdinaryUser([&] {
    PosixFileAccess files;
    SettingsFile settings(folder_, files);
    return static_cast<int>(settings.Set("VIEW", "ZOOM", "2"));
  });
  if (result < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child process";
  EXPECT_EQ(result, static_cast<int>(SaveResult::NotWritable));
  EXPECT_EQ(ReadFile(), before);
  if (::geteuid() == 0) {
    // Root may write any file; the save goes through and keeps the records.
    SettingsFile settings(folder_, files_);
    EXPECT_EQ(settings.Set("VIEW", "ZOOM", "2"), SaveResult::Saved);
    EXPECT_EQ(ReadFile(), before + "[VIEW]\nZOOM=2\n");
  }
}

TEST_F(SettingsFileTest, TheFirstSetMakesAMissingDataFolderWhenAsked) {
  const std::string data = folder_ + "/share/skorvane";
  SettingsFile settings(data, files_, RecordsFolder::MadeOnFirstSave);
  EXPECT_EQ(settings.Set("VIEW", "ZOOM", "2"), SaveResult::Saved);
  EXPECT_TRUE(fs::is_regular_file(data + "/SKORVANE.INI"));
  EXPECT_EQ((fs::status(data).permissions() & fs::perms::all), fs::perms::owner_all);
  SettingsFile existing(folder_ + "/elsewhere", files_);
  EXPECT_NE(existing.Set("VIEW", "ZOOM", "2"), SaveResult::Saved);
  EXPECT_FALSE(fs::exists(folder_ + "/elsewhere"));
}

}  // namespace
}  // namespace skorvane
