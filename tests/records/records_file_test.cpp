// The records file on disk: loading, saving, odd files and failed saves.

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "records/ini_file.h"
#include "records/records_store.h"
#include "records/stored_record_book.h"
#include "tests/support/as_another_user.h"
#include "tests/support/records_file_fixture.h"

namespace skorvane {
namespace {

namespace fs = std::filesystem;

// Adds to the fixture's folder and file helpers a listing of the folder, by which the tests notice
// temporary files or copies a save left behind, and one set of records that many of them save.
class RecordsFile : public testing::RecordsFileFixture {
 protected:
  // The names come in whatever order the file system gives them, so a test that expects more than
  // one sorts the list first or picks by name. Subfolders are listed, but not what is in them.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  // Sets two levels and leaves the rest at their default, so a save has to write both kinds. The
  // name at level 4 is two characters of three UTF-8 bytes each, which takes text outside ASCII
  // through saving and loading.
  static Records SomeRecords() {
    Records records;
    records[0] = "7-2  0:50 Ann";
    records[4] = "7-0  2:59 \xE5\xB1\xB1\xE7\x94\xB0";
    return records;
  }
};

// Comparing the folder with this also proves that no temporary file or kept copy is left.
const std::vector<std::string> OnlyTheRecordsFile = {"SKORVANE.INI"};

TEST_F(RecordsFile, FirstRunReadsNoRecordAndTheFirstSaveCreatesTheFile) {
  // A file that is not there loads as the default records, not as an error.
  EXPECT_EQ(LoadRecords(folder_, files_), Records{});
  Records records;
  records[2] = "7-5  0:01 Eve";
  // The folder is given with a trailing slash here and without one to the loads; both spellings
  // must lead to the same file.
  EXPECT_EQ(SaveRecords(records, folder_ + "/", files_), SaveResult::Saved);
  // Levels without a record are written too, so the first save lays down the section with its six
  // keys.
  EXPECT_EQ(ReadFile(),
            "[RECORDS]\nLEVEL0=NO RECORD\nLEVEL1=NO RECORD\nLEVEL2=7-5  0:01 Eve\n"
            "LEVEL3=NO RECORD\nLEVEL4=NO RECORD\nLEVEL5=NO RECORD\n");
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
  EXPECT_EQ(LoadRecords(folder_, files_), records);
}

// `loadedLevel1` is what level 1 must read as before the test changes it, and `afterSave` is the
// whole file, so a byte changed outside the records fails the row.
struct FileCase {
  const char* what;
  std::string before;
  const char* loadedLevel1;
  std::string afterSave;  // after saving with level 1 set to "7-0  2:00 Neo"
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << CaseName(c.what); }

class RecordsFileCases : public RecordsFile, public ::testing::WithParamInterface<FileCase> {};

// Only level 1 is changed between the load and the save. The other levels are saved with the text
// they were loaded with, so their lines must come out unchanged, and a level that had no line
// gains one reading NO RECORD.
TEST_P(RecordsFileCases, LoadsAndSavesKeepingEverythingElse) {
  const FileCase& c = GetParam();
  WriteFile(c.before);
  Records records = LoadRecords(folder_, files_);
  EXPECT_EQ(records[1], c.loadedLevel1) << c.what;
  records[1] = "7-0  2:00 Neo";
  ASSERT_EQ(SaveRecords(records, folder_, files_), SaveResult::Saved) << c.what;
  EXPECT_EQ(ReadFile(), c.afterSave) << c.what;
  EXPECT_EQ(LoadRecords(folder_, files_), records) << c.what;
}

// Levels are written in order, and a missing key goes after the section's last one: in the byte
// order mark row LEVEL1 is already there, so the result runs LEVEL1, LEVEL0, LEVEL2. In the first
// row "# LEVEL2=hand note" is a comment, so a real LEVEL2 is added above it, with CRLF like the
// file's first line although the section's own header ends in LF. Blanks before a value stay and
// those after it go. An empty LEVEL0 stays empty and does not turn into NO RECORD.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsFileCases,
    ::testing::Values(
        FileCase{"other sections and comments survive byte for byte",
                 "; Skorvane settings\r\n[Window]\r\nx = 10 ; left\r\n\r\n[RECORDS]\n"
                 "LEVEL0=7-6  0:01 A\nnot a key line\nLEVEL1 = 7-1  0:30 B  \r\n"
                 "# LEVEL2=hand note\n\n[Sound]\nmuted\t=\t1",
                 "7-1  0:30 B",
                 "; Skorvane settings\r\n[Window]\r\nx = 10 ; left\r\n\r\n[RECORDS]\n"
                 "LEVEL0=7-6  0:01 A\nnot a key line\nLEVEL1 = 7-0  2:00 Neo\r\n"
                 "LEVEL2=NO RECORD\r\nLEVEL3=NO RECORD\r\nLEVEL4=NO RECORD\r\nLEVEL5=NO RECORD\r\n"
                 "# LEVEL2=hand note\n\n[Sound]\nmuted\t=\t1"},
        FileCase{"section and keys in any letter case",
                 "[records]\nlevel0=7-3  1:00 a\nLevel1=7-2  1:00 b\n", "7-2  1:00 b",
                 "[records]\nlevel0=7-3  1:00 a\nLevel1=7-0  2:00 Neo\nLEVEL2=NO RECORD\n"
                 "LEVEL3=NO RECORD\nLEVEL4=NO RECORD\nLEVEL5=NO RECORD\n"},
        FileCase{"CRLF file stays CRLF",
                 "[RECORDS]\r\nLEVEL0=NO RECORD\r\nLEVEL1=NO RECORD\r\nLEVEL2=NO RECORD\r\n"
                 "LEVEL3=NO RECORD\r\nLEVEL4=NO RECORD\r\nLEVEL5=NO RECORD\r\n",
                 "NO RECORD",
                 "[RECORDS]\r\nLEVEL0=NO RECORD\r\nLEVEL1=7-0  2:00 Neo\r\nLEVEL2=NO RECORD\r\n"
                 "LEVEL3=NO RECORD\r\nLEVEL4=NO RECORD\r\nLEVEL5=NO RECORD\r\n"},
        FileCase{"LF file without the section gets it at the end", "[Other]\nk=v", "NO RECORD",
                 "[Other]\nk=v\n[RECORDS]\nLEVEL0=NO RECORD\nLEVEL1=7-0  2:00 Neo\n"
                 "LEVEL2=NO RECORD\nLEVEL3=NO RECORD\nLEVEL4=NO RECORD\nLEVEL5=NO RECORD\n"},
        FileCase{"byte order mark kept", "\xEF\xBB\xBF[RECORDS]\nLEVEL1=7-4  0:09 C\n",
                 "7-4  0:09 C",
                 "\xEF\xBB\xBF[RECORDS]\nLEVEL1=7-0  2:00 Neo\nLEVEL0=NO RECORD\n"
                 "LEVEL2=NO RECORD\nLEVEL3=NO RECORD\nLEVEL4=NO RECORD\nLEVEL5=NO RECORD\n"},
        FileCase{"old Mac file with CR alone stays CR alone",
                 "[RECORDS]\rLEVEL0=7-1  1:00 A\rLEVEL1=7-2  2:00 B\r[Other]\rk=v\r", "7-2  2:00 B",
                 "[RECORDS]\rLEVEL0=7-1  1:00 A\rLEVEL1=7-0  2:00 Neo\rLEVEL2=NO RECORD\r"
                 "LEVEL3=NO RECORD\rLEVEL4=NO RECORD\rLEVEL5=NO RECORD\r[Other]\rk=v\r"},
        FileCase{"empty values are records too",
                 "[RECORDS]\nLEVEL0=\nLEVEL1=   \nLEVEL2=NO RECORD\n", "",
                 "[RECORDS]\nLEVEL0=\nLEVEL1=   7-0  2:00 Neo\nLEVEL2=NO RECORD\nLEVEL3=NO RECORD\n"
                 "LEVEL4=NO RECORD\nLEVEL5=NO RECORD\n"},
        FileCase{"duplicates: the first section and key are read and written",
                 "[RECORDS]\nLEVEL1=7-1  1:11 first\nLEVEL1=7-0  3:00 second\n"
                 "[RECORDS]\nLEVEL0=7-0  3:00 third\n",
                 "7-1  1:11 first",
                 "[RECORDS]\nLEVEL1=7-0  2:00 Neo\nLEVEL1=7-0  3:00 second\n"
                 "LEVEL0=NO RECORD\nLEVEL2=NO RECORD\nLEVEL3=NO RECORD\nLEVEL4=NO RECORD\n"
                 "LEVEL5=NO RECORD\n[RECORDS]\nLEVEL0=7-0  3:00 third\n"}),
    NameFromWhat<::testing::TestParamInfo<FileCase>>);

TEST_F(RecordsFile, SaveKeepsTheFilePermissions) {
  WriteFile("[RECORDS]\n");
  // 0640 is neither the 0600 that mkstemp gives nor the 0644 usual under umask 022, so a new file
  // put in place without the old mode would be noticed.
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  ASSERT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::Saved);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // The mask drops the file type and leaves the permission, set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The two folder names differ only in the trailing space. If the folder's name were trimmed
// anywhere on the way, "tr " would become "tr" and both would share one file.
TEST_F(RecordsFile, AFolderEndingInASpaceKeepsItsOwnRecordsApartFromItsNeighbour) {
  const std::string neighbour = folder_ + "/tr";
  const std::string spaced = folder_ + "/tr ";
  ASSERT_TRUE(fs::create_directory(neighbour));
  ASSERT_TRUE(fs::create_directory(spaced));
  const std::string theirs = "[RECORDS]\nLEVEL0=7-6  0:01 Neighbour\n";
  std::ofstream(neighbour + "/SKORVANE.INI") << theirs;

  // With a trimmed name this would load the neighbour's "7-6  0:01 Neighbour".
  EXPECT_EQ(LoadRecords(spaced, files_), Records{});
  ASSERT_EQ(SaveRecords(SomeRecords(), spaced, files_), SaveResult::Saved);
  EXPECT_EQ(LoadRecords(spaced, files_), SomeRecords());
  EXPECT_TRUE(fs::exists(spaced + "/SKORVANE.INI"));
  // With a trimmed name the save would have changed this file, so its bytes are compared whole.
  std::ifstream in(neighbour + "/SKORVANE.INI", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs);
}

// A relative link text counts from the folder the link itself is in: "kept/middle" holding
// "records.ini" leads to kept/records.ini, not to a file in the records folder.
struct LinkCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> links;  // link -> its text, in the folder
  std::string target;                                      // where the records are
  bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << CaseName(c.what); }

