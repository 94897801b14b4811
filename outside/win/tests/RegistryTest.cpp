#include "Registry.h"

#include "ChildProcess.h"
#include "RegistryLockHolder.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kKey = "Software\\Velto\\KORVSTL";

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_ino;
}

TEST(RegistryTest, ReadsBackEachType) {
  // 表 (95 5C) in a path; 0x80 has no Unicode form and must still come back.
  const std::string strings[] = {"", "/home/user/\x95\x5C\\", std::string("a,b;c=\"d\"\n\te"), "\x80\xFD" "x",
                                 "@value", "\xED\x40\xFA\x5C"};
  for (const std::string& s : strings) {
    ASSERT_TRUE(Registry::WriteString(kKey, "ROOTDIR", s));
    EXPECT_EQ(Registry::ReadString(kKey, "ROOTDIR"), s);
  }
  for (DWORD d : {0u, 42u, 0x80000000u, 0xFFFFFFFFu}) {
    ASSERT_TRUE(Registry::WriteDword(kKey, "Count", d));
    EXPECT_EQ(Registry::ReadDword(kKey, "Count"), d);
  }
  for (const std::vector<BYTE>& b : {std::vector<BYTE>{}, std::vector<BYTE>{0, 0x2C, 0xFF, 0x5C}}) {
    ASSERT_TRUE(Registry::WriteBinary(kKey, "Blob", b));
    EXPECT_EQ(Registry::ReadBinary(kKey, "Blob"), b);
  }
  EXPECT_EQ(Registry::ValueNames(kKey), (std::vector<std::string>{"blob", "count", "rootdir"}));
}

TEST(RegistryTest, NamesMatchWithoutRegardToCase) {
  ASSERT_TRUE(Registry::WriteString(kKey, "ROOTDIR", "x"));
  EXPECT_EQ(Registry::ReadString("software\\velto\\korvstl", "RootDir"), "x");
  EXPECT_EQ(Registry::ReadString("\\SOFTWARE\\\\Velto\\KorvStl\\", "rootdir"), "x");  // stray separators
  ASSERT_TRUE(Registry::WriteString("SOFTWARE\\VELTO\\korvstl", "rootDir", "y"));
  EXPECT_EQ(Registry::ReadString(kKey, "ROOTDIR"), "y");
  EXPECT_EQ(Registry::ValueNames(kKey).size(), 1u);
  EXPECT_TRUE(Registry::KeyExists("SOFTWARE\\velto"));
}

TEST(RegistryTest, UnusualNamesStayWhole) {
  // ア is 83 41: its second byte is 'A' and must not be folded; 表 is 95 5C and
  // its second byte must not split the key.
  ASSERT_TRUE(Registry::WriteString("Software\\\x83\x41", "v", "kata"));
  EXPECT_FALSE(Registry::ReadString("Software\\\x83\x61", "v").has_value());
  EXPECT_EQ(Registry::ReadString("software\\\x83\x41", "V"), "kata");

  ASSERT_TRUE(Registry::WriteString("Software\\\x95\x5C", "\x95\x5C/%.", "hyo"));
  EXPECT_FALSE(Registry::KeyExists("Software\\\x95"));
  EXPECT_EQ(Registry::ValueNames("Software\\\x95\x5C"), std::vector<std::string>{"\x95\x5C/%."});
  EXPECT_EQ(Registry::ReadString("Software\\\x95\x5C", "\x95\x5C/%."), "hyo");

  // The unnamed value of a key is a value like the others.
  ASSERT_TRUE(Registry::WriteString("Software\\\x95\x5C", "", "default"));
  EXPECT_EQ(Registry::ReadString("Software\\\x95\x5C", ""), "default");
  EXPECT_EQ(Registry::ValueNames("Software\\\x95\x5C"), (std::vector<std::string>{"", "\x95\x5C/%."}));
}

