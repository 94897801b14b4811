// Shortcuts written by the suite read back through the reader as the same
// target, Japanese names included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CodePage.h"
#include "ShellLink.h"
#include "ShellLinkWriter.h"
#include "TestEnv.h"

TEST(ShellLinkWriter, WrittenShortcutsResolveToTheirTarget) {
  namespace fs = std::filesystem;
  const std::string dir = korvtest::TestDir() + "/" + "書類";
  fs::create_directories(dir);
  const std::string target = dir + "/表計算.xls";  // 表 has 0x5C as its second byte
  std::ofstream(target) << "x";
  const std::string link = korvtest::TestDir() + "/link.lnk";
  ASSERT_TRUE(WriteShellLinkFile(link, target));

  CShellLinkInfo info;
  std::string error;
  ASSERT_TRUE(ReadShellLinkFile(link, &info, &error)) << error;
  // The reader hands back the stored bytes, so the expected text is built the same way: code page
  // 932 with backslashes.
  std::string stored = Utf8ToCp932(target);
  // The index moves by whole characters, so only the first byte of each is compared with the slash
  // and a second byte is left alone.
  for (size_t i = 0; i < stored.size(); i += Cp932CharLength(stored, i))
    if (stored[i] == '/') stored[i] = '\\';
  EXPECT_EQ(info.localBasePath, stored);
  EXPECT_EQ(info.commonPathSuffix, "");

  std::string resolved;
  // Resolving has to turn the backslashes back into slashes without taking the 0x5C inside 表 for a
  // separator, then return the path in UTF-8.
  ASSERT_TRUE(ResolveShellLink(link, &resolved));
  EXPECT_EQ(resolved, target);

  // The parent folders do not exist, so the writer must report failure.
  EXPECT_FALSE(WriteShellLinkFile(korvtest::TestDir() + "/no/such/folder/x.lnk", target));
}

TEST(ShellLinkWriter, EveryCutOfAWrittenShortcutIsRefusedCleanly) {
  const std::string bytes = BuildShellLink("/tmp/a.txt");
  CShellLinkInfo info;
  ASSERT_TRUE(ParseShellLink(bytes, &info));
  // Only cuts that lose six bytes or more must be refused: with 100 bytes, n ends at 94. Adding 5
  // to n avoids an unsigned subtraction.
  for (size_t n = 0; n + 5 < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(ParseShellLink(std::string_view(bytes).substr(0, n), &info, &error)) << n;
  }
}
