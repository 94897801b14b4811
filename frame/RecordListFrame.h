#pragma once
// CRecordListFrame: the frame of a record list window, made from the
// module's table (title, minimum size, menu, tool bar, accelerators) around
// its CRecordListView. Commands go to the view; the window manager's close
// goes to the view's OnFrameClose (the frame itself never just closes: the
// view's close function takes it away); activation is told to the host, so
// it knows which of its windows the user works in. A window over a database
// without a record list (the search form) takes the same frame around its
// CDatabaseWindowView.
#include "DatabaseWindowView.h"  // the view the template starts
#include "Ostra.h"               // and places
#include "ViewFrame.h"

#include <QKeySequence>

#include <utility>
#include <vector>

class CRecordListView;

struct CListFrameTable {
  const char* title = "";  // UTF-8, until the view names its database
  QSize minimum;
  std::vector<CMenuItem> menu;
  std::vector<CToolButton> toolBar;
  // The window shows no tool bar at all (no empty strip above its form).
  bool noToolBar = false;
  std::vector<std::pair<QKeySequence, UINT>> keys;
};

// The tool bar the record lists share is the record windows' one (貼る,
// ﾘｽﾄ, 閉じる, 新規, 登録), each button running the list's own command.
using CListToolBarCommands = CRecordButtonIds;
inline std::vector<CToolButton> ListToolBar(const CListToolBarCommands& ids) { return RecordFrameToolBar(ids); }

// The keys the record lists share: Ctrl+A select all, Ctrl+N new, F1 help,
// F5 refresh, Return and Enter open, Ctrl+W close. A command of 0 leaves
// its key out.
struct CListKeyCommands {
  UINT selectAll = 0;
  UINT create = 0;
  UINT help = 0;
  UINT refresh = 0;
  UINT open = 0;
  UINT close = 0;
};
std::vector<std::pair<QKeySequence, UINT>> ListKeys(const CListKeyCommands& ids);

// The File menu of the lists whose records carry a check (ﾌｧｲﾙ: another
// database, new, open, import, export, duplicate, delete, pin to the board,
// check on and off, print, close), each item running the list's own
// command.
struct CListFileCommands {
  UINT otherDatabase = 0;
  UINT create = 0;
  UINT open = 0;
  bool openOnEnter = false;  // the open item names the Enter key
  UINT import = 0;
  UINT exportSelection = 0;
  UINT exportAll = 0;
  UINT duplicate = 0;
  UINT deleteSelection = 0;
  UINT deleteAll = 0;
  UINT board = 0;
  UINT checkOn = 0;
  UINT checkOff = 0;
  UINT printScreen = 0;
  UINT printDetail = 0;
  UINT printList = 0;
  UINT close = 0;
};
CMenuItem CheckListFileMenu(const CListFileCommands& ids);

class CRecordListFrame : public CViewFrame {
 public:
  explicit CRecordListFrame(const CListFrameTable& table);

  // The view goes in the middle and answers the frame's commands.
  void SetView(CDatabaseWindowView* view);
  CDatabaseWindowView* View() const { return m_view; }

 protected:
  void OnCloseAsked() override;
  void closeEvent(QCloseEvent* e) override;
  COstra* FrameHost() const override;

 private:
  CDatabaseWindowView* m_view = nullptr;
};

// A list frame with its view TView (made as TView(CCommandFrame*)), started
// and placed; null when the view could not start.
template <class TView>
CCommandFrame* NewRecordListFrame(const CListFrameTable& table) {
  auto* frame = new CRecordListFrame(table);
  frame->SetView(new TView(frame));
  return FinishModuleFrame(frame);
}

// The list view of a list frame; null for any other frame.
CRecordListView* RecordListViewOf(CCommandFrame* frame);
