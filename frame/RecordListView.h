#pragma once
// CRecordListView: what every record list window does alike, written once.
// A list window (schedule, action, memo, address, file-box, document,
// board lists) derives from it and gives what differs: its rows, its
// filters and sort, its own commands, and the few answers below.
//
// The skeleton holds the window's list control, and answers for the module:
//  - the list control's messages, only when they come from this window's
//    own list (another sender is answered -1): open (MsgId 45, with a
//    selection), delete (42), drag out (43, under the wait cursor), context
//    menu (47) and the check click (41, from wherever it comes);
//  - the host's events: the secret mode crossing 1 either way (the rows
//    again) and refresh (the module's refresh command);
//  - "another database": the chosen database's list;
//  - the command states that depend only on the selection and the folder,
//    from the module's table (ListCommandTable.h);
//  - the commands every list runs alike (RunListCommand): close, select
//    all, the next and previous control, the search window, open and
//    delete the selection;
//  - a change that comes while the window is hidden: the rows are read
//    again once it shows (DeferWhileHidden);
//  - the keyboard: the list has it when the window opens, and the view's
//    focus (after every box) is the list's;
//  - what the selection's record menu came to.
// What every window over a database does (the start, the title, the change
// notices, query close, the user-interface state, the boxes) is
// CDatabaseWindowView's. The notice registration and the close function
// stay the module's.
#include "DatabaseWindowView.h"
#include "ListCommandTable.h"
#include "RecordRemoval.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <string>
#include <utility>
#include <vector>

class CCommandFrame;
class CPIMListCtrl;
class CPIMListRowSource;
class QComboBox;
class CWinMessageEvent;
class QPoint;

// The list's numbers of the commands every list runs alike; 0 where the
// list has none.
struct CListCommonCommands {
  std::vector<UINT> close;  // the frame's close (OnFrameClose)
  UINT selectAll = 0;
  UINT nextControl = 0;
  UINT previousControl = 0;
  UINT search = 0;          // the search window, on searchKinds
  int32_t searchKinds = 0;
  UINT open = 0;             // OpenSelection, when there is a selection
  UINT deleteSelection = 0;  // DeleteSelection (it asks the user itself)
};

struct CRecordListTraits : CDatabaseWindowTraits {
  int32_t folder = 0;       // the list's own folder
  UINT refreshCommand = 0;  // what the host's refresh runs
  CListCommandTable commands;
  CListCommonCommands common;
};

class CRecordListView : public CDatabaseWindowView {
 public:
  CRecordListView(CCommandFrame* frame, CRecordListTraits traits);
  ~CRecordListView() override;

  CPIMListCtrl* List() const { return m_list; }

 protected:
  // What the module gives (and CloseView, the view's close function).
  virtual void ReloadShown() = 0;           // the rows again, the focused record kept
  virtual void OpenSelection() = 0;         // MsgId 45
  virtual void DeleteSelection() = 0;       // MsgId 42
  virtual LRESULT DragSelectionOut() = 0;   // MsgId 43
  virtual int ContextMenu(const QPoint& at) = 0;  // MsgId 47: 1 when a menu was shown
  virtual bool OnCheckClick(int /*check*/, int /*row*/) { return false; }  // MsgId 41

  // The window's own list as the skeleton sees it: the sender its messages
  // must come from, whether it has a selection, how many rows it shows. By
  // default m_list; a window whose list is another control (the board's)
  // leaves m_list null and answers these.
  virtual const QWidget* OwnList() const;
  // The window shown for the first time (a list that reads its rows only
  // once it is on screen reads them here); later shows do not call it.
  virtual void OnFirstShow() {}
  virtual bool ListHasSelection() const;
  virtual int ListRowCount() const;