class LinkedRecordsFile : public RecordsFile, public ::testing::WithParamInterface<LinkCase> {};

// The save is given the folder only and has to find the target by itself. Afterwards the links,
// the target's content and mode, and the number of files are checked in turn.
TEST_P(LinkedRecordsFile, IsWrittenAtTheLinksTargetAndStaysALink) {
  const LinkCase& c = GetParam();
  ASSERT_TRUE(fs::create_directory(folder_ + "/kept"));
  const std::string target = folder_ + "/" + c.target;
  if (c.targetExists) {
    // The comment line and the unusual mode 0604 mark this file, so the test can tell that the
    // save carried over the old content and mode and did not start a new file.
    std::ofstream(target) << "; mine\n[RECORDS]\nLEVEL0=7-6  0:01 Old\n";
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
  }
  // Making a symbolic link does not need its target, so links may be made in any order and may
  // point at nothing yet.
  for (const auto& [link, text] : c.links) fs::create_symlink(text, folder_ + "/" + link);

  ASSERT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::Saved);

  // Renaming a new file onto a link replaces the link itself, not its target. The links must
  // therefore still be links and hold the same text.
  for (const auto& [link, text] : c.links) {
    EXPECT_TRUE(fs::is_symlink(folder_ + "/" + link)) << link;
    EXPECT_EQ(fs::read_symlink(folder_ + "/" + link), text) << link;
  }
  EXPECT_EQ(LoadRecords(folder_, files_), SomeRecords());
  std::ifstream in(target, std::ios::binary);
  const std::string saved(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(saved.find("LEVEL4=7-0  2:59"), std::string::npos) << saved;
  if (c.targetExists) {
    EXPECT_EQ(saved.rfind("; mine\n", 0), 0u) << saved;
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
  }
  // Nothing else was made: no temporary file left, no file beside the link.
  std::size_t files = 0;
  // Counts below the subfolder too, as a stray file could lie beside the target as well as beside
  // the link. The links lead to files, not folders, so they are counted.
  for (const auto& entry : fs::recursive_directory_iterator(folder_))
    files += !entry.is_directory();
  // One file for each link and one for the target: the link to a link gives 2 + 1 = 3.
  EXPECT_EQ(files, c.links.size() + 1);
}

