// The suite's folders at its start: where the data folder is when the
// environment names it relatively or gives no home, which data folders the
// start refuses, and what it says of the folders in it that are not the
// user's own.
#include "FolderStart.h"

#include "KitDatabases.h"
#include "Registry.h"
#include "SuiteFolder.h"
#include "SuiteSetup.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace folderstarttest {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope, and puts back what was there.
class CEnvScope {
 public:
  CEnvScope(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~CEnvScope() {
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }
  CEnvScope(const CEnvScope&) = delete;
  CEnvScope& operator=(const CEnvScope&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// The working folder for the scope.
class CWorkingFolder {
 public:
  explicit CWorkingFolder(const std::string& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
  ~CWorkingFolder() { fs::current_path(m_old); }

 private:
  fs::path m_old;
};

bool Said(const QStringList& said, const std::string& words) {
  for (const QString& s : said)
    if (s.contains(QString::fromStdString(words))) return true;
  return false;
}

// Only root can give a folder to another account.
bool GiveToAnotherAccount(const std::string& path) {
  return ::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0;
}

// A data folder named relatively (KORVASTEL_DATA_DIR, XDG_DATA_HOME) is
// written as ROOTDIR from the working folder of that start, whole: a start
// from another working folder finds the same folder. It used to be written
// as it was named, and the next start elsewhere made a second, empty
// database there.
TEST(FolderStart, ARelativelyNamedDataFolderIsWrittenWhole) {
  const std::string base = korvtest::TestDir() + "/work";
  fs::create_directories(base + "/elsewhere");
  const struct Case {
    const char* what;
    const char* dataDir;
    const char* xdg;
    std::string expected;
  } cases[] = {
      {"KORVASTEL_DATA_DIR", "reldata/", nullptr, base + "/reldata"},
      {"XDG_DATA_HOME", nullptr, "./share/../reldata", base + "/reldata/Korvastel/Korvastel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string registry = korvtest::TestDir() + "/" + c.what + ".ini";
    const CEnvScope file(korvtest::kRegistryEnv, registry.c_str());
    const CEnvScope data(korvtest::kDataDirEnv, c.dataDir);
    const CEnvScope xdg("XDG_DATA_HOME", c.xdg);
    {
      const CWorkingFolder here(base);
      EXPECT_EQ(SuiteDataFolder(), c.expected);
      ASSERT_EQ(WriteRootDirIfMissing(), RootDirSetup::Written);
    }
    const CWorkingFolder there(base + "/elsewhere");
    EXPECT_EQ(Registry::ReadString("Software\\Velto\\KORVSTL", "ROOTDIR"), RootDirValue(c.expected));
    EXPECT_EQ(SuiteDataFolder(), c.expected);
  }
}

// Without a home in the environment the data folder is in the home the
// system lists for the account, never a folder of a name any account could
// make first (it was /tmp/Korvastel/Korvastel).
TEST(FolderStart, WithoutAHomeTheDataFolderIsNeverAShared) {
  const CEnvScope data(korvtest::kDataDirEnv, nullptr);
  const CEnvScope xdg("XDG_DATA_HOME", nullptr);
  const passwd* user = ::getpwuid(::geteuid());
  const std::string listed = user && user->pw_dir && user->pw_dir[0] == '/'
                                 ? std::string(user->pw_dir) + "/.local/share/Korvastel/Korvastel"
                                 : std::string();
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    const CEnvScope unset("HOME", home);
    EXPECT_EQ(SuiteDataFolder(), listed);
  }
}

// A data folder another account could put another in place of stops the
// start, in words naming it (and the folder above that lets it), and no
// engine works in it. A folder above that is the system's and lets each
// change only his own names (/tmp) is no such folder.
TEST(FolderStart, ADataFolderAnotherAccountCouldReplaceStopsTheStartInWords) {
  const std::string base = korvtest::TestDir() + "/folders";
  const struct Case {
    const char* what;
    bool needsRoot;
    const char* data;     // under base
    const char* blamed;   // under base; nullptr: none
    void (*shape)(const std::string& base);
  } cases[] = {
      {"a data folder others may write", false, "/open", "/open",
       [](const std::string& base) {
         fs::create_directories(base + "/open");
         ::chmod((base + "/open").c_str(), 0777);
       }},
      {"a folder above it others may write", false, "/shared/data", "/shared",
       [](const std::string& base) {
         fs::create_directories(base + "/shared/data");
         ::chmod((base + "/shared").c_str(), 0777);
       }},
      {"a folder above it that does not exist yet", false, "/shared2/new/data", "/shared2",
       [](const std::string& base) {
         fs::create_directories(base + "/shared2");
         ::chmod((base + "/shared2").c_str(), 0777);
       }},
      {"another account's data folder", true, "/others", "/others",
       [](const std::string& base) {
         fs::create_directories(base + "/others");
         GiveToAnotherAccount(base + "/others");
       }},
      {"a data folder under a folder like /tmp", false, "/sticky/data", nullptr,
       [](const std::string& base) {
         fs::create_directories(base + "/sticky");
         ::chmod((base + "/sticky").c_str(), 01777);
       }},
  };
  fs::create_directories(base);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // no other account to give it to
    c.shape(base);
    const std::string data = base + c.data;
    const CEnvScope env(korvtest::kDataDirEnv, data.c_str());
    const CFolderStart start = CheckSuiteFoldersOnStart();
    if (!c.blamed) {
      EXPECT_FALSE(start.stop) << start.said.join("\n").toStdString();
      continue;
    }
    EXPECT_TRUE(start.stop);
    ASSERT_EQ(start.said.size(), 1);
    EXPECT_TRUE(Said(start.said, "データフォルダ「" + data + "」は使えません。「" + base + c.blamed + "」は"))
        << start.said.join("\n").toStdString();
    CKitDatabases dbs;
    EXPECT_FALSE(dbs.Ready());
    EXPECT_FALSE(fs::exists(data + "/ulda"));
  }
}

// The folders in the data folder that are not the suite's, and a private
// temporary folder held by another account or put in place as a link: the
// start goes on, and says which folder is passed over and what goes where
// instead.
TEST(FolderStart, FoldersInTheDataFolderThatAreNotTheUsersOwnAreSaid) {
  const std::string data = korvtest::DataDir();
  fs::create_directories(data + "/work-files");
  ::chmod((data + "/work-files").c_str(), 0755);
  fs::create_directories(data + "/SendTo");
  ::chmod((data + "/SendTo").c_str(), 0777);
  const std::string tmp = korvtest::TestDir() + "/tmp2";
  const std::string temp = tmp + "/korvastel-" + std::to_string(::getuid());
  fs::create_directories(tmp + "/elsewhere");
  fs::create_directory_symlink(tmp + "/elsewhere", temp);
  const CEnvScope tmpdir("TMPDIR", tmp.c_str());
  const CFolderStart start = CheckSuiteFoldersOnStart();
  const std::string all = start.said.join("\n").toStdString();
  EXPECT_FALSE(start.stop);
  ASSERT_EQ(start.said.size(), 3) << all;
  EXPECT_TRUE(Said(start.said, "データフォルダの「" + data + "/work-files」は Korvastel が作ったフォルダではない")) << all;
  EXPECT_TRUE(Said(start.said, "作業ファイルの記録は「" + data + "/work-files-2」に置きます。")) << all;
  EXPECT_TRUE(Said(start.said, "一時ファイルのフォルダ「" + temp + "」はシンボリックリンクです。")) << all;
  EXPECT_TRUE(Said(start.said, "「送る」のフォルダ「" + data + "/SendTo」は使えません。「" + data +
                                   "/SendTo」はほかのアカウントも書き込めます。"))
      << all;
}

}  // namespace
}  // namespace folderstarttest
