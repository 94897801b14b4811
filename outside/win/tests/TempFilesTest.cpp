#include "TempFiles.h"

#include "FileIdentity.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <iterator>
#include <sys/file.h>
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

// A drop target may move a file it was handed out of the folder, and
// another file take the name: a removal then leaves that file (a held
// file is let go all the same), and so it does for a file not held that is
// no longer as it was made. One as made goes.
TEST_F(TempFilesTest, AFileIsRemovedOnlyWhileItsNameStandsForTheFileMade) {
  const auto held = TempFiles::CreateHeld("kvp", "kcf", "records");
  const auto plain = TempFiles::Create("copy", "txt");
  const auto kept = TempFiles::Create("copy", "txt");
  ASSERT_TRUE(held && plain && kept);
  const std::optional<CFileIdentity> plainMade = FileIdentityAt(*plain), keptMade = FileIdentityAt(*kept);
  ASSERT_TRUE(plainMade && keptMade);
  const std::string moved = korvtest::TestDir() + "/taken.kcf";
  ASSERT_EQ(::rename(held->c_str(), moved.c_str()), 0);
  for (const std::string& path : {*held, *plain}) {
    if (path == *plain) {
      ASSERT_EQ(::unlink(path.c_str()), 0);
    }
    std::ofstream(path) << "another's";
  }
  EXPECT_FALSE(TempFiles::Remove(*held));
  EXPECT_FALSE(TempFiles::Remove(*plain, &*plainMade));
  EXPECT_TRUE(TempFiles::Remove(*kept, &*keptMade));
  for (const std::string& path : {*held, *plain}) {
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another's") << path;
  }
  EXPECT_FALSE(fs::exists(*kept));
  // The moved file is let go: nothing of this process holds it now.
  const int fd = ::open(moved.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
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