// In the last row the link dangles until the save, which must make the file inside kept and leave
// the link in place.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkedRecordsFile,
    ::testing::Values(
        LinkCase{"relative link", {{"SKORVANE.INI", "kept/records.ini"}}, "kept/records.ini", true},
        LinkCase{"link to a link",
                 {{"SKORVANE.INI", "kept/middle"}, {"kept/middle", "records.ini"}},
                 "kept/records.ini",
                 true},
        LinkCase{"link whose target is not made yet",
                 {{"SKORVANE.INI", "kept/records.ini"}},
                 "kept/records.ini",
                 false}),
    NameFromWhat<::testing::TestParamInfo<LinkCase>>);

// An absolute link text is used as it stands and not joined to the link's folder, a different way
// through the link resolving than the relative rows above take.
TEST_F(RecordsFile, AbsoluteLinkIsWrittenAtItsTarget) {
  ASSERT_TRUE(fs::create_directory(folder_ + "/kept"));
  const std::string target = folder_ + "/kept/records.ini";
  std::ofstream(target) << "[RECORDS]\n";
  fs::create_symlink(target, path_);
  ASSERT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::Saved);
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(fs::read_symlink(path_), target);
  // The save used the target's own name, so kept holds no file under the usual name and loading
  // from there finds nothing.
  EXPECT_EQ(LoadRecords(folder_ + "/kept/", files_), Records{});  // no SKORVANE.INI there
  std::ifstream in(target, std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("LEVEL0=7-2  0:50 Ann"),
            std::string::npos);
}

// The mode of a file does not stop a rename over it, since that needs only a writable folder. The
// save therefore has to look at the file's own permission and refuse with NotWritable.
TEST_F(RecordsFile, ReadOnlyFileIsLeftAloneAsAnInPlaceWriteWouldBe) {
  // The player's own folder and their own 0444 file: root may write any file,
  // so as root the save runs as nobody, whose folder and file they become.
  const std::string old = "[RECORDS]\nLEVEL0=7-6  0:01 Old\n";
  WriteFile(old);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  if (::geteuid() == 0) {
    // Both must be nobody's: a folder still owned by root could refuse the save for a reason of
    // its own, and the file's mode would not be what is tested.
    ASSERT_EQ(::chown(folder_.c_str(), testing::Nobody, testing::Nobody), 0);
    ASSERT_EQ(::chown(path_.c_str(), testing::Nobody, testing::Nobody), 0);
  }
  // The result comes back as the exit status of a child process, as a number. A negative value is
  // kept for a child that could not change its user, which skips the test and does not fail it.
  const int result = testing::RunAsAnOrdinaryUser([&] {
    PosixFileAccess files;
    return static_cast<int>(SaveRecords(SomeRecords(), folder_, files));
  });
  if (result < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child process";
  EXPECT_EQ(result, static_cast<int>(SaveResult::NotWritable));
  // The bytes, the mode and the folder's listing together show that the refusal came without a
  // trace.
  EXPECT_EQ(ReadFile(), old);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
}

// Runs `save` in a child process as the user "nobody" (65534) and returns its
// exit status, or -1 when the child could not become that user.
int SaveAsNobody(const std::function<int()>& save) { return testing::RunAsNobody(save); }

TEST_F(RecordsFile, ReadOnlyFileOfAnotherUserIsLeftAlone) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to act as another user; "
                    "RecordsFile.ReadOnlyFileIsLeftAloneAsAnInPlaceWriteWouldBe covers this case";
  }
  // The folder is the player's to write; the records file, 0444 and root's,
  // is not.
  const std::string old = "[RECORDS]\nLEVEL0=7-6  0:01 Old\n";
  WriteFile(old);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  // Anyone may create and rename in the folder now, so a refusal can come only from the file's own
  // mode.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  const int result = SaveAsNobody([&] {
    PosixFileAccess files;
    return static_cast<int>(SaveRecords(SomeRecords(), folder_, files));
  });
  if (result < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child process";
  EXPECT_EQ(result, static_cast<int>(SaveResult::NotWritable));
  EXPECT_EQ(ReadFile(), old);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // An owner that is still root shows that no file of nobody's was renamed into place.
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);

  // A file that user may write is saved, and stays root's.
  ASSERT_EQ(::chmod(path_.c_str(), 0646), 0);
  // Nobody is neither the owner nor in the file's group here, so the last digit of 0646 applies,
  // which allows reading and writing. The same folder and user that were refused above now
  // succeed, so the mode alone made the difference.
  EXPECT_EQ(SaveAsNobody([&] {
              PosixFileAccess files;
              return static_cast<int>(SaveRecords(SomeRecords(), folder_, files));
            }),
            static_cast<int>(SaveResult::Saved));
  EXPECT_EQ(LoadRecords(folder_, files_), SomeRecords());
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0646u);
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
}

// Root makes files that belong to root. With mode 0600, a file that ended up root's would shut its
// former owner out of their own records, so the save has to give owner and group back as well as
// the mode.
TEST_F(RecordsFile, SaveKeepsTheOwnerOfTheFileWhereThisUserMayGiveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  WriteFile("[RECORDS]\n");
  ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
  ASSERT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::Saved);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(RecordsFile, RandomBytesLoadAsNoRecordAndSurviveASave) {
  // A fixed seed gives the same bytes in each run, so a failing round can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 100; ++round) {
    // Lengths run from 0 to 2999, so an empty file can come up too.
    std::string bytes(random() % 3000, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    WriteFile(bytes);
    // Random bytes hold no [RECORDS] section, so nothing in them may be taken for a record.
    ASSERT_EQ(LoadRecords(folder_, files_), Records{}) << round;
    ASSERT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::Saved) << round;
    // The missing section is added at the end, so the old bytes must be an exact prefix of the new
    // file, whatever NULs, CRs or broken UTF-8 they hold.
    EXPECT_EQ(ReadFile().substr(0, bytes.size()), bytes) << round;
    EXPECT_EQ(LoadRecords(folder_, files_), SomeRecords()) << round;
  }
}

TEST_F(RecordsFile, ScrambledSettingsLoadWithinTheRulesAndRoundTrip) {
  // Pieces of settings text in random order: every loaded record is a whole,
  // trimmed text of at most 49 bytes, and saving it reads back.
  const std::string pieces[] = {"[RECORDS]",
                                "[records ]",
                                "[X]",
                                "LEVEL0",
                                "level3",
                                "LEVEL5",
                                "=",
                                "\n",
                                "\r\n",
                                "\r",
                                " ",
                                "\t",
                                std::string(1, '\0'),
                                "7-3  1:23 ",
                                "\xE3\x81\x82",
                                "\xE3\x81",
                                "\xFF",
                                ";",
                                "[",
                                "]",
                                std::string(45, 'w')};
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 60);
    // Up to 59 pieces are joined without separators, so headers, keys and values appear whole, cut
    // or run together. "7-3  1:23 " followed by the 45 letters is 55 bytes, over the 49 allowed,
    // and the broken three-byte character can fall right at the cut.
    for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
    WriteFile(bytes);
    const Records loaded = LoadRecords(folder_, files_);
    // Trimming or cutting a loaded text again must change nothing. Both checks are needed at once,
    // because a cut can leave a blank at the end that was in the middle before.
    for (const std::string& text : loaded.level) {
      EXPECT_LE(text.size(), MaxRecordBytes);
      EXPECT_EQ(TrimSpaces(text), text);
      EXPECT_EQ(CutToWholeCharacters(text, MaxRecordBytes), text);
    }
    // What was loaded has to survive being written and read again, also when the file around it
    // has mixed line endings or half a section header.
    ASSERT_EQ(SaveRecords(loaded, folder_, files_), SaveResult::Saved) << round;
    EXPECT_EQ(LoadRecords(folder_, files_), loaded) << round;
  }
}

