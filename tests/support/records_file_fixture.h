#pragma once
// A fresh folder of its own for each test of the records file on disk, with
// SKORVANE.INI's path in it and the file's bytes written and read whole.

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "records/file_access.h"

namespace skorvane::testing {

class RecordsFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skorvane-records-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/SKORVANE.INI";
  }
  void TearDown() override {
    // A test may have left the folder read-only.
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  void WriteFile(const std::string& bytes) const {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  std::string ReadFile() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  PosixFileAccess files_;
  std::string folder_;
  std::string path_;
};

}  // namespace skorvane::testing
