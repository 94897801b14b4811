// The schedule list and entry windows driven as a person would, with what
// they show and what reached the database checked from outside.
#include "CloseDuringBox.h"
#include "ListTicks.h"
#include "CommandFrame.h"
#include "DocTipTreat.h"
#include "FailedDelete.h"
#include "HeldDatabase.h"
#include "ExportChoices.h"
#include "ExportDialog.h"
#include "HostIds.h"
#include "ListWork.h"
#include "ModuleWindows.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMList.h"
#include "PIMDataObject.h"
#include "PIMDropSource.h"
#include "PIMListCtrl.h"
#include "PIMListReader.h"
#include "PIMListWaitBox.h"
#include "PIMTimeBarWindow.h"
#include "PIMToolBar.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "RecordRemoval.h"
#include "RemovalGate.h"
#include "Sql.h"
#include "WholeSelection.h"
#include "WindowMessages.h"
#include "TamrelAlarmDialog.h"
#include "TamrelCommands.h"
#include "TamrelEntryForm.h"
#include "TamrelFrames.h"
#include "TamrelListView.h"
#include "TamrelRepeatDialog.h"
#include "TamrelTestHost.h"
#include "TamrelView.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "VAVARaraze.h"
#include "WaitFor.h"
#include "WhenModal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QTableView>
#include <QWizard>

#include <QAbstractItemView>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

namespace tamreltest {
namespace {

// Drives the schedule list and the entry window through clicks, keys, menu commands and window
// messages, then compares rows, fields and stored records. The fixture opens both windows over the
// test database; m_answer decides what a message box returns, m_boxes keeps the numbers of the
// boxes shown and m_log what the windows asked of the host. Stored results are mostly read through
// a second database object, so a value merely held in m_obj cannot pass. A command that opens a
// modal window returns after that window closes, so its handler has to be queued before the
// command runs. Later fixtures add a Send To folder, a list of 1200 entries and one of 200000
// whose reading can be held back.
class TamrelWindow : public korvtest::ModuleWindows<TamrelDb> {
 protected:
  // Entries and a stored filter have to be in place before this call, since the list takes both as
  // it opens.
  CTamrelListView* OpenList() { return OpenWindow(NewTamrelListFrame, ListViewOf); }
  // An id of 0 opens the window for a new entry. The result is null when no window opened, which
  // one test below expects for a deleted record.
  CTamrelView* OpenEntry(int32_t id) { return OpenRecord(id, NewTamrelFrame, EntryViewOf); }
  // A one-day entry linked to target, opened, with its link list's first
  // row opened by the Enter key as a person does.
  CTamrelView* OpenEntryAndItsLink(uint32_t target, int32_t* entryId = nullptr) {
    // The link goes in with a second write, since PutDay has no parameter for it. The entry is
    // read into m_obj, given the link there and put back under the lock, and the inner block ends
    // the lock before the window opens.
    const int32_t id = PutDay(CPIMTime(2030, 8, 1, 9, 0, 0), "会議");
    if (entryId) *entryId = id;
    {
      CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
      EXPECT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
      EXPECT_TRUE(m_obj.SetLinkData(CSelectTips{target}));
      int32_t same = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &same), KIT_OK);
    }
    CTamrelView* entry = OpenEntry(id);
    if (!entry) return nullptr;
    CPIMList* links = entry->Links();
    EXPECT_EQ(links->count(), 1);
    // Enter acts on the current row of the focused list, so both have to be set before the key is
    // sent.
    links->setFocus();
    links->setCurrentRow(0);
    QTest::keyClick(links, Qt::Key_Return);
    return entry;
  }
  static std::string RowText(CTamrelListView* v, int row, int column) {
    CPIMListCtrl::CPIMListCtrlDataType d;
    if (!v->List()->GetData(row, &d)) return "<none>";
    return Cp932ToUtf8(d.m_texts[static_cast<size_t>(column)]);
  }
  // Appends to what the field holds: Ctrl+End goes to the end first, so typing "A" into a memo
  // reading "元" gives "元A". Tests of edits to stored entries rely on this.
  static void Type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    // Kana and kanji arrive as typed text, as an input method hands them on.
    for (const QChar c : text) {
      // ASCII characters have keys of their own to click. The others are sent as a key event that
      // carries the character as its text with an unknown key code.
      if (c.unicode() < 0x80)
        QTest::keyClick(w, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  // Searches the visible form alone, because the one-day and the period form both have fields of
  // the same names, and a search from the view could find the hidden one.
  static QLineEdit* Field(CTamrelView* v, const char* name) {
    return v->VisibleForm()->findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  static QComboBox* DateBox(QWidget* form, const char* name) {
    return form->findChild<QComboBox*>(QString::fromLatin1(name));
  }
  // Opens a date box's calendar with a click, as a person does.
  static QCalendarWidget* OpenCalendar(QWidget* form, const char* name) {
    QComboBox* box = DateBox(form, name);
    if (!box) return nullptr;
    QTest::mouseClick(box, Qt::LeftButton);
    // The calendar lives in a popup window of its own, not below the form, so it is reached
    // through the active popup. Null comes back when the box is missing or the click opened no
    // calendar.
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->findChild<QCalendarWidget*>() : nullptr;
  }
  // Moves the calendar's selection to day and takes it with Enter.
  static void PickDay(QCalendarWidget* calendar, QDate day) {
    // The page is turned to the month before the day is selected. Enter goes to the calendar's
    // inner table, which is the widget that takes its keys.
    calendar->setCurrentPage(day.year(), day.month());
    calendar->setSelectedDate(day);
    QTest::keyClick(calendar->findChild<QAbstractItemView*>(), Qt::Key_Return);
  }
  // Writes a day in the format a date box shows. The result is in the suite's encoding, so tests
  // pass the box's text through ToCp932 before comparing.
  static std::string DateShown(const CPIMTime& day) { return day.Format("%PIMDATE"); }
  // The entry window's command through its frame, as the menu or key does.
  static bool Run(CTamrelView* v, UINT id) { return static_cast<CCommandFrame*>(v->parentWidget())->RunCommand(id); }
};

// The host learns which of its windows the user works in: each frame says
// so when it becomes active.
TEST_F(TamrelWindow, EachFrameTellsTheHostWhenItBecomesActive) {
  const auto activations = [this] {
    return std::count(m_log.methods.begin(), m_log.methods.end(), static_cast<int32_t>(HostMethod_Activated));
  };
  CTamrelListView* list = OpenList();
  ASSERT_TRUE(list);
  CTamrelView* entry = OpenEntry(0);
  ASSERT_TRUE(entry);
  // The list comes twice: going back to a window that was active before has to be told to the host
  // as well.
  for (QWidget* frame : {list->window(), entry->window(), list->window()}) {
    const auto before = activations();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // More notices than before are enough; the exact number is left open because a window may be
    // activated more than once on its way to the front.
    EXPECT_GT(activations(), before) << frame->windowTitle().toStdString();
  }
}

TEST_F(TamrelWindow, ListShowsTheEntriesOfTheStoredFilter) {
  const int32_t a = PutDay(CPIMTime(1998, 5, 6, 9, 5, 0), "朝会", 1);
  const int32_t b = PutDay(CPIMTime(1998, 5, 7, 10, 0, 0), "打合せ", 0);
  // "未チェック" is what filter 0 (checked entries) is stored as.
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, "ScheduleList", "DispStatus", Utf8ToCp932("未チェック")));
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  // Filter 0 takes checked entries, so of the two stored ones the list shows a and leaves b out.
  EXPECT_EQ(list->Filter(), 0);
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  EXPECT_EQ(list->List()->GetTipID(0), a);
  // A one-day row shows its start and a dash. The end at 10:05 that PutDay stores is not part of
  // the text.
  EXPECT_EQ(RowText(list, 0, 2), "98/05/06 09:05-");
  EXPECT_EQ(RowText(list, 0, 3), "朝会");

  // "すべて" in the combo box shows both and is stored.
  list->FilterBox()->setFocus();
  QTest::keyClick(list->FilterBox(), Qt::Key_Down);
  // Two steps down, from filter 0 past 1 to 2. The list follows without a further command.
  QTest::keyClick(list->FilterBox(), Qt::Key_Down);
  ASSERT_EQ(list->Filter(), 2);
  EXPECT_EQ(list->List()->GetItemCount(), 2);
  EXPECT_EQ(list->List()->GetTipID(1), b);
  std::string stored;
  // A fresh database object reads the setting back, which shows that the choice reached the
  // database and not just the list's memory.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_TRUE(other.EstFileReadStr(m_db, "ScheduleList", "DispStatus", "", stored));
  EXPECT_EQ(Cp932ToUtf8(stored), "すべて");
}

TEST_F(TamrelWindow, MissingFilterTextBecomesAllAndIsStored) {
  // No DispStatus has been written for this database, so the list has to fall back to filter 2 and
  // store that text itself.
  PutDay(CPIMTime(2000, 1, 1, 9, 0, 0), "x");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Filter(), 2);
  std::string stored;
  ASSERT_TRUE(m_obj.EstFileReadStr(m_db, "ScheduleList", "DispStatus", "", stored));
  EXPECT_EQ(Cp932ToUtf8(stored), "すべて");
}

// The commands over a whole selection of many entries run behind the wait
// box, which answers from the first entry on and all along (the copies were
// a commit an entry with the wait cursor alone, the checks and the board
// one write an entry, the send's read of every entry none better). 中止
// leaves the entries as they were and sends nothing; left alone, each
// command lands whole.
TEST_F(TamrelWindow, CommandsOverAWholeSelectionRunBehindTheWaitBox) {
  constexpr int kMany = 20000;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, kMany, [](int i) {
              korvfill::CScheduleFields f;
              // The remainder by 28 keeps the day between 1 and 28 however many entries are made,
              // so the dates are valid.
              f.start = CPIMTime(2030, 8, 1 + i % 28, 9, 0, 0);
              f.end = f.start;
              f.memo = "e";
              return f;
            }),
            KIT_OK);
  // A target that takes a send.
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  m_answer = korvtest::NoManyWindows;
  std::vector<korvtest::CSelectionCommand> rows = korvtest::MarksBoardAndCopy(
      {list->List(), ListCmd_CheckOn, ListCmd_CheckOff, ListCmd_PutOnBoard, ListCmd_Duplicate,
       m_db, FUKURO_SCHEDULE, kMany, [&] { return Folder(FUKURO_SCHEDULE).size(); },
       [&] { return BoardLinks(); }, &m_boxes, "761"});
  rows.push_back(korvtest::SendAllRow(ListCmd_SendAll, &m_log, 2 * kMany));
  // The callback empties m_boxes, so box numbers left by an earlier command are not taken for
  // those of a later one.
  korvtest::RunOverWholeSelection(list->List(), rows, [&] { m_boxes.clear(); });
  m_answer = nullptr;
}

TEST_F(TamrelWindow, CheckFromTheListWritesAndLeavesTheUncheckedFilter) {
  const int32_t id = PutDay(CPIMTime(2000, 1, 1, 9, 0, 0), "x", 0);
  // This text stands for filter 1, which lists unchecked entries despite its wording. The entry is
  // therefore in the list at first and drops out once it is checked.
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, "ScheduleList", "DispStatus", Utf8ToCp932("チェック済み")));
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  list->List()->SetCurSel(0);
  list->OnCommand(ListCmd_CheckOn);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
  // Starts at the value the entry had before, so the 1 expected below has to come from the stored
  // record.
  int check = 0;
  ASSERT_TRUE(other.GetCheck(&check));
  EXPECT_EQ(check, 1);
  EXPECT_EQ(list->List()->GetItemCount(), 0);
}

TEST_F(TamrelWindow, DeleteFromTheListTakesTheAlarmReferenceWithTheRecord) {
  const int32_t keep = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "keep", 0, 1);
  const int32_t gone = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "gone", 0, 1);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  // Rows follow the start times, so row 1 is the entry of 2 January, the one to go.
  list->List()->SetCurSel(1);
  QTest::keyClick(list->List()->GetView(), Qt::Key_Delete);
  // With no m_answer set the question gets its default answer, which lets the delete go ahead.
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"803"}));
  EXPECT_FALSE(Exists(gone));
  EXPECT_TRUE(Exists(keep));
  // The alarm folder is compared whole: the deleted entry's reference must be gone and the other
  // entry's must still be there.
  EXPECT_EQ(Folder(FUKURO_ALARM), (std::vector<uint32_t>{static_cast<uint32_t>(keep)}));
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  EXPECT_EQ(list->List()->GetTipID(0), keep);
}