// The file starts with a valid record and is one byte over the limit. Reading only a part of it
// would load that record, and saving from such a part would throw the rest away, so both are
// refused.
TEST_F(RecordsFile, HugeFileIsNeitherReadNorOverwritten) {
  std::string bytes = "[RECORDS]\nLEVEL0=7-0  3:00 Big\n";
  bytes.resize(MaxRecordsFileBytes + 1, 'z');
  WriteFile(bytes);
  EXPECT_EQ(LoadRecords(folder_, files_), Records{});
  // The save says that the old file could not be read. Treating it as empty would replace it with
  // a file holding nothing but the records.
  EXPECT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::OldFileUnreadable);
  EXPECT_EQ(ReadFile(), bytes);
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
}

TEST_F(RecordsFile, VeryLongLinesWithinTheLimitLoad) {
  // Level 0 gets a value of 3 MiB, and after level 1 come 512 KiB of '[' with no closing bracket
  // or line ending. Neither may keep the parser from finding level 1.
  WriteFile("[RECORDS]\nLEVEL0=" + std::string(std::size_t{3} * 1024 * 1024, 'x') +
            "\nLEVEL1=7-1  0:10 Bo\n" + std::string(std::size_t{512} * 1024, '['));
  const Records records = LoadRecords(folder_, files_);
  // The long value is cut to the limit, not dropped.
  EXPECT_EQ(records[0], std::string(MaxRecordBytes, 'x'));
  EXPECT_EQ(records[1], "7-1  0:10 Bo");
}

// Neither a pipe nor a folder holds old settings that could be kept, and neither may be replaced
// by a records file, so loading gives the defaults and saving is refused.
TEST_F(RecordsFile, FolderOrPipeInThePlaceOfTheFileReadsNoRecord) {
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(LoadRecords(folder_, files_), Records{});  // and does not wait for a writer
  EXPECT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::OldFileUnreadable);
  // The name has to be free before a folder can be made under it.
  ASSERT_EQ(::unlink(path_.c_str()), 0);
  ASSERT_TRUE(fs::create_directory(path_));
  EXPECT_EQ(LoadRecords(folder_, files_), Records{});
  EXPECT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::OldFileUnreadable);
}

TEST_F(RecordsFile, ReadOnlyFolderLeavesTheOldFile) {
  // The file could be written in place, but there is nowhere to keep its old
  // bytes meanwhile: it is left as it was, and the save says so.
  const std::string old = "[RECORDS]\nLEVEL0=7-6  0:01 Old\n";
  WriteFile(old);
  // The file is open to every user and the folder to no new names, so neither a temporary file nor
  // a copy of the old bytes can be made, although writing the file would work.
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  // From the child only the result comes back. Without root the save can run in this process,
  // through the record book, and the message it prints is checked as well.
  if (::geteuid() == 0) {
    // Root writes into read-only folders: save as another user.
    const int result = SaveAsNobody([&] {
      PosixFileAccess files;
      return static_cast<int>(SaveRecords(SomeRecords(), folder_, files));
    });
    if (result < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child process";
    // KeepCopyFailed, not TempCreateFailed: the save had turned to writing in place and stopped
    // before touching the file, because it could not first put the old bytes aside.
    EXPECT_EQ(result, static_cast<int>(SaveResult::KeepCopyFailed));
  } else {
    ::testing::internal::CaptureStderr();
    StoredRecordBook book(folder_, files_);
    book.Load();
    book.SetText(0, "7-0  3:00 New");
    book.Save();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(book.LastSave(), SaveResult::KeepCopyFailed);
    // The message names the file itself, not just the folder the book was given.
    EXPECT_NE(said.find("records not saved in " + path_ + ": "), std::string::npos) << said;
  }
  EXPECT_EQ(ReadFile(), old);
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
}

// A failed save is said on standard error, naming the file and why.
TEST_F(RecordsFile, AFailedSaveIsSaidOnStandardError) {
  ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);  // a folder in the file's place
  ::testing::internal::CaptureStderr();
  // The book is saved without a Load, so it holds its defaults; a book need not be loaded to
  // report a failed save.
  StoredRecordBook book(folder_, files_);
  book.Save();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(book.LastSave(), SaveResult::OldFileUnreadable);
  // The whole output is compared, so the message is one line and nothing else is printed with it.
  EXPECT_EQ(said, "skorvane: records not saved in " + path_ + ": " +
                      std::string(SaveResultText(SaveResult::OldFileUnreadable)) + "\n");
  // A run that keeps nothing was told so at its start, and saves unsaid.
  UnwritableFiles nothing;
  ::testing::internal::CaptureStderr();
  // With UnwritableFiles the save returns NotKept, a result of its own that tells a run without
  // storage from a save that went wrong.
  StoredRecordBook none(folder_, nothing);
  none.Save();
  EXPECT_EQ(none.LastSave(), SaveResult::NotKept);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A save where a new file would not be the old one to the rest of the system
// writes the file itself, keeping a copy of the old bytes until the new ones
// are whole.
TEST_F(RecordsFile, AHardLinkedFileIsWrittenInPlaceAndBothNamesSeeTheNewRecords) {
  // Renaming a new file over one name would leave the other name with the old bytes and part the
  // two for good. Two names for one file are thus a reason to write in place.
  WriteFile("[RECORDS]\nLEVEL0=7-6  0:01 Old\n");
  const std::string other = folder_ + "/shared.ini";
  ASSERT_EQ(::link(path_.c_str(), other.c_str()), 0);
  ASSERT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::Saved);
  EXPECT_EQ(LoadRecords(folder_, files_), SomeRecords());
  std::ifstream in(other, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ReadFile());
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // Equal bytes could also come from two separate files; a link count of 2 shows that it is still
  // one.
  EXPECT_EQ(info.st_nlink, 2u);
  std::vector<std::string> names = FolderNames();
  std::sort(names.begin(), names.end());
  // The copy of the old bytes must be gone once the new ones are written.
  EXPECT_EQ(names, (std::vector<std::string>{"SKORVANE.INI", "shared.ini"}));
}

