// A window's changes written onto the list another suite saved meanwhile.
#include "AppListMerge.h"

#include "AppEntryNames.h"

#include <gtest/gtest.h>

namespace {

CAppEntry E(const std::string& name, const std::string& program, int state = kAppRegistered,
            const std::string& args = "") {
  return CAppEntry{state, 0, name, "", program, args};
}

// Each entry as name/state, in the merged list's order.
std::vector<std::string> Shown(const CAppList& list) {
  std::vector<std::string> out;
  for (const CAppEntry& e : list) out.push_back(e.name + "/" + std::to_string(e.state));
  return out;
}

using morvittest::NamesOf;

TEST(AppListMerge, OnlyThisWindowsChangesGoOntoTheStoredList) {
  const CAppEntry a = E("a", "/bin/a"), b = E("b", "/bin/b"), c = E("c", "/bin/c");
  CAppEntry aRenamed = a, aExcluded = a, bRenamed = b, bExcluded = b, cIcon = c, cOtherIcon = c, aZ = a;
  aRenamed.name = "A";
  aZ.name = "Z";
  aExcluded.state = kAppExcluded;
  bRenamed.name = "B";
  bExcluded.state = kAppExcluded;
  cIcon.iconFile = "/icons/c.png";
  cOtherIcon.iconFile = "/icons/c.png";
  cOtherIcon.iconIndex = 2;
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    CAppList base, mine, stored;
    Names merged;
    Names refused;  // this window's entries whose change was not written
  } cases[] = {
      // Each window changed another entry, or other parts of one: all stands.
      {"each added one", {a}, {a, b}, {a, c}, {"a/0", "c/0", "b/0"}, {}},
      {"this one excluded, the other renamed another", {a, b}, {aExcluded, b}, {a, bRenamed}, {"a/1", "B/0"}, {}},
      {"this one registered again, the other excluded another", {aExcluded, b}, {a, b}, {aExcluded, bExcluded},
       {"a/0", "b/1"}, {}},
      {"this one renamed, the other excluded the same", {a}, {aRenamed}, {aExcluded}, {"A/1"}, {}},
      {"the other's icon stays beside this one's rename", {c}, {E("C", "/bin/c")}, {cIcon}, {"C/0"}, {}},
      {"this one dropped, the other added", {a, b}, {b}, {a, b, c}, {"b/0", "c/0"}, {}},
      {"this one's order differs: nothing to write", {a, b}, {b, a}, {a, bRenamed}, {"a/0", "B/0"}, {}},
      {"the other renamed what this one left", {a, b}, {a, b}, {aRenamed, b}, {"A/0", "b/0"}, {}},
      {"the other dropped what this one left", {a, b}, {a, b}, {b}, {"b/0"}, {}},
      {"a program named twice, one dropped", {a, a}, {a}, {a, a, b}, {"a/0", "b/0"}, {}},
      // The same part changed alike is no clash.
      {"a rename that the other made too", {a}, {aRenamed}, {aRenamed}, {"A/0"}, {}},
      {"both excluded it", {a}, {aExcluded}, {aExcluded}, {"a/1"}, {}},
      {"both added one program alike", {}, {a}, {a}, {"a/0"}, {}},
      // The same entry changed both ways: the other's, saved first, stands; this one is told.
      {"both renamed it, each its own way", {a}, {aRenamed}, {aZ}, {"Z/0"}, {"A"}},
      {"both gave it an icon, each its own", {c}, {cIcon}, {cOtherIcon}, {"c/0"}, {"c"}},
      {"both renamed it, this one excluded it too", {a}, {CAppEntry{kAppExcluded, 0, "A", "", "/bin/a", ""}}, {aZ},
       {"Z/1"}, {"A"}},
      {"the other dropped what this one renamed", {a, b}, {aRenamed, b}, {b}, {"b/0"}, {"A"}},
      {"this one dropped what the other excluded", {a, b}, {b}, {aExcluded, bRenamed}, {"a/1", "B/0"}, {"a"}},
      {"both added one program, each its own way", {}, {aRenamed}, {a}, {"a/0"}, {"A"}},
  };
  for (const Case& c0 : cases) {
    SCOPED_TRACE(c0.what);
    CAppList refused{E("left over", "/bin/x")};
    EXPECT_EQ(Shown(MergeAppListChanges(c0.base, c0.mine, c0.stored, &refused)), c0.merged);
    EXPECT_EQ(NamesOf(refused), c0.refused);
  }
  // Programs are one program whatever the letter case; the arguments tell two apart.
  EXPECT_EQ(Shown(MergeAppListChanges({a}, {}, {E("a", "/BIN/A")})), std::vector<std::string>{});
  EXPECT_EQ(Shown(MergeAppListChanges({a}, {}, {E("a2", "/bin/a", 0, "-x")})), std::vector<std::string>{"a2/0"});
  // The icon change went onto the stored entry, file and index together.
  const CAppList iconKept = MergeAppListChanges({c}, {E("C", "/bin/c")}, {cOtherIcon});
  ASSERT_EQ(iconKept.size(), 1u);
  EXPECT_EQ(iconKept[0].iconFile, "/icons/c.png");
  EXPECT_EQ(iconKept[0].iconIndex, 2);
  const CAppList iconTaken = MergeAppListChanges({c}, {cOtherIcon}, {E("C", "/bin/c")});
  ASSERT_EQ(iconTaken.size(), 1u);
  EXPECT_EQ(iconTaken[0].name, "C");
  EXPECT_EQ(iconTaken[0].iconIndex, 2);
}

}  // namespace
