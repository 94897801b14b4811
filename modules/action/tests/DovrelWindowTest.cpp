// The action list and item windows driven as a person would, with what they
// show and what reached the database checked from outside.
#include "CloseDuringBox.h"
#include "CommandFrame.h"
#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelListView.h"
#include "DovrelTestDb.h"
#include "DovrelView.h"
#include "FailedDelete.h"
#include "HostIds.h"
#include "ListTicks.h"
#include "ListWork.h"
#include "ModuleWindows.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMPopCal.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "Sql.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "VAVARaraze.h"
#include "WholeSelection.h"
#include "WindowMessages.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <filesystem>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace dovreltest {
namespace {

class DovrelWindow : public korvtest::ModuleWindows<DovrelDb> {
 protected:
  void TearDown() override {
    SqlFaults::Clear();
    ModuleWindows::TearDown();
  }
  CDovrelListView* OpenList() { return OpenWindow(NewActionListFrame, ListViewOf); }
  CDovrelView* OpenItem(int32_t id) { return OpenRecord(id, NewActionFrame, ItemViewOf); }
  static bool Run(QWidget* view, UINT id) { return static_cast<CCommandFrame*>(view->parentWidget())->RunCommand(id); }
  static bool IsOpen(const QPointer<QWidget>& frame) { return frame && frame->isVisible(); }
  static void Type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
      if (c.unicode() < 0x80)
        QTest::keyClick(w, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  static std::vector<int32_t> Ids(CDovrelListView* list) {
    std::vector<int32_t> ids;
    for (int row = 0; row < list->List()->GetItemCount(); ++row) ids.push_back(list->List()->GetTipID(row));
    return ids;
  }
  static void SelectAll(CDovrelListView* list) {
    CSelectTips all;
    for (int32_t id : Ids(list)) all.Add(static_cast<uint32_t>(id));
    list->List()->SetSelectItems(&all);
  }
};

// The host learns which of its windows the user works in: each frame says
// so when it becomes active.
TEST_F(DovrelWindow, EachFrameTellsTheHostWhenItBecomesActive) {
  const auto activations = [this] {
    return std::count(m_log.methods.begin(), m_log.methods.end(), static_cast<int32_t>(HostMethod_Activated));
  };
  CDovrelListView* list = OpenList();
  ASSERT_TRUE(list);
  CDovrelView* entry = OpenItem(0);
  ASSERT_TRUE(entry);
  for (QWidget* frame : {list->window(), entry->window(), list->window()}) {
    const auto before = activations();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_GT(activations(), before) << frame->windowTitle().toStdString();
  }
}

// The commands over a whole selection of many items run behind the wait
// box, which answers from the first item on and all along (the copies, the
// checks, the board and the send's read of every item ran with the wait
// cursor alone). 中止 leaves the items as they were and sends nothing;
// left alone, each command lands whole.
TEST_F(DovrelWindow, CommandsOverAWholeSelectionRunBehindTheWaitBox) {
  constexpr int kMany = 20000;
  korvfill::CActionFields item;
  item.memo = "a";
  item.doneDate = CPIMTime(2030, 12, 31, 0, 0, 0);
  ASSERT_EQ(korvfill::FillActions(m_obj, m_db, kMany, korvfill::Same(item)), KIT_OK);
  // A target that takes a send.
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  m_answer = korvtest::NoManyWindows;
  std::vector<korvtest::CSelectionCommand> rows = korvtest::MarksBoardAndCopy(
      {list->List(), ListCmd_CheckOn, ListCmd_CheckOff, ListCmd_PutOnBoard, ListCmd_Duplicate,
       m_db, FUKURO_ACTION, kMany, [&] { return Folder(FUKURO_ACTION).size(); },
       [&] { return BoardLinks(); }, &m_boxes, "761"});
  rows.push_back(korvtest::SendAllRow(ListCmd_SendAll, &m_log, 2 * kMany));
  korvtest::RunOverWholeSelection(list->List(), rows, [&] { m_boxes.clear(); });
  m_answer = nullptr;
}

TEST_F(DovrelWindow, ANewItemTypedAndSavedHasItsStartAndNoDueDate) {
  m_log.props[HostProp_StartDate] = 20250310;
  m_log.props[HostProp_EndDate] = 0;
  CDovrelView* item = OpenItem(0);
  ASSERT_NE(item, nullptr);
  CPIMTime shown;
  ASSERT_TRUE(item->StartPicker()->GetDate(shown));
  EXPECT_EQ(shown, CPIMTime(2025, 3, 10, 0, 0, 0));
  EXPECT_FALSE(item->DuePicker()->GetDate(shown));
  EXPECT_EQ(item->State(), 1);
  EXPECT_FALSE(Run(item, ItemCmd_Store));  // nothing to save yet

  Type(item->Memo(), QStringLiteral("見積書"));
  EXPECT_EQ(item->State(), 3);
  QPointer<QWidget> frame = item->parentWidget();
  ASSERT_TRUE(Run(item, ItemCmd_Store));
  QApplication::processEvents();
  EXPECT_FALSE(IsOpen(frame));
  const std::vector<uint32_t> stored = Folder(FUKURO_ACTION);
  ASSERT_EQ(stored.size(), 1u);
  const CStoredItem s = Stored(static_cast<int32_t>(stored[0]));
  EXPECT_EQ(s.memo, "見積書");
  EXPECT_TRUE(s.hasStart);
  EXPECT_EQ(s.start, CPIMTime(2025, 3, 10, 0, 0, 0));
  EXPECT_FALSE(s.hasDue);
  EXPECT_EQ(s.priority, 2);
}

TEST_F(DovrelWindow, AnEmptyMemoIsRefusedAndNothingWritten) {
  CDovrelView* item = OpenItem(0);
  ASSERT_NE(item, nullptr);
  Run(item, ItemCmd_Priority1);
  EXPECT_EQ(item->SaveRecord(), 0);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"802"});
  EXPECT_TRUE(Folder(FUKURO_ACTION).empty());
}

