// The launcher's plain decisions: name order and insertion places, the
// settings' moves and renames, where the frame opens and which column
// widths are kept.
#include "AppEntryNames.h"
#include "AppNames.h"
#include "AppSettingsLists.h"
#include "MorvitIds.h"
#include "MorvitRules.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testbytes::Sj;

CAppList Named(std::initializer_list<const char*> names) {
  CAppList list;
  for (const char* n : names) list.push_back(CAppEntry{0, 0, n, "", std::string("/p/") + n, ""});
  return list;
}

using morvittest::NamesOf;

TEST(MorvitRules, NamesCompareWithoutCaseAndTwoByteCharactersStayWhole) {
  EXPECT_EQ(CompareNoCase("Editor", "editor"), 0);
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_LT(CompareNoCase("ab", "AbC"), 0);
  // 表 is 95 5C: its second byte is no backslash; ソ (83 5C) likewise.
  EXPECT_EQ(FileNameOf(Sj("C:\\表示\\ソフト.EXE")), Sj("ソフト.EXE"));
  EXPECT_EQ(FileNameOf("/usr/bin/gedit"), "gedit");
  EXPECT_EQ(ProgramNameOf("WORDPAD.Exe"), "WORDPAD");
  EXPECT_EQ(ProgramNameOf("python3.11"), "python3.11");
  // Second bytes are no letters: ア (83 41) and ヂ (83 61) stay apart.
  EXPECT_NE(CompareNoCase(Sj("ア"), Sj("ヂ")), 0);
  EXPECT_EQ(FoldCase(Sj("アB")), Sj("アb"));
  // The data folder as the registry keeps it, in Windows form.
  EXPECT_EQ(AppLocalFolder(Sj("\\home\\u\\表\\")), "/home/u/表/");
  EXPECT_EQ(AppLocalFolder("/tmp/x"), "/tmp/x/");
}

TEST(MorvitRules, AnEntryGoesBeforeTheFirstNameThatSortsAfterIt) {
  struct Case {
    CAppList list;
    const char* name;
    size_t position;
  };
  const Case cases[] = {
      {Named({}), "a", 0},
      {Named({"Apple", "cherry"}), "banana", 1},
      {Named({"Apple", "cherry"}), "BANANA", 1},
      {Named({"Apple", "cherry"}), "apple", 1},  // after its equals
      {Named({"Apple", "cherry"}), "zoo", 2},
      {Named({"m", "c", "x"}), "d", 0},  // an unsorted list: the first that sorts after
  };
  for (const Case& c : cases) EXPECT_EQ(NamePosition(c.list, c.name), c.position) << c.name;
}

TEST(MorvitRules, AddingManyLandsWhereAddingOneByOneWould) {
  std::mt19937 random(7);
  const char* names[] = {"a", "B", "c", "b", "D", "e", "A", "f"};
  for (int round = 0; round < 200; ++round) {
    CAppList list, added;
    for (int i = static_cast<int>(random() % 7); i > 0; --i) list.push_back(Named({names[random() % 8]})[0]);
    for (int i = static_cast<int>(random() % 6); i > 0; --i) {
      CAppEntry e = Named({names[random() % 8]})[0];
      e.arguments = std::to_string(i);  // tells equal names apart
      added.push_back(e);
    }
    CAppList oneByOne = list, all = list;
    for (const CAppEntry& e : added) InsertAtNamePosition(oneByOne, e);
    InsertAllAtNamePositions(all, added);
    ASSERT_EQ(all, oneByOne) << round;
  }
}

TEST(MorvitRules, MovedEntriesLandAtTheirNamePositionsWithTheirNewState) {
  CAppList registered = Named({"alpha", "Beta", "delta", "gamma"});
  CAppList excluded = Named({"charlie", "echo"});
  // Last row first: gamma, then Beta, then alpha.
  EXPECT_EQ(MoveEntries(registered, excluded, {3, 0, 1}, kAppExcluded), (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(NamesOf(registered), (std::vector<std::string>{"delta"}));
  EXPECT_EQ(NamesOf(excluded), (std::vector<std::string>{"alpha", "Beta", "charlie", "echo", "gamma"}));
  for (const size_t moved : {0u, 1u, 4u}) EXPECT_EQ(excluded[moved].state, kAppExcluded) << moved;

  EXPECT_EQ(RenameEntry(excluded, 0, "foxtrot"), 3);
  EXPECT_EQ(NamesOf(excluded), (std::vector<std::string>{"Beta", "charlie", "echo", "foxtrot", "gamma"}));
  EXPECT_EQ(excluded[3].programPath, "/p/alpha");
  EXPECT_EQ(RenameEntry(excluded, 4, "AAA"), 0);
}

TEST(MorvitRules, TheFrameOpensOnTheScreen) {
  const CFrameRect screen{0, 0, 1024, 768}, fallback{10, 10, 400, 400};
  struct Case {
    CFrameRect stored, placed;
  };
  const Case cases[] = {
      {{100, 50, 500, 450}, {100, 50, 500, 450}},
      {{-300, 100, 20, 300}, {-300, 100, 20, 300}},  // partly on the screen
      {{2000, 10, 2400, 400}, fallback},
      {{10, -500, 400, 0}, fallback},  // touching is not overlapping
      {{300, 300, 300, 500}, fallback},  // no area
  };
  for (const Case& c : cases) EXPECT_EQ(LauncherFramePlacement(c.stored, screen), c.placed) << c.stored.left;
  // A second screen to the right counts.
  EXPECT_EQ(LauncherFramePlacement({2000, 10, 2400, 400}, {0, 0, 2944, 768}), (CFrameRect{2000, 10, 2400, 400}));
}

TEST(MorvitRules, ColumnWidthsAtClosing) {
  EXPECT_EQ(ColumnWidthsAtClose(kModeDetails, 150, 240, 500), std::make_pair(150, 240));
  for (const int mode : {kModeLargeIcons, kModeSmallIcons, kModeList})
    EXPECT_EQ(ColumnWidthsAtClose(mode, 150, 240, 500), std::make_pair(200, 300)) << mode;
  EXPECT_EQ(ViewModeOfStored(7), kModeDetails);
  EXPECT_EQ(ViewModeOfCommand(kCmdList), kModeList);
  EXPECT_EQ(ViewModeOfCommand(kCmdOpen), 0);
}

}  // namespace
