// A selection's context menu built from the shell's items and the Send To
// targets, with the window's own command ids.
#include "RecordMenu.h"

#include <gtest/gtest.h>

namespace {

// Name and icon both come from one word, so a mixed-up target shows in either: "cp" gives the name
// cp and the icon icon-cp.
CDesktopEntry Target(const char* name) { return {std::string(name) + ".desktop", name, "icon-" + std::string(name), "x %f"}; }

// The open, duplicate and delete commands of two windows.
constexpr CRecordMenuCommands kList{57724, 57725, 32778};
// Differs from kList in every id, so a case passes only when the ids come from the commands handed
// in.
constexpr CRecordMenuCommands kOther{32796, 57727, 57729};

struct MenuCase {
  const char* what;
  CRecordMenuCommands commands;
  std::vector<std::string> shell;
  std::vector<CDesktopEntry> targets;
  // Command 0 marks the item that stands for the Send To pop-up, which has no window command of
  // its own.
  std::vector<std::pair<UINT, std::string>> items;  // command, text
  // Ids count up from 8193 over the targets offered, while the second number is the place in
  // targets. With the briefcase between a and b, b gets id 8194 but keeps index 2.
  std::vector<std::pair<UINT, size_t>> sendTo;      // id, target
};

// Open and delete are expected with fixed texts, whatever the shell called them, while copy and
// Send To keep the shell's wording, half-width or full-width.
TEST(RecordMenu, ShellItemsBecomeTheWindowsOwnCommands) {
  const MenuCase cases[] = {
      {"the stand-in shell's menu",
       kList,
       {"開く(&O)", "", "送る(&N)", "", "ｺﾋﾟｰ(&C)", "", "削除(&D)"},
       {Target("cp"), Target("mail")},
       {{57724, "開く(&O)"}, {0, "送る(&N)"}, {57725, "ｺﾋﾟｰ(&C)"}, {32778, "削除\tDel"}},
       {{8193, 0}, {8194, 1}}},
      {"the first item is open whatever it says; unknown items and separators go",
       kOther,
       {"印刷(&P)", "編集(&E)", "コピー(&C)", "", "名前の変更(&M)", "送る(&T)", "削除(&D)"},
       {Target("a")},
       {{32796, "開く(&O)"}, {57727, "コピー(&C)"}, {0, "送る(&T)"}, {57729, "削除\tDel"}},
       {{8193, 0}}},
      {"no Send To item in the shell's menu: no pop-up",
       kList,
       {"開く(&O)", "削除(&D)"},
       {Target("a")},
       {{57724, "開く(&O)"}, {32778, "削除\tDel"}},
       {}},
      {"no target: no pop-up",
       kList,
       {"開く(&O)", "送る(&N)", "削除(&D)"},
       {},
       {{57724, "開く(&O)"}, {32778, "削除\tDel"}},
       {}},
      {"the briefcase is never offered and takes no id",
       kList,
       {"開く(&O)", "送る(&N)"},
       {Target("a"), Target("ﾌﾞﾘｰﾌｹｰｽ"), Target("b")},
       {{57724, "開く(&O)"}, {0, "送る(&N)"}},
       {{8193, 0}, {8194, 2}}},
      {"only the briefcase: no pop-up",
       kList,
       {"開く(&O)", "送る(&N)"},
       {Target("ﾌﾞﾘｰﾌｹｰｽ")},
       {{57724, "開く(&O)"}},
       {}},
      {"no shell items: no menu", kList, {}, {Target("a")}, {}, {}},
  };
  for (const MenuCase& c : cases) {
    const CRecordMenu menu = BuildRecordMenu(c.shell, c.targets, c.commands);
    // Flattened to pairs so that one comparison covers order, count, ids and texts together.
    std::vector<std::pair<UINT, std::string>> items;
    for (const auto& item : menu.items) items.emplace_back(item.command, item.text);
    std::vector<std::pair<UINT, size_t>> sendTo;
    for (const auto& item : menu.sendTo) {
      sendTo.emplace_back(item.id, item.target);
      // Looked up through the item's own index, so an item that has the right id but carries a
      // skipped neighbour's name or icon fails here.
      EXPECT_EQ(item.name, c.targets[item.target].name) << c.what;
      EXPECT_EQ(item.icon, c.targets[item.target].icon) << c.what;
    }
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(sendTo, c.sendTo) << c.what;
  }
}

}  // namespace