TEST_F(RecordsFile, AShorterSaveInPlaceLeavesNothingOfTheOldBytes) {
  std::string longer = "[RECORDS]\n";
  // Each value is 10 bytes plus 38 letters, 48 in all, against the 9 of NO RECORD. A save without
  // records therefore shortens each line by 39 bytes, 234 over six levels.
  for (int level = 0; level < LevelCount; ++level)
    longer += RecordKey(level) + "=7-6  0:01 " + std::string(38, 'x') + "\n";
  WriteFile(longer);
  // The second name forces the save to write in place. A replaced file would start empty and could
  // hold no leftovers.
  ASSERT_EQ(::link(path_.c_str(), (folder_ + "/other").c_str()), 0);
  const Records none;
  ASSERT_EQ(SaveRecords(none, folder_, files_), SaveResult::Saved);
  // The expected text is made from the old one with the same editing functions, so the test is
  // about which bytes stay on disk, not about the layout.
  IniText expected(longer);
  WriteRecords(none, expected);
  // Guards the test itself: if the new text were not shorter, a missing truncate would go
  // unnoticed.
  EXPECT_LT(expected.Text().size(), longer.size());
  EXPECT_EQ(ReadFile(), expected.Text());
}

// A link to a file this user may write, in a folder this user may not: the
// file is written through the link, the old bytes kept beside the link.
TEST_F(RecordsFile, ALinkToAWritableFileInAReadOnlyFolderIsSaved) {
  const std::string kept = folder_ + "/kept";
  ASSERT_EQ(::mkdir(kept.c_str(), 0755), 0);
  const std::string target = kept + "/records.ini";
  std::ofstream(target, std::ios::binary) << "[RECORDS]\nLEVEL0=7-6  0:01 Old\n";
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
  ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
  // Closed only after the file inside was made, since an ordinary user can add nothing to it from
  // here on. Its mode is set back at the end of the test, because such a user could not empty the
  // folder for the clean-up either.
  ASSERT_EQ(::chmod(kept.c_str(), 0555), 0);
  // Nobody needs to write here, as the copy of the old bytes goes beside the link when the
  // target's folder takes no new files.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  const auto save = [&] {
    PosixFileAccess files;
    return static_cast<int>(SaveRecords(SomeRecords(), folder_, files));
  };
  // Root writes into the read-only folder; another user may not.
  const int result = ::geteuid() == 0 ? SaveAsNobody(save) : save();
  if (result < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child process";
  EXPECT_EQ(result, static_cast<int>(SaveResult::Saved));
  EXPECT_EQ(LoadRecords(folder_, files_), SomeRecords());
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and report a regular file.
  ASSERT_EQ(::lstat(path_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
  std::vector<std::string> names = FolderNames();
  std::sort(names.begin(), names.end());
  // Lists the link's folder, so a copy of the old bytes left beside the link would appear as a
  // third name.
  EXPECT_EQ(names, (std::vector<std::string>{"SKORVANE.INI", "kept"}));
  ::chmod(kept.c_str(), 0755);
}

// A file of another user's (or group) that this user may write: a new file
// would be this user's, so the file itself is written and keeps its owner.
TEST_F(RecordsFile, AnotherUsersWritableFileKeepsItsOwner) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to give the file to root and save as another user";
  }
  WriteFile("[RECORDS]\nLEVEL0=7-6  0:01 Old\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  // Nobody could rename a new file into this folder, and the save would then seem to work; only
  // the owner checked below tells the two ways apart.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  const int result = SaveAsNobody([&] {
    PosixFileAccess files;
    return static_cast<int>(SaveRecords(SomeRecords(), folder_, files));
  });
  if (result < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child process";
  EXPECT_EQ(result, static_cast<int>(SaveResult::Saved));
  EXPECT_EQ(LoadRecords(folder_, files_), SomeRecords());
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // The mode proves nothing about this, as a new file could be given 0666 too. Owner and group are
  // what a replacement would have changed.
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, 0u);
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
}

// The real files, with one step of a save made to fail, or the program made to
// "crash" there: from that step on nothing more reaches the disk, not even the
// clean-up.
enum class Step { Create, Write, Flush, Close, Rename, AfterRename };
// With Fail the chosen step reports an error and the other calls go on working, so the save can
// still clean up after itself.
enum class Fault { Fail, Crash };

// Passes each call on to the real files and asks Hit first whether the step is to fail. It keeps
// only a reference, so the real files must outlive it. The calls for writing in place are not
// overridden, and the rows below take the way through a temporary file and a rename.
class FaultyFiles final : public FileAccess {
 public:
  FaultyFiles(FileAccess& real, Step step, Fault fault) : real_(real), step_(step), fault_(fault) {}

  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override {
    return real_.ReadWhole(path, limit, bytes);
  }
  std::string WriteTarget(const std::string& path) override { return real_.WriteTarget(path); }
  bool MayWriteInPlace(const std::string& path) override { return real_.MayWriteInPlace(path); }
  int CreateTempBeside(const std::string& target, std::string& tempPath) override {
    // The real call is not made, so no temporary file appears; -1 is the handle that stands for
    // failure.
    if (Hit(Step::Create)) return -1;
    return real_.CreateTempBeside(target, tempPath);
  }
  bool WriteAll(int handle, std::string_view bytes) override {
    if (crashed_) return false;
    // Of 100 bytes 50 are written before false is returned, so the temporary file holds a cut
    // text. The save must never rename such a file into place.
    if (step_ == Step::Write) {
      // Half of it reaches the disk, as when the disk fills up.
      (void)real_.WriteAll(handle, bytes.substr(0, bytes.size() / 2));
      if (Hit(Step::Write)) return false;
    }
    return real_.WriteAll(handle, bytes);
  }
  // Hit comes first, so a failed flush does not reach the real file.
  bool Flush(int handle) override { return !Hit(Step::Flush) && real_.Flush(handle); }
  bool Close(int handle) override {
    if (crashed_) return false;
    // A failing close still closes the real handle, so the test process does not run out of
    // descriptors, and only the answer is turned to false. Hit may have set crashed_ just now,
    // which is why it is looked at again on the next line.
    const bool failing = Hit(Step::Close);
    const bool closed = crashed_ ? false : real_.Close(handle);  // a crash leaves it open
    return closed && !failing;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (Hit(Step::Rename)) return false;
    // The rename is real and its own result is returned. AfterRename only marks the point from
    // which a crash stops everything, so the new file is in place while the steps that follow do
    // nothing.
    const bool renamed = real_.Rename(from, to);
    (void)Hit(Step::AfterRename);
    return renamed;
  }
  void Remove(const std::string& path) override {
    // After a crash the temporary file stays, as it would if the program had died.
    if (!crashed_) real_.Remove(path);
  }
  // Lets a test make sure the save came to the faulty step. Without that a row could pass just
  // because the step was never called.
  bool Reached() const { return reached_; }