// One-day and period entries go in one batch: a delete whose batch cannot
// land is told, and every entry stays with its alarm, as the list shows.
TEST_F(TamrelWindow, ADeleteThatFailsLeavesEveryEntryAndTheListAsTheFolderIs) {
  PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a");
  const int32_t alarmed = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "b", 0, 1);
  korvfill::CScheduleFields f;
  // A period entry joins the two one-day entries so that the selection covers both folders. One
  // alarm among the three shows whether references are kept when the delete fails.
  f.kind = TIPFLAG_PERIODSCHEDULE;
  f.start = CPIMTime(2030, 1, 3, 0, 0, 0);
  f.end = CPIMTime(2030, 1, 5, 0, 0, 0);
  f.timeMode = 1;
  f.memo = "p";
  std::vector<int32_t> periods;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, 1, korvfill::Same(f), &periods), KIT_OK);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 3);
  // Taken before the command, so the check afterwards covers which entries are stored and their
  // order too.
  const std::vector<uint32_t> stored = Folder(FUKURO_SCHEDULE);
  CCommandFrame* frame = FrameOf(list);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, ListCmd_SelectAll, &why)) << why.toStdString();
  // The commit is made to fail from inside the question, at the last moment before the delete
  // runs. Armed earlier, the fault could hit a commit made while the list opens or the selection
  // changes.
  m_answer = [](const CBoxRequest& r) {
    if (r.number == 803) SqlFaults::FailCommit(1);
    return r.type & MB_YESNO ? IDYES : r.defaultButton;
  };
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, ListCmd_DeleteSelection, &why)) << why.toStdString();
  // The fault is cleared before the folders are read, so the checks below run against a working
  // database.
  SqlFaults::Clear();
  // The question first, then the failure notice. A success with no second box, or a failure told
  // twice, would both show here.
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"803", "784"}));
  EXPECT_EQ(Folder(FUKURO_SCHEDULE), stored);
  EXPECT_EQ(Folder(FUKURO_ALARM), std::vector<uint32_t>{static_cast<uint32_t>(alarmed)});
  EXPECT_EQ(list->List()->GetItemCount(), 3);
}

TEST_F(TamrelWindow, DragFromTheListOffersTheSelectedEntries) {
  PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a");
  PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "b");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  list->List()->SetCurSel(1);
  const uint32_t picked = static_cast<uint32_t>(list->List()->GetTipID(1));
  std::vector<uint32_t> offered;
  // Stands in for the real drag loop, which would wait for the mouse. It notes the records on
  // offer and answers that nothing was dropped.
  CPIMDropSource::SetDragRunner([&offered](CPIMDataObject* data, uint32_t) -> uint32_t {
    const CSelectTips tips = data->Shared()->Tips();
    for (int i = 0; i < tips.GetSize(); ++i) offered.push_back(tips.GetAt(i));
    return DROPEFFECT_NONE;
  });
  // Cast to QWidget* before the pointer becomes a plain number: the address of a base class part
  // can differ from that of the whole object, and the message carries a bare address.
  const auto fromList = reinterpret_cast<WPARAM>(static_cast<QWidget*>(list->List()));
  // The message names the widget the drag began in. With the view's own list the drag runs and
  // gives 0; with no widget it is refused with -1 and adds nothing to offered.
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[43]), fromList, 0), 0);
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[43]), 0, 0), -1);  // not the view's list
  // The runner holds a reference to the local vector, so it has to be taken out before the test
  // returns.
  CPIMDropSource::SetDragRunner(nullptr);
  EXPECT_EQ(offered, (std::vector<uint32_t>{picked}));
}

TEST_F(TamrelWindow, DeleteAnsweredNoKeepsEverything) {
  const int32_t id = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "x");
  // Refuses the question. The entry and its row must both be there afterwards.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  list->List()->SetCurSel(0);
  list->OnCommand(ListCmd_DeleteSelection);
  EXPECT_TRUE(Exists(id));
  EXPECT_EQ(list->List()->GetItemCount(), 1);
}

TEST_F(TamrelWindow, DuplicateFromTheListOpensTheUncheckedCopy) {
  const int32_t id = PutDay(CPIMTime(2030, 6, 1, 9, 0, 0), "写す", 1);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  list->List()->SetCurSel(0);
  list->OnCommand(ListCmd_Duplicate);
  const auto ids = Folder(FUKURO_DAYSCHEDULE);
  ASSERT_EQ(ids.size(), 2u);
  // The folder now holds the original and the copy in an order the test does not rely on; the copy
  // is the id that is not the original's.
  const auto copy = static_cast<int32_t>(ids[0] == static_cast<uint32_t>(id) ? ids[1] : ids[0]);
  EXPECT_EQ(MemoOf(copy), "写す");
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, 0, copy), KIT_OK);
  // Starts at 1, the original's state, so the 0 below must have been read from the copy.
  int check = 1;
  ASSERT_TRUE(other.GetCheck(&check));
  EXPECT_EQ(check, 0);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, 7);
  // The host is asked for one window, on the copy; the original is not opened again.
  EXPECT_EQ(m_log.opened[0].ids, (std::vector<uint32_t>{static_cast<uint32_t>(copy)}));
  EXPECT_EQ(list->List()->GetItemCount(), 2);
}

// 複製 while another program holds the database, from the list and from the
// entry window: the copy is said to have failed, with its cause, never as a
// failed read (「データの読み込みに失敗しました」), and nothing is stored;
// once that program lets go, the same command copies.
TEST_F(TamrelWindow, ACopyWhileAnotherProgramHoldsTheDatabaseSaysTheCopyFailed) {
  const int32_t id = PutDay(CPIMTime(2030, 6, 1, 9, 0, 0), "写す", 0);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  QString why;
  // The second way leaves an entry window in front, and a click at the list would then not reach
  // it. The list is raised and activated first each time its row is clicked.
  const auto selectFirst = [&] {
    FrameOf(list)->raise();  // the list is brought before the entry window
    FrameOf(list)->activateWindow();
    QAbstractItemView* view = list->List()->GetView();
    const QRect cell = view->visualRect(view->model()->index(0, 3));
    ASSERT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  };
  // The bodies use ASSERT macros, which return from the function they stand in. A failed one
  // therefore ends the lambda alone, and the loop below still goes on to its own checks.
  struct Way {
    const char* name;
    std::function<void()> copy;
  } ways[] = {
      {"the list",
       [&] {
         selectFirst();
         ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(list), ListCmd_Duplicate, &why)) << why.toStdString();
       }},
      {"the entry window",
       [&] {
         CTamrelView* entry = OpenEntry(id);
         ASSERT_NE(entry, nullptr);
         ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(entry), EntryCmd_Duplicate, &why)) << why.toStdString();
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    m_boxes.clear();
    {
      // The hold is taken through the memo folder while the copy belongs in the one-day folder, so
      // what stops the copy is the database being held, not its own folder being busy.
      korvtest::CHeldDatabase other(m_db, FUKURO_MEMO);
      ASSERT_TRUE(other.Holding());
      w.copy();
      // A single box, the one for a failed copy. A failed read told in its place or in addition
      // would break this comparison.
      EXPECT_EQ(m_boxes, std::vector<std::string>{"761"});
      EXPECT_EQ(Folder(FUKURO_DAYSCHEDULE).size(), 1u);
      // Let go explicitly so that the release itself is checked, and before the same command is
      // tried again.
      ASSERT_TRUE(other.LetGo());
    }
    m_boxes.clear();
    // The same steps with the hold gone: no box appears and the folder grows from one entry to
    // two.
    w.copy();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(Folder(FUKURO_DAYSCHEDULE).size(), 2u);
    // The copy goes again, for the next way.
    for (uint32_t made : Folder(FUKURO_DAYSCHEDULE)) {
      // The count has to start at one again for the next way, so the copy is removed and the
      // original kept.
      if (made != uint32_t(id)) {
        ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{made}), KIT_OK);
      }
    }
  }
}

TEST_F(TamrelWindow, NewEntryStoredReachesTheDatabaseAndTheList) {
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->List()->GetItemCount(), 0);
  CTamrelView* entry = OpenEntry(0);
  ASSERT_NE(entry, nullptr);
  // A QPointer turns null when its window is destroyed. Storing closes this window, and the wait
  // below has to tell a closed window from a dangling address.
  QPointer<QWidget> frame = entry->parentWidget();
  QCalendarWidget* calendar = OpenCalendar(entry->VisibleForm(), "startDate");
  ASSERT_NE(calendar, nullptr);
  PickDay(calendar, QDate(2030, 4, 1));
  EXPECT_FALSE(calendar->isVisible());
  EXPECT_EQ(ToCp932(DateBox(entry->VisibleForm(), "startDate")->currentText()), DateShown(CPIMTime(2030, 4, 1, 0, 0, 0)));
  // The bar moves to the picked day.
  EXPECT_EQ(entry->VisibleForm()->TimeBar()->GetDate().Format("%Y%m%d"), "20300401");
  ASSERT_TRUE(entry->IsModified());
  // A single digit leaves the focus in the hour field; the minute is then typed into its own field
  // by name.
  Type(Field(entry, "startHour"), QStringLiteral("9"));
  Type(Field(entry, "startMinute"), QStringLiteral("30"));
  Type(entry->VisibleForm()->Memo(), QStringLiteral("歯医者"));
  ASSERT_TRUE(entry->IsModified());
  // Ctrl+S is a shortcut of the window, and shortcuts are taken in the active window, so the frame
  // has to be active before the key is sent.
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(entry->VisibleForm()->Memo(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(m_boxes.empty());
  // Either state counts as closed, since the frame may be hidden some time before it is deleted.
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  const auto ids = Folder(FUKURO_DAYSCHEDULE);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(MemoOf(static_cast<int32_t>(ids[0])), "歯医者");
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, 0, static_cast<int32_t>(ids[0])), KIT_OK);
  CPIMTime start;
  int mode = 0;
  ASSERT_TRUE(other.GetStartTime(start, &mode));
  EXPECT_EQ(start.Format("%Y%m%d%H%M"), "203004010930");
  // Mode 2 means that the start carries a time of day, so the 9 and 30 were stored as a time and
  // not dropped to a bare date.
  EXPECT_EQ(mode, 2);
  // The new record's id is also noted by the host under property 11.
  EXPECT_EQ(m_log.props[11], static_cast<int32_t>(ids[0]));
  // The list hears of it through the change notice.
  ASSERT_TRUE(WaitFor([&] { return list->List()->GetItemCount() == 1; }));
  EXPECT_EQ(RowText(list, 0, 3), "歯医者");
}

TEST_F(TamrelWindow, StoreRefusedByValidationKeepsTheWindow) {
  CTamrelView* entry = OpenEntry(0);
  ASSERT_NE(entry, nullptr);
  QPointer<QWidget> frame = entry->parentWidget();
  // An end time with no start time is the refusal the rules number 101. The date is already filled
  // in and the memo is typed, so no other rule is broken.
  Type(Field(entry, "endHour"), QStringLiteral("10"));
  Type(Field(entry, "endMinute"), QStringLiteral("00"));
  Type(entry->VisibleForm()->Memo(), QStringLiteral("x"));
  EXPECT_TRUE(Run(entry, EntryCmd_Store));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"101"}));
  // Refused input must not cost the user the text: the window stays, and the folder stays empty.
  EXPECT_TRUE(frame && frame->isVisible());
  EXPECT_TRUE(Folder(FUKURO_DAYSCHEDULE).empty());
}