TEST_F(DovrelWindow, SavingAnImportedItemKeepsItWithoutStartAndUncheckingStoresTheFarDate) {
  CItemFields fields;
  fields.start.reset();
  fields.done = 1;
  const int32_t id = PutItem(fields);
  CDovrelView* item = OpenItem(id);
  ASSERT_NE(item, nullptr);
  CPIMTime shown;
  EXPECT_FALSE(item->StartPicker()->GetDate(shown));
  EXPECT_TRUE(item->DoneBox()->isChecked());
  EXPECT_FALSE(item->DoneText()->text().isEmpty());
  QTest::mouseClick(item->DoneBox(), Qt::LeftButton);
  EXPECT_TRUE(item->DoneText()->text().isEmpty());
  ASSERT_TRUE(Run(item, ItemCmd_Store));
  const CStoredItem s = Stored(id);
  EXPECT_FALSE(s.hasStart);
  EXPECT_EQ(s.done, 0);
  EXPECT_EQ(s.doneDate, CPIMTime(2099, 12, 31, 0, 0, 0));
}

// A delete from the item window that the storage refuses, chosen from the
// menu: the failure is said, the item stays stored, and the window stays
// open on it as it was, instead of closing on an item that is still there.
TEST_F(DovrelWindow, ADeleteThatFailsKeepsTheWindowOnTheStoredItem) {
  for (const korvtest::SDeleteFault& fault : korvtest::kDeleteFaults) {
    SCOPED_TRACE(fault.name);
    const int32_t id = PutItem("元");
    CDovrelView* item = OpenItem(id);
    ASSERT_NE(item, nullptr);
    auto* frame = static_cast<CCommandFrame*>(item->parentWidget());
    QPointer<QWidget> alive = frame;
    QString why;
    ASSERT_TRUE(korvtest::ChooseFailingDelete(frame, ItemCmd_Delete, fault, m_answer, m_boxes, &why))
        << why.toStdString();
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"852", "784"}));
    const CStoredItem s = Stored(id);
    EXPECT_TRUE(s.exists);
    EXPECT_EQ(s.memo, "元");
    ASSERT_TRUE(IsOpen(alive)) << "the window closed on an item still stored";
    EXPECT_EQ(item->Memo()->toPlainText(), QStringLiteral("元"));
    EXPECT_EQ(item->State(), 2);  // as it was: stored, no edit
  }
}

TEST_F(DovrelWindow, ClearingTheStartBringsItBackAndClearingTheDueRemovesIt) {
  CItemFields fields;
  fields.due = CPIMTime(2025, 4, 1, 0, 0, 0);
  const int32_t id = PutItem(fields);
  CDovrelView* item = OpenItem(id);
  ASSERT_NE(item, nullptr);
  for (CPIMPopCal* cal : {item->StartPicker(), item->DuePicker()}) {
    cal->ShowCalendar();
    QTest::mouseClick(cal->GetClearButton(), Qt::LeftButton);
  }
  CPIMTime shown;
  ASSERT_TRUE(item->StartPicker()->GetDate(shown));
  EXPECT_EQ(shown, CPIMTime(2025, 1, 1, 0, 0, 0));
  EXPECT_FALSE(item->DuePicker()->GetDate(shown));
  EXPECT_EQ(item->State(), 3);
  ASSERT_TRUE(Run(item, ItemCmd_Store));
  EXPECT_TRUE(Stored(id).hasStart);
  EXPECT_FALSE(Stored(id).hasDue);
}

TEST_F(DovrelWindow, ADoneMarkFromTheListReachesAnOpenItemAndLeavesItsEdits) {
  const int32_t id = PutItem("元");
  CDovrelView* item = OpenItem(id);
  CDovrelListView* list = OpenList();
  ASSERT_TRUE(item && list);
  Type(item->Memo(), QStringLiteral("追記"));
  ASSERT_EQ(Ids(list), std::vector<int32_t>{id});
  list->List()->SetCurSel(0);
  list->OnCommand(ListCmd_CheckOn);
  EXPECT_EQ(Stored(id).done, 1);
  ASSERT_TRUE(WaitFor([&] { return item->DoneBox()->isChecked(); }));
  EXPECT_FALSE(item->DoneText()->text().isEmpty());
  EXPECT_EQ(item->Memo()->toPlainText(), QStringLiteral("元追記"));
  EXPECT_EQ(item->State(), 3);
  // The stamp stays the loaded one: saving asks before writing over.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  EXPECT_EQ(item->SaveRecord(), 0);
  EXPECT_EQ(m_boxes, std::vector<std::string>{std::to_string(kBoxOverwriteChanged)});
  EXPECT_EQ(Stored(id).memo, "元");
}

TEST_F(DovrelWindow, TwoWindowsOnOneItemAskAndNoKeepsBoth) {
  const int32_t id = PutItem("元");
  CDovrelView* a = OpenItem(id);
  CDovrelView* b = OpenItem(id);
  ASSERT_TRUE(a && b);
  Type(b->Memo(), QStringLiteral("B"));
  Type(a->Memo(), QStringLiteral("A"));
  ASSERT_TRUE(Run(a, ItemCmd_Store));
  EXPECT_EQ(Stored(id).memo, "元A");
  QApplication::processEvents();
  m_answer = [](const CBoxRequest&) { return IDNO; };
  QPointer<QWidget> frameB = b->parentWidget();
  Run(b, ItemCmd_Store);
  EXPECT_EQ(m_boxes, std::vector<std::string>{std::to_string(kBoxOverwriteChanged)});
  EXPECT_EQ(Stored(id).memo, "元A");
  ASSERT_TRUE(IsOpen(frameB));
  EXPECT_EQ(b->Memo()->toPlainText(), QStringLiteral("元B"));
  EXPECT_EQ(b->State(), 3);
  // Yes writes over it.
  m_answer = nullptr;
  Run(b, ItemCmd_Store);
  EXPECT_EQ(Stored(id).memo, "元B");
}

// The host asks for an item another program deleted: the box says so, and
// no item window opens whose 登録 would store a new item in its place.
TEST_F(DovrelWindow, AnItemAnotherProgramDeletedOpensNoWindow) {
  const int32_t kept = PutItem("残る");
  const int32_t gone = PutItem("消える");
  Remove(gone);
  EXPECT_EQ(OpenItem(gone), nullptr);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  EXPECT_EQ(Folder(FUKURO_ACTION), (std::vector<uint32_t>{static_cast<uint32_t>(kept)}));
}