 private:
  // True when this step is the faulty one (or the program has crashed).
  bool Hit(Step step) {
    // Order matters: after a crash every step fails, not only the chosen one. For a crash at
    // Write, Create returns false here, Write returns true and sets crashed_, and from then on
    // Flush, Close and Rename fail and Remove does nothing. Neither flag is ever cleared, so each
    // save needs an object of its own.
    if (crashed_) return true;
    if (step != step_) return false;
    reached_ = true;
    if (fault_ == Fault::Crash) crashed_ = true;
    return true;
  }

  FileAccess& real_;
  Step step_;
  Fault fault_;
  bool reached_ = false;
  bool crashed_ = false;
};

// `newRecordsOnDisk` says which of the two whole files a reader must find afterwards; the save's
// result alone does not tell that.
struct FaultCase {
  Step step;
  Fault fault;
  SaveResult result;
  bool newRecordsOnDisk;
};

// Short names in test listings instead of a byte dump.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << static_cast<int>(c.step); }

// The names are indexed by the value of Step, so this array must keep the order of that enum: Fail
// with Rename, value 4, gives "FailAtRename".
std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  static const char* const steps[] = {"Create", "Write", "Flush", "Close", "Rename", "AfterRename"};
  return std::string(info.param.fault == Fault::Fail ? "FailAt" : "CrashAt") +
         steps[static_cast<int>(info.param.step)];
}

class InterruptedSave : public RecordsFile, public ::testing::WithParamInterface<FaultCase> {};

// The save runs on the faulty files, but all checks use the real ones and so see the disk as the
// next run of the program would.
TEST_P(InterruptedSave, LeavesEitherTheOldOrTheNewFileWhole) {
  const FaultCase& c = GetParam();
  const std::string old = "; mine\n[RECORDS]\nLEVEL0=7-6  0:01 Old\n[Keep]\nk=v\n";
  WriteFile(old);
  const Records before = LoadRecords(folder_, files_);
  FaultyFiles faulty(files_, c.step, c.fault);

  EXPECT_EQ(SaveRecords(SomeRecords(), folder_, faulty), c.result);
  EXPECT_TRUE(faulty.Reached());

  // The loaded records must be entirely old or entirely new; a mixture or an empty set fails.
  EXPECT_EQ(LoadRecords(folder_, files_), c.newRecordsOnDisk ? SomeRecords() : before);
  if (!c.newRecordsOnDisk) {
    EXPECT_EQ(ReadFile(), old);
  }
  // The other section has to be there whichever of the two files is found.
  EXPECT_NE(ReadFile().find("[Keep]\nk=v\n"), std::string::npos);
  // Only a save that lived on could clean up. After a crash a temporary file may remain, so the
  // folder is not checked then.
  if (c.fault == Fault::Fail) {
    EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
  }
  // The next save, with the disk healthy again, goes through.
  EXPECT_EQ(SaveRecords(SomeRecords(), folder_, files_), SaveResult::Saved);
  // A temporary file that a crash left behind must not stand in the way of a later save.
  EXPECT_EQ(LoadRecords(folder_, files_), SomeRecords());
}

// Up to and including the rename the old file stays, whatever fails. After it the new one counts:
// the crash there still reports Saved, so nothing that follows the rename may turn the result into
// a failure.
INSTANTIATE_TEST_SUITE_P(
    Steps, InterruptedSave,
    ::testing::Values(FaultCase{Step::Create, Fault::Fail, SaveResult::TempCreateFailed, false},
                      FaultCase{Step::Write, Fault::Fail, SaveResult::WriteFailed, false},
                      FaultCase{Step::Flush, Fault::Fail, SaveResult::FlushFailed, false},
                      FaultCase{Step::Close, Fault::Fail, SaveResult::CloseFailed, false},
                      FaultCase{Step::Rename, Fault::Fail, SaveResult::RenameFailed, false},
                      FaultCase{Step::Create, Fault::Crash, SaveResult::TempCreateFailed, false},
                      FaultCase{Step::Write, Fault::Crash, SaveResult::WriteFailed, false},
                      FaultCase{Step::Flush, Fault::Crash, SaveResult::FlushFailed, false},
                      FaultCase{Step::Close, Fault::Crash, SaveResult::CloseFailed, false},
                      FaultCase{Step::Rename, Fault::Crash, SaveResult::RenameFailed, false},
                      FaultCase{Step::AfterRename, Fault::Crash, SaveResult::Saved, true}),
    FaultCaseName);

TEST_F(RecordsFile, RecordBookKeepsANewRecordAcrossRuns) {
  WriteFile("[RECORDS]\nLEVEL3=7-2  0:50 Ann\n");
  StoredRecordBook book(folder_, files_);
  book.Load();
  EXPECT_EQ(book.Text(3), "7-2  0:50 Ann");
  // A result equal to the record does not beat it; with the same 7 and 2, "0:51" does beat "0:50".
  EXPECT_FALSE(book.IsBetter(3, 7, 2, "0:50"));
  ASSERT_TRUE(book.IsBetter(3, 7, 2, "0:51"));
  book.SetText(3, book.Format(7, 2, "0:51"));
  // The name is added after the formatted result and has a blank inside, so the text must be kept
  // as one value up to the end of its line.
  book.SetText(3, book.Text(3) + " " + "Two Words");
  book.Save();
  EXPECT_EQ(book.LastSave(), SaveResult::Saved);

  // A second book shares no memory with the first, so what it shows has come from the disk.
  StoredRecordBook nextRun(folder_, files_);
  nextRun.Load();
  EXPECT_EQ(nextRun.Text(3), "7-2  0:51 Two Words");
  EXPECT_EQ(nextRun.Text(0), "NO RECORD");
}