TEST(RegistryTest, ValueOfAnotherTypeReadsAsMissing) {
  ASSERT_TRUE(Registry::WriteString(kKey, "s", "1"));
  ASSERT_TRUE(Registry::WriteDword(kKey, "d", 1));
  ASSERT_TRUE(Registry::WriteBinary(kKey, "b", {1}));
  EXPECT_FALSE(Registry::ReadDword(kKey, "s").has_value());
  EXPECT_FALSE(Registry::ReadBinary(kKey, "s").has_value());
  EXPECT_FALSE(Registry::ReadString(kKey, "d").has_value());
  EXPECT_FALSE(Registry::ReadBinary(kKey, "d").has_value());
  EXPECT_FALSE(Registry::ReadString(kKey, "b").has_value());
  EXPECT_FALSE(Registry::ReadDword(kKey, "b").has_value());
  EXPECT_FALSE(Registry::ReadString(kKey, "missing").has_value());
}

TEST(RegistryTest, DamagedEntriesReadAsMissing) {
  {
    std::ofstream out(korvtest::RegistryFile());
    out << "[k]\n"
           ".d1=dword:12345678z\n.d2=dword:123456789\n.d3=dword:\n.d4=42\n"
           ".b1=hex:1\n.b2=hex:01,,02\n.b3=hex:0g\n"
           ".s1=sz-hex:abc\n.s2=\"sz:\\xe9\"\n.ok=dword:2A\n";
  }
  for (const char* name : {"d1", "d2", "d3", "d4"}) EXPECT_FALSE(Registry::ReadDword("k", name).has_value()) << name;
  for (const char* name : {"b1", "b2", "b3"}) EXPECT_FALSE(Registry::ReadBinary("k", name).has_value()) << name;
  for (const char* name : {"s1", "s2"}) EXPECT_FALSE(Registry::ReadString("k", name).has_value()) << name;
  EXPECT_EQ(Registry::ReadDword("k", "ok"), 42u);
}

TEST(RegistryTest, DeletesValuesAndKeys) {
  // A value and a subkey of the same name live side by side.
  ASSERT_TRUE(Registry::WriteString(kKey, "Pelmar", "value"));
  ASSERT_TRUE(Registry::WriteDword(kKey + "\\Pelmar", "n", 1));
  ASSERT_TRUE(Registry::WriteDword(kKey + "\\Pelmar\\Deep", "n", 2));
  ASSERT_TRUE(Registry::WriteDword(kKey + "\\CommProp", "n", 3));

  EXPECT_TRUE(Registry::DeleteValue(kKey, "PELMAR"));
  EXPECT_FALSE(Registry::ReadString(kKey, "Pelmar").has_value());
  EXPECT_EQ(Registry::ReadDword(kKey + "\\Pelmar\\Deep", "n"), 2u);
  EXPECT_FALSE(Registry::DeleteValue(kKey, "Pelmar"));  // already gone

  ASSERT_TRUE(Registry::WriteString(kKey, "Pelmar", "value"));
  EXPECT_TRUE(Registry::DeleteKey(kKey + "\\pelmar"));
  EXPECT_FALSE(Registry::KeyExists(kKey + "\\Pelmar"));
  EXPECT_FALSE(Registry::KeyExists(kKey + "\\Pelmar\\Deep"));
  EXPECT_FALSE(Registry::ReadDword(kKey + "\\Pelmar\\Deep", "n").has_value());
  EXPECT_EQ(Registry::ReadString(kKey, "Pelmar"), "value");
  EXPECT_EQ(Registry::ReadDword(kKey + "\\CommProp", "n"), 3u);
  EXPECT_FALSE(Registry::DeleteKey(kKey + "\\Pelmar"));
  EXPECT_FALSE(Registry::DeleteKey(""));
  EXPECT_TRUE(Registry::KeyExists(kKey));
}