// An item whose read fails, at each statement of the opening in turn, opens no window (785), as one another
// program deleted, and nothing is stored; once the fault is gone it opens on its memo.
TEST_F(DovrelWindow, AnItemThatCannotBeReadOpensNoWindow) {
  const int32_t id = PutItem("読む");
  const auto onRecord = [id](CDovrelView* v) { return v->Item().id == id; };
  EXPECT_TRUE(OpensWholeOrNothing(id, NewActionFrame, ItemViewOf, FUKURO_ACTION, onRecord, [](CDovrelView* v) {
    return v->Memo()->toPlainText() == QStringLiteral("読む");
  }));
}

TEST_F(DovrelWindow, SavingAnItemDeletedElsewhereKeepsTheWindowAndItsEdits) {
  const int32_t id = PutItem("元");
  CDovrelView* item = OpenItem(id);
  ASSERT_NE(item, nullptr);
  Type(item->Memo(), QStringLiteral("追記"));
  Remove(id);
  QPointer<QWidget> frame = item->parentWidget();
  Run(item, ItemCmd_Store);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"758"});
  ASSERT_TRUE(IsOpen(frame));
  EXPECT_EQ(item->Memo()->toPlainText(), QStringLiteral("元追記"));
  EXPECT_EQ(item->State(), 3);
}

TEST_F(DovrelWindow, TheStoredFilterWordOpensTheListOnItsSwappedFilter) {
  CItemFields s;
  s.done = 1;
  const int32_t done = PutItem(s);
  const int32_t open = PutItem("open");
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, "ActionList", "DispStatus", Utf8ToCp932("未チェック")));
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Filter(), 0);
  EXPECT_EQ(list->FilterBox()->currentText(), QStringLiteral("チェック済"));
  EXPECT_EQ(Ids(list), std::vector<int32_t>{done});
  // The done-date order, then "not done": the order goes back to priority.
  list->OnCommand(ListCmd_SortDoneNew);
  ASSERT_EQ(list->SortMode(), 6);
  list->OnCommand(ListCmd_ShowNotDone);
  EXPECT_EQ(list->SortMode(), 1);
  EXPECT_EQ(Ids(list), std::vector<int32_t>{open});
  bool enabled = true, checked = false;
  list->CommandState(ListCmd_SortDoneNew, &enabled, &checked);
  EXPECT_FALSE(enabled);
}

TEST_F(DovrelWindow, ASortChangeIsSeenByASecondListAndAForeignOrderChecksNoMode) {
  CItemFields s;
  s.memo = "late";
  s.due = CPIMTime(2030, 1, 1, 0, 0, 0);
  s.priority = 1;
  const int32_t late = PutItem(s);
  s.memo = "early";
  s.due = CPIMTime(2020, 1, 1, 0, 0, 0);
  s.priority = 4;
  const int32_t early = PutItem(s);
  SortCnd foreign{SortKey{{'T', 'C', 'D', 'Y', 0}, SORTTYPE_DATE, SORTDIR_DESCENDING}};
  ASSERT_EQ(m_obj.FukuroSort(m_db, FUKURO_ACTION, &foreign), KIT_OK);
  CDovrelListView* first = OpenList();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SortMode(), -1);
  bool enabled = false, checked = true;
  first->CommandState(ListCmd_SortPriority, &enabled, &checked);
  EXPECT_FALSE(checked);
  first->OnCommand(ListCmd_SortDueOld);
  EXPECT_EQ(Ids(first), (std::vector<int32_t>{early, late}));
  CDovrelListView* second = OpenList();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->SortMode(), 2);
  EXPECT_EQ(Ids(second), (std::vector<int32_t>{early, late}));
  std::string word;
  ASSERT_TRUE(m_obj.EstFileReadStr(m_db, "ActionList", "SortStatus", "", word));
  EXPECT_EQ(Cp932ToUtf8(word), "期限日古い順");
}

