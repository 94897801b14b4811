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
//  - the error box inside the modal bracket.
// The notice registration and the close function stay the module's.
#include "HostEventSink.h"
#include "ListCommandTable.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <string>

class CCommandFrame;
class COstra;
class CPIMListCtrl;
class CULDAObj;
class CWinMessageEvent;
class QPoint;

struct CRecordListTraits {
  const char* title = "";  // UTF-8: the window's name, before its database's
  bool dashedTitle = true;  // the full-width dash between them (DatabaseTitle.h)
  int32_t windowKind = 0;
  int32_t folder = 0;       // the list's own folder
  UINT refreshCommand = 0;  // what the host's refresh runs
  CListCommandTable commands;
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

  // The table's state of id into *enabled; false when the table does not
  // name it.
  bool ListCommandState(UINT id, bool* enabled);
  // Records in the folder (hidden ones too); false also when it cannot be
  // counted.
  bool FolderHasRecords(int32_t folder);
  bool FolderHasRecords() { return FolderHasRecords(m_traits.folder); }
  CSelectTips SelectedIds() const;
  bool FromOwnList(const CWinMessageEvent& m) const;

  void SetTitle();
  void PaintTitleBar();
  // A database error in the suite's box, inside the modal bracket.
  void ShowError(int message, int location, int32_t status);
  // A numbered warning or question in the suite's box, inside the modal
  // bracket, the focus given back to where it was; the button pressed.
  int WarnBox(int number, UINT type);
  // What the selection's record menu came to: the view's command chosen is
  // run; words for a Send To target that could not start (CP932) are said
  // in a box. 1 when the menu was shown, as the list's message 47 answers.
  int AnswerRecordMenu(bool shown, UINT command, const std::string& failure);
  // "Another database": the chosen one's list is asked of the host; a
  // failed choice (not a cancel) is shown at errorLocation.
  void OpenOtherDatabase(int errorLocation);

  bool event(QEvent* e) override;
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

 private:
  bool OnListMessage(CWinMessageEvent& m);

  CRecordListTraits m_traits;
};
