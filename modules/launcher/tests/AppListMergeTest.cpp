// A window's changes written onto the list another suite saved meanwhile.
#include "AppListMerge.h"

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

TEST(AppListMerge, OnlyThisWindowsChangesGoOntoTheStoredList) {
  const CAppEntry a = E("a", "/bin/a"), b = E("b", "/bin/b"), c = E("c", "/bin/c");
  CAppEntry aRenamed = a, aExcluded = a, bRenamed = b, cIcon = c;
  aRenamed.name = "A";
  aExcluded.state = kAppExcluded;
  bRenamed.name = "B";
  cIcon.iconFile = "/icons/c.png";
  struct Case {
    const char* what;
    CAppList base, mine, stored;
    std::vector<std::string> merged;
  } cases[] = {
      {"each added one", {a}, {a, b}, {a, c}, {"a/0", "c/0", "b/0"}},
      {"this one renamed, the other excluded the same", {a}, {aRenamed}, {aExcluded}, {"A/1"}},
      {"a rename that the other made too", {a}, {aRenamed}, {aRenamed}, {"A/0"}},
      {"the other renamed what this one left", {a, b}, {a, b}, {aRenamed, b}, {"A/0", "b/0"}},
      {"this one dropped, the other renamed another", {a, b}, {b}, {aExcluded, bRenamed}, {"B/0"}},
      {"the other dropped what this one left", {a, b}, {a, b}, {b}, {"b/0"}},
      {"the other dropped what this one renamed", {a, b}, {aRenamed, b}, {b}, {"b/0", "A/0"}},
      {"both added one program: the other's stands", {}, {aRenamed}, {a}, {"a/0"}},
      {"the other's icon stays beside this one's rename", {c}, {E("C", "/bin/c")}, {cIcon}, {"C/0"}},
      {"a program named twice, one dropped", {a, a}, {a}, {a, a, b}, {"a/0", "b/0"}},
  };
  for (const Case& c0 : cases) {
    SCOPED_TRACE(c0.what);
    EXPECT_EQ(Shown(MergeAppListChanges(c0.base, c0.mine, c0.stored)), c0.merged);
  }
  // Programs are one program whatever the letter case; the arguments tell two apart.
  EXPECT_EQ(Shown(MergeAppListChanges({a}, {}, {E("a", "/BIN/A")})), std::vector<std::string>{});
  EXPECT_EQ(Shown(MergeAppListChanges({a}, {}, {E("a2", "/bin/a", 0, "-x")})), std::vector<std::string>{"a2/0"});
  // The icon change went onto the stored entry.
  const CAppList iconKept = MergeAppListChanges({c}, {E("C", "/bin/c")}, {cIcon});
  ASSERT_EQ(iconKept.size(), 1u);
  EXPECT_EQ(iconKept[0].iconFile, "/icons/c.png");
}

}  // namespace