TEST_F(TamrelWindow, ANewEntryStartsAtTheSuitesCurrentDate) {
  // A date far from the computer's own, so a form that used the real day instead would be noticed.
  GetPartsApp()->SetCurrentDate(CPIMTime(2031, 3, 4, 0, 0, 0));
  CTamrelView* entry = OpenEntry(0);
  // Put back at once, before the first assertion that could end the test early, so that the
  // changed date does not leak into other tests.
  GetPartsApp()->SetCurrentDate(CPIMTime(int64_t{0}));
  ASSERT_NE(entry, nullptr);
  const std::string shown = DateShown(CPIMTime(2031, 3, 4, 0, 0, 0));
  // Found by name because this form is hidden while the one-day form shows. Both forms have to be
  // preset, since the user may switch between them.
  auto* period = entry->findChild<CTamrelEntryForm*>(QStringLiteral("periodForm"));
  ASSERT_NE(period, nullptr);
  for (QComboBox* box : {DateBox(entry->VisibleForm(), "startDate"), DateBox(period, "startDate"), DateBox(period, "endDate")}) {
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ToCp932(box->currentText()), shown);
  }
  EXPECT_EQ(entry->VisibleForm()->TimeBar()->GetDate().Format("%Y%m%d"), "20310304");
  // Filling in the presets must not count as an edit, or an untouched new window would ask about
  // changes when it closes.
  EXPECT_FALSE(entry->IsModified());
}

TEST_F(TamrelWindow, AClearedDateRefusesTheStore) {
  CTamrelView* entry = OpenEntry(0);
  ASSERT_NE(entry, nullptr);
  QPointer<QWidget> frame = entry->parentWidget();
  // With a memo typed, the missing date is the one thing left for the store to refuse.
  Type(entry->VisibleForm()->Memo(), QStringLiteral("x"));
  QCalendarWidget* calendar = OpenCalendar(entry->VisibleForm(), "startDate");
  ASSERT_NE(calendar, nullptr);
  // The button belongs to the popup around the calendar, not to the calendar itself, so the search
  // starts one level up.
  auto* clear = calendar->parentWidget()->findChild<QPushButton*>();
  ASSERT_TRUE(clear && clear->isVisible());
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_TRUE(DateBox(entry->VisibleForm(), "startDate")->currentText().isEmpty());
  EXPECT_TRUE(Run(entry, EntryCmd_Store));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"808"}));
  EXPECT_TRUE(frame && frame->isVisible());
  EXPECT_TRUE(Folder(FUKURO_DAYSCHEDULE).empty());
}

TEST_F(TamrelWindow, ADayTheCalendarRefusesIsToldAndTheDateStays) {
  const int32_t id = PutDay(CPIMTime(2030, 7, 1, 9, 0, 0), "x");
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  size_t statesAtBox = 0;
  // Notes how many UI states had been sent at the moment the box appears. That is the only way to
  // place the box between the two states checked below.
  m_answer = [&](const CBoxRequest& r) {
    statesAtBox = m_log.uiStates.size();
    return r.defaultButton;
  };
  m_log.uiStates.clear();
  QCalendarWidget* calendar = OpenCalendar(entry->VisibleForm(), "startDate");
  ASSERT_NE(calendar, nullptr);
  // A day after 2099, which the window answers with box 847 instead of taking it.
  PickDay(calendar, QDate(2100, 1, 1));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"847"}));
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
  // One state had been sent when the box came up, the 0, and the 1 followed it. The host's windows
  // are thus switched off before the box and on again after it.
  EXPECT_EQ(statesAtBox, 1u);
  EXPECT_EQ(ToCp932(DateBox(entry->VisibleForm(), "startDate")->currentText()), DateShown(CPIMTime(2030, 7, 1, 0, 0, 0)));
  EXPECT_EQ(entry->VisibleForm()->TimeBar()->GetDate().Format("%Y%m%d"), "20300701");
  EXPECT_FALSE(entry->IsModified());
  // The focus ends on the view, not in the closed calendar or the date box.
  EXPECT_EQ(entry->window()->focusWidget(), entry);
  // The text in the box could be right while the form holds another day, so the value a store
  // would use is read as well.
  const CEntryInput in = entry->VisibleForm()->Read();
  EXPECT_TRUE(in.hasStartDate);
  EXPECT_EQ(in.startDate.Format("%Y%m%d"), "20300701");
}

TEST_F(TamrelWindow, TheMemoStopsAtItsLimit) {
  CTamrelView* entry = OpenEntry(0);
  ASSERT_NE(entry, nullptr);
  QPlainTextEdit* memo = entry->VisibleForm()->Memo();
  // Two short of the limit. Of the four characters typed next the two kanji fill it up to 8192,
  // and "ab" is dropped. The limit counts characters, so a kanji takes one place like a letter.
  memo->setPlainText(QString(8190, QLatin1Char('a')));
  Type(memo, QStringLiteral("漢字ab"));
  EXPECT_EQ(memo->toPlainText().size(), 8192);
  EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("a漢字")));
  // A paste keeps only what fits: here nothing.
  QApplication::clipboard()->setText(QStringLiteral("貼り付け"));
  memo->paste();
  EXPECT_EQ(memo->toPlainText().size(), 8192);
  // Room made by a deletion takes as much as fits.
  QTest::keyClick(memo, Qt::Key_Backspace);
  // Two places are free again, so of the four characters on the clipboard the first two go in and
  // the rest is cut off.
  QTest::keyClick(memo, Qt::Key_Backspace);
  memo->paste();
  EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("a貼り")));
}

TEST_F(TamrelWindow, ConcurrentEditIsAskedAndNotOverwritten) {
  const int32_t id = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "元");
  // Both windows are opened before either edits, so both start from the same stored version.
  CTamrelView* a = OpenEntry(id);
  CTamrelView* b = OpenEntry(id);
  ASSERT_TRUE(a && b);
  // B is edited before A stores. The change notice then finds B with unsaved text, which it must
  // leave alone.
  Type(b->VisibleForm()->Memo(), QStringLiteral("B"));
  Type(a->VisibleForm()->Memo(), QStringLiteral("A"));
  ASSERT_TRUE(Run(a, EntryCmd_Store));
  EXPECT_EQ(MemoOf(id), "元A");
  // Lets the change notice reach B. Without it the check below would pass simply because B had not
  // heard of the change yet.
  QApplication::processEvents();
  // B still shows its own edit, and its store is asked about.
  EXPECT_EQ(b->VisibleForm()->MemoText(), QStringLiteral("元B"));
  m_answer = [](const CBoxRequest&) { return IDNO; };
  QPointer<QWidget> frameB = b->parentWidget();
  // The command itself succeeds although the user declines; the refusal shows in the stored memo
  // and in the window staying open.
  ASSERT_TRUE(Run(b, EntryCmd_Store));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kBoxOverwriteChanged)}));
  EXPECT_EQ(MemoOf(id), "元A");
  ASSERT_TRUE(frameB && frameB->isVisible());
  EXPECT_EQ(b->VisibleForm()->MemoText(), QStringLiteral("元B"));
  // Yes writes over it.
  m_answer = nullptr;
  // The answer is back to the default, which is to overwrite, so B's version replaces A's as a
  // whole: "元B", with nothing of "元A" left.
  ASSERT_TRUE(Run(b, EntryCmd_Store));
  EXPECT_EQ(MemoOf(id), "元B");
}

// The host asks for an entry another program deleted: the box says so, and
// no entry window opens whose 登録 would store a new entry in its place.
TEST_F(TamrelWindow, AnEntryAnotherProgramDeletedOpensNoWindow) {
  const int32_t kept = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "残る");
  const int32_t gone = PutDay(CPIMTime(2030, 5, 1, 10, 0, 0), "消える");
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
  // Null because no window was made at all, not one that opened and closed again. The other entry
  // shows that the folder is otherwise as it was.
  EXPECT_EQ(OpenEntry(gone), nullptr);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  EXPECT_EQ(Folder(FUKURO_DAYSCHEDULE), (std::vector<uint32_t>{static_cast<uint32_t>(kept)}));
}

// An entry with a link whose read fails, at each statement of the opening in turn, opens no window (785), as
// one another program deleted, and nothing is stored; or it opens on its memo and its link (a link that cannot
// be read is told, never taken for one gone nor left out of the list without a word); once the fault is gone it
// opens whole.
TEST_F(TamrelWindow, AnEntryThatCannotBeReadOpensNoWindow) {
  // A linked record is needed so that opening the entry also reads the link, which adds statements
  // that can fail.
  int32_t memo = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(m_obj.SetMemo(Utf8ToCp932("議事録")));
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &memo), KIT_OK);
  }
  const int32_t id = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "読む");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetLinkData(CSelectTips{static_cast<uint32_t>(memo)}));
    int32_t same = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &same), KIT_OK);
  }
  // The looser of two conditions: the view stands on the wanted record. The one passed last also
  // asks for the memo, the stored link and a link list that shows it.
  const auto onRecord = [id](CTamrelView* v) { return v->Entry().id == id; };
  EXPECT_TRUE(OpensWholeOrNothing(id, NewTamrelFrame, EntryViewOf, FUKURO_DAYSCHEDULE, onRecord, [&](CTamrelView* v) {
    return v->Entry().id == id && v->Entry().memo == Utf8ToCp932("読む") && v->Entry().links.GetSize() == 1 &&
           v->Links()->ShownTips() == std::vector<int32_t>{memo};
  }));
}

TEST_F(TamrelWindow, StoreOfAnEntryDeletedElsewhereKeepsTheEdits) {
  const int32_t id = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "x");
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  QPointer<QWidget> frame = entry->parentWidget();
  // The edit comes before the removal, so the window has something to lose when its store finds no
  // record.
  Type(entry->VisibleForm()->Memo(), QStringLiteral("y"));
  // Removed behind the window's back without a notice reaching it.
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  ASSERT_TRUE(Run(entry, EntryCmd_Store));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_TRUE(frame && frame->isVisible());
  // The stored "x" with the typed "y" behind it: the user can still copy the text out of the
  // window.
  EXPECT_EQ(entry->VisibleForm()->MemoText(), QStringLiteral("xy"));
}

TEST_F(TamrelWindow, DeleteFromTheEntryWindowDropsTheAlarm) {
  const int32_t id = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "x", 0, 1);
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Entry().alarm, 1);
  ASSERT_TRUE(Run(entry, EntryCmd_Delete));
  // The entry window asks its own question, 852, where the list asks 803.
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"852"}));
  EXPECT_FALSE(Exists(id));
  // The alarm reference has to go with the record, or the alarm folder would name an entry that no
  // longer exists.
  EXPECT_TRUE(Folder(FUKURO_ALARM).empty());
}

// A delete from the entry window that the storage refuses, at its read of
// the entry or at its removal's commit, chosen from the menu: the failure
// is said, the entry stays stored with its alarm, and the window stays open
// on it as it was, as after a failed store, instead of closing on an entry
// that is still there.
TEST_F(TamrelWindow, ADeleteThatFailsKeepsTheWindowOnTheStoredEntry) {
  for (const korvtest::SDeleteFault& fault : korvtest::kDeleteFaults) {
    SCOPED_TRACE(fault.name);
    // A new entry for each fault. Those of earlier rounds stay stored with their alarms, so the
    // checks below look for this id instead of comparing whole folders.
    const int32_t id = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "元", 0, 1);
    CTamrelView* entry = OpenEntry(id);
    ASSERT_NE(entry, nullptr);
    auto* frame = static_cast<CCommandFrame*>(entry->parentWidget());
    QPointer<QWidget> alive = frame;
    QString why;
    // The helper chooses the command from the menu with the given fault in effect and reports
    // through why if the menu could not be used.
    ASSERT_TRUE(korvtest::ChooseFailingDelete(frame, EntryCmd_Delete, fault, m_answer, m_boxes, &why))
        << why.toStdString();
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"852", "784"}));
    EXPECT_TRUE(Exists(id));
    EXPECT_EQ(MemoOf(id), "元");
    const std::vector<uint32_t> alarms = Folder(FUKURO_ALARM);
    EXPECT_NE(std::find(alarms.begin(), alarms.end(), static_cast<uint32_t>(id)), alarms.end());
    // The QPointer is tested first, because a wrongly closed window may already be destroyed, and
    // reading entry or frame after that would be invalid.
    ASSERT_TRUE(alive && alive->isVisible()) << "the window closed on an entry still stored";
    EXPECT_EQ(entry->VisibleForm()->MemoText(), QStringLiteral("元"));
    // The frame must take input again, so that the user can retry the delete or go on editing.
    EXPECT_TRUE(frame->isEnabled());
  }
}

