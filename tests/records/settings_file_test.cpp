// The game's other settings in the records file: read when asked, written one
// value at a time without costing a record, and never over a file that could
// not be read or may not be written. And in a file of their own: taking over
// the records file's values the first time, never writing the records file,
// reading only their own once it is there, and leaving a damaged one alone.

#include "records/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/records_store.h"
#include "tests/support/as_another_user.h"
#include "tests/support/case_name.h"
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
  // Section and key match without regard to case, while the file keeps them as they were given to
  // Set.
  EXPECT_EQ(settings.Get("view", "zoom"), "2");
}

TEST_F(SettingsFileTest, ASetKeepsTheRecordsAndEveryOtherByte) {
  // The text mixes what a rewrite could lose: a comment, spaces around '=', and a last line
  // without an ending.
  const std::string before =
      "; my notes\r\n[RECORDS]\r\nLEVEL0=7-2  0:50 Ann\r\nLEVEL3 = 7-0  1:00 Bo\r\n[OTHER]\r\nx=1";
  WriteFile(before);
  SettingsFile settings(folder_, files_);
  ASSERT_EQ(settings.Set("VIEW", "ZOOM", "3"), SaveResult::Saved);
  // The last line is ended first, with the file's own "\r\n", or "[VIEW]" would join on to "x=1".
  EXPECT_EQ(ReadFile(), before + "\r\n[VIEW]\r\nZOOM=3\r\n");
  // The second set changes the value in place and adds no second section or key.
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
  // One byte over the limit. The readable ZOOM=2 at the front must not be taken from a file that
  // is refused as a whole.
  huge.resize(MaxRecordsFileBytes + 1, 'z');
  WriteFile(huge);
  SettingsFile settings(folder_, files_);
  EXPECT_EQ(settings.Get("VIEW", "ZOOM"), std::nullopt);
  // A save that took the unread file for an empty one would replace all of it with one setting.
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
  // The new folder is open to its owner alone, 0700; the mask leaves out the set-id and sticky
  // bits.
  EXPECT_EQ((fs::status(data).permissions() & fs::perms::all), fs::perms::owner_all);
  // Without MadeOnFirstSave a missing folder makes the save fail, and nothing is made in its
  // place.
  SettingsFile existing(folder_ + "/elsewhere", files_);
  EXPECT_NE(existing.Set("VIEW", "ZOOM", "2"), SaveResult::Saved);
  EXPECT_FALSE(fs::exists(folder_ + "/elsewhere"));
}

