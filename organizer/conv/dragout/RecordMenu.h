#pragma once
// The context menu of a window's selected records, made from the shell's
// menu of the temporary file that holds them (ShellFileMenuItems) and
// reduced to the items the window runs itself, in the shell's order: the
// first item, whatever it is, becomes "開く(&O)" (open); "送る(&N)" or
// "送る(&T)" the Send To pop-up (the first of them only); "ｺﾋﾟｰ(&C)" and
// "コピー(&C)" copy under their own text (the window duplicates the
// records); "削除(&D)" becomes "削除\tDel" (delete the selection); every
// other item, separators too, is left out. Each window gives the command
// ids of its own open, duplicate and delete. The pop-up holds the Send To
// targets in their order with ids from kFirstSendToId up; a target named
// "ﾌﾞﾘｰﾌｹｰｽ" (letter case ignored) is never offered and takes no id. A
// pop-up without a target is left out too.
#include "DesktopEntry.h"
#include "WinTypes.h"

#include <string>
#include <vector>

class QPoint;
class QWidget;

inline constexpr UINT kFirstSendToId = 8193;

// The window's commands the menu's items run.
struct CRecordMenuCommands {
  UINT open = 0;
  UINT duplicate = 0;
  UINT remove = 0;
};

struct CRecordMenuItem {
  UINT command = 0;  // one of the window's commands; 0 the Send To pop-up
  std::string text;  // UTF-8, as shown
};

struct CRecordSendToItem {
  UINT id = 0;
  std::string name;
  std::string icon;
  size_t target = 0;  // place in the targets the menu was built from
};

struct CRecordMenu {
  std::vector<CRecordMenuItem> items;
  std::vector<CRecordSendToItem> sendTo;  // the pop-up's items
};

CRecordMenu BuildRecordMenu(const std::vector<std::string>& shellItems, const std::vector<CDesktopEntry>& targets,
                            const CRecordMenuCommands& commands);

// What became of a menu shown.
struct CRecordMenuChoice {
  bool shown = false;  // false: the shell's menu gave no item, nothing was shown
  UINT command = 0;    // the window's command chosen; 0 for none or a Send To target
  std::string failure; // CP932 words for the user when a chosen target could not start
};

// Shows the menu of file (a local path, the selection's temporary file) at
// the screen point at. A Send To target chosen is started with the file
// here; a command chosen is the window's to run.
CRecordMenuChoice ShowRecordMenu(QWidget* owner, const QPoint& at, const std::string& file,
                                 const CRecordMenuCommands& commands);