// A stray is told by its full name: the records file's name, the mark, a process id and a counter.
// Names that come close are listed to show that clean-up compares each part and does not go by the
// beginning alone.
TEST_F(RecordsFile, StartUpClearsOnlyTheTemporaryFilesOfSavesWhoseMakerIsGone) {
  const std::string records = "[RECORDS]\nLEVEL1=7-1  1:00 Kim\n";
  WriteFile(records);
  // No process has these ids: the largest id a kernel may give out is below
  // 4194304, and no id is larger than INT_MAX.
  const std::vector<std::string> cutShort = {"SKORVANE.INI.skorvane-save-4194304-0",
                                             "SKORVANE.INI.skorvane-save-2147483647-12"};
  // This process is running and the file is only just written, so its maker could still be at work
  // on it.
  const std::string running = "SKORVANE.INI.skorvane-save-" + std::to_string(::getpid()) + "-0";
  // Files beside the records that a start-up must leave alone.
  std::vector<std::string> kept = {
      "SKORVANE.INI.tmp.notes",                // not a name saves make
      "SKORVANE.INI.tmp.1234.0",               // nor this
      "SKORVANE.INI.bak",                      //
      "notes.tmp.1",                           //
      "SKORVANE.INI.skorvane-save-4194304-x",  // not a counter
      "SKORVANE.INI.skorvane-save--0",         // no process id
      "OTHER.INI.skorvane-save-4194304-0",     // made for another file
      running,                                 // its maker may still be saving
  };
  for (const std::string& name : cutShort) std::ofstream(folder_ + "/" + name) << "half";
  for (const std::string& name : kept) std::ofstream(folder_ + "/" + name) << "x";
  // The name fits that of a stray whose maker is gone, but a folder is not a file a save has made.
  const std::string folderNamed = "SKORVANE.INI.skorvane-save-4194304-7";  // a folder
  ASSERT_TRUE(fs::create_directory(folder_ + "/" + folderNamed));
  kept.push_back(folderNamed);
  kept.push_back("SKORVANE.INI");
  if (::geteuid() == 0) {
    // Another user's file is never ours to remove.
    const std::string theirs = "SKORVANE.INI.skorvane-save-4194304-5";
    std::ofstream(folder_ + "/" + theirs) << "x";
    // Only the owner protects this file, as its name is that of a stray. Giving it away needs
    // root, so other users run the test without it.
    ASSERT_EQ(::chown((folder_ + "/" + theirs).c_str(), 65534, 65534), 0);
    kept.push_back(theirs);
  }

  StoredRecordBook book(folder_, files_);
  // The clean-up is part of loading; there is no separate call for it.
  book.Load();
  EXPECT_EQ(book.Text(1), "7-1  1:00 Kim");
  std::vector<std::string> names = FolderNames();
  std::sort(names.begin(), names.end());
  // Both lists are sorted, so the comparison depends only on which names are there.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names, kept);
  EXPECT_EQ(ReadFile(), records);
}

TEST_F(RecordsFile, StartUpClearsCutShortSavesBesideTheFileALinkLeadsTo) {
  ASSERT_TRUE(fs::create_directory(folder_ + "/kept"));
  std::ofstream(folder_ + "/kept/records.ini") << "[RECORDS]\nLEVEL1=7-1  1:00 Kim\n";
  fs::create_symlink("kept/records.ini", path_);
  // The stray is named after the link's target and lies beside it, because that is where a save
  // through the link makes its temporary file. Searching only beside the link would miss it.
  std::ofstream(folder_ + "/kept/records.ini.skorvane-save-4194304-0") << "half";
  StoredRecordBook book(folder_, files_);
  book.Load();
  EXPECT_EQ(book.Text(1), "7-1  1:00 Kim");
  // This name and the count of one on the next line together say that the records file is all that
  // is left in the folder.
  EXPECT_EQ(fs::directory_iterator(folder_ + "/kept")->path().filename(), "records.ini");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ + "/kept"), fs::directory_iterator()), 1);
}

// A process id is given out again: a temporary file whose maker's id now
// belongs to a process that started after the file was last written is a
// stray, however many starts see it; one its maker may still be writing stays.
TEST_F(RecordsFile, StartUpClearsATemporaryFileWhoseMakersIdNowBelongsToALaterProcess) {
  WriteFile("[RECORDS]\n");
  struct AgeCase {
    const char* what;
    // Subtracted from the present time: 3600 lies an hour back, and -3600 an hour ahead.
    long secondsAgo;  // when the file was last written, before now
    bool cleared;
  };
  const AgeCase cases[] = {
      {"written an hour before this process began", 3600, true},
      {"written a minute before this process began", 60, true},
      {"written now, by what may be this process", 0, false},
      {"written in the future, as a clock set back shows", -3600, false},
  };
  for (const AgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // This process's own id, so that a running process holds it.
    const std::string name = "SKORVANE.INI.skorvane-save-" + std::to_string(::getpid()) + "-77";
    const std::string temp = folder_ + "/" + name;
    std::ofstream(temp) << "half";
    // Writing sets the time to now, so the times are changed after the temporary stream above has
    // closed the file. The first entry is the access time, the second the time of the last write.
    timespec times[2] = {{::time(nullptr) - c.secondsAgo, 0}, {::time(nullptr) - c.secondsAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, temp.c_str(), times, 0), 0);
    // A new book for each row, as each row stands for a start of its own.
    StoredRecordBook(folder_, files_).Load();
    EXPECT_EQ(fs::exists(temp), !c.cleared);
    // The rows use the same name, and two of them leave the file in place, so it is removed before
    // the next one.
    fs::remove(temp);
  }
}

// Runs `save` in a child with a mount namespace of its own, where `folder`
// is a small tmpfs holding `file` (unless empty), mounted read-only; the
// child's exit status is what `save` returned, -1 when the mount could not
// be made.
int SaveOnReadOnlyMount(const std::string& folder, const std::string& file,
                        const std::function<int()>& save) {
  // Only the child changes its mounts, and they vanish with it, so the parent has nothing to
  // unmount. The child leaves through _exit, which skips the exit handlers and output buffers it
  // inherited from the test program.
  const pid_t child = ::fork();
  if (child == 0) {
    // The order matters: a namespace of its own first, then every mount made private, then the new
    // one. Where mounts are shared, a tmpfs mounted before the second step could spread back to
    // the system outside.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
      ::_exit(99);
    }
    // The file has to be written while the mount still takes writes.
    if (!file.empty()) std::ofstream(folder + "/" + file) << "[RECORDS]\nLEVEL0=7-0  1:00 Ro\n";
    // Changes the mounted tmpfs itself to read-only. This stops root too, which folder permissions
    // would not.
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      ::_exit(99);
    ::_exit(save());
  }
  int status = 0;
  // A failed fork, a failed wait or a child ended by a signal has no exit status to pass on, and
  // counts as a mount that could not be made.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  // 99 is the child's own sign that the setup failed, so no result that `save` returns may have
  // that value.
  return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

