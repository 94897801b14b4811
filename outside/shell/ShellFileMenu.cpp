/*
 * Returns the menu's fixed texts, built afresh on each call.
 */
#include "ShellFileMenu.h"

std::vector<std::string> ShellFileMenuItems() {
  return {"開く(&O)", "", "送る(&N)", "", "ｺﾋﾟｰ(&C)", "", "削除(&D)"};
}