TEST_F(TamrelWindow, AlarmDialogKeepsAnUnchangedOffset) {
  // Two and a half hours do not make whole hours, so the dialog has to show 150 minutes. Rounding
  // to a larger unit would change the offset on a plain OK.
  CTamrelAlarmDialog dialog(1, CPIMTimeSpan(0, 2, 30, 0), true, nullptr);
  auto* amount = dialog.findChild<QLineEdit*>(QStringLiteral("amount"));
  auto* unit = dialog.findChild<QComboBox*>(QStringLiteral("unit"));
  EXPECT_EQ(amount->text(), QStringLiteral("150"));
  EXPECT_EQ(unit->currentText(), QStringLiteral("分前"));
  dialog.accept();
  int alarm = 0;
  CPIMTimeSpan offset;
  dialog.GetAlarmSetting(&alarm, &offset);
  EXPECT_EQ(alarm, 1);
  // OK without an edit gives back the same 9000 seconds.
  EXPECT_EQ(offset.GetTotalSeconds(), 150 * 60);

  CTamrelAlarmDialog changed(1, CPIMTimeSpan(0, 2, 30, 0), true, nullptr);
  auto* changedAmount = changed.findChild<QLineEdit*>(QStringLiteral("amount"));
  changedAmount->setText(QStringLiteral("5a"));
  changed.accept();
  // A dialog that has not finished reports Rejected, which is also its starting value. Here it
  // shows that accept was refused and did not end the dialog with OK.
  EXPECT_EQ(changed.result(), QDialog::Rejected);  // stays open
  // The same dialog goes on after the refusal. The blanks around 10 are ignored and the offset
  // becomes ten minutes.
  changedAmount->setText(QStringLiteral(" 10 "));
  changed.accept();
  changed.GetAlarmSetting(&alarm, &offset);
  EXPECT_EQ(offset.GetTotalSeconds(), 600);
}

TEST_F(TamrelWindow, AlarmSetInTheWindowIsStoredWithItsReference) {
  const int32_t id = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "x");
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  // The alarm command does not return while its dialog is open, so the answer is queued first and
  // runs inside the dialog's own event loop. If no dialog is up it does nothing, and the checks
  // after the command fail instead.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (auto* r : dialog->findChildren<QRadioButton*>())
      if (r->text() == QStringLiteral("ｱﾗｰﾑ設定：")) r->setChecked(true);
    dialog->findChild<QLineEdit*>(QStringLiteral("amount"))->setText(QStringLiteral("10"));
    // Index 0 is the unit of minutes, so the alarm is set ten minutes ahead.
    dialog->findChild<QComboBox*>(QStringLiteral("unit"))->setCurrentIndex(0);
    dialog->accept();
  });
  ASSERT_TRUE(Run(entry, EntryCmd_Alarm));
  ASSERT_EQ(entry->Entry().alarm, 1);
  // The alarm chosen in the dialog so far lives in the window's entry; storing is what writes it
  // and its reference.
  ASSERT_TRUE(Run(entry, EntryCmd_Store));
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(Folder(FUKURO_ALARM), (std::vector<uint32_t>{static_cast<uint32_t>(id)}));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
  CPIMTime when;
  ASSERT_TRUE(other.GetAlarmTime(when));
  // Ten minutes before the 09:00 start.
  EXPECT_EQ(when.Format("%Y%m%d%H%M"), "203005010850");
}

TEST_F(TamrelWindow, RepeatRegistrationCreatesItsEntries) {
  const int32_t id = PutDay(CPIMTime(2030, 1, 30, 10, 0, 0), "定例");
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  // Queued before the command for the same reason as with the alarm dialog. Just the last day is
  // filled in, and the repeat step keeps the dialog's default.
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<CTamrelRepeatDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* last = dialog->findChild<QLineEdit*>(QStringLiteral("last"));
    last->setText(QStringLiteral("2030/02/02"));
    dialog->accept();
  });
  ASSERT_TRUE(Run(entry, EntryCmd_Repeat));
  const auto ids = Folder(FUKURO_DAYSCHEDULE);
  // The original on 30 January plus copies on 31 January, 1 February and 2 February.
  ASSERT_EQ(ids.size(), 4u);
  std::vector<std::string> starts;
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  for (const uint32_t copy : ids) {
    ASSERT_EQ(other.GetTip(m_db, 0, static_cast<int32_t>(copy)), KIT_OK);
    CPIMTime start;
    int mode = 0;
    other.GetStartTime(start, &mode);
    starts.push_back(start.Format("%Y%m%d%H%M"));
    std::string memo;
    other.GetMemo(memo);
    EXPECT_EQ(Cp932ToUtf8(memo), "定例");
  }
  // Sorted so that the comparison does not depend on the order in which the copies were written.
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(starts, (std::vector<std::string>{"203001301000", "203001311000", "203002011000", "203002021000"}));
}

TEST_F(TamrelWindow, TimeBarShowsTheDayAndItsPickSetsTheTimes) {
  // A second entry on the same day, so the current one has to be told apart on the bar.
  PutDay(CPIMTime(2030, 7, 1, 13, 0, 0), "他の予定");
  const int32_t id = PutDay(CPIMTime(2030, 7, 1, 9, 0, 0), "この予定");
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  CPIMTimeBarWindow* bar = entry->VisibleForm()->TimeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetDate().Format("%Y%m%d"), "20300701");
  CPIMTime start, end;
  // Bit 0 of the answer has to be set before start is used; the other bits are not looked at here.
  ASSERT_EQ(bar->GetCurrentTip(&start, &end) & 1, 1);
  EXPECT_EQ(start.Format("%H%M"), "0900");
  // The range dragged over the bar lands in the fields.
  CPIMTime from(2030, 7, 1, 10, 30, 0), to(2030, 7, 1, 11, 0, 0);
  TIMEBARPICK pick{&from, &to};
  SendMessage(entry->VisibleForm(), static_cast<UINT>(MsgId[2]), reinterpret_cast<WPARAM>(&pick), 0);
  EXPECT_EQ(Field(entry, "startHour")->text(), QStringLiteral("10"));
  EXPECT_EQ(Field(entry, "startMinute")->text(), QStringLiteral("30"));
  EXPECT_EQ(Field(entry, "endHour")->text(), QStringLiteral("11"));
  EXPECT_TRUE(entry->IsModified());
  // Storing checks that the picked times went into the entry and not just into the text fields.
  ASSERT_TRUE(Run(entry, EntryCmd_Store));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
  int mode = 0;
  ASSERT_TRUE(other.GetStartTime(start, &mode));
  EXPECT_EQ(start.Format("%H%M"), "1030");
}

TEST_F(TamrelWindow, LinkListOpensAndRemovesLinkedRecords) {
  int32_t memo = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(m_obj.SetMemo(Utf8ToCp932("議事録")));
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &memo), KIT_OK);
  }
  int32_t id = 0;
  // The helper has already pressed Enter on the link, which accounts for the one window request
  // checked below.
  CTamrelView* entry = OpenEntryAndItsLink(static_cast<uint32_t>(memo), &id);
  ASSERT_NE(entry, nullptr);
  CPIMList* links = entry->Links();
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, 13);
  // The context menu's 削除 takes it out of the list.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("削除")) menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // The menu message takes a screen position, hence the mapping from the list's own coordinates.
  QPoint at = links->mapToGlobal(QPoint(5, 5));
  SendMessage(entry, static_cast<UINT>(MsgId[47]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(links)),
              reinterpret_cast<LPARAM>(&at));
  EXPECT_EQ(links->count(), 0);
  ASSERT_TRUE(entry->IsModified());
  ASSERT_TRUE(Run(entry, EntryCmd_Store));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
  // Starts with a made-up id in it, so that an empty result has to come from the read and not from
  // an untouched variable.
  CSelectTips stored{1};
  other.GetLinkData(stored);
  EXPECT_TRUE(stored.IsEmpty());
  // Taking a link out of the list removes the reference and not the linked record.
  EXPECT_TRUE(Exists(memo));
}

TEST_F(TamrelWindow, TwelveHourModeStoresNoonAndMidnight) {
  // The form is built alone, without an entry window, because just its reading of the fields is in
  // question. The second half of the day is index 1 of the AM/PM box.
  CTamrelEntryForm form(false, nullptr);
  form.SetHourMode(12);
  form.Preset(CPIMTime(2030, 1, 1, 0, 0, 0), false, CPIMTime(2030, 1, 1, 0, 0, 0), false);
  auto* hour = form.findChild<QLineEdit*>(QStringLiteral("startHour"));
  auto* minute = form.findChild<QLineEdit*>(QStringLiteral("startMinute"));
  auto* half = form.findChild<QComboBox*>(QStringLiteral("startHalf"));
  hour->setText(QStringLiteral("12"));
  minute->setText(QStringLiteral("00"));
  half->setCurrentIndex(1);
  EXPECT_EQ(form.Read().startTime.hour, 12);
  half->setCurrentIndex(0);
  EXPECT_EQ(form.Read().startTime.hour, 0);
  hour->setText(QStringLiteral("13"));
  // 13 is an hour of the 24-hour clock and is refused here instead of being taken as 1 PM.
  EXPECT_FALSE(form.Read().startTime.valid);
}

// Around midnight and noon the 12-hour fields count the half's hours from 0
// with AM or PM beside them, and storing keeps the time.
TEST_F(TamrelWindow, TwelveHourFieldsAroundMidnightAndNoonStoreTheirTime) {
  // The hour mode belongs to the whole program, so a destructor puts it back. That also works when
  // an ASSERT leaves the test early.
  struct CTwelveHours {
    CTwelveHours() { EXPECT_TRUE(GetPartsApp()->SetTimeMode(2)); }
    ~CTwelveHours() { GetPartsApp()->SetTimeMode(1); }
  } twelveHours;
  struct Case {
    int hour, minute;
    const char* half;
    // PutDay ends an entry one hour after its start. An entry at 11:30 AM therefore ends at 12:30,
    // which moves its end into the PM half.
    const char* endHalf;  // the end an hour later
  } cases[] = {{0, 0, "AM", "AM"},   {0, 30, "AM", "AM"},  {12, 0, "PM", "PM"},
               {12, 30, "PM", "PM"}, {11, 30, "AM", "PM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    const int32_t id = PutDay(CPIMTime(2030, 3, 4, c.hour, c.minute, 0), "時刻");
    CTamrelView* entry = OpenEntry(id);
    ASSERT_NE(entry, nullptr);
    QPointer<QWidget> frame = entry->parentWidget();
    const QString minute = QString::asprintf("%02d", c.minute);
    // Noon and midnight both read " 0", told apart by the box beside them. Showing 12 instead
    // would still parse, but the fields would no longer match the list's rows.
    EXPECT_EQ(Field(entry, "startHour")->text(), c.hour == 11 ? QStringLiteral("11") : QStringLiteral(" 0"));
    EXPECT_EQ(Field(entry, "startMinute")->text(), minute);
    EXPECT_EQ(DateBox(entry->VisibleForm(), "startHalf")->currentText(), QString::fromLatin1(c.half));
    // The end is an hour on: 11:30 gives half past 0 PM, and the starts at 0 or 12 give 1 in the
    // same half.
    EXPECT_EQ(Field(entry, "endHour")->text(), c.hour == 11 ? QStringLiteral(" 0") : QStringLiteral(" 1"));
    EXPECT_EQ(DateBox(entry->VisibleForm(), "endHalf")->currentText(), QString::fromLatin1(c.endHalf));
    // An edit to the memo alone, so that the store has something to write while the time fields go
    // back as they were shown.
    Type(entry->VisibleForm()->Memo(), QStringLiteral("x"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(entry->VisibleForm()->Memo(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
    CPIMTime start, end;
    int mode = 0;
    ASSERT_TRUE(other.GetStartTime(start, &mode));
    ASSERT_TRUE(other.GetEndTime(end, &mode));
    // The expected text comes from the 24-hour case values, so a lost or doubled half day would be
    // off by twelve hours.
    EXPECT_EQ(start.Format("%H%M"), QString::asprintf("%02d%02d", c.hour, c.minute).toStdString());
    EXPECT_EQ(end.Format("%H%M"), QString::asprintf("%02d%02d", c.hour + 1, c.minute).toStdString());
  }
  EXPECT_TRUE(m_boxes.empty());
  // The list of the same entries reads their hours as the fields did.
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  for (int row = 0; row < list->List()->GetItemCount(); ++row) rows.push_back(RowText(list, row, 2));
  // Sorted as plain text, which puts the AM rows before the PM rows.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"30/03/04 AM00:00-", "30/03/04 AM00:30-", "30/03/04 AM11:30-",
                                            "30/03/04 PM00:00-", "30/03/04 PM00:30-"}));
}

TEST_F(TamrelWindow, ToolBarButtonsShowPicturesAndTheWindowIconTheDatabaseColour) {
  // A colour set before the windows open, because they build their icons from it as they open.
  ASSERT_TRUE(m_obj.SetDBColor(m_db, RGB(30, 144, 80)));
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  CTamrelView* entry = OpenEntry(0);
  ASSERT_NE(entry, nullptr);
  for (QWidget* frame : {list->window(), entry->window()}) {
    SCOPED_TRACE(frame->windowTitle().toStdString());
    const QList<QAction*> actions = static_cast<CCommandFrame*>(frame)->ToolBar()->actions();
    ASSERT_EQ(actions.size(), 5);
    for (QAction* action : actions) {
      auto* button = qobject_cast<QToolButton*>(static_cast<CCommandFrame*>(frame)->ToolBar()->widgetForAction(action));
      ASSERT_NE(button, nullptr);
      EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
      // The tool tip repeats the button's text, so a button that shows just a picture can still be
      // identified.
      EXPECT_EQ(button->toolTip(), button->text());
    }
    const QImage icon = frame->windowIcon().pixmap(16, 16).toImage();
    ASSERT_FALSE(icon.isNull());
    // The middle pixel of the 16 by 16 icon lies inside the coloured area.
    EXPECT_EQ(icon.pixelColor(8, 8), QColor(30, 144, 80));
  }
}

// The names of the widgets Tab visits from first, in order, until it comes
// back to first or has gone count steps.
QStringList TabWalk(QWidget* first, int count) {
  // Keyboard focus moves within the active window, so the window is brought up before the walk
  // begins.
  first->window()->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(first->window()));
  first->setFocus();
  QStringList visited{first->objectName()};
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    // Ends the walk when the focus is back at its beginning or lost. Otherwise the list holds the
    // starting widget and count more names.
    if (!now || now == first) break;
    visited << now->objectName();
  }
  return visited;
}

TEST_F(TamrelWindow, TabFollowsTheReadingOrderOfBothForms) {
  CTamrelView* entry = OpenEntry(0);
  ASSERT_NE(entry, nullptr);
  // Five steps give six names, from the start date to the memo.
  EXPECT_EQ(TabWalk(DateBox(entry->VisibleForm(), "startDate"), 5),
            (QStringList{"startDate", "startHour", "startMinute", "endHour", "endMinute", "memo"}));
  // "30" meant for the start minute lands there after one Tab from the
  // hour, also when a full hour took the focus on to the minute already
  // (and filled it with "00"), with or without that Tab.
  for (const auto& [hour, tab] : {std::pair{QStringLiteral("9"), true}, std::pair{QStringLiteral("10"), true},
                                  std::pair{QStringLiteral("10"), false}}) {
    SCOPED_TRACE(hour.toStdString() + (tab ? " Tab" : ""));
    // All four fields are emptied first, or the digits of the round before would be mixed with the
    // new ones.
    for (const char* name : {"startHour", "startMinute", "endHour", "endMinute"}) Field(entry, name)->clear();
    Field(entry, "startHour")->setFocus();
    QTest::keyClicks(Field(entry, "startHour"), hour);
    // The Tab goes to whichever widget has the focus. After "10" that is already the minute field,
    // and the key must not carry the user on to the end hour.
    if (tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30"));
    EXPECT_EQ(Field(entry, "startHour")->text().trimmed(), hour);
    EXPECT_EQ(Field(entry, "startMinute")->text(), QStringLiteral("30"));
    // If the extra Tab had moved on, the "30" would have landed here.
    EXPECT_EQ(Field(entry, "endHour")->text(), QString());
  }

  // The period form in the 12-hour mode: both dates, then each time as it
  // reads, AM/PM first.
  ASSERT_TRUE(Run(entry, 32801));
  // The 12-hour mode brings in the two AM/PM boxes, which raises the walk from the start date to
  // the memo to nine names.
  entry->VisibleForm()->SetHourMode(12);
  EXPECT_EQ(TabWalk(DateBox(entry->VisibleForm(), "startDate"), 8),
            (QStringList{"startDate", "endDate", "startHalf", "startHour", "startMinute", "endHalf", "endHour",
                         "endMinute", "memo"}));
}

TEST_F(TamrelWindow, PeriodDateBoxesShowTheWholeDate) {
  CTamrelView* entry = OpenEntry(0);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(Run(entry, 32801));
  // Two-digit months and days make the date text long, which is what could be cut off in the box.
  entry->VisibleForm()->Preset(CPIMTime(2026, 12, 14, 0, 0, 0), false, CPIMTime(2026, 12, 30, 0, 0, 0), false);
  QApplication::processEvents();
  for (const auto& [name, shown] : {std::pair{"startDate", QStringLiteral("2026年12月14日(月)")},
                                     std::pair{"endDate", QStringLiteral("2026年12月30日(水)")}}) {
    QComboBox* box = DateBox(entry->VisibleForm(), name);
    ASSERT_EQ(box->currentText(), shown);
    QStyleOptionComboBox option;
    option.initFrom(box);
    // The room for text is narrower than the box, because the style takes part of it for the frame
    // and the arrow. The style is therefore asked for the exact part.
    const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(box->currentText())) << name;
    // and the window is wide enough for the box.
    const QRect inWindow(box->mapTo(entry->window(), QPoint(0, 0)), box->size());
    EXPECT_TRUE(entry->window()->rect().contains(inWindow)) << name << " ends at " << inWindow.right();
  }
}

// The alarm and repeat dialogs stand beside the dates and times they are
// about, and Esc answers them as Cancel does.
TEST_F(TamrelWindow, DialogsStandBesideTheFieldsAndEscCancelsThem) {
  const int32_t id = PutDay(CPIMTime(2030, 1, 30, 10, 0, 0), "定例");
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  QWidget* frame = entry->window();
  // A known place on the screen, followed by a wait until the frame is shown, so that the
  // rectangles compared below are those of a window already in place.
  frame->move(40, 40);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  for (const UINT command : {32802u, 2033u}) {
    SCOPED_TRACE(command);
    // Taken again for each dialog, just before it opens, so the comparison uses the position the
    // dialog was placed against.
    const QRect fields = entry->VisibleForm()->WhenArea();
    QRect shown;
    QTimer::singleShot(0, [&shown] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Noted while the dialog is still up, frame included. A rectangle left null means that no
      // dialog appeared, which the check after the command reports.
      shown = dialog->frameGeometry();
      // An OK here would change the entry or write copies.
      if (auto* last = dialog->findChild<QLineEdit*>(QStringLiteral("last"))) last->setText(QStringLiteral("2030/02/02"));
      if (auto* on = dialog->findChild<QRadioButton*>(QStringLiteral("on"))) on->setChecked(true);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(Run(entry, command));
    ASSERT_FALSE(shown.isNull());
    EXPECT_FALSE(shown.intersects(fields));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Esc must drop what was put into the dialog: no edit mark, no alarm, and still one entry in
    // the folder.
    EXPECT_FALSE(entry->IsModified());
    EXPECT_EQ(entry->Entry().alarm, 0);
    EXPECT_EQ(Folder(FUKURO_DAYSCHEDULE).size(), 1u);
  }
}

}  // namespace
}  // namespace tamreltest

namespace tamreltest {
namespace {

// Runs command on the list, answers the modal window it opens by closing it,
// and gives that window's title (empty when none opened).
QString ModalTitleOfListCommand(CTamrelListView* list, UINT command) {
  // The timer writes into this variable from within the command below. Both happen before the
  // function returns, so the reference stays valid.
  QString title;
  QTimer::singleShot(0, [&title] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* wizard = qobject_cast<QWizard*>(modal)) {
      title = wizard->windowTitle();
      wizard->reject();
    }
  });
  list->OnCommand(command);
  return title;
}

TEST_F(TamrelWindow, ImportAndExportCommandsOpenTheWizards) {
  PutDay(CPIMTime(2000, 1, 1, 9, 0, 0), "x", 0);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  const QString exportTitle = QString::fromUtf8("Korvastel ｴｸｽﾎﾟｰﾄ");
  EXPECT_TRUE(ModalTitleOfListCommand(list, ListCmd_ExportAll).startsWith(exportTitle)) << "export all";
  // Exporting a selection needs a selected row, while exporting everything and importing do not.
  list->List()->SetCurSel(0);
  EXPECT_TRUE(ModalTitleOfListCommand(list, ListCmd_ExportSelection).startsWith(exportTitle)) << "export selection";
  EXPECT_TRUE(ModalTitleOfListCommand(list, ListCmd_Import).startsWith(QString::fromUtf8("Korvastel ｲﾝﾎﾟｰﾄ")))
      << "import";
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace tamreltest

namespace tamreltest {
namespace {

// What the list's context menu showed, and the choice made in it.
struct MenuSeen {
  // Stays false when no menu came up, which separates that case from a menu without items.
  bool shown = false;
  QStringList items;
  QStringList sendTo;
};

// Once the context menu shows: notes its items (and its Send To pop-up's)
// and chooses the item with the text choice, in the pop-up when inSendTo.
void ChooseInMenu(MenuSeen* seen, const QString& choice, bool inSendTo) {
  // Runs inside the menu's own event loop, so it has to be queued before the click or message that
  // opens the menu. With no popup up, it leaves seen as it was.
  QTimer::singleShot(0, [seen, choice, inSendTo] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    seen->shown = true;
    QAction* sendTo = nullptr;
    for (QAction* a : menu->actions()) {
      seen->items << a->text();
      // The one item with a menu of its own is the Send To entry; its items are noted separately
      // from the main menu's.
      if (a->menu()) sendTo = a;
    }
    if (sendTo)
      for (QAction* a : sendTo->menu()->actions()) seen->sendTo << a->text();
    QMenu* in = menu;
    if (inSendTo && sendTo) {
      menu->setActiveAction(sendTo);
      // The Right key opens the pop-up as a user would, and the choice is then made in that menu.
      QTest::keyClick(menu, Qt::Key_Right);
      in = sendTo->menu();
    }
    for (QAction* a : in->actions())
      if (a->text() == choice) in->setActiveAction(a);
    QTest::keyClick(in, Qt::Key_Return);
    // Closes a menu that is still up, for instance when no item had the wanted text, so that the
    // test does not hang in the menu's loop.
    if (menu->isVisible()) menu->close();
  });
}

class TamrelListMenu : public TamrelWindow {
 protected:
  void SetUp() override {
    TamrelWindow::SetUp();
    // The folder the menu takes its targets from. It is made anew in the test's own data
    // directory, so the targets listed are those a test adds.
    m_sendTo = korvtest::DataDir() + "/SendTo";
    std::filesystem::create_directories(m_sendTo);
  }
  // Writes one target as a desktop entry. The %f in exec is the place where the file to send is
  // put in.
  void AddTarget(const char* file, const std::string& name, const std::string& exec) {
    std::ofstream(m_sendTo + "/" + file) << "[Desktop Entry]\nType=Application\nName=" << name
                                         << "\nIcon=document-send\nExec=" << exec << "\n";
  }
  // A right click on the list's row (-1: below the rows).
  static void RightClick(CTamrelListView* list, int row) {
    QAbstractItemView* view = list->List()->GetView();
    // Column 3 holds the memo, clear of the check box in column 0. The other point lies three
    // pixels above the bottom edge, which is empty as long as the rows do not fill the list.
    const QPoint at = row >= 0 ? view->visualRect(view->model()->index(row, 3)).center()
                               : QPoint(5, view->viewport()->height() - 3);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
  }
  static std::vector<std::string> TempFilesThere() {
    std::vector<std::string> names;
    // No folder yet means that no file was handed out, so the answer is an empty list rather than
    // a failure.
    const auto folder = TempFiles::Folder();
    if (!folder) return names;
    for (const auto& e : std::filesystem::directory_iterator(*folder)) names.push_back(e.path().string());
    return names;
  }
  std::string m_sendTo;
};

TEST_F(TamrelListMenu, WithoutASelectionNoMenuShowsAndNoFileIsWritten) {
  PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  // A click beside the rows takes the selection away.
  QAbstractItemView* view = list->List()->GetView();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->viewport()->height() - 3));
  ASSERT_TRUE(list->List()->GetSelectedRows().empty());
  MenuSeen seen;
  // The chooser is queued although no menu should come; had one opened, seen.shown would record it
  // and the menu would be closed again.
  ChooseInMenu(&seen, QString(), false);
  RightClick(list, -1);
  // Runs the queued chooser now that the click is over. Left pending, it could act on something
  // opened later in the test.
  QApplication::processEvents();
  ChooseInMenu(&seen, QString(), false);
  QPoint at(10, 10);
  const auto fromList = reinterpret_cast<WPARAM>(static_cast<QWidget*>(list->List()));
  // 0 says that the list's request was handled without a menu. The same message from another
  // widget gives -1 further down, and a menu choice gives 1 in the tests that follow.
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[47]), fromList, reinterpret_cast<LPARAM>(&at)), 0);
  QApplication::processEvents();
  EXPECT_FALSE(seen.shown);
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[47]), 0, reinterpret_cast<LPARAM>(&at)), -1);
  // The file for Send To is written when a menu is going to show, so none may exist here.
  EXPECT_TRUE(TempFilesThere().empty());
}

