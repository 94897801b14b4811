// The registry's ROOTDIR written on first start, as an installer would.
#include "SuiteSetup.h"

#include "ChildProcess.h"
#include "KitDatabases.h"
#include "LeftByAKilledSuite.h"
#include "Registry.h"
#include "RegistryLockHolder.h"
#include "RegistryStart.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

const std::string kSuiteKey = "Software\\Velto\\KORVSTL";

// The test's data folder as the registry's ROOTDIR holds it.
std::string DataDirAsRootDir() {
  std::string dir = korvtest::DataDir() + "/";
  for (char& c : dir)
    if (c == '/') c = '\\';
  return dir;
}

TEST(SuiteSetup, FirstStartWritesTheDataFolderAsRootDirOnce) {
  {
    CULDAObj obj;
    ASSERT_TRUE(obj.Init(nullptr));
    _VERSIONINF info{};
    EXPECT_EQ(obj.GetULDAVersionInfo(info), KITERR_MEMORY);  // not set up yet
  }
  EXPECT_EQ(WriteRootDirIfMissing(), RootDirSetup::Written);
  const std::string expected = DataDirAsRootDir();
  EXPECT_EQ(Registry::ReadString(kSuiteKey, "ROOTDIR"), expected);

  // The engine keeps its files where it kept them without ROOTDIR, and the
  // suite now reads as set up.
  CKitDatabases dbs;
  std::string error;
  ASSERT_NE(dbs.EnsureDefault(&error), 0) << error;
  EXPECT_TRUE(std::filesystem::is_directory(korvtest::DataDir() + "/ulda"));
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  _VERSIONINF info{};
  EXPECT_EQ(obj.GetULDAVersionInfo(info), KIT_OK);

  // A later start, or a ROOTDIR an installer wrote, is left as it is.
  ASSERT_TRUE(Registry::WriteString(kSuiteKey, "ROOTDIR", "D:\\\x95\x5C\\"));
  EXPECT_EQ(WriteRootDirIfMissing(), RootDirSetup::Present);
  EXPECT_EQ(Registry::ReadString(kSuiteKey, "ROOTDIR"), "D:\\\x95\x5C\\");
}

TEST(SuiteSetup, FolderNamesWithoutARootDirFormAreNotWritten) {
  struct Case {
    std::string folder, value;
  } const cases[] = {
      {"/home/u/data", "\\home\\u\\data\\"},
      {"/home/u/data/", "\\home\\u\\data\\"},
      {"/home/u/\xE5\x80\x8B\xE4\xBA\xBA/\xE8\xA1\xA8", "\\home\\u\\\x8C\xC2\x90\x6C\\\x95\x5C\\"},
      {"/home/u/a\\b", ""},           // a backslash would read back as a separator
      {"/home/u/\xF0\x9F\x98\x80", ""},  // no CP932 form
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RootDirValue(c.folder), c.value) << c.folder;
}

