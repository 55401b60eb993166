// The records' folder: a book kept in the player's data folder makes that
// folder (and any missing one above it, private to the player) when it first
// saves, not when it loads; a book kept in the program's folder never makes
// one, and a save into a missing folder fails without a trace.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "records/file_access.h"
#include "records/stored_record_book.h"

namespace skorvane {
namespace {

class RecordsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/skorvane-records-folder-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string root_;
  PosixFileAccess files_;
};

TEST_F(RecordsFolderTest, ADataFolderBookMakesItsMissingFoldersOnTheFirstSaveNotOnLoad) {
  const std::string folder = root_ + "/data/home/skorvane";
  StoredRecordBook book(folder, files_, RecordsFolder::MadeOnFirstSave);
  book.Load();
  EXPECT_FALSE(std::filesystem::exists(root_ + "/data")) << "loading made a folder";

  book.SetText(2, "7-1  2:10 Ana");
  book.Save();
  EXPECT_EQ(book.LastSave(), SaveResult::Saved);
  EXPECT_NE(Read(folder + "/SKORVANE.INI").find("LEVEL2=7-1  2:10 Ana"), std::string::npos);
  for (const std::string& made : {root_ + "/data", root_ + "/data/home", folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }

  // A later book finds what the first one saved, and saves again in place.
  StoredRecordBook later(folder, files_, RecordsFolder::MadeOnFirstSave);
  later.Load();
  EXPECT_EQ(later.Text(2), "7-1  2:10 Ana");
  later.Save();
  EXPECT_EQ(later.LastSave(), SaveResult::Saved);
}

TEST_F(RecordsFolderTest, AProgramFolderBookMakesNoFolderAndItsSaveFails) {
  const std::string folder = root_ + "/gone";
  StoredRecordBook book(folder, files_);
  book.Load();
  book.SetText(0, "7-0  1:00 Bo");
  book.Save();
  EXPECT_NE(book.LastSave(), SaveResult::Saved);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(book.Text(0), "7-0  1:00 Bo");  // the records in memory stay as they are
}

TEST_F(RecordsFolderTest, MakingFoldersLeavesExistingOnesAsTheyAreAndFailsOverAFile) {
  ASSERT_EQ(::mkdir((root_ + "/shared").c_str(), 0755), 0);
  EXPECT_TRUE(files_.MakeFolders(root_ + "/shared/skorvane"));
  struct stat info {};
  ASSERT_EQ(::stat((root_ + "/shared").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_TRUE(files_.MakeFolders(root_ + "/shared/skorvane"));  // already there

  std::ofstream(root_ + "/plain") << "x";
  EXPECT_FALSE(files_.MakeFolders(root_ + "/plain/skorvane"));
  EXPECT_FALSE(files_.MakeFolders(root_ + "/plain"));
}

}  // namespace
}  // namespace skorvane
