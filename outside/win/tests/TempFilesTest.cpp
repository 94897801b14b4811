#include "TempFiles.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary base folder.
class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    m_oldTmpDir = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TMPDIR", korvtest::TestDir().c_str(), 1);
    m_expected = korvtest::TestDir() + "/korvastel-" + std::to_string(getuid());
  }
  void TearDown() override {
    if (m_oldTmpDir) {
      setenv("TMPDIR", m_oldTmpDir->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
  }

  std::optional<std::string> m_oldTmpDir;
  std::string m_expected;
};

TEST_F(TempFilesTest, PrivateFolderAndFiles) {
  ASSERT_EQ(TempFiles::Folder(), m_expected);
  EXPECT_EQ(ModeOf(m_expected), 0700u);

  std::set<std::string> paths;
  for (int i = 0; i < 20; ++i) {
    const auto path = TempFiles::Create("kcf", "kcf");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(fs::path(*path).parent_path(), m_expected);
    const std::string name = fs::path(*path).filename();
    EXPECT_EQ(name.size(), std::string("kcfXXXXXX.kcf").size()) << name;
    EXPECT_EQ(name.substr(0, 3), "kcf");
    EXPECT_EQ(fs::path(*path).extension(), ".kcf");
    EXPECT_EQ(ModeOf(*path), 0600u);
    EXPECT_EQ(fs::file_size(*path), 0u);
    paths.insert(*path);
  }
  EXPECT_EQ(paths.size(), 20u);

  const auto plain = TempFiles::Create("drag", "");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(fs::path(*plain).filename().string().size(), std::string("dragXXXXXX").size());
  const auto dotted = TempFiles::Create("x", ".csv");  // a leading dot is not doubled
  ASSERT_TRUE(dotted.has_value());
  EXPECT_EQ(fs::path(*dotted).filename().string().size(), std::string("xXXXXXX.csv").size());
}

TEST_F(TempFilesTest, RemoveDeletesOnce) {
  const auto path = TempFiles::Create("t", "tmp");
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(TempFiles::Remove(*path));
  EXPECT_FALSE(fs::exists(*path));
  EXPECT_FALSE(TempFiles::Remove(*path));
  EXPECT_FALSE(TempFiles::Remove(""));
}

TEST_F(TempFilesTest, NamePartsCannotLeaveTheFolder) {
  EXPECT_FALSE(TempFiles::Create("../escape", "tmp").has_value());
  EXPECT_FALSE(TempFiles::Create("t", "x/../../y").has_value());
  EXPECT_FALSE(TempFiles::Create(std::string("a\0b", 3), "tmp").has_value());
  EXPECT_FALSE(fs::exists(korvtest::TestDir() + "/escape"));
}

TEST_F(TempFilesTest, LooseModeIsTightened) {
  fs::create_directory(m_expected);
  chmod(m_expected.c_str(), 0777);
  ASSERT_EQ(TempFiles::Folder(), m_expected);
  EXPECT_EQ(ModeOf(m_expected), 0700u);
}

TEST_F(TempFilesTest, PlantedFolderIsRefused) {
  // A link in place of the folder, even to a good private folder.
  const std::string target = korvtest::TestDir() + "/elsewhere";
  fs::create_directory(target);
  chmod(target.c_str(), 0700);
  fs::create_directory_symlink(target, m_expected);
  EXPECT_FALSE(TempFiles::Folder().has_value());
  EXPECT_FALSE(TempFiles::Create("t", "tmp").has_value());
  EXPECT_TRUE(fs::is_empty(target));

  // A plain file in place of the folder.
  fs::remove(m_expected);
  std::ofstream(m_expected) << "x";
  EXPECT_FALSE(TempFiles::Folder().has_value());
}

TEST_F(TempFilesTest, FolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the right to give a folder away";
  fs::create_directory(m_expected);
  chmod(m_expected.c_str(), 0700);
  ASSERT_EQ(chown(m_expected.c_str(), 54321, 54321), 0);
  EXPECT_FALSE(TempFiles::Folder().has_value());
}

}  // namespace