TEST(RegistryTest, EnvironmentNamesTheFileWrittenPrivately) {
  const std::string first = korvtest::RegistryFile();
  EXPECT_EQ(Registry::FilePath(), first);
  EXPECT_FALSE(Registry::ReadString(kKey, "ROOTDIR").has_value());
  EXPECT_FALSE(fs::exists(first));  // reading creates nothing

  ASSERT_TRUE(Registry::WriteString(kKey, "ROOTDIR", "one"));
  const ino_t before = InodeOf(first);
  ASSERT_TRUE(Registry::WriteString(kKey, "Other", "two"));
  EXPECT_NE(InodeOf(first), before);  // a new file renamed over the old one
  EXPECT_EQ(ModeOf(first), 0600u);
  // data/, the file and the lock its writes take turns by: no work file left
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(korvtest::TestDir())) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"data", fs::path(first).filename(), fs::path(Registry::WriteLockPath()).filename()}));
  EXPECT_EQ(ModeOf(Registry::WriteLockPath()), 0600u);

  const std::string second = korvtest::TestDir() + "/sub/other.ini";
  setenv("KORVASTEL_REGISTRY", second.c_str(), 1);
  EXPECT_FALSE(Registry::ReadString(kKey, "ROOTDIR").has_value());
  ASSERT_TRUE(Registry::WriteString(kKey, "ROOTDIR", "two"));
  EXPECT_EQ(ModeOf(second), 0600u);
  setenv("KORVASTEL_REGISTRY", first.c_str(), 1);
  EXPECT_EQ(Registry::ReadString(kKey, "ROOTDIR"), "one");
}

