#pragma once
// The pictures of the tool-bar buttons, one row per kind of command in
// ToolIcons.cpp: the desktop theme's icon name, taken when the theme has
// that icon, and a small picture drawn in code, taken otherwise. A button
// never depends on a theme being installed: the offscreen platform and a
// bare desktop have none, and there the drawn picture shows.
#include <QIcon>

enum class EToolIcon {
  None,   // no picture (a button that gets its picture elsewhere)
  Board,  // "貼る": put on the information board
  List,   // "ﾘｽﾄ": the list window
  Close,  // "閉じる"
  New,    // "新規"
  Store,  // "登録"
};

// The theme's icon when it has one, else the drawn picture; null for None.
QIcon ToolIcon(EToolIcon kind);
// The drawn picture alone; null for None.
QIcon DrawnToolIcon(EToolIcon kind);
