// A file written piece by piece for the user: the target holds the old
// bytes until the whole new file is committed, and keeps them for good when
// a write fails (a full disk) or the writing is given up; no work file is
// left behind, and the cause of a failure is kept.
#include "ReplacingFile.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(d);
  }
  return names;
}

class ReplacingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = korvtest::TestDir() + "/out";
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    m_target = m_folder + "/report.pdf";
    std::ofstream(m_target, std::ios::binary) << "old bytes";
    ASSERT_EQ(::chmod(m_target.c_str(), 0640), 0);
  }
  void TearDown() override { SetReplacingFileRoom(-1); }

  std::string m_folder, m_target;
};

TEST_F(ReplacingFile, TheOldFileStaysUntilTheWholeNewOneIsCommitted) {
  CReplacingFile file(m_target);
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Write("new ", 4));
  ASSERT_TRUE(file.Write("bytes", 5));
  EXPECT_EQ(Read(m_target), "old bytes");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Read(m_target), "new bytes");
  struct stat st {};
  ASSERT_EQ(::stat(m_target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's mode
  EXPECT_EQ(Names(m_folder), std::vector<std::string>{"report.pdf"});
}

// A disk that fills up part-way, a writing given up, a folder where the
// file should be: the old file (or none) stays, nothing else is left, and
// the cause is known.
TEST_F(ReplacingFile, AFailedOrAbandonedWritingLeavesTheOldFile) {
  {
    SetReplacingFileRoom(6);
    CReplacingFile file(m_target);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.Write("new ", 4));
    EXPECT_FALSE(file.Write("bytes", 5));
    EXPECT_FALSE(file.Write("more", 4));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ENOSPC);
    SetReplacingFileRoom(-1);
  }
  EXPECT_EQ(Read(m_target), "old bytes");
  {
    CReplacingFile file(m_target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("new bytes", 9));
  }  // gone without a commit
  EXPECT_EQ(Read(m_target), "old bytes");
  EXPECT_EQ(Names(m_folder), std::vector<std::string>{"report.pdf"});

  const std::string folder = m_folder + "/sub";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  CReplacingFile onFolder(folder);
  EXPECT_FALSE(onFolder.Open());
  EXPECT_EQ(onFolder.Error(), EISDIR);
  CReplacingFile nowhere(m_folder + "/missing/report.pdf");
  EXPECT_FALSE(nowhere.Open());
  EXPECT_EQ(nowhere.Error(), ENOENT);
  EXPECT_EQ(Names(m_folder).size(), 2u);
}

}  // namespace
