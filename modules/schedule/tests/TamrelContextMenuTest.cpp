// The list's context menu built from the shell's items and the Send To
// targets.
#include "TamrelContextMenu.h"

#include <gtest/gtest.h>

namespace {

// Feeds tables of shell menu texts and Send To targets to the menu builder and compares the
// commands, texts and ids that come out. The file, name and icon of a target are all made from one
// short name, so a mix-up between two targets shows.
CDesktopEntry Target(const char* name) { return {std::string(name) + ".desktop", name, "icon-" + std::string(name), "x %f"}; }

struct MenuCase {
  const char* what;
  std::vector<std::string> shell;
  std::vector<CDesktopEntry> targets;
  // Command 0 marks the Send To pop-up, which has no command of its own.
  std::vector<std::pair<UINT, std::string>> items;  // command, text
  // The second number is an index into targets, not a running count. With the briefcase in the
  // middle of three targets, the ids stay 8193 and 8194 while the indexes are 0 and 2.
  std::vector<std::pair<UINT, size_t>> sendTo;      // id, target
};

TEST(TamrelContextMenu, ShellItemsBecomeTheListsOwnCommands) {
  const MenuCase cases[] = {
      {"the stand-in shell's menu",
       {"開く(&O)", "", "送る(&N)", "", "ｺﾋﾟｰ(&C)", "", "削除(&D)"},
       {Target("cp"), Target("mail")},
       {{57724, "開く(&O)"}, {0, "送る(&N)"}, {57725, "ｺﾋﾟｰ(&C)"}, {32778, "削除\tDel"}},
       {{8193, 0}, {8194, 1}}},
      {"the first item is open whatever it says; unknown items and separators go",
       {"印刷(&P)", "編集(&E)", "コピー(&C)", "", "名前の変更(&M)", "送る(&T)"},
       {Target("a")},
       {{57724, "開く(&O)"}, {57725, "コピー(&C)"}, {0, "送る(&T)"}},
       {{8193, 0}}},
      {"no Send To item in the shell's menu: no pop-up",
       {"開く(&O)", "削除(&D)"},
       {Target("a")},
       {{57724, "開く(&O)"}, {32778, "削除\tDel"}},
       {}},
      {"no target: no pop-up",
       {"開く(&O)", "送る(&N)", "削除(&D)"},
       {},
       {{57724, "開く(&O)"}, {32778, "削除\tDel"}},
       {}},
      {"the briefcase is never offered and takes no id",
       {"開く(&O)", "送る(&N)"},
       {Target("a"), Target("ﾌﾞﾘｰﾌｹｰｽ"), Target("b")},
       {{57724, "開く(&O)"}, {0, "送る(&N)"}},
       {{8193, 0}, {8194, 2}}},
      {"only the briefcase: no pop-up",
       {"開く(&O)", "送る(&N)"},
       {Target("ﾌﾞﾘｰﾌｹｰｽ")},
       {{57724, "開く(&O)"}},
       {}},
      {"no shell items: no menu", {}, {Target("a")}, {}, {}},
  };
  for (const MenuCase& c : cases) {
    const CTamrelContextMenu menu = BuildTamrelContextMenu(c.shell, c.targets);
    std::vector<std::pair<UINT, std::string>> items;
    for (const auto& item : menu.items) items.emplace_back(item.command, item.text);
    std::vector<std::pair<UINT, size_t>> sendTo;
    for (const auto& item : menu.sendTo) {
      sendTo.emplace_back(item.id, item.target);
      // Name and icon are looked up by the index the item carries, so a skipped target must not
      // shift them.
      EXPECT_EQ(item.name, c.targets[item.target].name) << c.what;
      EXPECT_EQ(item.icon, c.targets[item.target].icon) << c.what;
    }
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(sendTo, c.sendTo) << c.what;
  }
}

}  // namespace