TEST(RegistryTest, WriteThatCannotReachTheFileFails) {
  // The folder of the file is a plain file: nothing can be created there.
  const std::string blocker = korvtest::TestDir() + "/blocker";
  std::ofstream(blocker) << "x";
  setenv("KORVASTEL_REGISTRY", (blocker + "/registry.ini").c_str(), 1);
  EXPECT_FALSE(Registry::WriteDword(kKey, "n", 1));
  EXPECT_FALSE(Registry::ReadDword(kKey, "n").has_value());
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file that cannot be parsed as a whole is kept beside itself, byte for
// byte, before the first write; the write then lands in a file of its own
// and says that it did. Writing into it as it was used to keep whatever the
// bytes parsed into and to report the write as failed.
TEST(RegistryTest, AnUnparsableFileIsKeptAsACopyAndStartedAnew) {
  std::string random(3000, '\0');
  std::mt19937 gen(7);
  for (char& c : random) c = static_cast<char>(gen());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nul", std::string(4096, '\0')},  // what a crash left
      {"random", random},
      // a list of the user's named here by mistake (CP932 text)
      {"text", "\x94\x83\x82\xa2\x95\xa8\r\n\x8b\x8d\x93\xfb 2\r\n[\x97\x91]\r\nmemo\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = korvtest::TestDir() + "/" + c.what + ".ini";
    std::ofstream(path, std::ios::binary) << c.bytes;
    setenv("KORVASTEL_REGISTRY", path.c_str(), 1);
    EXPECT_EQ(Registry::UnreadableCopyPath(), path + ".unreadable");
    EXPECT_TRUE(Registry::WriteDword(kKey, "n", 7));
    EXPECT_EQ(FileBytes(path + ".unreadable"), c.bytes);
    EXPECT_EQ(ModeOf(path + ".unreadable"), 0600u);
    // Seen by another reader: the value alone, in a file that parses.
    QSettings outside(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(outside.allKeys(), QStringList{QStringLiteral("software/velto/korvstl/.n")});
    EXPECT_EQ(outside.status(), QSettings::NoError);
    EXPECT_EQ(Registry::ReadDword(kKey, "n"), 7u);
    // Sound now: the next write makes no copy.
    EXPECT_EQ(Registry::ReplaceUnreadable(), Registry::UnreadableFile::Kept);
    EXPECT_TRUE(Registry::WriteDword(kKey, "m", 8));
    EXPECT_FALSE(fs::exists(path + ".unreadable.2"));
  }
  // A second damage finds the name of the first copy taken.
  const std::string path = korvtest::TestDir() + "/nul.ini";
  std::ofstream(path, std::ios::binary) << std::string(512, '\0');
  setenv("KORVASTEL_REGISTRY", path.c_str(), 1);
  std::string copy;
  EXPECT_EQ(Registry::ReplaceUnreadable(&copy), Registry::UnreadableFile::Replaced);
  EXPECT_EQ(copy, path + ".unreadable.2");
  EXPECT_EQ(FileBytes(copy), std::string(512, '\0'));
  EXPECT_EQ(FileBytes(path + ".unreadable"), std::string(4096, '\0'));
  EXPECT_EQ(fs::file_size(path), 0u);
}

// Two programs find one unparsable file at once, each about to write a
// value of its own. The first holds with the file's bytes read and no copy
// made; the second comes then. Each used to copy and empty the file on what
// it had found: the second's copy took the name, the first's came after as
// ".unreadable.2" and its emptying threw away the second's value. Now the
// second waits for the first and finds the file replaced already.
TEST(RegistryTest, TwoProgramsOnOneUnparsableFileCopyItOnceAndKeepBothValues) {
  std::string garbage(3000, '\0');
  std::mt19937 gen(5);
  for (char& c : garbage) c = static_cast<char>(gen());
  const std::string path = korvtest::TestDir() + "/shared.ini";
  std::ofstream(path, std::ios::binary) << garbage;
  setenv("KORVASTEL_REGISTRY", path.c_str(), 1);
  // Each tells where a replacement has got to: r with the bytes read, w
  // waiting for the other's turn to end; the first is held at r.
  const auto program = [](const char* name, DWORD value, bool holdAtRead) {
    return [=](korvtest::CChildProcess& self) {
      Registry::SetReplaceHook([&self, holdAtRead](Registry::ReplaceStep step) {
        self.Tell(step == Registry::ReplaceStep::Read ? 'r' : 'w');
        if (step == Registry::ReplaceStep::Read && holdAtRead) self.AwaitGo();
      });
      return Registry::WriteDword(kKey, name, value);
    };
  };
  korvtest::CChildProcess first(program("first", 1, true));
  ASSERT_TRUE(first.Started());
  ASSERT_EQ(first.Heard(), 'r');
  korvtest::CChildProcess second(program("second", 2, false));
  ASSERT_TRUE(second.Started());
  // The first is let go once the second waits for it, or has done all it
  // does without waiting.
  for (char c = second.Heard(); c != 0 && c != 'w'; c = second.Heard()) {
  }
  first.Go();
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);

  EXPECT_EQ(FileBytes(path + ".unreadable"), garbage);
  EXPECT_FALSE(fs::exists(path + ".unreadable.2"));
  QSettings outside(QString::fromStdString(path), QSettings::IniFormat);
  EXPECT_EQ(outside.allKeys(),
            (QStringList{QStringLiteral("software/velto/korvstl/.first"), QStringLiteral("software/velto/korvstl/.second")}));
  EXPECT_EQ(outside.status(), QSettings::NoError);
  EXPECT_EQ(Registry::ReadDword(kKey, "first"), 1u);
  EXPECT_EQ(Registry::ReadDword(kKey, "second"), 2u);
  EXPECT_EQ(ModeOf(Registry::WriteLockPath()), 0600u);
}

// Two threads of one program write into one unparsable file; the first is
// held with the file's bytes read and no copy made when the second comes.
// The threads' QSettings share one parse of the file, and the second took
// the first's as sound: it wrote its value into the garbage parsed as
// settings, the first then copied that, not the file's bytes, and emptied
// it, losing the second's value, which had been reported written. Now the
// second waits for the first's turn and finds the file started anew.
TEST(RegistryTest, ThreadsOnOneUnparsableFileCopyItOnceAndKeepBothValues) {
  std::string garbage(3000, '\0');
  std::mt19937 gen(5);
  for (char& c : garbage) c = static_cast<char>(gen());
  const std::string path = korvtest::TestDir() + "/threads.ini";
  std::ofstream(path, std::ios::binary) << garbage;
  setenv("KORVASTEL_REGISTRY", path.c_str(), 1);

  std::promise<void> firstRead, secondWaits, goFirst;
  std::shared_future<void> go = goFirst.get_future().share();
  std::atomic<std::thread::id> first;
  Registry::SetReplaceHook([&](Registry::ReplaceStep step) {
    if (std::this_thread::get_id() == first.load()) {
      if (step == Registry::ReplaceStep::Read) {
        firstRead.set_value();
        go.wait();
      }
    } else if (step == Registry::ReplaceStep::LockBusy) {
      secondWaits.set_value();
    }
  });
  std::promise<bool> firstDone;
  std::future<bool> firstWrote = firstDone.get_future();
  std::thread firstThread([&] {
    first = std::this_thread::get_id();
    firstDone.set_value(Registry::WriteDword(kKey, "first", 1));
  });
  firstRead.get_future().wait();
  // The second waits for the first, or has done all it does without waiting.
  std::future<bool> secondWrote = std::async(std::launch::async, [] { return Registry::WriteDword(kKey, "second", 2); });
  std::future<void> waits = secondWaits.get_future();
  while (waits.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
         secondWrote.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    std::this_thread::yield();
  goFirst.set_value();
  firstThread.join();
  EXPECT_TRUE(firstWrote.get());
  EXPECT_TRUE(secondWrote.get());
  Registry::SetReplaceHook(nullptr);

  EXPECT_EQ(FileBytes(path + ".unreadable"), garbage);
  EXPECT_FALSE(fs::exists(path + ".unreadable.2"));
  EXPECT_EQ(FileBytes(path), "[software]\nvelto\\korvstl\\.first=dword:00000001\nvelto\\korvstl\\.second=dword:00000002\n");
}

// One program writes a value while another, which read the file before,
// is about to write one of its own; the two files carry one time, as two
// writes within one tick of the file system's clock do, and are of one
// size. The second used to take the file as the one it had read (QSettings
// judges by size and time) and wrote its value into that, losing the
// first's, which had been reported written.
TEST(RegistryTest, AWriteAnotherProgramMadeMeanwhileIsKept) {
  const std::string path = korvtest::TestDir() + "/one-tick.ini";
  setenv("KORVASTEL_REGISTRY", path.c_str(), 1);
  ASSERT_TRUE(Registry::WriteDword(kKey, "count", 1));
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);

  korvtest::CChildProcess late([](korvtest::CChildProcess& self) {
    const bool readOne = Registry::ReadDword(kKey, "count") == 1u;
    self.Tell('a');
    self.AwaitGo();
    return readOne && Registry::WriteDword(kKey, "other", 5);
  });
  ASSERT_EQ(late.Heard(), 'a');
  korvtest::CChildProcess early([](korvtest::CChildProcess&) { return Registry::WriteDword(kKey, "count", 2); });
  ASSERT_EQ(early.Wait(), 0);
  ASSERT_EQ(fs::file_size(path), static_cast<uintmax_t>(before.st_size));
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  late.Go();
  EXPECT_EQ(late.Wait(), 0);

  EXPECT_EQ(FileBytes(path), "[software]\nvelto\\korvstl\\.count=dword:00000002\nvelto\\korvstl\\.other=dword:00000005\n");
}

// Another program stopped in its write holds the lock: a write waits its
// bound and fails with the file as it was, nothing left beside it, and
// writes go through again once that program is let go. A write used to
// wait for it without end.
TEST(RegistryTest, AWriteBehindAStoppedWriterFailsAfterItsBoundAndLeavesTheFile) {
  ASSERT_TRUE(Registry::WriteDword(kKey, "count", 1));
  const std::string path = korvtest::RegistryFile();
  const std::string before = FileBytes(path);
  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  bool waited = false;
  Registry::SetReplaceHook([&](Registry::ReplaceStep step) { waited |= step == Registry::ReplaceStep::LockBusy; });
  EXPECT_FALSE(Registry::WriteDword(kKey, "count", 2));
  EXPECT_FALSE(Registry::WriteString(kKey, "name", "x"));
  EXPECT_FALSE(Registry::DeleteValue(kKey, "count"));
  EXPECT_EQ(Registry::ReplaceUnreadable(), Registry::UnreadableFile::Busy);
  EXPECT_TRUE(waited);
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_FALSE(fs::exists(path + ".new"));
  EXPECT_EQ(Registry::ReadDword(kKey, "count"), 1u);

  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
  EXPECT_TRUE(Registry::WriteDword(kKey, "count", 2));
  Registry::SetReplaceHook(nullptr);
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  EXPECT_EQ(FileBytes(path), "[software]\nvelto\\korvstl\\.count=dword:00000002\n");
}

// Behind a writer stopped for good only the first write waits its bound:
// the writes after it (a closing window's settings, a quit's) fail at once
// while that same program holds the lock, and the stall is counted and
// told once. Each write used to wait the bound again (a window's eight
// settings at its close, 40 s). A lock held by another program is waited
// for again, and a write that gets the lock ends the stall.
TEST(RegistryTest, AStoppedWriterIsWaitedForOnceAndAnotherWriterAgain) {
  ASSERT_TRUE(Registry::WriteDword(kKey, "count", 1));
  const uint64_t stallsBefore = Registry::StallCount();
  int waits = 0;
  int told = 0;
  Registry::SetReplaceHook([&](Registry::ReplaceStep step) { waits += step == Registry::ReplaceStep::LockBusy; });
  Registry::SetStallListener([&] { ++told; });
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  {
    korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
    ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
    EXPECT_FALSE(Registry::Stalled());
    EXPECT_FALSE(Registry::WriteDword(kKey, "count", 2));
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(Registry::Stalled());
    for (DWORD left = 0; left < 8; ++left) EXPECT_FALSE(Registry::WriteDword(kKey, "left", left));
    EXPECT_FALSE(Registry::DeleteValue(kKey, "count"));
    EXPECT_EQ(Registry::ReplaceUnreadable(), Registry::UnreadableFile::Busy);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(Registry::StallCount(), stallsBefore + 1);
    EXPECT_EQ(told, 1);
    stopped.Go();
    EXPECT_EQ(stopped.Wait(), 0);
  }
  {
    korvtest::CChildProcess another(korvtest::HoldRegistryWriteLock);
    ASSERT_TRUE(korvtest::StoppedWithTheLock(another));
    EXPECT_FALSE(Registry::WriteDword(kKey, "count", 3));
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(Registry::StallCount(), stallsBefore + 2);
    EXPECT_EQ(told, 2);
    another.Go();
    EXPECT_EQ(another.Wait(), 0);
  }
  EXPECT_TRUE(Registry::WriteDword(kKey, "count", 4));
  EXPECT_FALSE(Registry::Stalled());
  Registry::SetStallListener(nullptr);
  Registry::SetReplaceHook(nullptr);
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  EXPECT_EQ(Registry::ReadDword(kKey, "count"), 4u);
  EXPECT_EQ(Registry::ReadDword(kKey, "left"), std::nullopt);
}

// A stopped writer is remembered only while it stays stopped. Let go, it
// writes often, and a write here that meets one of its turns waits for it
// as for any other program's. The stall used to be remembered by the
// holder's process alone, so every write that met the running program's
// next turn failed at once (40 of 40, none told).
TEST(RegistryTest, AStoppedWriterRunningAgainIsWaitedForAsAnyOther) {
  ASSERT_TRUE(Registry::WriteDword(kKey, "count", 1));
  korvtest::CChildProcess holder(korvtest::HoldRegistryWriteLock);
  int waits = 0;
  bool letGo = false;
  Registry::SetReplaceHook([&](Registry::ReplaceStep step) {
    if (step != Registry::ReplaceStep::LockBusy) return;
    // The running holder's turn ends while the write waits for it.
    if (++waits == 2) {
      holder.Go();
      letGo = true;
    }
  });
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  ASSERT_TRUE(korvtest::StoppedWithTheLock(holder));
  EXPECT_FALSE(Registry::WriteDword(kKey, "count", 2));
  EXPECT_FALSE(Registry::WriteDword(kKey, "count", 3));
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(Registry::Stalled());

  // fg in its terminal: running, and in the middle of a turn of its own. A
  // bound far past any turn, so that the verdict never hangs on the load.
  holder.Continue();
  Registry::SetWriteLockWait(std::chrono::minutes(10));
  EXPECT_TRUE(Registry::WriteDword(kKey, "count", 4));
  EXPECT_EQ(waits, 2);
  EXPECT_FALSE(Registry::Stalled());
  if (!letGo) holder.Go();
  EXPECT_EQ(holder.Wait(), 0);
  Registry::SetReplaceHook(nullptr);
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  EXPECT_EQ(Registry::ReadDword(kKey, "count"), 4u);
}

TEST(RegistryTest, JapaneseTextSurvivesARewriteByteForByte) {
  // ROOTDIR naming a folder 個人データ\表 (CP932; 表 ends in 5C), as an
  // installer writes it, then another value rewritten: the file keeps the
  // text in the same bytes, and a fresh read gives the CP932 back whole.
  const std::string root = "/home/user/\x8C\xC2\x90\x6C\x83\x66\x81\x5B\x83\x5E\\\x95\x5C\\";
  ASSERT_TRUE(Registry::WriteString(kKey, "ROOTDIR", root));
  ASSERT_TRUE(Registry::WriteDword(kKey, "Count", 1));
  const std::string written = FileBytes(korvtest::RegistryFile());
  // The file holds the folder's name as UTF-8 text a person can read.
  EXPECT_NE(written.find("\xE5\x80\x8B\xE4\xBA\xBA\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"), std::string::npos) << written;

  ASSERT_TRUE(Registry::WriteDword(kKey, "Count", 2));
  ASSERT_TRUE(Registry::WriteString(kKey + "\\Host", "Other", "x"));
  const std::string rewritten = FileBytes(korvtest::RegistryFile());
  const size_t at = written.find("rootdir");
  ASSERT_NE(at, std::string::npos);
  const std::string line = written.substr(at, written.find('\n', at) - at);
  EXPECT_NE(rewritten.find(line), std::string::npos) << written << "\n---\n" << rewritten;
  EXPECT_EQ(Registry::ReadString(kKey, "ROOTDIR"), root);
  EXPECT_EQ(Registry::ReadDword(kKey, "Count"), 2u);
}

TEST(RegistryTest, FoldersOfTheFileAreMadePrivateWhateverTheUmask) {
  const mode_t previous = umask(022);
  const std::string file = korvtest::TestDir() + "/a/b/registry.ini";
  setenv("KORVASTEL_REGISTRY", file.c_str(), 1);
  const bool written = Registry::WriteDword(kKey, "n", 1);
  umask(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(ModeOf(korvtest::TestDir() + "/a"), 0700u);
  EXPECT_EQ(ModeOf(korvtest::TestDir() + "/a/b"), 0700u);
  EXPECT_EQ(ModeOf(file), 0600u);
}

// A registry file that is a FIFO, a folder or a file far too large is not
// taken: every read answers at once with nothing, every write fails, and the
// thing itself stays as it was. A FIFO nobody writes used to hold the first
// read in its open for ever.
TEST(RegistryTest, AFileThatIsNoRegistryIsLeftAloneAndNeverWaitedFor) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    InputFileStatus status;
  };
  const Case cases[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, InputFileStatus::NotAFile},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, InputFileStatus::NotAFile},
      {"too large",
       [](const std::string& p) {
         std::ofstream(p) << "[software]\n";
         fs::resize_file(p, Registry::kLargestFile + 1);
       },
       InputFileStatus::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = korvtest::TestDir() + "/" + c.what + ".ini";
    c.make(path);
    setenv("KORVASTEL_REGISTRY", path.c_str(), 1);
    const auto before = fs::status(path).type();
    const uintmax_t size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
    auto reads = std::async(std::launch::async, [] {
      return !Registry::ReadString(kKey, "ROOTDIR") && !Registry::ReadDword(kKey, "n") &&
             !Registry::KeyExists(kKey + "\\Host") && Registry::ValueNames(kKey).empty() &&
             !Registry::WriteString(kKey, "ROOTDIR", "x") && !Registry::DeleteValue(kKey, "n");
    });
    // A read that waits on the file never ends by itself: the limit only
    // tells that from a slow machine, generously.
    if (reads.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the registry's reads wait on the file";
      // A writer of the FIFO lets each waiting open go on.
      while (reads.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
      }
    }
    EXPECT_TRUE(reads.get());
    EXPECT_EQ(Registry::FileStatus(), c.status);
    EXPECT_EQ(fs::status(path).type(), before);
    if (size != 0) {
      EXPECT_EQ(fs::file_size(path), size);
    }
  }
  setenv("KORVASTEL_REGISTRY", korvtest::RegistryFile().c_str(), 1);
  EXPECT_EQ(Registry::FileStatus(), InputFileStatus::Missing);
  ASSERT_TRUE(Registry::WriteDword(kKey, "n", 1));
  EXPECT_EQ(Registry::FileStatus(), InputFileStatus::Read);
}

}  // namespace

