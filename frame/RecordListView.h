#pragma once
// CRecordListView: what every record list window does alike, written once.
// A list window (schedule, action, memo, address, file-box, document,
// board lists) derives from it and gives what differs: its rows, its
// filters and sort, its own commands, and the few answers below.
//
// The skeleton holds the window's database object, host wrapper, list
// control and database, and answers for the module:
//  - the list control's messages, only when they come from this window's
//    own list (another sender is answered -1): open (MsgId 45, with a
//    selection), delete (42), drag out (43, under the wait cursor), context
//    menu (47) and the check click (41, from wherever it comes);
//  - the database's name and colour notices (the title and the title bar);
//  - the host's events: query close (the view's close function), the
//    secret mode crossing 1 either way (the rows again), the user-interface
//    state (the frame usable or not) and refresh (the module's refresh
//    command);
//  - "another database" and its error box;
//  - the command states that depend only on the selection and the folder,
//    from the module's table (ListCommandTable.h);
//  - the commands every list runs alike (RunListCommand): close, select
//    all, the next and previous control, the search window, open and
//    delete the selection;
//  - a change that comes while the window is hidden: the rows are read
//    again once it shows (DeferWhileHidden);
//  - the error box inside the modal bracket.
// The notice registration and the close function stay the module's.
#include "HostEventSink.h"
#include "ListCommandTable.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCommandFrame;
class COstra;
class CPIMListCtrl;
class CPIMListRowSource;
class QComboBox;
class CULDAObj;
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

struct CRecordListTraits {
  const char* title = "";  // UTF-8: the window's name, before its database's
  bool dashedTitle = true;  // the full-width dash between them (DatabaseTitle.h)
  int32_t windowKind = 0;
  int32_t folder = 0;       // the list's own folder
  UINT refreshCommand = 0;  // what the host's refresh runs
  CListCommandTable commands;
  CListCommonCommands common;
};

class CRecordListView : public QWidget, public CHostEventSink {
 public:
  CRecordListView(CCommandFrame* frame, CRecordListTraits traits);
  ~CRecordListView() override;

  // The module's start (the skeleton's StartView first), commands and their
  // states.
  virtual bool Init() = 0;
  virtual void OnCommand(UINT id) = 0;
  virtual bool CommandState(UINT id, bool* enabled, bool* checked) = 0;
  // The frame was closed by the window manager; by default the view's close
  // function. A list that keeps its settings on closing writes them first.
  virtual void OnFrameClose() { CloseView(); }

  CCommandFrame* Frame() const { return m_frame; }
  CPIMListCtrl* List() const { return m_list; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }

 protected:
  // The database object and the host wrapper (hostId, the list's window
  // kind, notifyMask), the database the host names (else the default one)
  // and its secret mode. False when the window cannot start: a database
  // object that failed is told in failureText (CP932) in a box.
  bool StartView(UINT hostId, int32_t notifyMask, const std::string& failureText);

  // What the module gives.
  virtual void CloseView() = 0;             // the view's close function
  virtual void ReloadShown() = 0;           // the rows again, the focused record kept
  virtual void OpenSelection() = 0;         // MsgId 45
  virtual void DeleteSelection() = 0;       // MsgId 42
  virtual LRESULT DragSelectionOut() = 0;   // MsgId 43
  virtual int ContextMenu(const QPoint& at) = 0;  // MsgId 47: 1 when a menu was shown
  virtual bool OnCheckClick(int /*check*/, int /*row*/) { return false; }  // MsgId 41
  // A change notice (WM_ON_ADVISEDATA) of kind, its change list in m: true
  // when the view answered it, and the skeleton then hands the list back to
  // the kit (after the answer, which may still read it). By default not
  // answered: a view that reads its notices in its own event() keeps doing
  // so, and hands them back itself.
  virtual bool OnChangeNotice(int32_t /*kind*/, const CWinMessageEvent& /*m*/) { return false; }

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
  // The selected records opened in windows of windowKind; nothing without a
  // selection.
  void OpenSelectedIn(int32_t windowKind);
  // What a reading of the rows again keeps: the selection, and the focused
  // record with its row.
  struct CKeptPlace {
    CSelectTips selected;
    int32_t focusId = 0;
    int focusRow = -1;
  };
  // Taken before the rows are read again. *position is the row to stand on
  // after: -1 stands for the first row, -2 keeps the focused record (its id
  // and row come back, focusId 0 when no row is focused), and a row past
  // the last becomes -1 (the place waits for the rows still to come).
  CKeptPlace KeepPlace(int* position) const;
  // The rows of source in the list, or an empty list when the folder holds
  // no records (the source is then not read at all); false when the source
  // could not start.
  bool ShowRows(std::shared_ptr<CPIMListRowSource> source, int32_t records);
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

  // A numbered warning box inside the modal bracket (the focus back on
  // focusBack, the view when null); the button pressed.
  int WarnBox(int number, UINT type, QWidget* focusBack = nullptr);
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

  void SetTitle();
  void PaintTitleBar();
  // A database error in the suite's box, inside the modal bracket.
  void ShowError(int message, int location, int32_t status);
  // "Another database": the chosen one's list is asked of the host; a
  // failed choice (not a cancel) is shown at errorLocation.
  void OpenOtherDatabase(int errorLocation);

  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void OnQueryClose() override;
  void OnSecretModeChange() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override;

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
  COstra* m_ostra = nullptr;
  CPIMListCtrl* m_list = nullptr;
  int32_t m_db = 0;
  int m_secretMode = 0;
  bool m_pendingRefresh = false;

 private:
  bool OnListMessage(CWinMessageEvent& m);

  CRecordListTraits m_traits;
  bool m_shownOnce = false;
};