TEST_F(DovrelWindow, DeleteAllUnderSecretModeKeepsTheHiddenItem) {
  PutItem("plain");
  CItemFields s;
  s.secret = 1;
  const int32_t secret = PutItem(s);
  m_log.secretModes[m_db] = 1;
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  list->OnCommand(ListCmd_DeleteAll);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"885"});
  EXPECT_EQ(Folder(FUKURO_ACTION), std::vector<uint32_t>{static_cast<uint32_t>(secret)});
  EXPECT_EQ(list->List()->GetItemCount(), 0);
}

TEST_F(DovrelWindow, TheSecretModeHidesSecretItemsAndClosesTheirWindows) {
  const int32_t plain = PutItem("plain");
  CItemFields s;
  s.secret = 1;
  const int32_t secret = PutItem(s);
  CDovrelListView* list = OpenList();
  CDovrelView* item = OpenItem(secret);
  ASSERT_TRUE(list && item);
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  QPointer<QWidget> itemFrame = item->parentWidget();
  const auto modeChange = [&](int mode) {
    m_log.secretModes[m_db] = mode;
    CHostEvent event;
    event.id = HostEvent_SecretModeChange;
    list->Ostra()->FireHostEvent(event);
    if (itemFrame) item->Ostra()->FireHostEvent(event);
    QApplication::processEvents();
  };
  modeChange(1);
  EXPECT_EQ(Ids(list), std::vector<int32_t>{plain});
  EXPECT_FALSE(IsOpen(itemFrame));
  modeChange(0);
  EXPECT_EQ(list->List()->GetItemCount(), 2);
}

TEST_F(DovrelWindow, AFailedDeleteAllKeepsTheRows) {
  PutItem("a");
  PutItem("b");
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  // Every removal fails: the engine refuses its statements from the
  // collection's end on.
  m_answer = [](const CBoxRequest& r) {
    if (r.number == 885) SqlFaults::FailCommit(1);
    return r.type & MB_YESNO ? IDYES : r.defaultButton;
  };
  list->OnCommand(ListCmd_DeleteAll);
  SqlFaults::Clear();
  EXPECT_EQ(Folder(FUKURO_ACTION).size(), 2u);
  EXPECT_EQ(list->List()->GetItemCount(), 2);
  ASSERT_GE(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[1], "784");
}

TEST_F(DovrelWindow, ACheckClickWritesAndAFailedOneLeavesTheBoxAsStored) {
  const int32_t id = PutItem("x");
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 1);
  // The list control's click, as it reports it.
  CWinMessageEvent click(static_cast<UINT>(MsgId[41]), 1, 0);
  QApplication::sendEvent(list, &click);
  EXPECT_EQ(click.result(), 1);
  EXPECT_EQ(Stored(id).done, 1);
  SqlFaults::FailStatement(1);
  CWinMessageEvent again(static_cast<UINT>(MsgId[41]), 0, 0);
  QApplication::sendEvent(list, &again);
  SqlFaults::Clear();
  EXPECT_EQ(again.result(), 0);
  EXPECT_EQ(Stored(id).done, 1);
}

TEST_F(DovrelWindow, ACancelledDragOffersTheSelectionAndLeavesNoFile) {
  PutItem("a");
  const int32_t b = PutItem("b");
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  list->List()->SetCurSel(1);
  ASSERT_EQ(list->List()->GetTipID(1), b);
  std::vector<uint32_t> offered;
  std::vector<std::string> files;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (uint32_t id : data->Shared()->Tips()) offered.push_back(id);
    files = data->Files();
    for (const auto& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;
    return DROPEFFECT_NONE;
  });
  const auto fromList = reinterpret_cast<WPARAM>(static_cast<QWidget*>(list->List()));
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[43]), fromList, 0), 0);
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[43]), 0, 0), -1);  // not the view's list
  CPIMDropSource::SetDragRunner(nullptr);
  EXPECT_EQ(offered, std::vector<uint32_t>{static_cast<uint32_t>(b)});
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(files[0]));
}

TEST_F(DovrelWindow, LinksMovedOutLeaveTheItemChanged) {
  const int32_t target = PutItem("target");
  CItemFields s;
  s.links.Add(static_cast<uint32_t>(target));
  const int32_t id = PutItem(s);
  CDovrelView* item = OpenItem(id);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->Links()->count(), 1);
  item->Links()->setCurrentRow(0);
  CPIMDropSource::SetDragRunner([](CPIMDataObject*, uint32_t) -> uint32_t { return DROPEFFECT_MOVE; });
  SendMessage(item, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(item->Links())), 0);
  CPIMDropSource::SetDragRunner(nullptr);
  EXPECT_EQ(item->Links()->count(), 0);
  EXPECT_EQ(item->State(), 3);
  EXPECT_EQ(Stored(id).links, std::vector<uint32_t>{static_cast<uint32_t>(target)});  // until saved
}

using printtest::CPdfChoice;

TEST_F(DovrelWindow, PrintingTheSelectionEndsInAPdf) {
  const int32_t first = PutItem("一");
  PutItem("二");
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  SelectAll(list);
  struct Case {
    const char* name;
    std::function<void()> command;
    int pages;
  };
  const Case cases[] = {
      {"each item on its page", [&] { list->OnCommand(ListCmd_PrintDetail); }, 2},
      {"as a list", [&] { list->OnCommand(ListCmd_PrintList); }, 1},
      {"item window",
       [&] {
         CDovrelView* item = OpenItem(first);
         ASSERT_NE(item, nullptr);
         EXPECT_TRUE(Run(item, ItemCmd_PrintDetail));
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = korvtest::TestDir() + "/" + c.name + ".pdf";
    CPdfChoice choice(pdf);
    c.command();
    EXPECT_EQ(choice.dialogs, 1);
    EXPECT_TRUE(choice.warnings.empty());
    EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), c.pages);
  }
}

TEST_F(DovrelWindow, LinksToGoneRecordsLeaveAndTheRestOpenByKind) {
  const int32_t target = PutItem("target");
  const int32_t gone = PutItem("gone");
  CItemFields s;
  s.links.Add(static_cast<uint32_t>(target));
  s.links.Add(static_cast<uint32_t>(gone));
  const int32_t id = PutItem(s);
  Remove(gone);
  CDovrelView* item = OpenItem(id);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Links()->count(), 1);
  item->Links()->setFocus();
  item->Links()->setCurrentRow(0);
  QTest::keyClick(item->Links(), Qt::Key_Return);
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().kind, WindowKind_ActionItem);
  EXPECT_EQ(m_log.opened.back().ids, std::vector<uint32_t>{static_cast<uint32_t>(target)});
  // Removing the link marks the item changed; the save stores the rest.
  item->Links()->setCurrentRow(0);
  QTest::keyClick(item->Links(), Qt::Key_Delete);
  EXPECT_EQ(item->State(), 3);
  ASSERT_TRUE(Run(item, ItemCmd_Store));
  EXPECT_TRUE(Stored(id).links.empty());
}

}  // namespace
}  // namespace dovreltest

namespace dovreltest {
namespace {

// A folder bigger than the list's first screen, written in one batch.
class DovrelBigList : public DovrelWindow {
 protected:
  std::vector<uint32_t> PutMany(int n) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    for (int i = 0; i < n; ++i) {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ACTION);
      m_obj.SetMemo("item " + std::to_string(i));
      m_obj.SetPriority(2);
      m_obj.SetCheck(0);
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ACTION, &id), KIT_OK);
    }
    EXPECT_EQ(lock.Close(), KIT_OK);
    return Folder(FUKURO_ACTION);  // the stored order, from another object
  }
  static bool WaitRead(CDovrelListView* list) {
    return WaitFor([list] { return !list->List()->IsReading(); }, 30000);
  }

  static constexpr int kItems = 1200;
};