TEST_F(TamrelListMenu, TheMenuOffersOpenSendToCopyAndDeleteAndDeleteRemovesTheEntry) {
  const int32_t keep = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "残す");
  const int32_t gone = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "消す");
  // Three targets, of which the menu shows just the one with a plain command. The briefcase and
  // the command with an unclosed quote are both left out of the list.
  AddTarget("b.desktop", "ﾌﾞﾘｰﾌｹｰｽ", "briefcase %f");
  AddTarget("a.desktop", "保存先", "/bin/true %f");
  AddTarget("c.desktop", "壊れた", "\"unclosed %f");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetTipID(1), gone);
  MenuSeen seen;
  // The tab in the text separates the item's name from the key shown beside it, and both are part
  // of what is compared.
  ChooseInMenu(&seen, QStringLiteral("削除\tDel"), false);
  RightClick(list, 1);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.items, (QStringList{QStringLiteral("開く(&O)"), QStringLiteral("送る(&N)"),
                                     QStringLiteral("ｺﾋﾟｰ(&C)"), QStringLiteral("削除\tDel")}));
  EXPECT_EQ(seen.sendTo, QStringList{QStringLiteral("保存先")});
  // Deleting from the menu asks the same question as the Del key does.
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"803"}));
  EXPECT_FALSE(Exists(gone));
  EXPECT_TRUE(Exists(keep));
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  // The menu's file stays for what the menu hands it to.
  EXPECT_EQ(TempFilesThere().size(), 1u);
}

TEST_F(TamrelListMenu, SendToStartsTheTargetWithTheFileAsOneArgument) {
  const int32_t id = PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "会議室");
  // The blank in the file name tests that a quoted part of the command line stays one argument.
  const std::string out = korvtest::TestDir() + "/sent here.kcf";
  AddTarget("cp.desktop", "コピー先", "/bin/cp %f \"" + out + "\"");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  MenuSeen seen;
  ChooseInMenu(&seen, QStringLiteral("コピー先"), true);
  // The menu is asked for by message here instead of a right click, so the row has to be selected
  // by hand first.
  QPoint at = list->List()->GetView()->mapToGlobal(QPoint(5, 5));
  list->List()->SetCurSel(0);
  const auto fromList = reinterpret_cast<WPARAM>(static_cast<QWidget*>(list->List()));
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[47]), fromList, reinterpret_cast<LPARAM>(&at)), 1);
  ASSERT_TRUE(seen.shown);
  // Opens the file anew on each call. The target is a separate process, so the file may not exist
  // yet or may still be short when it is first read.
  const auto bytes = [&out] {
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // "会議室" in Shift-JIS, as the file's lines carry the memo.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bytes().find("\x89\xef\x8b\x63\x8e\xba") != std::string::npos; }));
  const auto temps = TempFilesThere();
  ASSERT_EQ(temps.size(), 1u);
  std::ifstream in(temps[0], std::ios::binary);
  // The target got the very bytes of the handed-out file, which is still there after the target
  // was started.
  EXPECT_EQ(bytes(), std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  EXPECT_TRUE(Exists(id));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TamrelListMenu, ATargetThatCannotStartIsReportedInWords) {
  PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "x");
  // The command is well formed, so the target is offered in the menu, and the failure comes when
  // it is started.
  AddTarget("x.desktop", "無い", "/nonexistent/program %f");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  MenuSeen seen;
  ChooseInMenu(&seen, QStringLiteral("無い"), true);
  list->List()->SetCurSel(0);
  QPoint at(10, 10);
  const auto fromList = reinterpret_cast<WPARAM>(static_cast<QWidget*>(list->List()));
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[47]), fromList, reinterpret_cast<LPARAM>(&at)), 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  // The box carries a sentence with the target's name in place of a number, so the test looks for
  // that part of the text.
  EXPECT_NE(m_boxes[0].find("「無い」に送れませんでした"), std::string::npos);
}

TEST_F(TamrelWindow, LinkListOpensADocumentInTheDocumentWindowWithItsFile) {
  const std::string source = korvtest::TestDir() + "/report.txt";
  std::ofstream(source) << "quarterly";
  CSelectTips created;
  // Dropping the file makes a document record out of it, and its id becomes the target of the
  // entry's link.
  ASSERT_EQ(CDocTipTreat(&m_obj, m_db, nullptr).DropCreateTips({source}, &created, 1), KIT_OK);
  ASSERT_EQ(created.GetSize(), 1);
  const auto doc = static_cast<int32_t>(created.GetAt(0));
  CTamrelView* entry = OpenEntryAndItsLink(static_cast<uint32_t>(doc));
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, 21);
  EXPECT_EQ(m_log.opened[0].ids, std::vector<uint32_t>{static_cast<uint32_t>(doc)});
  // The path names the document's own copy of the file.
  const std::string path = Cp932ToUtf8(m_log.documentPath);
  // The file keeps its name but lies at another path than the source, and its content is read
  // below to show that it is a full copy.
  EXPECT_EQ(std::filesystem::path(path).filename(), "report.txt");
  EXPECT_NE(path, source);
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "quarterly");
}

using printtest::CPdfChoice;

TEST_F(TamrelWindow, EveryPrintCommandEndsInThePdfFileTheUserChose) {
  const int32_t first = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "朝会");
  PutDay(CPIMTime(2030, 5, 2, 9, 0, 0), "定例");
  PutDay(CPIMTime(2030, 5, 3, 9, 0, 0), "振り返り");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 3);
  CSelectTips all;
  for (int row = 0; row < 3; ++row) all.Add(static_cast<uint32_t>(list->List()->GetTipID(row)));
  // The two list commands print the selected entries, so the three rows are selected first. The
  // entry window prints its own record.
  list->List()->SetSelectItems(&all);
  struct Case {
    const char* name;
    std::function<void()> command;
    // The number of pages tells the commands apart: three entries on a page each, the same three
    // in one list, and one entry alone.
    int pages;
  };
  const Case cases[] = {
      {"list, each entry on its page", [&] { list->OnCommand(32816); }, 3},
      {"list, as a list", [&] { list->OnCommand(32817); }, 1},
      {"entry window",
       [&] {
         CTamrelView* entry = OpenEntry(first);
         ASSERT_NE(entry, nullptr);
         EXPECT_TRUE(Run(entry, 32815));
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = korvtest::TestDir() + "/" + c.name + ".pdf";
    // Answers the print dialog with the file chosen here for as long as it lives. It is made
    // inside the loop, so its counts start afresh for each command.
    CPdfChoice choice(pdf);
    c.command();
    // One dialog and no warning; the file is then opened to count its pages, so an empty or broken
    // file fails as well.
    EXPECT_EQ(choice.dialogs, 1);
    EXPECT_TRUE(choice.warnings.empty()) << (choice.warnings.empty() ? "" : choice.warnings[0]);
    EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), c.pages);
  }
}

}  // namespace
}  // namespace tamreltest

namespace tamreltest {
namespace {

// A folder bigger than the list's first screen: n one-day entries, an hour
// apart, written in one batch.
class TamrelBigList : public TamrelWindow {
 protected:
  std::vector<uint32_t> PutMany(int n) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    const CPIMTime first(2031, 1, 1, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
      // The hours simply run on past 24, so 1200 entries fill fifty days, from 1 January to 19
      // February 2031.
      const CPIMTime start = first + CPIMTimeSpan(0, i, 0, 0);
      m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
      m_obj.SetStartTime(start, 2);
      m_obj.SetEndTime(start + CPIMTimeSpan(0, 0, 30, 0), 2);
      m_obj.SetMemo("entry " + std::to_string(i));
      // A fresh 0 each time asks for a new record; an id left over from the last round must not be
      // passed on.
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    }
    // Closed by hand so that a failing write is seen, and before Folder reads the entries through
    // another object.
    EXPECT_EQ(lock.Close(), KIT_OK);
    return Folder(FUKURO_SCHEDULE);  // the data order, from another object
  }
  static bool WaitRead(CTamrelListView* list) {
    // Half a minute rather than the default wait, since a long list is read in pieces between
    // events.
    return WaitFor([list] { return !list->List()->IsReading(); }, 30000);
  }
  std::vector<int> Checks() {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::vector<int> checks;
    for (uint32_t id : Folder(FUKURO_SCHEDULE)) {
      // A record that cannot be read stays at -1 and keeps its place, so the result lines up with
      // the folder's order by index.
      int check = -1;
      if (other.GetTip(m_db, 0, static_cast<int32_t>(id)) == KIT_OK) other.GetCheck(&check);
      checks.push_back(check);
    }
    return checks;
  }

  static constexpr int kEntries = 1200;
};

// A tick on a row's box in the middle of a long list, then on the row
// below as it showed: the two entries the user saw are checked, and the
// list stays on the same rows while it reads them again after each change.
// Fifty entries share each start, so the order's ties (by record) matter.
TEST_F(TamrelBigList, TicksInTheMiddleOfALongListCheckTheRowsTheUserSaw) {
  const CPIMTime first(2031, 1, 1, 9, 0, 0);
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, 20000,
                                    [&first](int n) {
                                      korvfill::CScheduleFields f;
                                      // Integer division puts fifty entries on each of 400 days,
                                      // all with the same start time.
                                      f.start = first + CPIMTimeSpan(n / 50, 0, 0, 0);
                                      f.end = f.start + CPIMTimeSpan(0, 1, 0, 0);
                                      f.memo = "entry " + std::to_string(n);
                                      return f;
                                    }),
            KIT_OK);
  // The order is taken before any tick, so that ids can be matched with the check marks read
  // afterwards.
  const std::vector<uint32_t> order = Folder(FUKURO_SCHEDULE);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  // Column 0 holds the box to tick and column 3 the memo. The result carries the ids that were on
  // the two rows when the user saw them.
  const korvtest::CListTicks t = korvtest::TickTwiceInTheMiddle(list->List(), 0, 3);
  ASSERT_TRUE(t.done) << t.why;
  korvtest::ExpectPlaceKept(t);
  std::vector<int32_t> checked;
  const std::vector<int> checks = Checks();
  for (size_t i = 0; i < order.size(); ++i)
    if (checks[i] == 1) checked.push_back(static_cast<int32_t>(order[i]));
  // The whole folder is searched, so a tick that landed on a neighbouring entry, or on one too
  // many, would show.
  EXPECT_EQ(checked, (std::vector<int32_t>{t.seenFirst, t.seenSecond}));
}

