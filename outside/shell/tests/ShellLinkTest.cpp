// The shortcut reader: shortcuts built byte by byte, then cut short, damaged
// and replaced by noise.
#include "ShellLink.h"
#include "ShellLinkBuilder.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>

namespace {

using shelltest::MakeLink;

// The builder stores base and suffix as two separate strings, and TargetPath has to join them. The
// base already ends in a backslash, so the result must show exactly one between Pictures and trip.
TEST(ShellLink, ReadsTheStoredTargetAndTheRelativePath) {
  CShellLinkInfo info;
  std::string error;
  ASSERT_TRUE(ParseShellLink(MakeLink("C:\\Pictures\\", "trip\\a.JPG", ".\\a.JPG"), &info, &error)) << error;
  EXPECT_EQ(info.TargetPath(), "C:\\Pictures\\trip\\a.JPG");
  EXPECT_EQ(info.relativePath, ".\\a.JPG");
  // The same info takes a second parse, so the relative path from the first must be replaced. With
  // unicode set, the counted length stays 8 characters while the text takes 16 bytes.
  ASSERT_TRUE(ParseShellLink(MakeLink("D:\\x\\", "", "..\\b.bmp", true), &info, &error)) << error;
  EXPECT_EQ(info.relativePath, "..\\b.bmp");
}

TEST(ShellLink, ReadsTheArgumentsAndTheIconOfACommandShortcut) {
  // Both text widths must give the same fields, since the strings differ only in their storage and
  // the 0x80 flag.
  for (const bool unicode : {false, true}) {
    CShellLinkInfo info;
    std::string error;
    ASSERT_TRUE(ParseShellLink(shelltest::MakeCommandLink("C:\\Tools\\EDIT.EXE", "/n \"a b.txt\"",
                                                          "C:\\Tools\\edit.ico", -3, unicode),
                               &info, &error))
        << error;
    EXPECT_EQ(info.TargetPath(), "C:\\Tools\\EDIT.EXE");
    EXPECT_EQ(info.arguments, "/n \"a b.txt\"");
    EXPECT_EQ(info.iconLocation, "C:\\Tools\\edit.ico");
    // The builder casts the index to unsigned, so -3 lies in the header as 0xFFFFFFFD and must
    // come back signed.
    EXPECT_EQ(info.iconIndex, -3);
  }
  EXPECT_EQ(ShellLinkLocalPath("C:\\Tools\\edit.ico"), "C:/Tools/edit.ico");
}

TEST(ShellLink, ResolvesToAnExistingLocalFile) {
  const std::string dir = korvtest::TestDir();
  // The target has to be on disk before either shortcut is resolved, because a stored path that
  // does not exist here makes way for the relative one.
  std::ofstream(dir + "/photo.jpg") << "x";
  // Stored as a local path: taken as it is.
  std::ofstream(dir + "/abs.lnk", std::ios::binary) << MakeLink(dir + "/", "photo.jpg", "");
  // Stored as a Windows path that does not exist here: the relative path.
  std::ofstream(dir + "/rel.lnk", std::ios::binary) << MakeLink("C:\\Elsewhere\\", "photo.jpg", ".\\photo.jpg");
  std::string target;
  ASSERT_TRUE(ResolveShellLink(dir + "/abs.lnk", &target));
  EXPECT_EQ(target, dir + "/photo.jpg");
  ASSERT_TRUE(ResolveShellLink(dir + "/rel.lnk", &target));
  EXPECT_EQ(target, dir + "/photo.jpg");
  // A file holding just "x" has no shortcut header, and missing.lnk was never written; both must
  // give false.
  EXPECT_FALSE(ResolveShellLink(dir + "/photo.jpg", &target));
  EXPECT_FALSE(ResolveShellLink(dir + "/missing.lnk", &target));
}

TEST(ShellLink, EveryTruncationAndDamageIsRefusedWithoutReadingPastTheEnd) {
  const std::string good = MakeLink("C:\\Pictures\\", "a.jpg", ".\\a.jpg", true);
  CShellLinkInfo info;
  // n stops one short of the full size, so each round drops at least one byte.
  for (size_t n = 0; n < good.size(); ++n) {
    // Cut anywhere: either refused or, past the last field, read whole.
    std::string error;
    const bool ok = ParseShellLink(std::string_view(good).substr(0, n), &info, &error);
    if (!ok) {
      EXPECT_FALSE(error.empty()) << n;
    }
  }
  // The fixed seed makes mt19937 repeat the same sequence in each run, so a failing round can be
  // reproduced.
  std::mt19937 rng(20261214);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = good;
    const int flips = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<char>(rng() & 0xFF);
    // About a quarter of the rounds are also cut, to a length from 0 up to one byte less than the
    // whole.
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    // The result is ignored because a changed byte may still leave a readable shortcut; the round
    // only has to return.
    ParseShellLink(bytes, &info);
  }
  for (int round = 0; round < 2000; ++round) {
    std::string noise(rng() % 300, '\0');
    for (char& c : noise) c = static_cast<char>(rng() & 0xFF);
    // These 20 bytes are the header size (4) and the class id (16). The length test comes first,
    // as replacing 20 bytes in shorter noise would make it grow.
    if (noise.size() >= 20 && rng() % 2) noise.replace(0, 20, good.substr(0, 20));  // past the header check
    ParseShellLink(noise, &info);
  }
}

}  // namespace
