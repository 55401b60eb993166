// Links another user planted on the way to the records: root started with
// another user's HOME (su without -, sudo -E) must never write a root-only
// file through them. A save follows this user's own links (and root's), never
// another user's; a data folder that is not this user's own is not one to keep
// records in at all. The other user is nobody (65534), its links made with
// lchown; as any user but root these cannot be made, and the tests skip.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "records/file_access.h"
#include "records/records_store.h"
#include "tests/support/case_name.h"

namespace skorvane {
namespace {

namespace fs = std::filesystem;
constexpr uid_t Nobody = 65534;

class PlantedLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "needs root, to stand as root among links another user (nobody) owns";
    }
    std::string pattern = (fs::temp_directory_path() / "skorvane-planted-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // A root-only folder with a root-only file, and another user's data folder.
    ASSERT_EQ(::mkdir(Path("vault").c_str(), 0700), 0);
    std::ofstream(Path("vault/secret")) << Secret;
    ASSERT_EQ(::chmod(Path("vault/secret").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(Path("mine").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(Path("eve").c_str(), 0755), 0);
    ASSERT_EQ(::chown(Path("eve").c_str(), Nobody, Nobody), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }

 public:
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // A link at `at` to `to`, owned by `owner`.
  void Link(const std::string& to, const std::string& at, uid_t owner) const {
    ASSERT_EQ(::symlink(to.c_str(), Path(at).c_str()), 0) << at;
    ASSERT_EQ(::lchown(Path(at).c_str(), owner, owner), 0) << at;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path(folder))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 protected:
  static constexpr const char* Secret = "root:the root-only file\n";
  std::string root_;
  PosixFileAccess files_;
};

struct PlantedCase {
  const char* what;
  // Plants the links; returns the records' folder to save into.
  std::function<std::string(PlantedLinks&)> plant;
  SaveResult expected;
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.what; }

class PlantedLinkCases : public PlantedLinks, public ::testing::WithParamInterface<PlantedCase> {};

const PlantedCase PlantedCases[] = {
    {"the records file is another users link into a root-only folder",
     [](PlantedLinks& t) {
       t.Link(t.Path("vault/secret"), "eve/SKORVANE.INI", Nobody);
       return t.Path("eve");
     },
     SaveResult::ForeignLink},
    {"a folder on the way is another users link",
     [](PlantedLinks& c) {
       c.Link(c.Path("vault"), "mine/data", Nobody);
       ::rename(c.Path("vault/secret").c_str(), c.Path("vault/SKORVANE.INI").c_str());
       return c.Path("mine/data");
     },
     SaveResult::ForeignLink},
    {"roots own link leads on to another users link",
     [](PlantedLinks& c) {
       c.Link(c.Path("eve/hop"), "mine/SKORVANE.INI", 0);
       c.Link(c.Path("vault/secret"), "eve/hop", Nobody);
       return c.Path("mine");
     },
     SaveResult::ForeignLink},
    {"another users relative link back out of its folder",
     [](PlantedLinks& c) {
       c.Link("../vault/secret", "eve/SKORVANE.INI", Nobody);
       return c.Path("eve");
     },
     SaveResult::ForeignLink},
};

TEST_P(PlantedLinkCases, AreNeverFollowedAndLeaveTheRootOnlyFolderAsItWas) {
  const std::string folder = GetParam().plant(*this);
  const std::vector<std::string> vaultBefore = Names("vault");
  Records records;
  records[0] = "7-0  2:00 Root";
  EXPECT_EQ(SaveRecords(records, folder, files_), GetParam().expected);
  const std::string& kept = vaultBefore[0];
  EXPECT_EQ(Read("vault/" + kept), Secret);
  EXPECT_EQ(Names("vault"), vaultBefore) << "a temporary, kept or lock file was made there";
  // A start-up's clean-up does not go there either.
  files_.RemoveStrayTemps(AppFilePath(folder, RecordsFileName));
  EXPECT_TRUE(files_.StrayKeepCopies(AppFilePath(folder, RecordsFileName)).empty());
  EXPECT_EQ(ResolvedWritePath(AppFilePath(folder, RecordsFileName)), "");
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedLinkCases, ::testing::ValuesIn(PlantedCases),
                         NameFromWhat<::testing::TestParamInfo<PlantedCase>>);

// Root's own links are root's to follow: the same root-only file is written
// through them, and stays a link's target.
TEST_F(PlantedLinks, RootsOwnLinkIsFollowedToItsTarget) {
  Link(Path("vault/secret"), "mine/SKORVANE.INI", 0);
  Records records;
  records[3] = "7-1  0:10 Root";
  EXPECT_EQ(SaveRecords(records, Path("mine"), files_), SaveResult::Saved);
  EXPECT_NE(Read("vault/secret").find("LEVEL3=7-1  0:10 Root"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::lstat(Path("mine/SKORVANE.INI").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// Whether a folder is one to keep records in: this user's own, reached only
// through this user's or root's folders and links.
struct FolderCase {
  const char* what;
  const char* folder;      // under the test's root
  const char* namedInWhy;  // what the reason names; empty: the folder is fine
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

class FolderCases : public PlantedLinks, public ::testing::WithParamInterface<FolderCase> {};

const FolderCase FolderCasesTable[] = {
    {"roots own folder", "mine", ""},
    {"a folder not made yet under roots own", "mine/share/skorvane", ""},
    {"another users folder", "eve", "/eve belongs to another user (uid 65534)"},
    {"a folder inside another users", "eve/skorvane", "/eve belongs to another user"},
    {"a folder not made yet inside another users", "eve/not/yet", "/eve belongs to another user"},
    {"a folder through another users link", "mine/linked/skorvane",
     "/mine/linked is a link of another user"},
    {"roots own link to roots own folder", "mine/own", ""},
};

TEST_P(FolderCases, AreOnlyThisUsersOwn) {
  Link(Path("eve"), "mine/linked", Nobody);
  Link(Path("vault"), "mine/own", 0);
  const std::string why = ForeignFolderReason(Path(GetParam().folder));
  if (*GetParam().namedInWhy == '\0') {
    EXPECT_EQ(why, "");
  } else {
    EXPECT_NE(why.find(GetParam().namedInWhy), std::string::npos) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderCases, ::testing::ValuesIn(FolderCasesTable),
                         NameFromWhat<::testing::TestParamInfo<FolderCase>>);

}  // namespace
}  // namespace skorvane
