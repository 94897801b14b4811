#pragma once
// CDatabaseWindowView: what every module window over one database does
// alike, below the record lists (CRecordListView) and serving a window
// without a list too (the search form). It holds the window's database
// object, host wrapper, database and secret mode, and answers for the
// module:
//  - the start: the database object, the host wrapper, the database the
//    host names (else the default one);
//  - the change notices: those of this window's database reach the view,
//    and every notice's list goes back to the engine; a window that shows
//    one stored record, or a link list, hears of that record's or those
//    links' deletion also when the notice names only a folder as a whole (a
//    change too large to list record by record): the record and the links
//    are read once for the notice, and what is found gone comes to the view
//    as the notice of its deletion it would have had for those records
//    alone;
//  - the database's name and colour notices (the title and the title bar);
//  - the host's query close (the view's close function; a window with
//    unsaved changes asks about them first, in OnQueryCloseAsk) and the
//    user-interface state (the frame usable or not);
//  - the choice of another database, with its error box;
//  - the error and warning boxes inside the modal bracket, so that a close
//    meanwhile waits for them.
// The notice registration and the close function stay the module's.
#include "HostEventSink.h"
#include "SelectTips.h"
#include "SelectionGone.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <string>

class CCommandFrame;
class CLinkListControl;
class COstra;
class CTipIDList;
class CULDAObj;

struct CDatabaseWindowTraits {
  const char* title = "";  // UTF-8: the window's name, before its database's
  bool dashedTitle = true;  // the full-width dash between them (DatabaseTitle.h)
  int32_t windowKind = 0;
};

class CDatabaseWindowView : public QWidget, public CHostEventSink {
 public:
  CDatabaseWindowView(CCommandFrame* frame, const CDatabaseWindowTraits& traits);
  ~CDatabaseWindowView() override;

  // The module's start (the skeleton's StartView first), commands and their
  // states.
  virtual bool Init() = 0;
  virtual void OnCommand(UINT id) = 0;
  virtual bool CommandState(UINT id, bool* enabled, bool* checked) = 0;
  // The frame was closed by the window manager; by default the view's close
  // function. A list that keeps its settings on closing writes them first.
  virtual void OnFrameClose() { CloseView(); }
  // Whether the window manager's close may take the frame at once, past the
  // view's close function (a search run ending as the suite quits).
  virtual bool FrameMayClose() const { return false; }

  CCommandFrame* Frame() const { return m_frame; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }

 protected:
  // The database object and the host wrapper (hostId, the window kind,
  // notifyMask), the database the host names (else the default one) and its
  // secret mode. False when the window cannot start: a database object that
  // failed is told in failureText (CP932) in a box.
  bool StartView(UINT hostId, int32_t notifyMask, const std::string& failureText);

  virtual void CloseView() = 0;  // the view's close function
  // A change notice of this window's database: its kind (ADVISE_...) and
  // the records or folders it names. Notices of another database, or naming
  // nothing, do not come here; the list goes back to the engine afterwards.
  virtual void OnAdviseData(int32_t /*kind*/, const CTipIDList& /*list*/) {}
  // The stored record the window shows: 0 for none, a record not stored
  // yet, or a window that has closed. A notice naming a folder as a whole
  // makes the window read it, once per notice.
  virtual int32_t ShownRecord() const { return 0; }
  // The window's link list: null for none, or a window that has closed. A
  // notice naming a folder as a whole makes the window read its links, once
  // per notice.
  virtual const CLinkListControl* ShownLinks() const { return nullptr; }

  // The window's name and its database's; a window with a title form of
  // its own gives it here (the database's notices call it too).
  virtual void SetTitle();
  void PaintTitleBar();
  // A database error in the suite's box, inside the modal bracket.
  void ShowError(int message, int location, int32_t status);
  // A numbered warning or question in the suite's box, inside the modal
  // bracket (the window given back to focusBack's, the view's when null);
  // the button pressed.
  int WarnBox(int number, UINT type, QWidget* focusBack = nullptr);
  // After a delete or copy of a selection (SelectionGone.h): how many of
  // it another program had removed, beside how many were done, in the
  // suite's box inside the modal bracket; nothing when none was gone.
  void TellSelectionGone(ESelectionWork work, int gone, int done);
  // Of ids (records this window shows from folder; 0 when they are shown
  // from no one folder), those a record window may be opened on
  // (RecordsToOpen.h). Records found gone, removed by another program, are
  // told in one box (message, location, 5003) and leave this window, and
  // every other, as a delete made here takes them out; a look-up that fails
  // otherwise is shown in its box, and none is kept.
  CSelectTips RecordsToOpen(const CSelectTips& ids, int32_t folder, int message, int location);
  // The record window's own record id could not be read (its box shown):
  // true when it is gone, removed by another program, its removal then
  // announced as RecordsToOpen does. The window then opens on nothing.
  bool RecordGone(int32_t folder, int32_t id);
  // The record window's own record id could not be read (its box shown): true
  // unless id is 0 (a new record). The window then opens on nothing, whether
  // another program removed the record (its removal announced as RecordGone
  // does) or the read failed: an empty window in its place would store a new
  // record the person never asked for.
  bool OpensNothing(int32_t folder, int32_t id);
  // "Another database": the database the user chose (0 for none); a list
  // that cannot be read is said by the choice (ChooseDatabase.h).
  int32_t ChooseOtherDatabase();
  // The same boxes for a form whose caret must stay where the user left it:
  // the window is not raised, and the window turned to afterwards is the one
  // whose widget had the focus (none when none had it). BoxInPlace shows an
  // information box for MB_ICONINFORMATION, else a warning or question.
  void ShowErrorInPlace(int message, int location, int32_t status);
  int BoxInPlace(int number, UINT type);
  // The question a window with unsaved edits asks before it closes (850,
  // 851 or the window's own number) with Yes, No and Cancel, inside the
  // modal bracket (focusBack as there): the button pressed, or
  // kClosedUnderQuestion when the window was closed while the question was
  // up (its record deleted elsewhere, say). Then nothing is left to store or
  // keep: the window is gone, as the question's close would have had it.
  static constexpr int kClosedUnderQuestion = -1;
  int AskAboutEdits(int number, QWidget* focusBack);

  // The frame before the person, as a question about the window comes
  // from outside it (the suite's quit asks each window in turn).
  void ComeForward();

  bool event(QEvent* e) override;
  void OnQueryClose() override;
  void OnUIChangeState(int32_t state) override;

  CCommandFrame* m_frame;
  std::unique_ptr<CULDAObj> m_obj;
  COstra* m_ostra = nullptr;
  int32_t m_db = 0;
  int m_secretMode = 0;

 private:
  // After a notice of the window's database: its record and its links read
  // when the notice names a folder as a whole, and their deletion told when
  // gone.
  void FindShownRecord(const CTipIDList& list);

  CDatabaseWindowTraits m_window;
};
