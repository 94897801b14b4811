// Every menu command of the schedule list and entry windows chosen once from
// the window's menu, as a person does, with what it must do to the window
// and to the database; and memos typed in the entry window as the suite's
// texts hold them.
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "TamrelAlarmDialog.h"
#include "TamrelCommands.h"
#include "TamrelEntryForm.h"
#include "TamrelFrames.h"
#include "TamrelListView.h"
#include "TamrelRepeatDialog.h"
#include "TamrelTestHost.h"
#include "TamrelView.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWizard>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace tamreltest {
namespace {

using korvtest::WhenModal;

// Opens the real list and entry windows on a test database and runs tables of menu commands
// against them. A case names a command, a step to prepare for it and a check of what it did, read
// from the window, the database, the host's log, the boxes shown or a printed PDF. The order of
// the cases matters: one case often works on the selection, the text or the records that the case
// before it left. Helpers that ask the database again use a connection of their own, so they see
// what was stored and not what a window holds.
class TamrelCommandTable : public korvtest::ModuleWindows<TamrelDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    // The organizer link set up for every model, so that sending is offered.
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  }
  void TearDown() override {
    // The PDF choice holds print services, so it goes before the base class takes the rest down.
    m_pdf.reset();
    ModuleWindows::TearDown();
  }
  QMainWindow* OpenListFrame() { return Keep(NewTamrelListFrame()); }
  // An id of 0 opens the window on a new entry, as the tests below use it.
  QMainWindow* OpenEntryFrame(int32_t id) { return KeepRecordFrame(id, NewTamrelFrame); }
  // Stores one period entry and returns its id. The memo comes in as UTF-8 and is turned into code
  // page 932 for the record. A failed fill is only noted by the EXPECT, so the code still goes on
  // to take the id from the list.
  int32_t PutPeriod(const CPIMTime& start, const CPIMTime& end, const std::string& memo) {
    korvfill::CScheduleFields f;
    f.kind = TIPFLAG_PERIODSCHEDULE;
    f.start = start;
    f.end = end;
    f.timeMode = 1;
    f.memo = Utf8ToCp932(memo);
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  // A field of a stored record, read by another connection.
  int CheckOf(int32_t id) {
    // The -1 stays when the record cannot be read, so a check for 1 and a check for 0 both fail
    // for a missing record.
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    int check = -1;
    if (other.GetTip(m_db, 0, id) == KIT_OK) other.GetCheck(&check);
    return check;
  }
  // Gives the memo's bytes as the record returns them, with no conversion, so that CR LF breaks
  // can be compared exactly. The result is empty when the record cannot be read.
  std::string RawMemoOf(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::string memo;
    if (other.GetTip(m_db, 0, id) == KIT_OK) other.GetMemo(memo);
    return memo;
  }
  // A PDF the next print goes to; its page count once written.
  void PrintTo(const char* name) {
    // The path is kept because PrintedPages reads the file of the latest PrintTo; a second call
    // moves both on to the new file.
    m_pdfPath = korvtest::TestDir() + "/" + name + ".pdf";
    // Assigning alone would build the new choice while the old one was still alive, hence the
    // separate reset.
    m_pdf.reset();  // the answer before lets go of the print services first
    m_pdf = std::make_unique<printtest::CPdfChoice>(m_pdfPath);
  }
  int PrintedPages() { return printtest::PdfPages(QString::fromStdString(m_pdfPath)); }
  // A click on a row of a record list, through the window system.
  static void ClickRow(CPIMListCtrl* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QAbstractItemView* view = list->GetView();
    // The rectangle is in the viewport's coordinates, which is why the click goes to the viewport
    // and not to the view itself.
    const QRect cell = view->visualRect(view->model()->index(row, 3));
    QString why;
    EXPECT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, modifiers, &why)) << why.toStdString();
  }
  // A negative x, as in the default point, means the middle of the widget; y is then ignored.
  static void ClickIn(QWidget* w, QPoint at = QPoint(-1, -1)) {
    QString why;
    EXPECT_TRUE(userway::Click(w, at.x() < 0 ? w->rect().center() : at, Qt::LeftButton, {}, &why))
        << why.toStdString();
  }

  std::unique_ptr<printtest::CPdfChoice> m_pdf;
  std::string m_pdfPath;
};

