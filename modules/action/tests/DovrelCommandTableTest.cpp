// Every menu command of the action list and item windows chosen once from
// the window's menu, as a person does, with what it must do to the window
// and to the database; the list's columns and sort marks as a person first
// sees them; memos typed in the item window as the suite's texts hold them.
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelListView.h"
#include "DovrelTestDb.h"
#include "DovrelView.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "SortCnd.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QWizard>

#include <algorithm>
#include <memory>

namespace dovreltest {
namespace {

using korvtest::WhenModal;

// Fixture for driving the action windows with real clicks and keys and then judging what came of
// it. The helpers here only open windows, click and arrange for a print; the results are read from
// the database (Stored, Folder), from the host calls logged in m_log and from the box numbers
// collected in m_boxes.
class DovrelCommandTable : public korvtest::ModuleWindows<DovrelDb> {
 protected:
  // Written before a test body opens its window, so the command states asked for from then on
  // already see the setting.
  void SetUp() override {
    ModuleWindows::SetUp();
    // The organizer link set up for every model, so that sending is offered.
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  }
  // The print choice goes before the base tears down. Left to the destructor it would outlive
  // TearDown, because a fixture's members are destroyed only after TearDown has run.
  void TearDown() override {
    m_pdf.reset();
    ModuleWindows::TearDown();
  }
  QMainWindow* Open(CCommandFrame* frame) { return Keep(frame); }
  // An id of 0 opens a window on an item that has no record yet; the memo test uses this for its
  // second case.
  QMainWindow* OpenItemFrame(int32_t id) { return KeepRecordFrame(id, NewActionFrame); }
  // Prints nothing itself: it sets up where the next print goes, so it has to run before the print
  // command is chosen. Each use passes its own name, so a page count cannot come from the file of
  // an earlier print.
  void PrintTo(const char* name) {
    m_pdfPath = korvtest::TestDir() + "/" + name + ".pdf";
    // Assignment alone would build the new choice while the old one still existed; the reset makes
    // the two follow each other.
    m_pdf.reset();  // the answer before lets go of the print services first
    m_pdf = std::make_unique<printtest::CPdfChoice>(m_pdfPath);
  }
  // Counts the pages of the file named by the latest PrintTo, so it means something only after
  // that call and a print.
  int PrintedPages() { return printtest::PdfPages(QString::fromStdString(m_pdfPath)); }
  // Column 4 holds the memo text. The row must exist, since the click is aimed at the centre of
  // its cell. A click that fails is reported with its reason, but the test goes on.
  static void ClickRow(CPIMListCtrl* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QAbstractItemView* view = list->GetView();
    const QRect cell = view->visualRect(view->model()->index(row, 4));
    QString why;
    EXPECT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, modifiers, &why)) << why.toStdString();
  }
  // A negative x stands for the middle of the widget, whatever y is; the default point uses that.
  static void ClickIn(QWidget* w, QPoint at = QPoint(-1, -1)) {
    QString why;
    EXPECT_TRUE(userway::Click(w, at.x() < 0 ? w->rect().center() : at, Qt::LeftButton, {}, &why))
        << why.toStdString();
  }

  // Kept alive from PrintTo until the next PrintTo or TearDown, so that it is still there when the
  // command prints.
  std::unique_ptr<printtest::CPdfChoice> m_pdf;
  std::string m_pdfPath;
};

// One window serves the whole table, so each row starts from what the rows before it left: the
// added item, the selection, the order, the copy. Moving or dropping a row can break later ones,
// and the deleting and closing rows have to stay at the end.
TEST_F(DovrelCommandTable, EveryListCommandWorksFromTheMenu) {
  // The three items are chosen so that the orders differ. They are entered as done, first, later;
  // priority gives first, later, done; due date gives first (February), done (March), later
  // (April). A sort command that did nothing could not pass for the due or priority order by
  // keeping entry order.
  CItemFields doneItem;
  doneItem.memo = "済み";
  doneItem.done = 1;
  doneItem.priority = 3;
  doneItem.due = CPIMTime(2025, 3, 1, 0, 0, 0);
  const int32_t done = PutItem(doneItem);
  CItemFields urgent;
  urgent.memo = "急ぎ";
  urgent.priority = 1;
  urgent.due = CPIMTime(2025, 2, 1, 0, 0, 0);
  // Only this item gets a start date. The other two tie, so the start rows check just where this
  // one stands: last with oldest first, at the top with newest first.
  urgent.start = CPIMTime(2025, 1, 20, 0, 0, 0);
  const int32_t first = PutItem(urgent);
  CItemFields someday;
  someday.memo = "いつか";
  someday.due = CPIMTime(2025, 4, 1, 0, 0, 0);
  const int32_t later = PutItem(someday);
  // A second database for the row that picks another one; the host must then be asked for a list
  // with this id and not with m_db.
  std::string name = "second";
  int32_t second = 0;
  ASSERT_EQ(m_obj.Create(name, &second), KIT_OK);
  QMainWindow* frame = Open(NewActionListFrame());
  ASSERT_NE(frame, nullptr);
  CDovrelListView* list = ListViewOf(static_cast<CCommandFrame*>(frame));
  CPIMListCtrl* rows = list->List();
  // Reads the ids from the control anew at each call, in the order shown, so a check sees the rows
  // as they are after its command.
  const auto rowIds = [rows] {
    std::vector<int32_t> ids;
    for (int row = 0; row < rows->GetItemCount(); ++row) ids.push_back(rows->GetTipID(row));
    return ids;
  };
  // Both halves count: the rows stand in the wanted order and the menu marks that order as the
  // current one.
  const auto sorted = [&](UINT id, std::vector<int32_t> want) {
    return rowIds() == want && Checked(frame, id);
  };
  // The checks of the rows that use this look at the record `first`, so that item must still head
  // the list when they run.
  const auto topRow = [rows] { ClickRow(rows, 0); };
  // Filled in by a row's preparing step and read by its check. The lambdas capture them by
  // reference, so they must outlive the table.
  int32_t added = 0;
  int sends = 0;
  const std::vector<userway::CCommandCase> cases = {
      // Priority, then due date, then entry.
      {ListCmd_SortPriority, "orders by priority", {}, [&] { return sorted(ListCmd_SortPriority, {first, later, done}); }},
      {ListCmd_SortDueOld, "orders by due date, oldest first", {},
       [&] { return sorted(ListCmd_SortDueOld, {first, done, later}); }},
      {ListCmd_SortDueNew, "orders by due date, newest first", {},
       [&] { return sorted(ListCmd_SortDueNew, {later, done, first}); }},
      {ListCmd_SortStartOld, "orders by start, oldest first", {},
       [&] { return rowIds().back() == first && Checked(frame, ListCmd_SortStartOld); }},
      {ListCmd_SortStartNew, "orders by start, newest first", {},
       [&] { return rowIds().front() == first && Checked(frame, ListCmd_SortStartNew); }},
      // Items not done carry the far date 2099-12-31: they come first.
      {ListCmd_SortDoneNew, "orders by done date, newest first", {},
       [&] { return rowIds().back() == done && Checked(frame, ListCmd_SortDoneNew); }},
      {ListCmd_ShowDone, "lists the done items", {},
       [&] { return rowIds() == std::vector<int32_t>{done} && Checked(frame, ListCmd_ShowDone); }},
      {ListCmd_ShowNotDone, "lists the items not done, in priority order", {},
       [&] { return sorted(ListCmd_SortPriority, {first, later}) && Checked(frame, ListCmd_ShowNotDone); }},
      {ListCmd_ShowAll, "lists every item", {}, [&] { return rowIds().size() == 3 && Checked(frame, ListCmd_ShowAll); }},
      {ListCmd_Refresh, "reads the folder again", [&] { added = PutItem("後から"); },
       [&] {
         // Three items at the start plus the one put in just before the command make 4; the count
         // of 1 shows that the new row is listed, and not twice.
         const std::vector<int32_t> ids = rowIds();
         return ids.size() == 4 && std::count(ids.begin(), ids.end(), added) == 1;
       }},
      {ListCmd_SelectAll, "selects every row", {}, [&] { return rows->GetSelectedRows().size() == 4; }},
      {ListCmd_CheckOn, "marks the selected item done", topRow, [&] { return Stored(first).done == 1; }},
      {ListCmd_CheckOff, "clears the done mark", topRow, [&] {
         // Clearing the mark has to put the far date back too, or the item would lose its place
         // among the open ones when ordered by done date.
         const CStoredItem s = Stored(first);
         return s.done == 0 && s.doneDate == CPIMTime(2099, 12, 31, 0, 0, 0);
       }},
      {ListCmd_New, "asks the host for a new item window", {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_ActionItem); }},
      {ListCmd_Open, "opens the selected item", topRow,
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_ActionItem, {uint32_t(first)}); }},
      {ListCmd_Search, "opens the search for action items", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 4; }},
      {ListCmd_OtherDatabase, "opens the list of the database chosen", [&] { ChooseInNextDatabaseChoice(second); },
       [&] { return LastOpened(HostMethod_OpenListWindow, second, WindowKind_ActionList); }},
      {ListCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {ListCmd_ExportSelection, "starts the export wizard for the selection",
       [&] {
         // The export takes the selection, so the row is clicked first. The cancelling is arranged
         // here as well, because the wizard comes up only when the command is chosen.
         topRow();
         CancelNextWizard();
       },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {ListCmd_ExportAll, "starts the export wizard for every item", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {ListCmd_PrintScreen, "prints the window", [&] { PrintTo("screen"); }, [&] { return PrintedPages() == 1; }},
      {ListCmd_PrintDetail, "prints each selected item on a page",
       [&] {
         // Click and Shift+click select rows 0 and 1, hence two pages. The selection is left
         // standing for the list print in the next row, which makes none of its own.
         ClickRow(rows, 0);
         ClickRow(rows, 1, Qt::ShiftModifier);
         PrintTo("detail");
       },
       [&] { return PrintedPages() == 2; }},
      {ListCmd_PrintList, "prints the selection as a list", [&] { PrintTo("list"); }, [&] { return PrintedPages() == 1; }},
      {ListCmd_PutOnBoard, "puts the selected item on the board", topRow,
       [&] { return BoardLinks() == std::vector<uint32_t>{uint32_t(first)}; }},
      {ListCmd_SendSelection, "sends the selection",
       [&] {
         // The count is taken right before the command, so the check asks for exactly one more
         // call, however many sends came earlier.
         topRow();
         sends = Calls(HostMethod_SendToOrganizer);
       },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {ListCmd_SendAll, "sends every item", [&] { sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {ListCmd_Duplicate, "copies the selected item and opens the copy", topRow,
       [&] {
         // Four items and the copy make 5. The log is tested for being empty before its last entry
         // is read, and the memo of the one id in that entry shows that the copy came from the top
         // row.
         return Folder(FUKURO_ACTION).size() == 5 && !m_log.opened.empty() && m_log.opened.back().ids.size() == 1 &&
                Stored(static_cast<int32_t>(m_log.opened.back().ids[0])).memo == "急ぎ";
       }},
      {ListCmd_DeleteSelection, "deletes the selected item after asking",
       [&] {
         // The row is looked up by id, since its position depends on the order and on the copy
         // made before. `later` must still be listed: if it were not, the search would give a row
         // past the end.
         const std::vector<int32_t> ids = rowIds();
         ClickRow(rows, static_cast<int>(std::find(ids.begin(), ids.end(), later) - ids.begin()));
       },
       [&] { return !Stored(later).exists && Stored(first).exists && m_boxes.back() == "803"; }},
      {ListCmd_DeleteAll, "deletes every item after asking", {},
       [&] { return Folder(FUKURO_ACTION).empty() && m_boxes.back() == "885" && rows->GetItemCount() == 0; }},
      {ListCmd_Close, "closes the window", {}, [&, shown = QPointer<QWidget>(frame)] { return m_log.closed == 1 && (shown.isNull() || !shown->isVisible()); }},
  };
  // Help has no viewer on this platform: its item stays greyed.
  userway::ExpectCommandsWork(frame, cases);
}

TEST_F(DovrelCommandTable, TheListOpensInPriorityOrderCheckedWithEveryDateAndMarkWhole) {
  // Priority runs against entry order: p = 1 gets 5 - 1 = 4 and p = 4 gets 1, so 項目4 must come out
  // on top and 項目1 at the bottom. The due dates are all equal and cannot decide the order.
  for (int p = 1; p <= 4; ++p) {
    CItemFields s;
    s.memo = "項目" + std::to_string(p);
    s.priority = 5 - p;
    s.due = CPIMTime(2026, 12, 28, 0, 0, 0);
    PutItem(s);
  }
  QMainWindow* frame = Open(NewActionListFrame());
  ASSERT_NE(frame, nullptr);
  CDovrelListView* list = ListViewOf(static_cast<CCommandFrame*>(frame));
  ASSERT_EQ(list->List()->GetItemCount(), 4);
  // A folder never ordered opens in priority order, and the menu says so.
  EXPECT_TRUE(Checked(frame, ListCmd_SortPriority));
  // The list keeps its texts in code page 932, so they are converted before being compared with
  // UTF-8 literals.
  EXPECT_EQ(Cp932ToUtf8(list->List()->GetData(0)->m_texts[4]), "項目4");
  SortCnd stored;
  {
    CFukuroScope folder(m_obj, m_db, FUKURO_ACTION);
    ASSERT_EQ(m_obj.GetFukuroSortCnd(m_db, FUKURO_ACTION, &stored), KIT_OK);
  }
  // Shows that the order is stored with the folder, not just displayed. The key is compared as
  // exactly four bytes starting at the second one, so no terminating zero is needed.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.bytes + 1), 4), "PRTY");
  // At the width it opens with, the combo and the list stand inside the
  // window and every mark and due date shows whole.
  const QRect inside = list->rect();
  EXPECT_TRUE(inside.contains(list->FilterBox()->geometry())) << "combo";
  EXPECT_TRUE(inside.contains(list->List()->geometry())) << "list";
  auto* view = static_cast<QTableView*>(list->List()->GetView());
  for (int column : {2, 3}) {
    // The cast to the base class is needed: QTableView redeclares sizeHintForColumn as protected,
    // while QAbstractItemView has it public. The next check does the same for the header, whose
    // text may be wider than the cells.
    EXPECT_GE(view->columnWidth(column), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column)) << column;
    EXPECT_GE(view->columnWidth(column), view->horizontalHeader()->sectionSizeHint(column)) << column;
  }
  // Row 3 is 項目1 with priority 4, shown as Ｃ; the two leading spaces are part of the text.
  EXPECT_EQ(Cp932ToUtf8(list->List()->GetData(3)->m_texts[2]), "  Ｃ");
  EXPECT_EQ(Cp932ToUtf8(list->List()->GetData(0)->m_texts[3]), "26/12/28");
}

// The first table runs in a single window and ends with the store command, which closes it. The
// commands after that each close their window too, so each gets a freshly opened one.
TEST_F(DovrelCommandTable, EveryItemCommandWorksFromTheMenu) {
  // Serves twice: as the record the item links to, and at the end as the item that is changed and
  // closed without saving.
  const int32_t target = PutItem("資料");
  CItemFields fields;
  fields.memo = "案件";
  fields.links = CSelectTips{static_cast<uint32_t>(target)};
  const int32_t id = PutItem(fields);
  QMainWindow* frame = OpenItemFrame(id);
  ASSERT_NE(frame, nullptr);
  CDovrelView* item = ItemViewOf(static_cast<CCommandFrame*>(frame));
  // Turns null when the window is destroyed, so checks can ask whether it survived a command
  // before touching `item`. The raw pointers to its child widgets are good only as long as the
  // window is.
  QPointer<QWidget> alive = frame;
  CPIMList* links = item->Links();
  // clickLink takes item 0 without looking, so the test stops here if the link is not listed.
  ASSERT_EQ(links->count(), 1);
  QPlainTextEdit* memo = item->Memo();
  const auto clickLink = [links] { ClickIn(links->viewport(), links->visualItemRect(links->item(0)).center()); };
  // Close to the right edge and 6 pixels down lands on the first line, past its text; with a
  // one-line memo that puts the caret at the end.
  const auto clickMemoEnd = [memo] { ClickIn(memo->viewport(), QPoint(memo->viewport()->width() - 4, 6)); };
  int sends = 0;
  // The editing rows form a chain: select all, copy, cut, undo, paste take the memo from 案件 to
  // empty, back, and on to 案件表. The combo index is the priority less one, and priority 2 is set
  // last. The store row then expects that memo, priority 2 and no links, so it depends on all of
  // these.
  const std::vector<userway::CCommandCase> cases = {
      {ItemCmd_New, "asks the host for a new item window", {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_ActionItem); }},
      {ItemCmd_ShowList, "asks the host for the list", {},
       [&] { return LastOpened(HostMethod_OpenListWindow, m_db, WindowKind_ActionList); }},
      {ItemCmd_Search, "opens the search for action items", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 4; }},
      {ItemCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {ItemCmd_Export, "starts the export wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {ItemCmd_PrintScreen, "prints the window", [&] { PrintTo("item screen"); }, [&] { return PrintedPages() == 1; }},
      {ItemCmd_PrintDetail, "prints the item", [&] { PrintTo("item"); }, [&] { return PrintedPages() == 1; }},
      {ItemCmd_Send, "sends the item", [&] { sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {ItemCmd_Refresh, "reads the item again", {}, [&] { return alive && item->State() == 2; }},
      {ItemCmd_OpenLinks, "opens the linked record", clickLink,
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_ActionItem, {uint32_t(target)}); }},
      {ItemCmd_LinksMediumThumbnails, "shows the links as medium thumbnails", {},
       [&] { return links->GetViewStyle() == CPIMList::kStyleMedium; }},
      {ItemCmd_LinksSmallThumbnails, "shows the links as small thumbnails", {},
       [&] { return links->GetViewStyle() == CPIMList::kStyleSmall; }},
      {ItemCmd_LinksAsList, "shows the links as a list", {},
       [&] { return Checked(frame, ItemCmd_LinksAsList); }},
      {ItemCmd_Duplicate, "copies the item and opens the copy", {},
       [&] {
         // The target, the item and its copy make 3. The id opened must differ from the item's
         // own, and the window of the original must still be there.
         return alive && Folder(FUKURO_ACTION).size() == 3 && LastOpened(HostMethod_OpenWindow, m_db, WindowKind_ActionItem) &&
                m_log.opened.back().ids.size() == 1 && m_log.opened.back().ids[0] != uint32_t(id);
       }},
      {ItemCmd_SelectAll, "selects the whole memo", clickMemoEnd,
       [&] { return memo->textCursor().selectedText() == QStringLiteral("案件"); }},
      {ItemCmd_Copy, "copies the memo's selection", {},
       [&] { return QApplication::clipboard()->text() == QStringLiteral("案件"); }},
      {ItemCmd_Cut, "cuts the memo's selection", {}, [&] { return memo->toPlainText().isEmpty(); }},
      {ItemCmd_Undo, "takes the cut back", {}, [&] { return memo->toPlainText() == QStringLiteral("案件"); }},
      {ItemCmd_Paste, "pastes into the memo",
       [&] {
         // The clipboard still holds 案件 from the copy row, so a different text is put there to
         // tell the paste apart. The click drops any selection, so the text is appended instead of
         // replacing the memo.
         QApplication::clipboard()->setText(QStringLiteral("表"));
         clickMemoEnd();
       },
       [&] { return memo->toPlainText() == QStringLiteral("案件表"); }},
      {ItemCmd_Priority1, "makes the item urgent", {},
       [&] { return item->PriorityBox()->currentIndex() == 0 && Checked(frame, ItemCmd_Priority1); }},
      {ItemCmd_Priority3, "gives priority Ｂ", {}, [&] { return item->PriorityBox()->currentIndex() == 2; }},
      {ItemCmd_Priority4, "gives priority Ｃ", {}, [&] { return item->PriorityBox()->currentIndex() == 3; }},
      {ItemCmd_Priority2, "gives priority Ａ", {}, [&] { return item->PriorityBox()->currentIndex() == 1; }},
      {ItemCmd_CheckOn, "marks the item done", {}, [&] { return item->DoneBox()->isChecked(); }},
      {ItemCmd_CheckOff, "clears the done mark", {}, [&] { return !item->DoneBox()->isChecked(); }},
      {ItemCmd_SecretOn, "marks the item secret", {}, [&] { return item->Item().secret != 0; }},
      {ItemCmd_SecretOff, "clears the secret mark", {}, [&] { return item->Item().secret == 0; }},
      {ItemCmd_RemoveLinks, "removes the selected link", clickLink, [&] { return links->count() == 0; }},
      {ItemCmd_Store, "stores the item and closes the window", {},
       [&] {
         // Read from the database after the window has gone: this is where the edits made by the
         // earlier rows are shown to have been stored.
         const CStoredItem s = Stored(id);
         return (!alive || !alive->isVisible()) && s.memo == "案件表" && s.links.empty() && s.priority == 2;
       }},
  };
  userway::ExpectCommandsWork(frame, cases);

  QMainWindow* board = OpenItemFrame(id);
  ASSERT_NE(board, nullptr);
  userway::ExpectCommandsWork(board, {{ItemCmd_PutOnBoard, "puts the item on the board and closes", {},
                                       [&, shown = QPointer<QWidget>(board)] {
                                         // The board must hold this id and nothing else, and the
                                         // window must be hidden or already destroyed.
                                         return BoardLinks() == std::vector<uint32_t>{uint32_t(id)} &&
                                                (shown.isNull() || !shown->isVisible());
                                       }}});
  QMainWindow* doomed = OpenItemFrame(id);
  ASSERT_NE(doomed, nullptr);
  userway::ExpectCommandsWork(doomed, {{ItemCmd_Delete, "deletes the item after asking", {},
                                        [&] { return !Stored(id).exists && m_boxes.back() == "852"; }}});
  QMainWindow* changed = OpenItemFrame(target);
  ASSERT_NE(changed, nullptr);
  CDovrelView* other = ItemViewOf(static_cast<CCommandFrame*>(changed));
  userway::ExpectCommandsWork(
      changed, {{ItemCmd_Close, "asks before closing a changed item, and No closes it",
                 [&] {
                   // Answers No to box 851 and OK to the others, and is set before the command so
                   // that the question finds it in place.
                   m_answer = [](const CBoxRequest& r) { return r.number == 851 ? IDNO : IDOK; };
                   // The click puts the caret in the memo so that the typed letter lands there.
                   // Without a change there would be nothing to ask about; the check then wants
                   // the stored memo still to be 資料, the letter dropped.
                   ClickIn(other->Memo()->viewport());
                   userway::PressKeys(changed, QKeySequence(Qt::Key_A));
                 },
                 [&, shown = QPointer<QWidget>(changed)] { return m_boxes.back() == "851" && (shown.isNull() || !shown->isVisible()) && Stored(target).memo == "資料"; }}});
}

// Typed line breaks reach the record as CR LF, as imported texts hold
// them; a stored CR LF memo edited and stored again keeps its breaks.
TEST_F(DovrelCommandTable, ATypedMemoIsStoredWithCrLfBreaks) {
  CItemFields imported;
  imported.memo = "one\r\ntwo";
  const int32_t stored = PutItem(imported);
  // A line feed in `typed` stands for the Return key, and id 0 for a new item. The first case adds
  // to a memo that already holds a CR LF, the second starts from nothing.
  struct Case {
    int32_t id;
    const char* typed;
    std::string want;
  } cases[] = {{stored, "\nx", "one\r\ntwo\r\nx"}, {0, "ab\ncd", "ab\r\ncd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    QMainWindow* frame = OpenItemFrame(c.id);
    ASSERT_NE(frame, nullptr);
    QPlainTextEdit* memo = ItemViewOf(static_cast<CCommandFrame*>(frame))->Memo();
    // The click gives the memo the focus; Ctrl+End then moves the caret behind the last character,
    // whatever line the click hit.
    ClickIn(memo->viewport(), QPoint(memo->viewport()->width() - 4, memo->viewport()->height() - 4));
    userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_End));
    for (const char* k = c.typed; *k; ++k)
      userway::PressKeys(frame, *k == '\n' ? QKeySequence(Qt::Key_Return) : QKeySequence(QString(QChar(*k))));
    // Taken before storing, so that the id of a new record can be found as the one the folder did
    // not hold yet.
    const std::vector<uint32_t> before = Folder(FUKURO_ACTION);
    ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_S)));
    int32_t id = c.id;
    // If nothing new turns up, id stays 0 and the assertion below reports that the item was not
    // stored.
    if (!id) {
      for (uint32_t now : Folder(FUKURO_ACTION))
        if (std::find(before.begin(), before.end(), now) == before.end()) id = static_cast<int32_t>(now);
    }
    ASSERT_NE(id, 0) << "stored";
    // The memo is read back through an object of its own, so the comparison rests on the record
    // and not on anything the window or m_obj may hold.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    std::string memoBytes;
    // GetMemo takes no id; it is this call that says which record is meant, so it has to come
    // first.
    ASSERT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
    other.GetMemo(memoBytes);
    // An exact comparison of the bytes: the first case grows from 8 to 11, one CR LF and the x. A
    // bare LF, or a CR doubled when the old break is stored again, would fail it.
    EXPECT_EQ(memoBytes, c.want);
  }
}

}  // namespace
}  // namespace dovreltest
