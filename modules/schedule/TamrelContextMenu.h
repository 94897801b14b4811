#pragma once
// The context menu of the schedule list's selection. The shell's menu of
// the temporary file that holds the selection is reduced to the items the
// list runs itself, in the shell's order: the first item, whatever it is,
// becomes "開く(&O)" (open), "送る(&N)" or "送る(&T)" the Send To pop-up
// (the first of them only),
// "ｺﾋﾟｰ(&C)" and "コピー(&C)" copy under their own text (duplicate),
// "削除(&D)" becomes "削除\tDel" (delete the selection); every other item,
// separators too, is left out. The pop-up holds the Send To targets in
// their order with ids from 8193 up; a target named "ﾌﾞﾘｰﾌｹｰｽ" (letter case
// ignored) is never offered and takes no id. A pop-up without a target is
// left out too.
#include "DesktopEntry.h"
#include "WinTypes.h"

#include <string>
#include <vector>

inline constexpr UINT kTamrelFirstSendToId = 8193;

struct CTamrelMenuItem {
  UINT command = 0;  // 57724 open, 57725 duplicate, 32778 delete; 0 the Send To pop-up
  std::string text;  // UTF-8, as shown
};

struct CTamrelSendToItem {
  UINT id = 0;
  std::string name;
  std::string icon;
  size_t target = 0;  // place in the targets the menu was built from
};

struct CTamrelContextMenu {
  std::vector<CTamrelMenuItem> items;
  std::vector<CTamrelSendToItem> sendTo;  // the pop-up's items
};

CTamrelContextMenu BuildTamrelContextMenu(const std::vector<std::string>& shellItems,
                                          const std::vector<CDesktopEntry>& targets);
