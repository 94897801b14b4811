/*
 * Builds the menu and its Send To list in one pass over the shell's item texts; both come back
 * together by value.
 */
#include "TamrelContextMenu.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

CTamrelContextMenu BuildTamrelContextMenu(const std::vector<std::string>& shellItems,
                                          const std::vector<CDesktopEntry>& targets) {
  CTamrelContextMenu menu;
  for (size_t i = 0; i < shellItems.size(); ++i) {
    const std::string& text = shellItems[i];
    // The place is tested before the text, so a first item reading "削除(&D)" becomes open, not
    // delete.
    if (i == 0) {
      menu.items.push_back({57724, "開く(&O)"});
    } else if (text == "送る(&N)" || text == "送る(&T)") {
      if (!menu.sendTo.empty()) continue;  // one pop-up is enough
      UINT id = kTamrelFirstSendToId;
      // Ids count only the targets kept, while t counts them all: with the second of three targets
      // skipped, the items are 8193 for target 0 and 8194 for target 2.
      for (size_t t = 0; t < targets.size(); ++t) {
        if (SameIgnoringCase(targets[t].name, "ﾌﾞﾘｰﾌｹｰｽ")) continue;
        menu.sendTo.push_back({id++, targets[t].name, targets[t].icon, t});
      }
      if (!menu.sendTo.empty()) menu.items.push_back({0, text});
    } else if (text == "ｺﾋﾟｰ(&C)" || text == "コピー(&C)") {
      menu.items.push_back({57725, text});
    } else if (text == "削除(&D)") {
      menu.items.push_back({32778, "削除\tDel"});
    }
  }
  return menu;
}