// Settings in a file of their own, beside a records file that held them.
class OwnSettingsFileTest : public testing::RecordsFileFixture {
 protected:
  std::string Own() const { return folder_ + "/config/skorvane/skorvane.conf"; }
  SettingsFile Settings(PosixFileAccess& files) {
    return SettingsFile::OfTheirOwn(
        Own(), files,
        FormerSettings{
            .path = path_, .section = "VIEW", .keys = {"ZOOM", "PAUSEINACTIVE", "SOUND"}});
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  const std::string records_ =
      "[RECORDS]\nLEVEL0=7-2  0:50 Ann\n[VIEW]\nZOOM=3\nSOUND=0\nOTHER=x\n";
};

TEST_F(OwnSettingsFileTest, TheFirstRunTakesOverTheRecordsFilesValuesAndLeavesItAsItWas) {
  WriteFile(records_);
  SettingsFile settings = Settings(files_);
  // Read from the records file while there is no file of their own.
  EXPECT_EQ(settings.Get("VIEW", "ZOOM"), "3");
  EXPECT_EQ(settings.Get("VIEW", "SOUND"), "0");
  EXPECT_EQ(settings.Get("VIEW", "PAUSEINACTIVE"), std::nullopt);
  EXPECT_EQ(settings.Get("VIEW", "OTHER"), std::nullopt);  // not one of the settings
  EXPECT_EQ(settings.Get("RECORDS", "LEVEL0"), std::nullopt);
  ASSERT_EQ(settings.TakeOver(), SaveResult::Saved);
  EXPECT_EQ(Read(Own()), "[VIEW]\nZOOM=3\nSOUND=0\n");
  EXPECT_EQ(ReadFile(), records_);
  EXPECT_EQ((fs::status(fs::path(Own()).parent_path()).permissions() & fs::perms::all),
            fs::perms::owner_all);
  // Later runs read and write their own file alone: the records file may say
  // what it likes.
  WriteFile("[VIEW]\nZOOM=2\nPAUSEINACTIVE=0\n");
  SettingsFile later = Settings(files_);
  EXPECT_EQ(later.TakeOver(), SaveResult::Saved);
  EXPECT_EQ(later.Get("VIEW", "ZOOM"), "3");
  EXPECT_EQ(later.Get("VIEW", "PAUSEINACTIVE"), std::nullopt);
  ASSERT_EQ(later.Set("VIEW", "ZOOM", "1"), SaveResult::Saved);
  EXPECT_EQ(Read(Own()), "[VIEW]\nZOOM=1\nSOUND=0\n");
  EXPECT_EQ(ReadFile(), "[VIEW]\nZOOM=2\nPAUSEINACTIVE=0\n");
}

TEST_F(OwnSettingsFileTest, AFirstSetWithoutATakeOverCarriesTheRecordsFilesValuesWithIt) {
  WriteFile(records_);
  SettingsFile settings = Settings(files_);
  ASSERT_EQ(settings.Set("VIEW", "PAUSEINACTIVE", "0"), SaveResult::Saved);
  EXPECT_EQ(Read(Own()), "[VIEW]\nZOOM=3\nSOUND=0\nPAUSEINACTIVE=0\n");
  EXPECT_EQ(ReadFile(), records_);
}

TEST_F(OwnSettingsFileTest, NothingToTakeOverMakesNoFile) {
  for (const char* records : {"", "[RECORDS]\nLEVEL0=NO RECORD\n"}) {
    if (*records != '\0') WriteFile(records);
    SettingsFile settings = Settings(files_);
    EXPECT_EQ(settings.TakeOver(), SaveResult::Saved);
    EXPECT_FALSE(fs::exists(Own())) << records;
    EXPECT_EQ(settings.Get("VIEW", "ZOOM"), std::nullopt);
  }
}

// A settings file of their own that is there but cannot be read: the values
// are the usual ones (not the records file's), it is said why, and nothing
// writes over it.
struct Damage {
  const char* what;
  void (*make)(const std::string& path);
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.what; }

const Damage Damages[] = {
    {"too large",
     [](const std::string& p) {
       std::string huge = "[VIEW]\nZOOM=2\n";
       huge.resize(MaxRecordsFileBytes + 1, 'z');
       std::ofstream(p, std::ios::binary) << huge;
     }},
    {"a folder", [](const std::string& p) { fs::create_directory(p); }},
    {"a link to a folder",
     [](const std::string& p) {
       fs::create_directory(p + ".d");
       fs::create_symlink(p + ".d", p);
     }},
};

class DamagedOwnSettingsFile : public OwnSettingsFileTest,
                               public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedOwnSettingsFile, IsSaidReadAsTheUsualValuesAndLeftAlone) {
  WriteFile(records_);
  fs::create_directories(fs::path(Own()).parent_path());
  GetParam().make(Own());
  const auto state = [this] {
    std::error_code ignored;
    return fs::is_regular_file(Own(), ignored) ? Read(Own()) : std::string("not a file");
  };
  const std::string before = state();
  SettingsFile settings = Settings(files_);
  EXPECT_NE(settings.WhyUnreadable(), "");
  EXPECT_EQ(settings.Get("VIEW", "ZOOM"), std::nullopt);
  EXPECT_EQ(settings.TakeOver(), SaveResult::OldFileUnreadable);
  EXPECT_EQ(settings.Set("VIEW", "ZOOM", "2"), SaveResult::OldFileUnreadable);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(ReadFile(), records_);
  // The records still save.
  Records records = LoadRecords(folder_, files_);
  records[1] = "7-0  2:00 Bo";
  EXPECT_EQ(SaveRecords(records, folder_, files_), SaveResult::Saved);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedOwnSettingsFile, ::testing::ValuesIn(Damages),
                         NameFromWhat<::testing::TestParamInfo<Damage>>);

TEST_F(OwnSettingsFileTest, AConfigFolderThatCannotBeMadeLosesNothing) {
  WriteFile(records_);
  Write(folder_ + "/config", "a file where the config folder would be\n");
  SettingsFile settings = Settings(files_);
  EXPECT_NE(settings.WhyUnreadable(), "");
  EXPECT_NE(settings.TakeOver(), SaveResult::Saved);
  EXPECT_NE(settings.Set("VIEW", "ZOOM", "1"), SaveResult::Saved);
  EXPECT_EQ(settings.Get("VIEW", "ZOOM"), std::nullopt);
  EXPECT_EQ(ReadFile(), records_);
  EXPECT_EQ(Read(folder_ + "/config"), "a file where the config folder would be\n");
}

TEST_F(OwnSettingsFileTest, AFileThisUserMayNotWriteIsLeftAlone) {
  const std::string mine = "[VIEW]\nZOOM=2\n";
  Write(Own(), mine);
  ASSERT_EQ(::chmod(Own().c_str(), 0444), 0);
  if (::geteuid() == 0) {
    for (const std::string& p :
         {folder_, folder_ + "/config", folder_ + "/config/skorvane", Own()}) {
      ASSERT_EQ(::chown(p.c_str(), testing::Nobody, testing::Nobody), 0);
    }
  }
  const int result = testing::RunAsAnOrdinaryUser([&] {
    PosixFileAccess files;
    SettingsFile settings = Settings(files);
    if (settings.Get("VIEW", "ZOOM") != "2") return 100;
    return static_cast<int>(settings.Set("VIEW", "ZOOM", "3"));
  });
  if (result < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child process";
  EXPECT_EQ(result, static_cast<int>(SaveResult::NotWritable));
  EXPECT_EQ(Read(Own()), mine);
}

}  // namespace
}  // namespace skorvane