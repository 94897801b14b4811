// Whole-file reads of what a name may stand for: only regular files within
// the caller's limit are read, and nothing blocks or allocates the size of a
// file that is refused.
#include "InputFile.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Made(const std::string& name, const std::string& bytes) {
  const std::string path = korvtest::TestDir() + "/" + name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(InputFile, OnlyRegularFilesWithinTheLimitAreRead) {
  const std::string dir = korvtest::TestDir();
  const std::string folder = dir + "/folder";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: a plain open would wait for ever
  const std::string sparse = Made("sparse", "head");
  ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 40), 0);
  const std::string ten = Made("ten", "0123456789");
  const std::string empty = Made("empty", "");
  const std::string link = dir + "/link";
  ASSERT_EQ(::symlink(ten.c_str(), link.c_str()), 0);

  const struct {
    std::string path;
    size_t limit;
    InputFileStatus status;
    std::string bytes;
  } cases[] = {
      {ten, 10, InputFileStatus::Read, "0123456789"},
      {ten, 9, InputFileStatus::TooLarge, ""},
      {link, 10, InputFileStatus::Read, "0123456789"},  // a link is read as what it names
      {empty, 0, InputFileStatus::Read, ""},
      {dir + "/none", 10, InputFileStatus::Missing, ""},
      {ten + "/below", 10, InputFileStatus::Missing, ""},
      {"", 10, InputFileStatus::Missing, ""},
      {folder, 10, InputFileStatus::NotAFile, ""},
      {fifo, 10, InputFileStatus::NotAFile, ""},
      {"/dev/zero", 10, InputFileStatus::NotAFile, ""},
      {sparse, 64u << 20, InputFileStatus::TooLarge, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    std::string bytes = "stale";
    EXPECT_EQ(ReadInputFile(c.path, c.limit, &bytes), c.status);
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(InputFile, AHeaderIsReadBeforeTheWholeAndAGrownFileIsRefused) {
  const std::string path = Made("grows", "KORV0123");
  CInputFile file;
  ASSERT_EQ(file.Open(path), InputFileStatus::Read);
  EXPECT_EQ(file.Size(), 8u);
  char head[4];
  ASSERT_TRUE(file.ReadAt(0, head, sizeof head));
  EXPECT_EQ(std::string(head, 4), "KORV");
  EXPECT_FALSE(file.ReadAt(6, head, sizeof head));  // past the end
  // It grows past the limit after the size was taken: the read sees it.
  std::ofstream(path, std::ios::binary | std::ios::app) << "more bytes than the limit";
  std::vector<unsigned char> bytes{1, 2, 3};
  EXPECT_EQ(file.ReadAll(8, &bytes), InputFileStatus::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(file.ReadAll(100, &bytes), InputFileStatus::Read);
  EXPECT_EQ(bytes.size(), 33u);
}

}  // namespace