  // Runs id when it is one of the common commands; false otherwise.
  bool RunListCommand(UINT id);
  // The table's state of id into *enabled; false when the table does not
  // name it.
  bool ListCommandState(UINT id, bool* enabled);
  // Records in the folder (hidden ones too); false also when it cannot be
  // counted.
  bool FolderHasRecords(int32_t folder);
  bool FolderHasRecords() { return FolderHasRecords(m_traits.folder); }
  CSelectTips SelectedIds() const;
  // The selected rows' records, each with the check its row shows.
  std::vector<std::pair<int32_t, int>> SelectedCheckRows() const;
  // The row that shows record id; -1 when none does (or id is 0).
  int RowOfRecord(int32_t id) const;
  // The row of the first of ids that the list still shows; -1 when it shows
  // none of them.
  int RowOfFirstListed(const std::vector<int32_t>& ids) const;
  // The selected records opened in windows of windowKind; nothing without a
  // selection. Records found gone (RecordsToOpen) are told in the box of
  // reading at location, and leave the list.
  void OpenSelectedIn(int32_t windowKind, int location);
  // What a reading of the rows again keeps: the selection (as it stands,
  // without waiting for rows still to come), and the focused record with
  // its row.
  struct CKeptPlace {
    CSelectTips selected;
    bool allSelected = false;  // every row, those still to come too
    int32_t focusId = 0;
    int focusRow = -1;
    // The records after the focused one, in the order the list showed them:
    // when the focused record has left the list, the first of these still
    // listed took its place.
    std::vector<int32_t> followers;
  };
  // Taken before the rows are read again. *position is the row to stand on
  // after: -1 stands for the first row, -2 keeps the focused record (its id
  // and row come back, focusId 0 when no row is focused), and a row past
  // the last becomes -1 (the place waits for the rows still to come).
  CKeptPlace KeepPlace(int* position) const;
  // Selects again the rows of the selection kept, those still to come as
  // they arrive.
  void RestoreSelection(const CKeptPlace& kept);
  // The rows of source in the list, or an empty list when the folder holds
  // no records (the source is then not read at all); false when the source
  // could not start. again: the same rows read again after a change, the
  // list keeping its place on its records (CPIMListCtrl::ReadRowsAgain).
  bool ShowRows(std::shared_ptr<CPIMListRowSource> source, int32_t records, bool again = false);
  // The filter box of the lists whose records carry a check: チェック済,
  // 未チェック, すべて (filters 0, 1, 2), named "filter", the view's child.
  QComboBox* NewCheckFilterBox();
  bool FromOwnList(const CWinMessageEvent& m) const;
  // True while the window is hidden: the rows are then read again
  // (ReloadShown) when it shows, and the caller leaves them as they are.
  bool DeferWhileHidden();
  // A deletion notice (WM_ON_ADVISEDATA of kind 3): the records it names
  // leave the list.
  void RemoveNoticedRows(const CWinMessageEvent& m);

  // Deletes records without holding the window still (RecordRemoval.h):
  // work's answer; what it reported is shown in the suite's boxes once it
  // is over (a database object that could not be made at errorLocation).
  bool DeleteRecords(int64_t records, const RemovalWork& work, int errorLocation);

  // Hands ids to the organizer link (the caller decides whether none is
  // worth sending).
  void SendRecords(const CSelectTips& ids);
  // Places box (when given) at the top right and the list under it; the
  // width the list's columns may share, less the scroll bar's when the
  // rows do not all fit.
  int PlaceListUnder(QWidget* box);
  // What became of the selection's context menu: 0 when none was shown;
  // else the command chosen runs, or the failure's words (CP932) are shown
  // in a box, and 1.
  int AnswerRecordMenu(bool shown, UINT command, const std::string& failure);
  // "Another database": the chosen one's list is asked of the host.
  void OpenOtherDatabase();

  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void OnSecretModeChange() override;
  void OnRefresh() override;

  CPIMListCtrl* m_list = nullptr;
  bool m_pendingRefresh = false;

 private:
  bool OnListMessage(CWinMessageEvent& m);
  // The list takes the keyboard, now and whenever the view is given it.
  void TakeKeyboardInList();

  CRecordListTraits m_traits;
  bool m_shownOnce = false;
};