// A tick on a row's box in the middle of a long list, then on the row
// below as it showed: the two items the user saw are marked done, and the
// list stays on the same rows while it reads them again after each change.
// Every item has the same priority and no due day: the order's ties matter.
TEST_F(DovrelBigList, TicksInTheMiddleOfALongListMarkTheRowsTheUserSaw) {
  const std::vector<uint32_t> order = PutMany(20000);
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  const korvtest::CListTicks t = korvtest::TickTwiceInTheMiddle(list->List(), 0, 4);
  ASSERT_TRUE(t.done) << t.why;
  korvtest::ExpectPlaceKept(t);
  std::vector<int32_t> done;
  for (uint32_t id : order)
    if (Stored(static_cast<int32_t>(id)).done == 1) done.push_back(static_cast<int32_t>(id));
  EXPECT_EQ(done, (std::vector<int32_t>{t.seenFirst, t.seenSecond}));
}

TEST_F(DovrelBigList, RowsArriveWhileEventsRunAndDeleteAllMeanwhileTakesEveryItem) {
  const std::vector<uint32_t> order = PutMany(kItems);
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  CPIMListCtrl* rows = list->List();
  ASSERT_TRUE(rows->IsReading());
  EXPECT_GT(rows->GetItemCount(), 0);
  EXPECT_LT(rows->GetItemCount(), kItems);
  EXPECT_EQ(static_cast<uint32_t>(rows->GetTipID(0)), order[0]);

  ASSERT_TRUE(WaitRead(list));
  ASSERT_EQ(Ids(list).size(), static_cast<size_t>(kItems));
  EXPECT_EQ(list->Rows(), kItems);
  for (int row = 0; row < kItems; ++row) ASSERT_EQ(static_cast<uint32_t>(rows->GetTipID(row)), order[row]) << row;

  // A check click on a row far from the first writes that item alone.
  CWinMessageEvent click(static_cast<UINT>(MsgId[41]), 1, 700);
  QApplication::sendEvent(list, &click);
  EXPECT_EQ(click.result(), 1);
  EXPECT_EQ(Stored(static_cast<int32_t>(order[700])).done, 1);
  EXPECT_EQ(Stored(static_cast<int32_t>(order[701])).done, 0);

  list->OnCommand(ListCmd_Refresh);
  ASSERT_TRUE(rows->IsReading());
  list->OnCommand(ListCmd_DeleteAll);
  EXPECT_EQ(m_boxes.back(), "885");
  EXPECT_TRUE(Folder(FUKURO_ACTION).empty());
  ASSERT_TRUE(WaitRead(list));
  EXPECT_EQ(rows->GetItemCount(), 0);
  EXPECT_EQ(list->Rows(), 0);
}

// Under 未済 an item marked done leaves the list; the cursor stays where it
// was, on the item that took its place (the last one at the end), and that
// row is in sight, however the reading of the list went.
TEST_F(DovrelBigList, AnItemMarkedDoneUnderTheNotDoneFilterLeavesTheCursorInItsPlace) {
  PutMany(kItems);
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  auto* frame = qobject_cast<QMainWindow*>(list->window());
  ASSERT_NE(frame, nullptr);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, ListCmd_ShowNotDone, &why)) << why.toStdString();
  ASSERT_TRUE(WaitRead(list));
  CPIMListCtrl* rows = list->List();
  QAbstractItemView* view = rows->GetView();
  ASSERT_EQ(rows->GetItemCount(), kItems);
  const auto inSight = [view](int row) {
    return view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 4)).center());
  };

  struct CCase {
    const char* what;
    int row;     // the row whose box is clicked
    bool byEnd;  // reached with the End key rather than a click on the row
  };
  int count = kItems;
  for (const CCase& c : {CCase{"the last row", kItems - 1, true}, CCase{"a middle row", 600, false}}) {
    SCOPED_TRACE(c.what);
    if (c.byEnd) {
      const QPoint top = view->visualRect(view->indexAt(QPoint(60, 2))).center();
      ASSERT_TRUE(userway::Click(view->viewport(), top, Qt::LeftButton, {}, &why)) << why.toStdString();
      ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_End), &why)) << why.toStdString();
    } else {
      view->scrollTo(view->model()->index(c.row, 4));
      ASSERT_TRUE(WaitFor([&] { return inSight(c.row); }));
      const QRect cell = view->visualRect(view->model()->index(c.row, 4));
      ASSERT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    }
    ASSERT_EQ(rows->GetCurSel(), c.row);
    ASSERT_TRUE(WaitFor([&] { return inSight(c.row); }));
    const auto done = static_cast<int32_t>(rows->GetTipID(c.row));
    const int next = std::min(c.row, count - 2);
    const auto follower = rows->GetTipID(c.row == count - 1 ? c.row - 1 : c.row + 1);
    const QRect box = view->visualRect(view->model()->index(c.row, 0));
    ASSERT_TRUE(userway::Click(view->viewport(), box.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    ASSERT_TRUE(WaitRead(list));
    --count;
    ASSERT_EQ(rows->GetItemCount(), count);
    EXPECT_EQ(Stored(done).done, 1);
    EXPECT_EQ(rows->GetCurSel(), next);
    EXPECT_EQ(rows->GetTipID(rows->GetCurSel()), follower);
    EXPECT_TRUE(WaitFor([&] { return inSight(next); }));
  }
}

