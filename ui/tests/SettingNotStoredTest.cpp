// A setting a window could not store is told with what failed: a program
// stopped in its write, a file the suite cannot take, or the system's error
// at the write (a full disk was worded as missing write permissions).
#include "RegistryMessages.h"

#include "ChildProcess.h"
#include "Registry.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const std::string kKey = "Software\\Velto\\KORVSTL";

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// In a child of its own: a mount namespace of this process alone (a user
// namespace too where the test does not run as root), with a small file
// system at folder. False when the system allows neither.
bool SmallFileSystemAt(const std::string& folder) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (uid == 0 ? unshare(CLONE_NEWNS) != 0 : unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (uid != 0 && (!WriteFile("/proc/self/setgroups", "deny") ||
                   !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                   !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")))
    return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  std::filesystem::create_directories(folder);
  return mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
}

// Fills the file system of folder until a write finds no room.
bool Fill(const std::string& folder) {
  const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  close(fd);
  return full;
}

TEST(SettingNotStored, AFullDiskIsNamedAsWhatFailed) {
  struct {
    const char* what;
    bool fileThere;  // the settings file was written before the disk filled
  } cases[] = {{"a settings file there", true}, {"the first write", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = korvtest::TestDir() + "/full-" + std::to_string(c.fileThere);
    korvtest::CChildProcess child([&](korvtest::CChildProcess& self) {
      if (!SmallFileSystemAt(folder)) {
        self.Tell('s');
        return true;
      }
      setenv("KORVASTEL_REGISTRY", (folder + "/registry.ini").c_str(), 1);
      if (c.fileThere && !Registry::WriteDword(kKey, "count", 1)) return false;
      if (!Fill(folder)) return false;
      const bool written = Registry::WriteString(kKey, "name", std::string(100, 'n'));
      const QString said = RegistryMessages::SettingNotChanged(QStringLiteral("表示方法"));
      std::fprintf(stderr, "%s: error %d: %s\n", c.what, Registry::LastWriteError(), said.toUtf8().constData());
      return !written && Registry::LastWriteError() == ENOSPC && said.contains(QStringLiteral("「表示方法」")) &&
             said.contains(QStringLiteral("空きがありません")) && !said.contains(QStringLiteral("権限"));
    });
    if (child.Heard() == 's') GTEST_SKIP() << "no mount namespace of its own for a small file system here";
    EXPECT_EQ(child.Wait(), 0);
  }
}

// A file the suite cannot use, and a program stopped in its write, are
// said before any error of the system's.
TEST(SettingNotStored, AFileThatIsNoSettingsFileIsNamedAsTheCause) {
  const std::string folder = korvtest::TestDir() + "/registry-folder.ini";
  std::filesystem::create_directories(folder);
  setenv("KORVASTEL_REGISTRY", folder.c_str(), 1);
  EXPECT_FALSE(Registry::WriteDword(kKey, "count", 1));
  const QString said = RegistryMessages::SettingNotChanged(QStringLiteral("並べ替え"));
  setenv("KORVASTEL_REGISTRY", korvtest::RegistryFile().c_str(), 1);
  EXPECT_TRUE(said.contains(QStringLiteral("「並べ替え」"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("通常のファイルではありません"))) << said.toStdString();
}

}  // namespace