// The cases share one window and one database, so the counts run on from case to case: three
// entries at first, four after the refresh case adds one, five after the duplicate, four after the
// single delete and none at the end. A case put in between or moved changes what the later ones
// must expect.
TEST_F(TamrelCommandTable, EveryListCommandWorksFromTheMenu) {
  // The last argument stores the entry as checked, which makes it the one row that the list of
  // checked entries may show.
  const int32_t done = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "済んだ", 1);
  const int32_t open = PutDay(CPIMTime(2030, 5, 2, 9, 0, 0), "これから");
  const int32_t trip = PutPeriod(CPIMTime(2030, 5, 3, 0, 0, 0), CPIMTime(2030, 5, 5, 0, 0, 0), "出張");
  // Set before the window opens, so that the list starts with checked and unchecked entries alike
  // and the three rows asserted below are there.
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, "ScheduleList", "DispStatus", Utf8ToCp932("すべて")));
  std::string name = "second";
  int32_t second = 0;
  // A second database gives the command for another database something to choose; its id must then
  // turn up in the host's log.
  ASSERT_EQ(m_obj.Create(name, &second), KIT_OK);
  QMainWindow* frame = OpenListFrame();
  ASSERT_NE(frame, nullptr);
  CTamrelListView* list = ListViewOf(static_cast<CCommandFrame*>(frame));
  CPIMListCtrl* rows = list->List();
  ASSERT_EQ(rows->GetItemCount(), 3);
  // Ids in the order of the rows, so a comparison with a list tests the sorting as well as the
  // contents.
  const auto rowIds = [rows] {
    std::vector<int32_t> ids;
    for (int row = 0; row < rows->GetItemCount(); ++row) ids.push_back(rows->GetTipID(row));
    return ids;
  };
  const auto first = [rows] { ClickRow(rows, 0); };
  // Looks the row up when it is needed, because rows move. The open entry is at row 1 until the
  // duplicate puts a second entry of 1 May before it, and at row 2 after that. An id that is not
  // listed gives the row count, which is one past the last row.
  const auto rowOf = [rowIds](int32_t id) {
    const auto ids = rowIds();
    return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  };
  // True only when the state of the menu item could be read and the item carries its mark; a
  // missing item counts as not marked.
  const auto checked = [frame](UINT id) {
    bool enabled = false, on = false;
    return userway::MenuItemState(frame, id, &enabled, &on) && on;
  };
  // Filled by the preparation of the refresh case and read by its check. The lambdas hold it by
  // reference, so it has to live until the table has run.
  int32_t late = 0;
  // The number of sends before a command. The checks ask for one more than this, so they do not
  // depend on how many sends came earlier.
  int sends = 0;
  const std::vector<userway::CCommandCase> cases = {
      {ListCmd_ShowChecked, "lists the checked entries", {},
       [&] { return rowIds() == std::vector<int32_t>{done} && checked(ListCmd_ShowChecked) && list->FilterBox()->currentIndex() == 0; }},
      {ListCmd_ShowUnchecked, "lists the unchecked entries", {},
       [&] { return rowIds() == std::vector<int32_t>{open, trip} && checked(ListCmd_ShowUnchecked); }},
      {ListCmd_ShowAll, "lists every entry", {}, [&] { return rowIds().size() == 3 && checked(ListCmd_ShowAll); }},
      {ListCmd_Refresh, "reads the folder again and tells the host",
       [&] { late = PutDay(CPIMTime(2030, 5, 9, 9, 0, 0), "後から"); },
       [&] { return rowIds().size() == 4 && rowIds().back() == late && Calls(HostMethod_Notify) == 1; }},
      {ListCmd_SelectAll, "selects every row", {}, [&] { return rows->GetSelectedRows().size() == 4; }},
      {ListCmd_CheckOn, "checks the selected entry", [&] { ClickRow(rows, 1); }, [&] { return CheckOf(open) == 1; }},
      {ListCmd_CheckOff, "unchecks the selected entry", [&] { ClickRow(rows, 1); }, [&] { return CheckOf(open) == 0; }},
      {ListCmd_New, "asks the host for a new entry window", {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_ScheduleEntry); }},
      {ListCmd_Open, "opens the selected entry", [&] { ClickRow(rows, 1); },
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_ScheduleEntry, {uint32_t(open)}); }},
      {ListCmd_Search, "opens the search for schedules", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 2; }},
      {ListCmd_OtherDatabase, "opens the list of the database chosen", [&] { ChooseInNextDatabaseChoice(second); },
       [&] { return LastOpened(HostMethod_OpenListWindow, second, WindowKind_ScheduleList); }},
      {ListCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {ListCmd_ExportSelection, "starts the export wizard for the selection",
       [&] {
         // The export needs a selection, and the wizard's cancelling has to be arranged before the
         // command that brings the wizard up.
         first();
         CancelNextWizard();
       },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {ListCmd_ExportAll, "starts the export wizard for every entry", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {ListCmd_PrintScreen, "prints the window", [&] { PrintTo("screen"); }, [&] { return PrintedPages() == 1; }},
      {ListCmd_PrintDetail, "prints each selected entry on a page",
       [&] {
         // The plain click selects row 0 and the Shift click extends the selection to row 1, so
         // two pages are due. The list print that follows makes no selection of its own and works
         // on what is selected here.
         ClickRow(rows, 0);
         ClickRow(rows, 1, Qt::ShiftModifier);
         PrintTo("detail");
       },
       [&] { return PrintedPages() == 2; }},
      {ListCmd_PrintList, "prints the selection as a list", [&] { PrintTo("list"); }, [&] { return PrintedPages() == 1; }},
      {ListCmd_PutOnBoard, "puts the selected entry on the board", first,
       [&] { return BoardLinks() == std::vector<uint32_t>{uint32_t(done)}; }},
      {ListCmd_SendSelection, "sends the selection", [&] { first(); sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {ListCmd_SendAll, "sends every entry", [&] { sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {ListCmd_SendAllDay, "sends every one-day entry", [&] { sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {ListCmd_SendAllPeriod, "sends every period entry", [&] { sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {ListCmd_Duplicate, "copies the selected entry and opens the copy", first,
       [&] {
         // Five are the checked entry, the open one, the trip, the late one and the copy. The copy
         // is known by the id the host was last asked to open, and its memo must be the
         // original's.
         return Folder(FUKURO_SCHEDULE).size() == 5 && !m_log.opened.empty() && m_log.opened.back().ids.size() == 1 &&
                MemoOf(static_cast<int32_t>(m_log.opened.back().ids[0])) == "済んだ";
       }},
      // The copy stands beside its original (the list is in start order).
      {ListCmd_DeleteSelection, "deletes the selected entry after asking", [&] { ClickRow(rows, rowOf(open)); },
       [&] { return !Exists(open) && Exists(done) && m_boxes.back() == "803"; }},
      {ListCmd_DeleteAll, "deletes every entry after asking", {},
       [&] { return Folder(FUKURO_SCHEDULE).empty() && m_boxes.back() == "885" && rows->GetItemCount() == 0; }},
      {ListCmd_Close, "closes the window", {}, [&, shown = QPointer<QWidget>(frame)] { return m_log.closed == 1 && (shown.isNull() || !shown->isVisible()); }},
  };
  // Help has no viewer on this platform: its item stays greyed.
  userway::ExpectCommandsWork(frame, cases);
}

// Entries entered at 12:30, 12:00, 0:30 and 0:00 of a day, and a trip over
// it, list by their start, one-day and period entries together; one written
// later takes its place when the list is read again (最新の情報に更新).
TEST_F(TamrelCommandTable, TheListShowsEntriesByTheirStart) {
  // The entries are put in out of order, so a list in the order of storing cannot pass. The times
  // 12:30 and 0:30, and 12:00 and 0:00, would also fall together or swap if noon and midnight were
  // mixed up.
  const int32_t half12 = PutDay(CPIMTime(2030, 7, 10, 12, 30, 0), "12:30");
  const int32_t twelve = PutDay(CPIMTime(2030, 7, 10, 12, 0, 0), "12:00");
  const int32_t trip = PutPeriod(CPIMTime(2030, 7, 9, 0, 0, 0), CPIMTime(2030, 7, 11, 0, 0, 0), "出張");
  const int32_t half0 = PutDay(CPIMTime(2030, 7, 10, 0, 30, 0), "0:30");
  const int32_t zero = PutDay(CPIMTime(2030, 7, 10, 0, 0, 0), "0:00");
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, "ScheduleList", "DispStatus", Utf8ToCp932("すべて")));
  QMainWindow* frame = OpenListFrame();
  ASSERT_NE(frame, nullptr);
  CPIMListCtrl* rows = ListViewOf(static_cast<CCommandFrame*>(frame))->List();
  const auto rowIds = [rows] {
    std::vector<int32_t> ids;
    for (int row = 0; row < rows->GetItemCount(); ++row) ids.push_back(rows->GetTipID(row));
    return ids;
  };
  // The trip starts on 9 July, a day before the others, and so comes first although it was stored
  // third.
  EXPECT_EQ(rowIds(), (std::vector<int32_t>{trip, zero, half0, twelve, half12}));
  // Stored behind the open window's back; 6:00 belongs between 0:30 and 12:00, so it must appear
  // in the middle and not at the end.
  const int32_t six = PutDay(CPIMTime(2030, 7, 10, 6, 0, 0), "6:00");
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, ListCmd_Refresh, &why)) << why.toStdString();
  EXPECT_EQ(rowIds(), (std::vector<int32_t>{trip, zero, half0, six, twelve, half12}));
}

// The first table runs on one window from reading to storing. Commands that leave the entry
// unmodified come first, then the memo is edited step by step, the marks are set and cleared
// again, and the link is removed. The store comes last because it closes the window.
TEST_F(TamrelCommandTable, EveryEntryCommandWorksFromTheMenu) {
  const int32_t target = PutDay(CPIMTime(2030, 6, 2, 9, 0, 0), "資料");
  const int32_t id = PutDay(CPIMTime(2030, 6, 1, 9, 0, 0), "会議");
  {
    // The record is read, changed and put back under the folder's lock, and the lock ends with
    // this block, before the window opens the same entry.
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetLinkData(CSelectTips{static_cast<uint32_t>(target)}));
    int32_t same = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &same), KIT_OK);
  }
  QMainWindow* frame = OpenEntryFrame(id);
  ASSERT_NE(frame, nullptr);
  CTamrelView* entry = EntryViewOf(static_cast<CCommandFrame*>(frame));
  // Becomes null when the frame is destroyed, so the checks can ask whether the window is still
  // there without touching a dead pointer.
  QPointer<QWidget> alive = frame;
  CPIMList* links = entry->Links();
  // The link cases click item 0, so the window must show the link before the table starts.
  ASSERT_EQ(links->count(), 1);
  QPlainTextEdit* memo = entry->VisibleForm()->Memo();
  // Selects the link by a click, as the link commands work on the list's selection. The position
  // is worked out at each call, because the view style changes between the cases.
  const auto clickLink = [links] { ClickIn(links->viewport(), links->visualItemRect(links->item(0)).center()); };
  // A click near the right edge of the first line, past the text, puts the caret at the end of
  // that line. That is the end of the memo as long as it has a single line.
  const auto clickMemoEnd = [memo] { ClickIn(memo->viewport(), QPoint(memo->viewport()->width() - 4, 6)); };
  bool dialogSeen = false;
  // The argument is a null pointer that only carries the dialog's type and is never read. The flag
  // is cleared at each call, so the repeat dialog having been seen cannot pass for the alarm
  // dialog. Rejecting the dialog lets the command return with nothing chosen.
  const auto closeNext = [&dialogSeen](auto* typed) {
    dialogSeen = false;
    using Dialog = std::remove_pointer_t<decltype(typed)>;
    WhenModal<Dialog>([&dialogSeen](Dialog* d) {
      dialogSeen = true;
      d->reject();
    });
  };
  int sends = 0;
  const std::vector<userway::CCommandCase> stored = {
      {EntryCmd_New, "asks the host for a new entry window", {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_ScheduleEntry); }},
      {EntryCmd_ShowList, "asks the host for the list", {},
       [&] { return LastOpened(HostMethod_OpenListWindow, m_db, WindowKind_ScheduleList); }},
      {EntryCmd_Search, "opens the search for schedules", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 2; }},
      {EntryCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {EntryCmd_Export, "starts the export wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {EntryCmd_PrintScreen, "prints the window", [&] { PrintTo("entry screen"); }, [&] { return PrintedPages() == 1; }},
      {EntryCmd_PrintDetail, "prints the entry", [&] { PrintTo("entry"); }, [&] { return PrintedPages() == 1; }},
      {EntryCmd_Send, "sends the entry", [&] { sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {EntryCmd_Repeat, "opens the repeat dialog", [&] { closeNext(static_cast<CTamrelRepeatDialog*>(nullptr)); },
       [&] { return dialogSeen && alive && !entry->IsModified(); }},
      {EntryCmd_Alarm, "opens the alarm dialog", [&] { closeNext(static_cast<CTamrelAlarmDialog*>(nullptr)); },
       [&] { return dialogSeen; }},
      {EntryCmd_Refresh, "reads the entry again", {}, [&] { return alive && !entry->IsModified(); }},
      {EntryCmd_OpenLinks, "opens the linked record", clickLink,
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_ScheduleEntry, {uint32_t(target)}); }},
      {EntryCmd_LinksMediumThumbnails, "shows the links as medium thumbnails", clickLink,
       [&] { return links->GetViewStyle() == 100; }},
      {EntryCmd_LinksSmallThumbnails, "shows the links as small thumbnails", clickLink,
       [&] { return links->GetViewStyle() == 0; }},
      {EntryCmd_LinksAsList, "shows the links as a list", clickLink, [&] { return links->GetViewStyle() == 1; }},
      {EntryCmd_Duplicate, "copies the entry and opens the copy", {},
       [&] {
         // Three are the linked entry, this one and the copy. The window must stay open, and the
         // id opened must differ from its own.
         return alive && Folder(FUKURO_DAYSCHEDULE).size() == 3 && !m_log.opened.empty() &&
                m_log.opened.back().kind == WindowKind_ScheduleEntry && m_log.opened.back().ids.size() == 1 &&
                m_log.opened.back().ids[0] != uint32_t(id);
       }},
      {EntryCmd_SelectAll, "selects the whole memo", clickMemoEnd,
       [&] { return memo->textCursor().selectedText() == QStringLiteral("会議"); }},
      {EntryCmd_Copy, "copies the memo's selection", {},
       [&] { return QApplication::clipboard()->text() == QStringLiteral("会議"); }},
      {EntryCmd_Cut, "cuts the memo's selection", {}, [&] { return memo->toPlainText().isEmpty(); }},
      {EntryCmd_Undo, "takes the cut back", {}, [&] { return memo->toPlainText() == QStringLiteral("会議"); }},
      {EntryCmd_Paste, "pastes into the memo",
       [&] {
         // The clipboard still holds the text that was cut, so it is replaced first. The click
         // drops any selection and sets the caret at the end, so the paste adds to 会議 and gives
         // 会議室 instead of replacing it.
         QApplication::clipboard()->setText(QStringLiteral("室"));
         clickMemoEnd();
       },
       [&] { return memo->toPlainText() == QStringLiteral("会議室"); }},
      {EntryCmd_CheckOn, "checks the entry", {}, [&] { return entry->CheckBox()->isChecked(); }},
      {EntryCmd_CheckOff, "unchecks the entry", {}, [&] { return !entry->CheckBox()->isChecked(); }},
      {EntryCmd_SecretOn, "marks the entry secret", {}, [&] { return entry->Entry().secret != 0; }},
      {EntryCmd_SecretOff, "clears the secret mark", {}, [&] { return entry->Entry().secret == 0; }},
      {EntryCmd_PendingOn, "marks the entry pending", {}, [&] { return entry->Entry().pending != 0; }},
      {EntryCmd_PendingOff, "clears the pending mark", {}, [&] { return entry->Entry().pending == 0; }},
      {EntryCmd_RemoveLinks, "removes the selected link", clickLink, [&] { return links->count() == 0; }},
      {EntryCmd_Store, "stores the entry and closes the window", {},
       [&] {
         // Reads the record through another connection to see that the pasted text and the removed
         // link were both stored. An unreadable record would leave the link list empty too, but
         // the comparison of the memo then fails.
         CULDAObj other;
         other.Init(nullptr);
         CSelectTips stillLinked;
         if (other.GetTip(m_db, 0, id) == KIT_OK) other.GetLinkData(stillLinked);
         return (!alive || !alive->isVisible()) && MemoOf(id) == "会議室" && stillLinked.IsEmpty();
       }},
  };
  userway::ExpectCommandsWork(frame, stored);

  // Put on the board, and delete, each close a window of a stored entry.
  QMainWindow* board = OpenEntryFrame(id);
  // Each command that closes its window needs a fresh one. The entry is still stored after going
  // on the board, so the same id serves for the delete below.
  ASSERT_NE(board, nullptr);
  userway::ExpectCommandsWork(board, {{EntryCmd_PutOnBoard, "puts the entry on the board and closes", {},
                                       [&] { return BoardLinks() == std::vector<uint32_t>{uint32_t(id)}; }}});
  QMainWindow* doomed = OpenEntryFrame(id);
  ASSERT_NE(doomed, nullptr);
  // The number of the last box shows that the question was put, and the missing record that the
  // delete went through.
  userway::ExpectCommandsWork(doomed, {{EntryCmd_Delete, "deletes the entry after asking", {},
                                        [&] { return !Exists(id) && m_boxes.back() == "852"; }}});

  // A new entry changes its mode, and closing it unsaved asks first.
  QMainWindow* fresh = OpenEntryFrame(0);
  ASSERT_NE(fresh, nullptr);
  // Id 0 gave a new entry, the kind on which the mode commands are tried. They are checked in the
  // entry itself, first to a period and then back to one day.
  CTamrelView* newEntry = EntryViewOf(static_cast<CCommandFrame*>(fresh));
  userway::ExpectCommandsWork(
      fresh, {{EntryCmd_PeriodMode, "switches to a period entry", {}, [&] { return newEntry->Entry().IsPeriod(); }},
              {EntryCmd_DayMode, "switches back to a one-day entry", {}, [&] { return !newEntry->Entry().IsPeriod(); }},
              {EntryCmd_Close, "asks before closing an unsaved entry, and No closes it",
               [&] {
                 // Answers No to box 850 and OK to any other. It is set only here, so the cases
                 // before this one run with the answers in force until then.
                 m_answer = [](const CBoxRequest& r) { return r.number == 850 ? IDNO : IDOK; };
                 // The form is asked for now and not kept from earlier, because the mode commands
                 // swap the visible one. The typed letter marks the entry modified; without a
                 // change there would be no question on closing.
                 ClickIn(newEntry->VisibleForm()->Memo()->viewport());
                 userway::PressKeys(fresh, QKeySequence(Qt::Key_A));
               },
               [&, shown = QPointer<QWidget>(fresh)] { return m_boxes.back() == "850" && (shown.isNull() || !shown->isVisible()); }}});
}

// Typed line breaks reach the record as CR LF, as imported texts hold
// them; a stored CR LF memo edited and stored again keeps its breaks.
TEST_F(TamrelCommandTable, ATypedMemoIsStoredWithCrLfBreaks) {
  // Stored with an empty memo first; the text with its break is then written straight into the
  // record, so its bytes are exactly those given.
  const int32_t imported = PutDay(CPIMTime(2030, 7, 1, 9, 0, 0), "");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, imported), KIT_OK);
    ASSERT_TRUE(m_obj.SetMemo("one\r\ntwo"));
    int32_t same = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &same), KIT_OK);
  }
  // An id of 0 stands for a new entry. The stored memo one CR LF two gets Enter and x, and must
  // come back with two CR LF breaks: the old one neither doubled nor cut to a bare LF. The new
  // entry gets ab, Enter, cd and must hold one CR LF.
  struct Case {
    int32_t id;
    const char* typed;  // after a click at the memo's end
    std::string stored;
  } cases[] = {{imported, "\nx", "one\r\ntwo\r\nx"}, {0, "ab\ncd", "ab\r\ncd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A new entry takes its day from the host, here 2 July 2030; for the stored one the property
    // is set to 0.
    m_log.props[HostProp_StartDate] = c.id ? 0 : 20300702;
    QMainWindow* frame = OpenEntryFrame(c.id);
    ASSERT_NE(frame, nullptr);
    CTamrelView* entry = EntryViewOf(static_cast<CCommandFrame*>(frame));
    QPlainTextEdit* memo = entry->VisibleForm()->Memo();
    // The click gives the memo the keyboard, and Ctrl+End then puts the caret behind the last line
    // however many lines there are.
    ClickIn(memo->viewport(), QPoint(memo->viewport()->width() - 4, memo->viewport()->height() - 4));
    userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_End));
    for (const char* k = c.typed; *k; ++k)
      userway::PressKeys(frame, *k == '\n' ? QKeySequence(Qt::Key_Return) : QKeySequence(QString(QChar(*k))));
    // The ids are noted just before storing, because a new entry gets its id only then and is
    // found as the one that was not there before.
    const std::vector<uint32_t> before = Folder(FUKURO_DAYSCHEDULE);
    ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_S)));
    int32_t id = c.id;
    if (!id) {
      for (uint32_t now : Folder(FUKURO_DAYSCHEDULE))
        if (std::find(before.begin(), before.end(), now) == before.end()) id = static_cast<int32_t>(now);
    }
    // The id is still 0 when the store added no record, so the test stops here and does not read a
    // record that does not exist.
    ASSERT_NE(id, 0) << "stored";
    EXPECT_EQ(RawMemoOf(id), c.stored);
  }
}

}  // namespace
}  // namespace tamreltest