// Hiding secret items takes many rows out before the one the cursor is on;
// when that item is secret too, the cursor goes to the item that followed
// it, not to whatever item now stands at its old row number.
TEST_F(DovrelBigList, AnItemTheSecretModeHidesLeavesTheCursorOnTheItemAfterIt) {
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    for (int i = 0; i < kItems; ++i) {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ACTION);
      m_obj.SetMemo("item " + std::to_string(i));
      m_obj.SetPriority(2);
      m_obj.SetCheck(0);
      m_obj.SetSecret(i % 4 == 0 ? 1 : 0);
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ACTION, &id), KIT_OK);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  CDovrelListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  CPIMListCtrl* rows = list->List();
  QAbstractItemView* view = rows->GetView();
  ASSERT_EQ(rows->GetItemCount(), kItems);

  // A secret item far down, and the first item after it that stays listed.
  int secretRow = 800;
  while (secretRow < kItems && Stored(rows->GetTipID(secretRow)).secret != 1) ++secretRow;
  ASSERT_LT(secretRow, kItems - 4);
  int32_t follower = 0;
  for (int row = secretRow + 1; row < kItems && follower == 0; ++row)
    if (Stored(rows->GetTipID(row)).secret == 0) follower = rows->GetTipID(row);
  view->scrollTo(view->model()->index(secretRow, 4));
  QString why;
  const QRect cell = view->visualRect(view->model()->index(secretRow, 4));
  ASSERT_TRUE(userway::Click(view->viewport(), cell.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_EQ(rows->GetCurSel(), secretRow);

  m_log.secretModes[m_db] = 1;
  CHostEvent event;
  event.id = HostEvent_SecretModeChange;
  list->Ostra()->FireHostEvent(event);
  ASSERT_TRUE(WaitRead(list));
  ASSERT_EQ(rows->GetItemCount(), kItems - kItems / 4);
  const int now = rows->GetCurSel();
  ASSERT_GE(now, 0);
  EXPECT_EQ(rows->GetTipID(now), follower);
  EXPECT_TRUE(WaitFor([&] {
    return view->viewport()->rect().contains(view->visualRect(view->model()->index(now, 4)).center());
  }));
}

// Deleted from another window while the item's close question is up: the
// question stays until answered, then the window goes, and nothing is written.
TEST_F(DovrelWindow, ADeletionDuringTheCloseQuestionClosesTheWindowAfterTheBox) {
  const int32_t id = PutItem("見積書");
  CDovrelView* item = OpenItem(id);
  ASSERT_NE(item, nullptr);
  auto* frame = static_cast<QMainWindow*>(item->parentWidget());
  QWidget* memo = item->Memo();
  ASSERT_TRUE(userway::Click(memo, memo->rect().center()));
  ASSERT_TRUE(userway::TypeText(frame, QStringLiteral("y")));
  EXPECT_TRUE(userway::WaitedForTheBox(userway::CloseDuringBox(
      frame, ItemCmd_Close, userway::DeleteElsewhere(m_db, FUKURO_ACTION, id), QStringLiteral("いいえ"))));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, id) == KIT_OK, false);
}

}  // namespace
}  // namespace dovreltest