TEST_F(TamrelBigList, TheFirstRowsShowAtOnceAndTheRestArriveWhileEventsRun) {
  const std::vector<uint32_t> order = PutMany(kEntries);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  CPIMListCtrl* rows = list->List();
  ASSERT_TRUE(rows->IsReading());
  EXPECT_GT(rows->GetItemCount(), 0);
  // More than none and fewer than all: the window opened with its first rows while the rest was
  // still to come.
  EXPECT_LT(rows->GetItemCount(), kEntries);
  EXPECT_EQ(RowText(list, 0, 2), "31/01/01 00:00-");

  ASSERT_TRUE(WaitRead(list));
  ASSERT_EQ(rows->GetItemCount(), kEntries);
  // The view's own count has to agree with the control's once the reading is over.
  EXPECT_EQ(list->Rows(), kEntries);
  // Compared row by row with the stored order. ASSERT stops at the first difference instead of
  // reporting every row after it.
  for (int row = 0; row < kEntries; ++row) ASSERT_EQ(static_cast<uint32_t>(rows->GetTipID(row)), order[row]) << row;
  // Opened without an entry of today, the list stands on its last entry.
  EXPECT_EQ(rows->GetCurSel(), kEntries - 1);

  QAbstractItemView* view = rows->GetView();
  // Up first, so that the scroll to the bottom is a real movement even if the list already stood
  // at its end.
  view->scrollToTop();
  view->scrollToBottom();
  QApplication::processEvents();
  QModelIndex bottom;  // the lowest row drawn
  // Goes up from the bottom edge pixel by pixel until a row is hit, since there may be empty space
  // below the last one.
  for (int y = view->viewport()->height() - 1; y >= 0 && !bottom.isValid(); --y) bottom = view->indexAt(QPoint(40, y));
  ASSERT_TRUE(bottom.isValid());
  EXPECT_EQ(static_cast<uint32_t>(rows->GetTipID(bottom.row())), order.back());
  EXPECT_EQ(RowText(list, bottom.row(), 3), "entry " + std::to_string(kEntries - 1));
}

TEST_F(TamrelBigList, SelectAllAndDeleteAllWhileRowsArriveActOnEveryEntry) {
  PutMany(kEntries);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The test is about rows still on their way, so it stops here if the list had already been read
  // to the end.
  ASSERT_TRUE(list->List()->IsReading());
  list->OnCommand(32820);  // select all
  list->OnCommand(32813);  // check
  // 1200 checked entries, far more than the list had shown when they were selected.
  EXPECT_EQ(Checks(), std::vector<int>(kEntries, 1));

  // The check read the list again; while it arrives, delete everything.
  ASSERT_TRUE(list->List()->IsReading());
  // Deleting everything has a question of its own, 885, unlike the 803 for a selection.
  list->OnCommand(32780);
  EXPECT_EQ(m_boxes.back(), "885");
  EXPECT_TRUE(Folder(FUKURO_SCHEDULE).empty());
  ASSERT_TRUE(WaitRead(list));
  EXPECT_EQ(list->List()->GetItemCount(), 0);
}

QString RemovalBoxText(QDialog* box) {
  // The first label in the box carries the progress text. Without one an empty text is given,
  // which the waiting loop simply tries again.
  const auto* label = box->findChild<QLabel*>();
  return label ? label->text() : QString();
}

TEST_F(TamrelBigList, DeletingEveryEntryShowsHowFarItHasComeWhileTheWindowGoesOn) {
  PutMany(kEntries);
  // One more entry with an alarm makes 1201, the total shown in the box, and gives the alarm
  // folder something to lose.
  PutDay(CPIMTime(2031, 6, 1, 9, 0, 0), "鳴る", 0, 1);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  CCommandFrame* frame = FrameOf(list);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, ListCmd_SelectAll, &why)) << why.toStdString();

  // Holds the removal part of the way until Release, so that the progress can be read at a known
  // point.
  CRemovalGate gate;
  QString shown;
  // Set up before the key is pressed, because the delete command does not return until its box has
  // closed.
  korvtest::WhenModal<QDialog>([&](QDialog* box) {
    // The box follows the removal from the window's own thread, its events
    // turning: it shows the first thousand gone while the removal stands.
    WaitFor([&] { return RemovalBoxText(box).contains(QStringLiteral("1024 /")); });
    shown = RemovalBoxText(box);
    // Reached even if the wait above ran out, so the removal always goes on and the test fails on
    // the text instead of hanging.
    gate.Release();
  });
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Delete), &why)) << why.toStdString();

  // 1024 is where the gate stopped the removal, out of the 1200 entries plus the one with the
  // alarm.
  EXPECT_EQ(shown, QStringLiteral("削除しています。（1024 / 1201 件）"));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"803"}));
  // The box must be gone when the command returns, or the window would stay blocked.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(Folder(FUKURO_SCHEDULE).empty());
  EXPECT_TRUE(Folder(FUKURO_ALARM).empty());
  EXPECT_EQ(list->List()->GetItemCount(), 0);
}

// The host asks the window to close while its delete runs: the window stays
// until the delete is over, then goes, and every entry is gone.
TEST_F(TamrelBigList, AWindowAskedToCloseWaitsForItsDeleteToEnd) {
  PutMany(kEntries);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  QPointer<CCommandFrame> frame = FrameOf(list);
  // Prepared while the window still exists; calling it later stands for the host's request to
  // close.
  const std::function<void()> close = userway::HostQueryClose(list->Ostra());
  CRemovalGate gate;
  bool stayed = false;
  korvtest::WhenModal<QDialog>([&](QDialog*) {
    close();
    QApplication::processEvents();
    // Looked at after the events have been processed and before the gate opens, the moment at
    // which a window that did not wait would already be gone.
    stayed = !frame.isNull() && frame->isVisible();
    gate.Release();
  });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, ListCmd_DeleteAll, &why)) << why.toStdString();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"885"}));
  EXPECT_TRUE(stayed);
  // The request is not forgotten: once the delete is over the window closes without being asked
  // again.
  EXPECT_TRUE(WaitFor([&] { return frame.isNull(); }));
  EXPECT_TRUE(Folder(FUKURO_SCHEDULE).empty());
}

// Under 未チェック a checked entry leaves the list; the cursor stays where
// it was, on the entry that took its place (the last one at the end), and
// that row is in sight, however the reading of the list went.
TEST_F(TamrelBigList, AnEntryCheckedUnderTheUncheckedFilterLeavesTheCursorInItsPlace) {
  PutMany(kEntries);
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  auto* frame = qobject_cast<QMainWindow*>(list->window());
  ASSERT_NE(frame, nullptr);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, ListCmd_ShowUnchecked, &why)) << why.toStdString();
  ASSERT_TRUE(WaitRead(list));
  CPIMListCtrl* rows = list->List();
  QAbstractItemView* view = rows->GetView();
  // None of the entries is checked yet, so this filter shows the same 1200 rows as before.
  ASSERT_EQ(rows->GetItemCount(), kEntries);

  struct CCase {
    const char* what;
    int row;      // the row whose box is clicked
    bool byEnd;   // reached with the End key rather than a click on the row
  };
  // The rows expected in the list, one fewer after each case, as the second case goes on with the
  // list the first one left.
  int count = kEntries;
  for (const CCase& c : {CCase{"the last row", kEntries - 1, true}, CCase{"a middle row", 600, false}}) {
    SCOPED_TRACE(c.what);
    if (c.byEnd) {
      // A click on the top row gives the list the focus, without which the End key would not reach
      // it.
      const QPoint top = view->visualRect(view->indexAt(QPoint(40, 2))).center();
      ASSERT_TRUE(userway::Click(view->viewport(), top, Qt::LeftButton, {}, &why)) << why.toStdString();
      ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_End), &why)) << why.toStdString();
    } else {
      view->scrollTo(view->model()->index(c.row, 3));
      const QRect cell = view->visualRect(view->model()->index(c.row, 3));
      ASSERT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    }
    ASSERT_EQ(rows->GetCurSel(), c.row);
    // The middle of the row's memo cell has to be inside the viewport; a row cut off at the edge
    // still counts when its middle shows.
    const auto inSight = [view](int row) {
      return view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 3)).center());
    };
    ASSERT_TRUE(WaitFor([&] { return inSight(c.row); }));
    const auto checked = static_cast<uint32_t>(rows->GetTipID(c.row));
    // The row the cursor should have afterwards. Checking the last of 1200 rows, 1199, leaves 1198
    // as the highest; checking row 600 of 1199 keeps 600.
    const int next = std::min(c.row, count - 2);
    // Read before the click, while the old rows are still there: the entry after the checked one,
    // or the one before it at the end of the list.
    const auto follower = static_cast<uint32_t>(rows->GetTipID(c.row == count - 1 ? c.row - 1 : c.row + 1));
    // The box is in column 0. The click there must change the check mark and not just select the
    // row.
    const QRect box = view->visualRect(view->model()->index(c.row, 0));
    ASSERT_TRUE(userway::Click(view->viewport(), box.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    ASSERT_TRUE(WaitRead(list));
    --count;
    ASSERT_EQ(rows->GetItemCount(), count);
    const std::vector<uint32_t> all = Folder(FUKURO_SCHEDULE);
    const std::vector<int> checks = Checks();
    const auto at = std::find(all.begin(), all.end(), checked) - all.begin();
    // An id that is not found gives the index one past the end, which this stops before it is used
    // below.
    ASSERT_LT(static_cast<size_t>(at), checks.size());
    EXPECT_EQ(checks[static_cast<size_t>(at)], 1);
    EXPECT_EQ(rows->GetCurSel(), next);
    // The row number alone could be right by chance, so the entry on it is compared as well.
    EXPECT_EQ(static_cast<uint32_t>(rows->GetTipID(rows->GetCurSel())), follower);
    EXPECT_TRUE(WaitFor([&] { return inSight(next); }));
  }
}

// Hiding secret entries takes many rows out before the one the cursor is
// on; when that entry is secret too, the cursor goes to the entry that
// followed it, not to whatever entry now stands at its old row number.
TEST_F(TamrelBigList, AnEntryTheSecretModeHidesLeavesTheCursorOnTheEntryAfterIt) {
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    const CPIMTime first(2031, 1, 1, 0, 0, 0);
    for (int i = 0; i < kEntries; ++i) {
      const CPIMTime start = first + CPIMTimeSpan(0, i, 0, 0);
      m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
      m_obj.SetStartTime(start, 2);
      m_obj.SetEndTime(start + CPIMTimeSpan(0, 0, 30, 0), 2);
      m_obj.SetMemo("entry " + std::to_string(i));
      // Each fourth entry from 0 on is secret, 300 of the 1200, spread so that many rows before
      // the cursor disappear.
      m_obj.SetSecret(i % 4 == 0 ? 1 : 0);
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  CPIMListCtrl* rows = list->List();
  QAbstractItemView* view = rows->GetView();
  ASSERT_EQ(rows->GetItemCount(), kEntries);

  // 800 is divisible by 4 and 801 is not, so the entry under the cursor goes and the next one
  // stays.
  const int secretRow = 800;  // entry 800, secret; entry 801 follows it
  ASSERT_EQ(RowText(list, secretRow, 3), "entry 800");
  view->scrollTo(view->model()->index(secretRow, 3));
  QString why;
  const QRect cell = view->visualRect(view->model()->index(secretRow, 3));
  ASSERT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_EQ(rows->GetCurSel(), secretRow);

  // The host's mode is changed before the event is sent, since the event itself carries just its
  // kind and the list has to learn the new mode from the host.
  m_log.secretModes[m_db] = 1;
  CHostEvent event;
  event.id = HostEvent_SecretModeChange;
  list->Ostra()->FireHostEvent(event);
  ASSERT_TRUE(WaitRead(list));
  // 900 rows remain once the secret ones are hidden.
  ASSERT_EQ(rows->GetItemCount(), kEntries - kEntries / 4);
  const int now = rows->GetCurSel();
  ASSERT_GE(now, 0);
  // 201 rows up to and including entry 800 are gone, so entry 801 now stands at row 600. Keeping
  // the old row number 800 would have put the cursor on entry 1067.
  EXPECT_EQ(RowText(list, now, 3), "entry 801");
  EXPECT_TRUE(WaitFor([&] {
    return view->viewport()->rect().contains(view->visualRect(view->model()->index(now, 3)).center());
  }));
}

TEST_F(TamrelBigList, TheDateColumnHoldsATwelveHourRowWhole) {
  // The mode is set before the list opens, so the column is measured with the longer texts, and
  // the destructor puts it back at the end of the test.
  struct CTwelveHours {
    CTwelveHours() { EXPECT_TRUE(GetPartsApp()->SetTimeMode(2)); }
    ~CTwelveHours() { GetPartsApp()->SetTimeMode(1); }
  } twelveHours;
  PutDay(CPIMTime(2026, 8, 18, 14, 0, 0), "午後");
  PutDay(CPIMTime(2026, 8, 19, 9, 0, 0), "午前");
  CTamrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  EXPECT_EQ(RowText(list, 0, 2), "26/08/18 PM02:00-");
  QAbstractItemView* view = list->List()->GetView();
  const int column = static_cast<QTableView*>(view)->columnWidth(2);
  // The size hint includes the margins around the text, so it asks for more than the bare width
  // checked on the next line.
  EXPECT_GE(column, view->sizeHintForColumn(2));  // as the cells' delegate sizes the texts
  EXPECT_GT(column, view->fontMetrics().horizontalAdvance(QStringLiteral("26/08/18 PM02:00-")));
}

// Deleted from another window while the entry's close question is up: the
// question stays until answered, then the window goes, and nothing is written.
TEST_F(TamrelWindow, ADeletionDuringTheCloseQuestionClosesTheWindowAfterTheBox) {
  const int32_t id = PutDay(CPIMTime(2030, 5, 1, 9, 0, 0), "x");
  CTamrelView* entry = OpenEntry(id);
  ASSERT_NE(entry, nullptr);
  auto* frame = static_cast<QMainWindow*>(entry->parentWidget());
  QWidget* memo = entry->VisibleForm()->Memo();
  // A click puts the focus in the memo, and the letter typed after it leaves an unsaved edit.
  // Without one, closing would ask nothing.
  ASSERT_TRUE(userway::Click(memo, memo->rect().center()));
  ASSERT_TRUE(userway::TypeText(frame, QStringLiteral("y")));
  // Closes the window and, while the question is up, removes the record from elsewhere; the
  // question is then answered with no.
  EXPECT_TRUE(userway::WaitedForTheBox(userway::CloseDuringBox(
      frame, EntryCmd_Close, userway::DeleteElsewhere(m_db, FUKURO_DAYSCHEDULE, id), QStringLiteral("いいえ"))));
  // One closing told to the host, not two, although both the deletion and the answer to the
  // question end the window.
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_FALSE(Exists(id));
}

}  // namespace
}  // namespace tamreltest

namespace tamreltest {
namespace {

// A list of tens of thousands of entries, used while its rows still arrive:
// End goes to the last entry at once, and an action on every row waits for
// the rest under a box that can stop it. The rows after the first screens
// are held back until the test lets them come (a fast machine would
// otherwise read them all before the keys arrive).
class TamrelLongList : public TamrelWindow {
 protected:
  static constexpr int kEntries = 200000;
  // Enough rows for the first screens, and few enough that the keys in the tests meet a list still
  // being read.
  static constexpr size_t kHeldFrom = 200;  // rows read before the hold
  void SetUp() override {
    // Set before the list is opened. A reader may go on while the gate says yes: up to 200 rows,
    // or without limit once m_flowing is set. The gate that was there before is kept for TearDown.
    m_gate = CPIMListReader::SetGate([this](size_t made) { return m_flowing || made < kHeldFrom; });
    TamrelWindow::SetUp();
    const CPIMTime first(2030, 1, 1, 9, 0, 0);
    ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, kEntries,
                                      [&first](int n) {
                                        korvfill::CScheduleFields f;
                                        // Ten entries a day over 20000 days, with the number in
                                        // the memo telling those of one day apart.
                                        f.start = first + CPIMTimeSpan(n / 10, 0, 0, 0);
                                        f.end = f.start + CPIMTimeSpan(0, 1, 0, 0);
                                        f.memo = Utf8ToCp932("打ち合わせ 第" + std::to_string(n) + "回");
                                        return f;
                                      }),
              KIT_OK);
    // Read once from the folder as the order that the finished lists are compared with.
    m_stored = Folder(FUKURO_SCHEDULE);
    ASSERT_EQ(m_stored.size(), static_cast<size_t>(kEntries));
  }
  void TearDown() override {
    // The gate's lambda uses this object, so the earlier gate goes back before the fixture is
    // taken down.
    CPIMListReader::SetGate(std::move(m_gate));
    TamrelWindow::TearDown();
  }
  // The list opened, its first row clicked as a person does before typing
  // keys in it; its rows still arriving, held until LetRowsFlow.
  CTamrelListView* OpenLongList() {
    // An earlier round of the same test may have let the rows flow, so the hold is put back before
    // each opening.
    m_flowing = false;
    CTamrelListView* list = OpenList();
    if (!list || !QTest::qWaitForWindowExposed(FrameOf(list))) return nullptr;
    QAbstractItemView* view = list->List()->GetView();
    QString why;
    EXPECT_TRUE(userway::Click(view->viewport(), view->visualRect(view->model()->index(0, 3)).center(), Qt::LeftButton,
                               {}, &why))
        << why.toStdString();
    // Confirms the hold. If the list had been read to the end already, the tests that follow would
    // prove nothing about rows still arriving.
    EXPECT_TRUE(list->List()->IsReading());
    return list;
  }
  static int32_t CurrentId(CTamrelListView* list) {
    // Goes by the view's current index, the row the keyboard is on, and not by the selection,
    // which may cover many rows.
    return list->List()->GetTipID(list->List()->GetView()->currentIndex().row());
  }
  static bool Shown(CTamrelListView* list, int row) {
    QAbstractItemView* view = list->List()->GetView();
    const QRect cell = view->visualRect(view->model()->index(row, 3));
    // The whole cell has to lie inside the viewport, and a row that is not laid out has no valid
    // rectangle.
    return cell.isValid() && view->viewport()->rect().contains(cell);
  }
  // Reports a failure with its cause and also returns it, so a test can stop there with ASSERT.
  bool Press(CTamrelListView* list, const QKeySequence& keys) {
    QString why;
    const bool done = userway::PressKeys(FrameOf(list), keys, &why);
    EXPECT_TRUE(done) << why.toStdString();
    return done;
  }
  bool Choose(CTamrelListView* list, UINT command) {
    QString why;
    const bool done = userway::ChooseMenuCommand(FrameOf(list), command, &why);
    EXPECT_TRUE(done) << why.toStdString();
    return done;
  }

  // Opens the gate. The rows then arrive as events are processed, which the caller has to wait
  // for.
  void LetRowsFlow() { m_flowing = true; }

  std::vector<uint32_t> m_stored;  // the folder's order

 private:
  bool m_flowing = false;
  CPIMListReader::Gate m_gate;  // the one set before
};

TEST_F(TamrelLongList, EndGoesToTheLastEntryAtOnceWhileTheRowsBetweenArrive) {
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)}) {
    SCOPED_TRACE(keys.toString().toStdString());
    CTamrelListView* list = OpenLongList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Press(list, keys));
    // At once: the folder's last entry is the current row, in view.
    EXPECT_TRUE(list->List()->IsReading());
    // The last row of what is listed so far, not row 199999: the rows between are still missing,
    // but the last entry is already in place.
    const int last = list->List()->GetItemCount() - 1;
    // The id comes from the stored order, so the row has to be the real end of the folder and not
    // the end of the first rows read.
    EXPECT_EQ(CurrentId(list), static_cast<int32_t>(m_stored.back()));
    EXPECT_EQ(RowText(list, last, 3), "打ち合わせ 第" + std::to_string(kEntries - 1) + "回");
    EXPECT_TRUE(Shown(list, last));
    // The rows between come in front of it, each entry once, and the view
    // stays where the user went.
    LetRowsFlow();
    // A minute, because nearly the whole 200000 rows are still to be read at this point.
    ASSERT_TRUE(korvtest::WaitFor([&] { return !list->List()->IsReading(); }, 60000));
    std::vector<uint32_t> listed;
    for (int row = 0; row < list->List()->GetItemCount(); ++row)
      listed.push_back(static_cast<uint32_t>(list->List()->GetTipID(row)));
    // Equality with the stored order covers three faults at once: a row missing, a row listed
    // twice, and the early last row left in the wrong place.
    EXPECT_EQ(listed, m_stored);
    // The current row's number has changed as rows came in before it, but the entry must still be
    // the same.
    EXPECT_EQ(CurrentId(list), static_cast<int32_t>(m_stored.back()));
    EXPECT_TRUE(Shown(list, list->List()->GetItemCount() - 1));
    // Closed so that the next round opens a list of its own, held back again from the start.
    FrameOf(list)->close();
  }
}

TEST_F(TamrelLongList, EveryRowSelectedWhileTheyArriveIsExportedWhole) {
  CTamrelListView* list = OpenLongList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(Press(list, QKeySequence(Qt::CTRL | Qt::Key_A)));
  bool waited = false;
  // The rows are let go from inside the wait box, which shows that the command was really waiting
  // for them when the box appeared.
  korvtest::WhenModal<CPIMListWaitBox>([&](CPIMListWaitBox*) {
    waited = true;
    LetRowsFlow();
  });
  std::vector<uint32_t> exported;
  korvtest::WhenModal<CExportDialog>([&exported](CExportDialog* wizard) {
    // Copied out before the wizard closes, as the selection belongs to its choices. Without a
    // selection the pointer is null and the list stays empty.
    if (const CSelectTips* ids = wizard->Choices().GetSelection()) exported.assign(ids->begin(), ids->end());
    wizard->reject();
  }, 60000);
  // Both handlers are already set up, because the wait box and then the wizard open within this
  // one command.
  ASSERT_TRUE(Choose(list, ListCmd_ExportSelection));
  EXPECT_TRUE(waited);
  std::vector<uint32_t> stored = m_stored;
  // Both sides are sorted: the test asks whether the ids are complete, not in which order the
  // wizard holds them.
  std::sort(stored.begin(), stored.end());
  std::sort(exported.begin(), exported.end());
  EXPECT_EQ(exported, stored);
}

TEST_F(TamrelLongList, DeletingEveryRowWhileTheyArriveWaitsAndStopsAtTheUsersWord) {
  struct Case {
    const char* what;
    bool stop;
    // The stopped case comes first because it leaves every entry for the second, which deletes
    // them.
    size_t left;
  } cases[] = {{"中止: nothing asked, nothing deleted", true, kEntries}, {"waited for: every entry deleted", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Box numbers from the round before would otherwise be counted again.
    m_boxes.clear();
    CTamrelListView* list = OpenLongList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Press(list, QKeySequence(Qt::CTRL | Qt::Key_A)));
    bool waited = false;
    korvtest::WhenModal<CPIMListWaitBox>([&](CPIMListWaitBox* box) {
      waited = true;
      // Either the rows are let go and the delete follows, or they stay held and the stop button
      // ends the wait.
      if (!c.stop) {
        LetRowsFlow();
        return;
      }
      QString why;
      EXPECT_TRUE(userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why))
          << why.toStdString();
    });
    ASSERT_TRUE(Press(list, QKeySequence(Qt::Key_Delete)));
    EXPECT_TRUE(waited);
    // The question comes after the wait, so stopping the wait means that it is not asked at all.
    EXPECT_EQ(m_boxes, c.stop ? std::vector<std::string>{} : std::vector<std::string>{"803"});
    EXPECT_EQ(Folder(FUKURO_SCHEDULE).size(), c.left);
    FrameOf(list)->close();
  }
}

}  // namespace
}  // namespace tamreltest