TEST_F(RecordsFile, ASaveOnAReadOnlyMountSaysSoRatherThanBlameThePermissions) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a read-only file system";
  // Both cases need the same answer: with a file the save is stopped at writing it, and without
  // one at making it.
  for (const char* file : {"SKORVANE.INI", ""}) {
    SCOPED_TRACE(*file != '\0' ? "an existing file" : "no file yet");
    const std::string mounted = folder_ + "/ro";
    // In the second pass the folder is there already, which create_directory accepts. It is empty
    // again, since the child's tmpfs was never visible here.
    fs::create_directory(mounted);
    const int result = SaveOnReadOnlyMount(mounted, file, [&] {
      PosixFileAccess files;
      return static_cast<int>(SaveRecords(SomeRecords(), mounted, files));
    });
    if (result < 0) GTEST_SKIP() << "could not mount a tmpfs in a mount namespace of its own";
    EXPECT_EQ(result, static_cast<int>(SaveResult::ReadOnlyMount));
  }
  EXPECT_NE(SaveResultText(SaveResult::ReadOnlyMount).find("read-only"), std::string_view::npos);
}

// After a failed save the new record must still be in memory, so that a later save can write it,
// while the file keeps the old one.
TEST_F(RecordsFile, RecordBookFailedSaveKeepsMemoryAndFile) {
  const std::string old = "[RECORDS]\nLEVEL0=7-6  0:01 Old\n";
  WriteFile(old);
  FaultyFiles faulty(files_, Step::Rename, Fault::Fail);
  StoredRecordBook book(folder_, faulty);
  book.Load();
  book.SetText(0, "7-0  3:00 New");
  // Taken after the change, so a book that fell back to what is on disk would no longer match it.
  const Records inMemory = book.All();
  book.Save();
  EXPECT_EQ(book.LastSave(), SaveResult::RenameFailed);
  EXPECT_EQ(book.All(), inMemory);
  EXPECT_EQ(ReadFile(), old);
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
}

// The real files, written in place, with the write made to fail (the old bytes
// go back and the copy goes) or the program made to "crash" in the middle of
// it (the copy of the old bytes stays beside the file).
class InPlaceFiles final : public FileAccess {
 public:
  InPlaceFiles(FileAccess& real, Fault fault) : real_(real), fault_(fault) {}

  ReadStatus ReadWhole(const std::string& path, std::size_t limit, std::string& bytes) override {
    return real_.ReadWhole(path, limit, bytes);
  }
  std::string WriteTarget(const std::string& path) override { return real_.WriteTarget(path); }
  // Makes each save take the way of writing in place, without needing a second link or a file of
  // another user.
  bool ReplacingWouldChange(const std::string&) override { return true; }
  int OpenInPlace(const std::string& target) override { return real_.OpenInPlace(target); }
  // By the time of this call the new bytes are already in the file, so failing here leaves it
  // changed and not merely unopened. With Fail only this first truncate is refused, and later
  // calls reach the real file, which the save needs to put the old bytes back. With Crash the
  // later writes are refused as well.
  bool Truncate(int handle, std::size_t size) override {
    // The first truncate ends the new bytes' write.
    if (!faulted_) {
      faulted_ = true;
      if (fault_ == Fault::Crash) crashed_ = true;
      return false;
    }
    return !crashed_ && real_.Truncate(handle, size);
  }
  int CreateKeepBeside(const std::string& beside, std::string& keepPath) override {
    return real_.CreateKeepBeside(beside, keepPath);
  }
  int CreateTempBeside(const std::string& target, std::string& tempPath) override {
    return real_.CreateTempBeside(target, tempPath);
  }
  bool WriteAll(int handle, std::string_view bytes) override {
    return !crashed_ && real_.WriteAll(handle, bytes);
  }
  bool Flush(int handle) override { return !crashed_ && real_.Flush(handle); }
  // The real handle is closed even after a crash, so the test process does not keep it open; only
  // the answer is false then.
  bool Close(int handle) override { return real_.Close(handle) && !crashed_; }
  bool Rename(const std::string& from, const std::string& to) override {
    return !crashed_ && real_.Rename(from, to);
  }
  void Remove(const std::string& path) override {
    // After a crash this keeps the copy of the old bytes on disk, which is what the second test
    // below looks for.
    if (!crashed_) real_.Remove(path);
  }

 private:
  FileAccess& real_;
  Fault fault_;
  bool faulted_ = false;
  bool crashed_ = false;
};

TEST_F(RecordsFile, AFailedWriteInPlacePutsTheOldBytesBack) {
  // The old text is 338 bytes and the new one 430, as five level lines are added. Putting the old
  // bytes back therefore also means cutting off the last 92, or the end of the new text would stay
  // behind them.
  const std::string old = "; mine\n[RECORDS]\nLEVEL0=7-6  0:01 Old\n" + std::string(300, ';');
  WriteFile(old);
  InPlaceFiles failing(files_, Fault::Fail);
  EXPECT_EQ(SaveRecords(SomeRecords(), folder_, failing), SaveResult::WriteFailed);
  EXPECT_EQ(ReadFile(), old);
  // Once the file is whole again the copy has no more use and must be gone.
  EXPECT_EQ(FolderNames(), OnlyTheRecordsFile);
}

TEST_F(RecordsFile, ACrashInTheMiddleOfAWriteInPlaceLeavesTheOldBytesBesideIt) {
  const std::string old = "; mine\n[RECORDS]\nLEVEL0=7-6  0:01 Old\n" + std::string(300, ';');
  WriteFile(old);
  InPlaceFiles crashing(files_, Fault::Crash);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SaveRecords(SomeRecords(), folder_, crashing), SaveResult::WriteFailed);
  const std::string said = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> names = FolderNames();
  // Stops here if the count is wrong, since both entries are read by index below.
  ASSERT_EQ(names.size(), 2u);
  // The listing has no fixed order, so the copy is the name that is not the records file.
  const std::string keep = names[0] == "SKORVANE.INI" ? names[1] : names[0];
  EXPECT_TRUE(keep.starts_with(std::string("SKORVANE.INI") + std::string(KeepMark))) << keep;
  std::ifstream in(folder_ + "/" + keep, std::ios::binary);
  // The copy must hold all the old bytes, because the file itself has been written over.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
  // The message has to name the copy, so that the player can find the old records.
  EXPECT_NE(said.find(keep), std::string::npos) << said;
  // A start-up's clean-up leaves the copy for the player.
  StoredRecordBook(folder_, files_).Load();
  // Unlike a stray temporary file, which holds only an unfinished new text, the copy may be the
  // one whole set of old records, so loading must not clear it away.
  EXPECT_EQ(FolderNames().size(), 2u);
}

}  // namespace
}  // namespace skorvane