// A registry file that cannot be parsed is said in words at the start as
// what it is, kept beside itself as a copy, and the suite's folder goes into
// the new file. It was rewritten in place while the start said that it
// could not be written.
TEST(SuiteSetup, StartReplacesAnUnparsableRegistryAndSaysSo) {
  std::string random(2000, '\0');
  std::mt19937 gen(11);
  for (char& c : random) c = static_cast<char>(gen());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nul", std::string(4096, '\0')},
      {"random", random},
      {"text", "Korvastel memo\nthings to buy\n"},
  };
  const std::string expected = DataDirAsRootDir();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = korvtest::TestDir() + "/" + c.what + ".ini";
    std::ofstream(path, std::ios::binary) << c.bytes;
    setenv("KORVASTEL_REGISTRY", path.c_str(), 1);
    const QStringList said = PrepareRegistryOnStart();
    ASSERT_EQ(said.size(), 1) << said.join("\n").toStdString();
    const QString text = said[0];
    EXPECT_TRUE(text.contains(QString::fromUtf8("読み取れませんでした"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("置き換えます"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString("「" + path + "」"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString("「" + path + ".unreadable」"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("書き込み権限"))) << text.toStdString();
    std::ifstream in(path + ".unreadable", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.bytes);
    EXPECT_EQ(Registry::ReadString(kSuiteKey, "ROOTDIR"), expected);
    // The next start finds a sound file and has nothing to say.
    EXPECT_TRUE(PrepareRegistryOnStart().isEmpty());
  }
}

// Two suites started together on one unparsable registry: the first is
// held with the file's bytes read and no copy made when the second starts.
// One of them says that the file is replaced, one copy holds the old bytes,
// and the new file holds the suite's folder. The second used to make a copy
// of its own, and the first then copied the file again and emptied it after
// the second had written into it.
TEST(SuiteSetup, TwoStartsOnOneUnparsableRegistryReplaceItOnce) {
  const std::string bytes(4096, '\0');
  const std::string path = korvtest::TestDir() + "/together.ini";
  std::ofstream(path, std::ios::binary) << bytes;
  setenv("KORVASTEL_REGISTRY", path.c_str(), 1);
  // A start tells r with the bytes read (the first is held there), w each
  // time it waits for the other's write, then what it said: y that the file
  // is replaced, n nothing, ? anything else.
  const auto start = [](bool holdAtRead) {
    return [holdAtRead](korvtest::CChildProcess& self) {
      Registry::SetReplaceHook([&self, holdAtRead](Registry::ReplaceStep step) {
        self.Tell(step == Registry::ReplaceStep::Read ? 'r' : 'w');
        if (step == Registry::ReplaceStep::Read && holdAtRead) self.AwaitGo();
      });
      const QStringList said = PrepareRegistryOnStart();
      const bool replaced = said.size() == 1 && said[0].contains(QString::fromUtf8("置き換えます"));
      self.Tell(replaced ? 'y' : said.isEmpty() ? 'n' : '?');
      return true;
    };
  };
  // What a start told from now until it ended, but its waits for the
  // other's writes of the suite's folder, which come as the two go.
  const auto rest = [](korvtest::CChildProcess& p) {
    std::string told;
    for (char c = p.Heard(); c != 0; c = p.Heard())
      if (c != 'w') told += c;
    return told;
  };
  korvtest::CChildProcess first(start(true));
  ASSERT_EQ(first.Heard(), 'r');
  korvtest::CChildProcess second(start(false));
  std::string secondTold;
  for (char c = second.Heard(); c != 0; c = second.Heard()) {
    secondTold += c;
    if (c == 'w') break;  // waits for the first: let it go
  }
  first.Go();
  const std::string firstTold = rest(first);
  secondTold += rest(second);
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(firstTold, "y");
  EXPECT_EQ(secondTold, "wn");
  std::ifstream in(path + ".unreadable", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
  EXPECT_FALSE(std::filesystem::exists(path + ".unreadable.2"));
  const std::string expected = DataDirAsRootDir();
  EXPECT_EQ(Registry::ReadString(kSuiteKey, "ROOTDIR"), expected);
  EXPECT_TRUE(PrepareRegistryOnStart().isEmpty());
}

// A suite started while another is stopped in a settings write (Ctrl+Z in
// its terminal) waits the bound, says why nothing will be saved and goes
// on; it used to wait, with no window and nothing said, until the other
// was let go.
TEST(SuiteSetup, StartBehindAStoppedWriterSaysSoAndGoesOn) {
  ASSERT_EQ(WriteRootDirIfMissing(), RootDirSetup::Written);
  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  const QStringList said = PrepareRegistryOnStart();
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  ASSERT_EQ(said.size(), 1) << said.join("\n").toStdString();
  EXPECT_TRUE(said[0].contains(QString::fromStdString("「" + korvtest::RegistryFile() + "」"))) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains(QString::fromUtf8("止まっていて"))) << said[0].toStdString();
  EXPECT_FALSE(said[0].contains(QString::fromUtf8("書き込み権限"))) << said[0].toStdString();
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
  EXPECT_TRUE(PrepareRegistryOnStart().isEmpty());
}

TEST(SuiteSetup, RegistryThatCannotBeWrittenIsSaid) {
  const std::string blocker = korvtest::TestDir() + "/blocker";
  std::ofstream(blocker) << "x";
  setenv("KORVASTEL_REGISTRY", (blocker + "/registry.ini").c_str(), 1);
  EXPECT_EQ(WriteRootDirIfMissing(), RootDirSetup::NotWritable);
}

}  // namespace

namespace {

// What a killed run held goes; a file that only has the name's form (one
// the user put there, one that took a killed run's name since) stays.
TEST(SuiteSetup, StartSweepsTheDragFilesOfAnEarlierRun) {
  const auto folder = TempFiles::Folder();
  ASSERT_TRUE(folder);
  const auto killedRun = [] {
    return korvtest::LeftByAKilledSuite([] { return TempFiles::CreateHeld("kvp", "kcf", "x").value_or(""); });
  };
  const std::string left = killedRun();
  const std::string replaced = killedRun();
  ASSERT_FALSE(left.empty() || replaced.empty());
  ASSERT_EQ(::unlink(replaced.c_str()), 0);
  std::ofstream(replaced) << "the user's";
  const std::string lookAlike = *folder + "/kvpA1B2C3.kcf";
  const std::string other = *folder + "/keep.kcf";
  std::ofstream(lookAlike) << "y";
  std::ofstream(other) << "y";
  EXPECT_EQ(SweepLeftoverTempFiles(), 1);
  EXPECT_FALSE(std::filesystem::exists(left));
  for (const std::string& path : {replaced, lookAlike, other}) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace
