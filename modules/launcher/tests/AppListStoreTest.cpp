// The store over a data folder of the test's own: loading, the desktop's
// programs, short names, classifying and adding by hand, and writing that
// never leaves a broken list behind.
#include "AppAddition.h"
#include "AppFiles.h"
#include "AppListCodec.h"
#include "AppListLock.h"
#include "AppListStore.h"
#include "AppNames.h"
#include "AppRunner.h"
#include "ShellLinkBuilder.h"
#include "ShellLinkWriter.h"

#include "ChildProcess.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace morvittest {
namespace {

using testbytes::ReadBytes;
using testbytes::Sj;

std::string DataFile(const char* name) { return korvtest::DataDir() + "/" + name; }

class AppStore : public ::testing::Test {
 protected:
  void SetUp() override {
    m_places.folders = {Under("home/applications"), Under("sys/applications")};
    m_places.path = {Under("bin"), Under("bin2")};
    std::filesystem::create_directories(Under("bin"));
  }
  std::unique_ptr<CAppListStore> Store() {
    auto store = std::make_unique<CAppListStore>(Sj(korvtest::DataDir().c_str()) + "/");
    store->SetScanPlaces(m_places);
    return store;
  }
  static std::vector<std::string> Names(const CAppList& list) {
    std::vector<std::string> names;
    for (const CAppEntry& e : list) names.push_back(e.name + "/" + std::to_string(e.state));
    return names;
  }
  CAppScanPlaces m_places;
};

TEST_F(AppStore, TheDesktopsOpenersOfFileTypesJoinTheListAtTheirNamePositions) {
  const std::string viewer = MakeProgram(Under("bin/viewer"));
  MakeProgram(Under("bin/deep"));
  MakeProgram(Under("bin/Tool.Exe"));
  MakeProgram(Under("bin/excl"));
  MakeProgram(Under("bin/hid"));
  MakeProgram(Under("bin/nodisp"));
  MakeProgram(Under("bin/plain"));
  MakeProgram(Under("bin/fixed"));
  MakeProgram(Under("bin/dup"));
  const std::string apps = Under("home/applications/"), sys = Under("sys/applications/");
  // Each joins under the entry's own name, in the user's language where it has one.
  WriteFile(apps + "view.desktop", DesktopText("viewer %f", "MimeType=image/png;\nIcon=viewer-icon\nName=Viewer\n"
                                                            "Name[ja]=画像ビューア\n"));
  WriteFile(apps + "view2.desktop", DesktopText("viewer %U", "MimeType=image/jpeg;\n"));
  WriteFile(apps + "sub/deep.desktop", DesktopText("deep %f"));
  WriteFile(apps + "tool.desktop", DesktopText("Tool.Exe", "MimeType=text/plain;\nName=Tool\n"));
  WriteFile(apps + "excl.desktop", DesktopText("excl %f"));
  WriteFile(apps + "hid.desktop", DesktopText("hid %f", "MimeType=a/b;\nHidden=true\n"));
  WriteFile(apps + "nodisp.desktop", DesktopText("nodisp %f", "MimeType=a/b;\nNoDisplay=true\n"));
  WriteFile(apps + "plain.desktop", DesktopText("plain %f", ""));
  WriteFile(apps + "fixed.desktop", DesktopText("fixed --new %f"));
  WriteFile(apps + "ghost.desktop", DesktopText("ghost %f"));
  WriteFile(apps + "gone.desktop", DesktopText(Under("nowhere/gone") + " %f"));
  // The user's hidden entry hides the system's of the same id.
  WriteFile(apps + "sys-shadow.desktop", DesktopText("dup %f", "MimeType=a/b;\nHidden=true\n"));
  WriteFile(sys + "sys/shadow.desktop", DesktopText("dup %f"));
  WriteFile(DataFile("DELDATA.DAT"), "EXCL");
  // A program of the same file name in another folder is known already.
  MakeProgram(Under("old/deep"));
  const std::string file = std::string(kAppListHeader) + "\r\n\"Deep one\",\"" + Under("old/deep") +
                           "\",\"\",\"\",\"0\",\"1\"\r\n\"zeta\",\"" + viewer + "x\",\"\",\"\",\"0\",\"0\"";
  WriteFile(DataFile("APPDATA.DAT"), file);

  auto store = Store();
  CAppList list;
  ASSERT_TRUE(store->Load(list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Deep one/1", "Tool/0", "zeta/2", Sj("画像ビューア") + "/0"}));
  EXPECT_EQ(list[3].programPath, viewer);
  EXPECT_EQ(store->DesktopIcons().at(viewer), "viewer-icon");
  // A load writes nothing, though the list now differs from the file.
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), file);
}

TEST_F(AppStore, AVanishedProgramOrIconFileIsMissingAtTheNextLoad) {
  const std::string program = MakeProgram(Under("bin/p"));
  const std::string icon = WriteFile(Under("icons/p.png"), "png");
  auto store = Store();
  ASSERT_TRUE(store->Save({CAppEntry{0, 0, "p", icon, program, ""}, CAppEntry{0, 0, "q", "", program, "-q"}}));
  std::filesystem::remove(icon);
  CAppList list;
  ASSERT_TRUE(store->Load(list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"p/2", "q/0"}));
  std::filesystem::remove(program);
  ASSERT_TRUE(store->Load(list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"p/2", "q/2"}));
  EXPECT_FALSE(CAppListStore("").Load(list));
}

TEST_F(AppStore, TheOldFormIsReadAndWrittenInTheCurrentFormByTheFirstSave) {
  const std::string old = "C:\\WINDOWS\\EDIT.EXE0\r\nC:\\WINDOWS\\WRITE.EXE1\r\n";
  WriteFile(DataFile("APPDATA.DAT"), old);
  auto store = Store();
  CAppList list;
  ASSERT_TRUE(store->Load(list));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"EDIT/2", "WRITE/2"}));
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), old);
  ASSERT_TRUE(store->Save(list));
  EXPECT_FALSE(std::filesystem::exists(DataFile("APPDATA.DAT.bak")));  // every line was read
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")),
            std::string(kAppListHeader) + "\r\n\"EDIT\",\"C:\\WINDOWS\\EDIT.EXE\",\"\",\"\",\"0\",\"2\"\r\n"
                                          "\"WRITE\",\"C:\\WINDOWS\\WRITE.EXE\",\"\",\"\",\"0\",\"2\"");
}

TEST_F(AppStore, AListThatCannotBeWrittenLeavesThePreviousFileWhole) {
  const std::string before = EncodeAppList({CAppEntry{0, 0, "old", "", "/bin/old", ""}});
  WriteFile(DataFile("APPDATA.DAT"), before);
  const CAppList next = {CAppEntry{0, 0, "new", "", "/bin/new", std::string(600, 'a')}};
  struct Case {
    const char* what;
    uint64_t freeBytes;
    bool renameFails;
  };
  for (const Case& c : {Case{"no room", 100, false}, Case{"rename fails", 1u << 30, true}}) {
    auto store = Store();
    CAppListStore::CFileHooks hooks;
    hooks.freeBytes = [&c](const std::string&) { return c.freeBytes; };
    if (c.renameFails)
      hooks.replace = [](const std::string& path, std::string_view bytes) {
        // The new text reaches its temporary file; the rename over the list fails.
        WriteFile(path + ".new", std::string(bytes));
        std::filesystem::remove(path + ".new");
        return false;
      };
    store->SetFileHooks(hooks);
    EXPECT_FALSE(store->Save(next)) << c.what;
    EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), before) << c.what;
  }
  // With room the list is replaced, read-only or not; an empty list is an empty file.
  ::chmod(DataFile("APPDATA.DAT").c_str(), 0444);
  EXPECT_TRUE(Store()->Save(next));
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), EncodeAppList(next));
  EXPECT_TRUE(Store()->Save({}));
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), "");
}

TEST_F(AppStore, ALoadNeverWritesAndTheFirstSaveKeepsAFileThatHeldWhatWasNotRead) {
  const std::string program = MakeProgram(Under("bin/good"));
  const auto line = [](const std::string& name, const std::string& path) {
    return "\"" + name + "\",\"" + path + "\",\"\",\"\",\"0\",\"0\"";
  };
  const std::string header = std::string(kAppListHeader) + "\r\n";
  std::string noise(8u << 20, '\0');
  std::mt19937 random(44);
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    const char* what;
    std::string bytes;
    bool kept;  // the first save keeps the old file as APPDATA.DAT.bak
  };
  const Case cases[] = {
      {"a line of five fields between two good ones",
       header + line("a", program) + "\r\n\"b\",\"/bin/b\",\"\",\"\",\"0\"\r\n" + line("c", program), true},
      {"a line longer than any list holds",
       header + line("a", program) + "\r\n" + line("b", "/" + std::string(64 * 1024, 'x')) + "\r\n" + line("c", program),
       true},
      {"eight megabytes of noise", noise, true},
      {"a list read whole", header + line("a", program) + "\r\n" + line("c", program), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(DataFile("APPDATA.DAT.bak"));
    WriteFile(DataFile("APPDATA.DAT"), c.bytes);
    auto store = Store();
    CAppList list;
    ASSERT_TRUE(store->Load(list));
    if (c.bytes != noise) {
      EXPECT_EQ(Names(list), (std::vector<std::string>{"a/0", "c/0"}));
    }
    EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), c.bytes);
    EXPECT_FALSE(std::filesystem::exists(DataFile("APPDATA.DAT.bak")));

    list.resize(std::min<size_t>(list.size(), 1));  // the user changes the list
    ASSERT_TRUE(store->Save(list));
    EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), EncodeAppList(list));
    ASSERT_EQ(std::filesystem::exists(DataFile("APPDATA.DAT.bak")), c.kept);
    if (!c.kept) continue;
    EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT.bak")), c.bytes);
    // The next save writes the list alone: the kept file stays as it was.
    ASSERT_TRUE(store->Save({}));
    EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT.bak")), c.bytes);
  }

  // A list file too large to be one is not read, and kept whole, unread,
  // beside the first list saved.
  WriteFile(DataFile("APPDATA.DAT"), header);
  ASSERT_EQ(::truncate(DataFile("APPDATA.DAT").c_str(), off_t{1} << 36), 0);
  auto store = Store();
  CAppList list;
  ASSERT_TRUE(store->Load(list));
  EXPECT_TRUE(list.empty());
  ASSERT_TRUE(store->Save({CAppEntry{0, 0, "new", "", program, ""}}));
  EXPECT_EQ(std::filesystem::file_size(DataFile("APPDATA.DAT.bak")), uint64_t{1} << 36);
}

// Two suites' launchers on one data folder, each loaded before either
// saved: each save writes its own change onto the list the other saved.
TEST_F(AppStore, TwoSuitesSavesEachKeepTheOthersChange) {
  const CAppEntry alpha{0, 0, "alpha", "", MakeProgram(Under("bin/alpha")), ""};
  ASSERT_TRUE(Store()->Save({alpha}));
  auto first = Store(), second = Store();
  CAppList one, two;
  ASSERT_TRUE(first->Load(one));
  ASSERT_TRUE(second->Load(two));
  one.push_back(CAppEntry{0, 0, "one", "", MakeProgram(Under("bin/one")), ""});
  two[0].name = "Alpha";
  two.push_back(CAppEntry{1, 0, "two", "", MakeProgram(Under("bin/two")), ""});
  CAppList now;
  ASSERT_EQ(first->SaveChanges(one, &now), CAppListStore::SaveResult::kSaved);
  EXPECT_EQ(Names(now), (std::vector<std::string>{"alpha/0", "one/0"}));
  ASSERT_EQ(second->SaveChanges(two, &now), CAppListStore::SaveResult::kSaved);
  EXPECT_EQ(Names(now), (std::vector<std::string>{"Alpha/0", "one/0", "two/1"}));
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), EncodeAppList(now));
  // The first, saving again, writes onto the list as it stands now; its
  // drop of what the second renamed first is not written, and says so.
  one.erase(one.begin());
  one.back().name = "One";
  CAppList refused;
  ASSERT_EQ(first->SaveChanges(one, &now, &refused), CAppListStore::SaveResult::kSaved);
  EXPECT_EQ(Names(now), (std::vector<std::string>{"Alpha/0", "One/0", "two/1"}));
  EXPECT_EQ(Names(refused), std::vector<std::string>{"alpha/0"});
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), EncodeAppList(now));
}

// A save of another suite that comes while this one holds its turn (the
// list read, the write not yet made) waits for it, then reads what it
// wrote: both changes are in the file. A turn held past the bound (a suite
// stopped in its save) makes the save fail and write nothing.
TEST_F(AppStore, ASaveWaitsForAnotherSuitesSaveBetweenItsReadAndWrite) {
  ASSERT_TRUE(Store()->Save({CAppEntry{0, 0, "alpha", "", MakeProgram(Under("bin/alpha")), ""}}));
  const std::string zulu = MakeProgram(Under("bin/zulu"));
  korvtest::CChildProcess other([&](korvtest::CChildProcess& self) {
    SetAppListLockWait(std::chrono::minutes(10));  // the test's order comes from the pipes
    SetAppSaveSeam([&self](EAppSaveStep step) {
      if (step == EAppSaveStep::kLockBusy) self.Tell('w');
    });
    auto store = Store();
    CAppList list;
    if (!store->Load(list)) return false;
    self.AwaitGo();
    list.push_back(CAppEntry{0, 0, "zulu", "", zulu, ""});
    CAppList now;
    return store->SaveChanges(list, &now) == CAppListStore::SaveResult::kSaved;
  });
  ASSERT_TRUE(other.Started());
  auto store = Store();
  CAppList list;
  ASSERT_TRUE(store->Load(list));
  list.push_back(CAppEntry{0, 0, "mine", "", MakeProgram(Under("bin/mine")), ""});
  char heard = 0;
  SetAppSaveSeam([&](EAppSaveStep step) {
    if (step != EAppSaveStep::kListRead || heard) return;
    other.Go();
    heard = other.Heard();
  });
  CAppList now;
  EXPECT_EQ(store->SaveChanges(list, &now), CAppListStore::SaveResult::kSaved);
  SetAppSaveSeam({});
  ASSERT_EQ(other.Wait(), 0);
  EXPECT_EQ(heard, 'w');
  CAppList stored;
  ASSERT_TRUE(Store()->Load(stored));
  EXPECT_EQ(Names(stored), (std::vector<std::string>{"alpha/0", "mine/0", "zulu/0"}));

  // A turn that stays held.
  const std::string before = ReadBytes(DataFile("APPDATA.DAT"));
  korvtest::CChildProcess stopped([&](korvtest::CChildProcess& self) {
    auto holder = Store();
    CAppList held;
    if (!holder->Load(held)) return false;
    SetAppSaveSeam([&self](EAppSaveStep step) {
      if (step != EAppSaveStep::kListRead) return;
      self.Tell('h');
      self.StopHere();
    });
    return holder->SaveChanges(held, nullptr) == CAppListStore::SaveResult::kSaved;
  });
  ASSERT_EQ(stopped.Heard(), 'h');
  ASSERT_TRUE(stopped.AwaitStopped());
  SetAppListLockWait(std::chrono::milliseconds(1));
  list.push_back(CAppEntry{0, 0, "more", "", MakeProgram(Under("bin/more")), ""});
  EXPECT_EQ(store->SaveChanges(list, &now), CAppListStore::SaveResult::kBusy);
  SetAppListLockWait(kAppListLockWait);
  EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), before);
  stopped.Continue();
  EXPECT_EQ(stopped.Wait(), 0);
}

// A lock file that gives no turn (a link, a folder, another account's or
// the user's read-only file, a FIFO) refuses the save: two suites saving at
// once without turns lost each other's entries, every save told saved. The
// list stays as it was, and nothing is made where a link points.
TEST_F(AppStore, ALockFileThatGivesNoTurnRefusesTheSave) {
  const std::string lock = DataFile("APPDATA.DAT.lock");
  const std::string target = korvtest::TestDir() + "/elsewhere.lock";
  const struct Case {
    const char* what;
    bool needsRoot;
    std::function<void()> make;
  } cases[] = {
      {"a link to a file", false, [&] { WriteFile(target, ""); ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0); }},
      {"a link to nothing", false, [&] { ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0); }},
      {"a folder", false, [&] { std::filesystem::create_directory(lock); }},
      {"a FIFO", false, [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
      {"the user's read-only file", false, [&] { WriteFile(lock, ""); ::chmod(lock.c_str(), 0400); }},
      {"another account's file", true,
       [&] {
         WriteFile(lock, "");
         ::chmod(lock.c_str(), 0666);
         ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
       }},
  };
  ASSERT_TRUE(Store()->Save({CAppEntry{0, 0, "alpha", "", MakeProgram(Under("bin/alpha")), ""}}));
  const std::string before = ReadBytes(DataFile("APPDATA.DAT"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // no other account to give it to
    std::filesystem::remove_all(lock);
    std::filesystem::remove_all(target);
    c.make();
    auto store = Store();
    CAppList list;
    ASSERT_TRUE(store->Load(list));
    list.push_back(CAppEntry{0, 0, "mine", "", MakeProgram(Under("bin/mine")), ""});
    CAppList now;
    EXPECT_EQ(store->SaveChanges(list, &now), CAppListStore::SaveResult::kNoTurn);
    EXPECT_NE(store->TurnRefusal(), EOwnCheck::kOwn);
    EXPECT_EQ(store->LockFilePath(), lock);
    EXPECT_EQ(ReadBytes(DataFile("APPDATA.DAT")), before);
    if (std::string(c.what) == "a link to nothing") {
      EXPECT_FALSE(std::filesystem::exists(target));
    }
  }
  // A lock file of the user's own gives its turn again.
  std::filesystem::remove_all(lock);
  auto store = Store();
  CAppList list;
  ASSERT_TRUE(store->Load(list));
  CAppList now;
  list.push_back(CAppEntry{0, 0, "mine", "", MakeProgram(Under("bin/mine")), ""});
  EXPECT_EQ(store->SaveChanges(list, &now), CAppListStore::SaveResult::kSaved);
}

TEST_F(AppStore, APathWithANulInsideIsMissingAndNeverStarts) {
  const std::string program = MakeProgram(Under("bin/true"));
  const std::string evil = program + std::string(1, '\0') + "/evil";
  WriteFile(DataFile("APPDATA.DAT"), std::string(kAppListHeader) + "\r\n\"evil\",\"" + evil +
                                         "\",\"\",\"\",\"0\",\"0\"\r\n\"args\",\"" + program +
                                         "\",\"-x" + std::string(1, '\0') + "y\",\"\",\"0\",\"0\"");
  CAppList list;
  ASSERT_TRUE(Store()->Load(list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].programPath, evil);
  EXPECT_EQ(list[0].state, kAppMissing);
  std::vector<std::string> started;
  const AppStarter old = SetAppStarter([&started](const std::string& p, const std::vector<std::string>&) {
    started.push_back(p);
    return true;
  });
  for (const CAppEntry& e : list) EXPECT_FALSE(StartAppEntry(e)) << e.name;
  SetAppStarter(old);
  EXPECT_TRUE(started.empty());
}

class CFakeLister : public IAppDirLister {
 public:
  explicit CFakeLister(std::map<std::string, std::string> names) : m_names(std::move(names)) {}
  std::optional<std::string> FirstMatch(const std::string& pattern) override {
    asked.push_back(pattern);
    const auto it = m_names.find(pattern);
    if (it == m_names.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> m_names;
};

TEST(AppShortNames, WindowsFormPathsGetTheirLongNames) {
  CFakeLister lister({{"C:\\PROGRA*", "Program Files"}, {"C:\\Program Files\\ACCESS*", "Accessories"}});
  struct Case {
    const char* path;
    const char* expanded;
  };
  const Case cases[] = {
      {"C:\\PROGRA~1\\ACCESS~1\\WORDPAD.EXE", "C:\\Program Files\\Accessories\\WORDPAD.EXE"},
      {"C:\\WINDOWS\\NOTEPAD.EXE", "C:\\WINDOWS\\NOTEPAD.EXE"},
      {"C:\\NOSUCH~1\\X.EXE", "C:\\NOSUCH~1\\X.EXE"},  // no match: unchanged
      {"/home/u/a~1/x", "/home/u/a~1/x"},             // a Linux name with a tilde is real
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandShortNames(c.path, lister), c.expanded) << c.path;
  EXPECT_EQ(lister.asked, (std::vector<std::string>{"C:\\PROGRA*", "C:\\Program Files\\ACCESS*", "C:\\NOSUCH*"}));
}

TEST_F(AppStore, ExpandingShortNamesInALoadListsBoundedlyMany) {
  // Every line a Windows-form path full of short names: without bounds each
  // "~" of each line would list a folder, and again for every line at the
  // scan's comparison.
  std::string file = std::string(kAppListHeader);
  std::string crafted = "C:";
  while (crafted.size() + 3 <= kLongestShortNamePath) crafted += "\\~1";
  for (int i = 0; i < 5000; ++i)
    file += "\r\n\"n\",\"C:\\DIR" + std::to_string(i) + "\\~1~1~1~1~1\\X.EXE\",\"\",\"\",\"0\",\"0\"";
  file += "\r\n\"same\",\"" + crafted + "\",\"\",\"\",\"0\",\"0\"";
  file += "\r\n\"same\",\"" + crafted + "\",\"\",\"\",\"0\",\"0\"";
  file += "\r\n\"long\",\"" + crafted + std::string(300, '~') + "1\",\"\",\"\",\"0\",\"0\"";
  WriteFile(DataFile("APPDATA.DAT"), file);
  // A folder holds a match for every pattern, so nothing ends a path early.
  class CEverythingLister : public IAppDirLister {
   public:
    std::optional<std::string> FirstMatch(const std::string& pattern) override {
      ++listed;
      ++asked[pattern];
      return std::string("LONG");
    }
    size_t listed = 0;
    std::map<std::string, int> asked;
  };
  auto lister = std::make_unique<CEverythingLister>();
  CEverythingLister* counts = lister.get();
  auto store = Store();
  store->SetDirLister(std::move(lister));
  CAppList list;
  ASSERT_TRUE(store->Load(list));
  EXPECT_EQ(list.size(), 5003u);
  EXPECT_LE(counts->listed, 256u);
  for (const auto& [pattern, times] : counts->asked) EXPECT_EQ(times, 1) << pattern;
  // A path longer than a Windows path is left as it is.
  for (const auto& [pattern, times] : counts->asked) EXPECT_LE(pattern.size(), kLongestShortNamePath);
  // Outside a load a hand-added path is expanded as before.
  EXPECT_EQ(store->ExpandShortNames("C:\\PROGRA~1\\X.EXE"), "C:\\LONG\\X.EXE");
}

TEST_F(AppStore, ClassifyFindsWhereAProgramStands) {
  WriteFile(DataFile("DELDATA.DAT"), "forbidden\r\n");
  const CAppList registered = {CAppEntry{0, 0, "a", "", "/bin/A", ""}, CAppEntry{0, 0, "b", "", "/bin/b", "-x"}};
  const CAppList excluded = {CAppEntry{1, 0, "c", "", "/bin/c", ""}};
  const CAppList missing = {CAppEntry{2, 0, "d", "", "/bin/d", ""}};
  struct Case {
    const char* path;
    const char* args;
    int answer;
    int index;
  };
  const Case cases[] = {
      {"/BIN/a", "", 1, 0}, {"/bin/b", "-X", 1, 1}, {"/bin/b", "", 5, -1}, {"/bin/c", "", 2, 0},
      {"/bin/d", "", 3, 0}, {"/usr/FORBIDDEN", "", 4, -1}, {"/bin/e", "", 5, -1},
  };
  auto store = Store();
  for (const Case& c : cases) {
    int index = -1;
    EXPECT_EQ(store->Classify(registered, excluded, missing, c.path, c.args, &index), c.answer) << c.path;
    if (c.index >= 0) {
      EXPECT_EQ(index, c.index) << c.path;
    }
  }
}

TEST_F(AppStore, AddingByHandTellsWhyAPathIsRefused) {
  const std::string program = MakeProgram(Under("bin/prog"));
  const std::string text = WriteFile(Under("files/readme.txt"), "hello");
  const std::string excluded = MakeProgram(Under("bin/excl"));
  const std::string missing = MakeProgram(Under("bin/back.exe"));
  const std::string forbidden = MakeProgram(Under("bin/nope"));
  WriteFile(DataFile("DELDATA.DAT"), "NOPE\n");
  std::filesystem::create_directories(Under("links"));
  WriteShellLinkFile(Under("links/text.lnk"), text);
  WriteShellLinkFile(Under("links/gone.lnk"), Under("bin/gone"));
  WriteFile(Under("links/broken.lnk"), "not a shortcut");
  WriteFile(Under("links/broken.desktop"), "[Desktop Entry]\nType=Link\n");
  CAppLists lists;
  lists.registered = {CAppEntry{0, 0, "prog", "", Sj(program.c_str()), ""}};
  lists.excluded = {CAppEntry{1, 0, "excl", "", Sj(excluded.c_str()), ""}};
  lists.missing = {CAppEntry{2, 0, "old name", "", Sj(missing.c_str()), ""}};
  struct Case {
    std::string path;
    CAppAddition::Kind kind;
    std::string text;  // UTF-8, after the path
  };
  const Case cases[] = {
      {Under("files"), CAppAddition::Refused, " は\nﾌｫﾙﾀﾞです。ｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"},
      {text, CAppAddition::Refused, " は\nﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙではありません。ｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"},
      {program, CAppAddition::Refused, " は\nすでに追加されています。"},
      {excluded, CAppAddition::AskRegister, " は\n除外ﾘｽﾄに設定されています。登録ﾘｽﾄに移動しますか？"},
      {missing, CAppAddition::TakeFromMissing, ""},
      {forbidden, CAppAddition::Refused, " を\n登録することはできません。"},
      {Under("links/text.lnk"), CAppAddition::Refused,
       " は\nﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙのｼｮｰﾄｶｯﾄではありません。\nｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"},
      {Under("links/gone.lnk"), CAppAddition::Refused,
       " から呼び出す gone は\n変更または削除されています。\nｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"},
      {Under("links/broken.lnk"), CAppAddition::Refused, " へのｱｸｾｽに失敗しました。\nｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"},
      {Under("links/broken.desktop"), CAppAddition::Refused,
       " へのｱｸｾｽに失敗しました。\nｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"},
      {Under("files/\xF0\x9F\x98\x80"), CAppAddition::Refused, ""},
  };
  auto store = Store();
  for (const Case& c : cases) {
    const CAppAddition a = ExamineAddition(*store, lists, c.path);
    EXPECT_EQ(a.kind, c.kind) << c.path;
    if (!c.text.empty()) {
      EXPECT_EQ(a.text, Sj((c.path + c.text).c_str())) << c.path;
    }
  }
  // A path that CP932 cannot hold is refused in words of the module's own.
  const CAppAddition odd = ExamineAddition(*store, lists, Under("files/\xF0\x9F\x98\x80"));
  EXPECT_NE(odd.text.find(Sj(" は\n登録できない文字を含んでいます。")), std::string::npos);

  // Taken back from the missing list under the file's name, without ".exe".
  CAppAddition back = ExamineAddition(*store, lists, missing);
  CAppEntry entry = TakeAddedEntry(lists, back);
  EXPECT_EQ(entry.name, "back");
  EXPECT_EQ(entry.state, kAppRegistered);
  EXPECT_TRUE(lists.missing.empty());
  // Registered again after Yes.
  entry = TakeAddedEntry(lists, ExamineAddition(*store, lists, excluded));
  EXPECT_EQ(entry.name, "excl");
  EXPECT_TRUE(lists.excluded.empty());
}

TEST_F(AppStore, ShortcutsAndApplicationEntriesBringTheirArgumentsNameAndIcon) {
  const std::string program = MakeProgram(Under("bin/edit"));
  const std::string icon = WriteFile(Under("icons/edit.png"), "png");
  WriteFile(Under("links/Editor.lnk"), shelltest::MakeCommandLink(program, "-n \"a b\"", icon, 2));
  WriteFile(Under("links/far.lnk"), shelltest::MakeCommandLink(program, "", "C:\\WINDOWS\\edit.ico", 1));
  WriteFile(Under("links/edit.desktop"),
            "[Desktop Entry]\nType=Application\nName=Edit\nName[ja]=" + std::string("エディタ") +
                "\nIcon=" + icon + "\nExec=edit --title \"My File\" %f\n");
  auto store = Store();
  const CEnvScope path("PATH", Under("bin"));
  struct Case {
    const char* file;
    const char* name;
    const char* arguments;
    std::string iconFile;
    int iconIndex;
  };
  const Case cases[] = {
      {"links/Editor.lnk", "Editor", "-n \"a b\"", icon, 2},
      {"links/far.lnk", "far", "", "", 1},  // a Windows icon path names nothing here
      {"links/edit.desktop", "エディタ", "--title \"My File\"", icon, 0},
  };
  for (const Case& c : cases) {
    const CAppAddition a = ExamineAddition(*store, CAppLists{}, Under(c.file));
    ASSERT_EQ(a.kind, CAppAddition::AddNew) << c.file << " " << a.text;
    EXPECT_EQ(a.entry.name, Sj(c.name)) << c.file;
    EXPECT_EQ(a.entry.programPath, program) << c.file;
    EXPECT_EQ(a.entry.arguments, c.arguments) << c.file;
    EXPECT_EQ(a.entry.iconFile, c.iconFile) << c.file;
    EXPECT_EQ(a.entry.iconIndex, c.iconIndex) << c.file;
  }
}

}  // namespace
}  // namespace morvittest
