// The remarks pane and the action pane, offscreen, over a database of the
// test's own; what they wrote is read back through a second database object.
#include "ClockScope.h"
#include "CodePage.h"
#include "DocTipTreat.h"
#include "Registry.h"
#include "TestEnv.h"
#include "TruvelProp.h"
#include "DragTempFiles.h"
#include "Fukuro.h"
#include "HeldDatabase.h"
#include "MsgId.h"
#include "PIMActWindow.h"
#include "PIMBikouWindow.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMList.h"
#include "PIMTimeSpan.h"
#include "QuenbyApp.h"
#include "TolvenActions.h"
#include "TolvenHandedOutFiles.h"
#include "TolvenPaneDay.h"
#include "TolvenPaneTestDb.h"
#include "TolvenPaneTestOwner.h"
#include "TolvenRemarks.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <optional>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tolventest;

namespace {

// Drives the remarks pane and the action pane by messages, clicks and keys, and compares the rows
// they show with what is stored and with what the fake owner was asked. SidePanes holds the fake
// view, the owner and the helpers that make a remarks pane and drop records on it; ActionPane
// builds on it with a set clock and the action pane. No day is passed to a new pane, so the
// helpers set the application's current date before they create one. Boxes are collected as text
// in m_boxes, and m_answer, when set, chooses the reply. Notices of other windows' changes are
// handed in through ApplyChanges.
class SidePanes : public PaneDb {
 protected:
  void SetUp() override {
    PaneDb::SetUp();
    m_view.emplace();  // after the test host is in place, so the wrapper gets its control
    // The owner is built together with the fixture object, before SetUp runs, so the database
    // number has to be copied in here.
    m_owner.db = m_db;
  }
  void TearDown() override {
    // The runner is static, while the lambdas the tests install capture their locals by reference.
    // Left in place, it would be called with references to variables of a finished test.
    CPIMDropSource::SetDragRunner(nullptr);
    GetPartsApp()->SetCurrentDate(CPIMTime(int64_t{0}));  // unset again for the tests that follow
    PaneDb::TearDown();
  }
  // The returned pointer owns the pane, although Create is handed the fake view's window. The
  // tests keep it as a local, so it is gone before m_view is destroyed with the fixture.
  std::unique_ptr<CPIMBikouWindow> MakeRemarks(const CPIMTime& day) {
    GetPartsApp()->SetCurrentDate(day);
    auto pane = std::make_unique<CPIMBikouWindow>(m_db, &m_obj, &m_view->ostra, &m_owner);
    EXPECT_TRUE(pane->Create(QRect(0, 0, 240, 200), &m_view->window, 117));
    return pane;
  }
  // A db of 0 stands for the test's own database. IDs are added in the order given, and the tests
  // that read the links back expect them in that order.
  void DropOn(CPIMBikouWindow& pane, std::vector<uint32_t> ids, int32_t db = 0) {
    CPIMDropData data;
    data.m_dwFlags = PIMDROP_TIPS;
    data.m_lDBID = db ? db : m_db;
    CSelectTips tips;
    for (uint32_t id : ids) tips.Add(id);
    data.SetTips(tips);
    // The message carries the address of a local. This works because SendMessage returns only
    // after the pane has handled it; a posted message would arrive when data is gone.
    SendMessage(&pane, static_cast<UINT>(MsgId[46]), 0, reinterpret_cast<LPARAM>(&data));
    // Whatever the drop posted is handled here, so the caller checks a settled list.
    QApplication::processEvents();
  }
  static void SelectAll(CPIMList* list) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
  }
  // Reads through a new database object, so the answer is what is stored and not what the pane or
  // m_obj holds in memory. A day without a remarks record is no error: the load still gives KIT_OK
  // and the result is 0.
  int32_t RemarksOf(const CPIMTime& day) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    tolven::CDayRemarks found;
    EXPECT_EQ(tolven::LoadDayRemarks(other, m_db, day, found), KIT_OK);
    return found.recordId;
  }

  // Empty until SetUp fills it; a plain member would be built with the fixture, before the base
  // SetUp has run.
  std::optional<FakeView> m_view;
  FakeOwner m_owner;
};

// Follows one memo through attaching, opening, a refused removal and an agreed one. The record's
// ID is read once after the drop, and the stored links are looked up by it after each removal.
TEST_F(SidePanes, ADropOnADayWithoutRemarksMakesItsRecordAndRemovalAsksFirst) {
  const CPIMTime day = Day(2026, 12, 14);
  auto pane = MakeRemarks(day);
  EXPECT_EQ(pane->List()->count(), 0);
  const uint32_t memo = static_cast<uint32_t>(PutMemo("attached"));
  DropOn(*pane, {memo});
  const int32_t record = RemarksOf(day);
  ASSERT_NE(record, 0);
  // The folder is compared as a whole, so a second remarks record for the same day would fail here
  // even if the links were right.
  EXPECT_EQ(Folder(FUKURO_DAYREMARK), (std::vector<uint32_t>{static_cast<uint32_t>(record)}));
  EXPECT_EQ(LinksOf(record), (std::vector<uint32_t>{memo}));
  EXPECT_EQ(pane->List()->ShownTips(), (std::vector<int32_t>{static_cast<int32_t>(memo)}));

  // Open the selection.
  SelectAll(pane->List());
  // The selection goes to the owner in one call: one entry in openedKinds, which itself lists a
  // kind for each record.
  pane->OpenSelected();
  ASSERT_EQ(m_owner.openedKinds.size(), 1u);
  EXPECT_EQ(m_owner.openedKinds[0], (std::vector<uint16_t>{TIPFLAG_MEMO}));

  // No keeps it, Yes detaches it; the memo itself stays.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  SelectAll(pane->List());
  // The removal works from the selection, so each attempt selects again and does not rely on what
  // the step before left selected.
  pane->RemoveSelected();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"859"}));
  EXPECT_EQ(LinksOf(record), (std::vector<uint32_t>{memo}));
  // Without m_answer the box gets the fixture's default reply, which agrees: the same call now
  // detaches the memo.
  m_answer = nullptr;
  SelectAll(pane->List());
  pane->RemoveSelected();
  EXPECT_TRUE(LinksOf(record).empty());
  EXPECT_EQ(pane->List()->count(), 0);
  EXPECT_TRUE(Exists(static_cast<int32_t>(memo)));
}

// Another program's batch holds the database while a record is dropped on
// the day's remarks: the pane says that the drop could not be saved because
// another program uses the database (it said that reading the data failed),
// stores nothing and still shows what is stored; once that program lets
// go, the same drop is stored.
TEST_F(SidePanes, ADropWhileAnotherProgramHoldsTheDatabaseSaysSoAndIsStoredOnceItLetsGo) {
  const CPIMTime day = Day(2026, 12, 14);
  auto pane = MakeRemarks(day);
  const uint32_t memo = static_cast<uint32_t>(PutMemo("attached"));
  {
    // The hold is taken through the memo folder, while the drop writes to the remarks folder. It
    // is still kept out, so the hold counts for the whole database.
    korvtest::CHeldDatabase other(m_db, FUKURO_MEMO);
    ASSERT_TRUE(other.Holding());
    DropOn(*pane, {memo});
    EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kBoxSaveBusy)}));
    EXPECT_EQ(pane->List()->count(), 0);
    // Released and checked here, not left to the destructor, so a hold that does not end fails at
    // this line and not as an odd result of the second drop.
    ASSERT_TRUE(other.LetGo());
  }
  // The refused drop must not leave an empty record for the day behind.
  EXPECT_EQ(RemarksOf(day), 0);
  // Emptied so that the second drop is judged by its own boxes alone.
  m_boxes.clear();
  DropOn(*pane, {memo});
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(LinksOf(RemarksOf(day)), (std::vector<uint32_t>{memo}));
}

TEST_F(SidePanes, AnUnreadableRecordAmongThoseOpenedIsToldAndTheOthersOpen) {
  auto pane = MakeRemarks(Day(2026, 12, 14));
  const uint32_t a = static_cast<uint32_t>(PutMemo("a"));
  const uint32_t b = static_cast<uint32_t>(PutMemo("b"));
  // No record has the ID 987654. It stands between two good ones, so opening that stopped at the
  // first failure would lose b.
  const CSelectTips ids{a, 987654, b};
  SendMessage(pane.get(), static_cast<UINT>(MsgId[3]), 0, reinterpret_cast<LPARAM>(&ids));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  ASSERT_EQ(m_owner.openedKinds.size(), 1u);
  // The unreadable record keeps its place with kind 0, so the two lists stay in step: index 1
  // holds 0 here and 987654 in the IDs.
  EXPECT_EQ(m_owner.openedKinds[0], (std::vector<uint16_t>{TIPFLAG_MEMO, 0, TIPFLAG_MEMO}));
  EXPECT_EQ(m_owner.openedIds[0], (std::vector<uint32_t>{a, 987654, b}));
}

// Both panes are made while the day has no record, so the second one loaded an empty day. Its drop
// has to find the record the first has stored since and add to it; working from what it loaded
// would make a second record or lose a.
TEST_F(SidePanes, TwoWindowsAttachingToOneDayBothKeepTheirRecords) {
  const CPIMTime day = Day(2026, 12, 14);
  auto one = MakeRemarks(day);
  auto two = MakeRemarks(day);
  const uint32_t a = static_cast<uint32_t>(PutMemo("a"));
  const uint32_t b = static_cast<uint32_t>(PutMemo("b"));
  DropOn(*one, {a});
  DropOn(*two, {b});
  EXPECT_EQ(FolderSize(FUKURO_DAYREMARK), 1);
  EXPECT_EQ(LinksOf(RemarksOf(day)), (std::vector<uint32_t>{a, b}));
}

TEST_F(SidePanes, ADeletedRecordLeavesTheListWithoutARewrite) {
  const CPIMTime day = Day(2026, 12, 14);
  auto pane = MakeRemarks(day);
  const uint32_t a = static_cast<uint32_t>(PutMemo("a"));
  const uint32_t b = static_cast<uint32_t>(PutMemo("b"));
  DropOn(*pane, {a, b});
  const int32_t record = RemarksOf(day);
  // Only the notice is made; memo a stays in the database. That parts the two effects: the row
  // leaves the list, while the stored links still name both memos.
  Changes gone(m_db, FUKURO_MEMO, {static_cast<int32_t>(a)});
  // Kind 3 announces a deletion. Elsewhere in these tests 2 announces an added record and 1 a
  // changed one.
  pane->ApplyChanges(3, &gone.list);
  EXPECT_EQ(pane->List()->ShownTips(), (std::vector<int32_t>{static_cast<int32_t>(b)}));
  EXPECT_EQ(LinksOf(record), (std::vector<uint32_t>{a, b}));

  // Another day shows nothing of this one's.
  pane->ChangeDate(Day(2026, 12, 15));
  EXPECT_EQ(pane->List()->count(), 0);
}

TEST_F(SidePanes, DraggingRemarksOutOffersASuiteCsvFileAndAMoveDetaches) {
  const CPIMTime day = Day(2026, 12, 14);
  auto pane = MakeRemarks(day);
  const uint32_t memo = static_cast<uint32_t>(PutMemo("out"));
  DropOn(*pane, {memo});
  std::vector<std::string> offered;
  // The runner takes the place of the real drag: it is given the data a target would get, and what
  // it returns counts as the outcome of the drop.
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) {
    for (const QUrl& url : data->urls()) offered.push_back(url.toLocalFile().toStdString());
    return 0u;  // cancelled
  });
  SelectAll(pane->List());
  SendMessage(pane.get(), static_cast<UINT>(MsgId[43]), 0, 0);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(offered[0]));  // a cancelled drag leaves no file
  EXPECT_EQ(LinksOf(RemarksOf(day)), (std::vector<uint32_t>{memo}));

  // Emptied so that the size checked below counts the files of the second drag only.
  offered.clear();
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) {
    for (const QUrl& url : data->urls()) offered.push_back(url.toLocalFile().toStdString());
    return DROPEFFECT_MOVE;
  });
  SelectAll(pane->List());
  SendMessage(pane.get(), static_cast<UINT>(MsgId[43]), 0, 0);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(offered[0]));  // the target reads it after the drag
  EXPECT_TRUE(LinksOf(RemarksOf(day)).empty());
  EXPECT_TRUE(Exists(static_cast<int32_t>(memo)));
  // The file handed out is tied neither to the drag nor to the pane. It stays on disk until the
  // shared list of such files is cleared.
  TolvenHandedOutFiles().RemoveAll();
  EXPECT_FALSE(std::filesystem::exists(offered[0]));
}

TEST_F(SidePanes, TwoDocumentsAreOfferedAsCopiesAndAScheduleWithADocumentAsOneCsvFile) {
  std::string folder;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
  // Documents as the document list makes them: from a file dropped in.
  const auto document = [&](const std::string& name) {
    const std::string source = korvtest::TestDir() + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the drop reads the file.
    std::ofstream(source, std::ios::binary) << "text of " << name;
    CSelectTips created;
    EXPECT_EQ(CDocTipTreat(&m_obj, m_db, nullptr).DropCreateTips({source}, &created, 0), KIT_OK);
    // With the source gone, a file offered later under this name can only come from the copy kept
    // with the database.
    std::filesystem::remove(source);
    // An empty selection gives 0, so a failed creation is reported by the check above and GetAt is
    // not asked for an entry that is not there.
    return created.IsEmpty() ? 0u : created.GetAt(0);
  };
  const uint32_t a = document("a.txt"), b = document("b.txt");
  Schedule s;
  s.start = Day(2026, 12, 14, 9, 0);
  s.end = Day(2026, 12, 14, 10, 0);
  s.memo = "meeting";
  const uint32_t schedule = static_cast<uint32_t>(PutSchedule(s));
  const CPIMTime day = Day(2026, 12, 14);
  auto pane = MakeRemarks(day);
  std::vector<std::string> offered;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) {
    for (const QUrl& url : data->urls()) offered.push_back(url.toLocalFile().toStdString());
    return DROPEFFECT_COPY;
  });

  DropOn(*pane, {a, b});
  SelectAll(pane->List());
  SendMessage(pane.get(), static_cast<UINT>(MsgId[43]), 0, 0);
  ASSERT_EQ(offered.size(), 2u);
  std::vector<std::string> names;
  for (const std::string& path : offered) names.push_back(std::filesystem::path(path).filename().string());
  // Sorted because the test is about which files are offered, not about their order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));
  // The stored files themselves must not be offered: a target that moves or edits what it gets
  // would then change the database's own document. The folder name comes in CP932 and is converted
  // before it is compared.
  for (const std::string& path : offered) EXPECT_NE(std::filesystem::path(path).parent_path().string(), Cp932ToUtf8(folder));

  // A document among other records travels inside the suite's own CSV
  // form (the organizer's form carries no documents).
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", korvtest::DataDir() + "/"));
  TRUVELPROP settings;
  // The settings are read first and one field is changed, so the others are written back as they
  // were.
  GetCommProp(&settings);
  settings.Target = 3;
  ASSERT_EQ(SetCommProp(&settings), 1);
  offered.clear();
  // The day already has both documents, so this drop adds a third row to the list.
  DropOn(*pane, {schedule});
  ASSERT_EQ(pane->List()->count(), 3);
  for (int i = 0; i < pane->List()->count(); ++i) pane->List()->item(i)->setSelected(i != 1);  // one document, the schedule
  SendMessage(pane.get(), static_cast<UINT>(MsgId[43]), 0, 0);
  // If no file or more than one is offered, the last box is printed, since an export that was
  // refused may have given its reason there.
  ASSERT_EQ(offered.size(), 1u) << (m_boxes.empty() ? std::string() : m_boxes.back());
  std::ifstream csv(offered[0], std::ios::binary);
  std::stringstream bytes;
  bytes << csv.rdbuf();
  // The memo is plain ASCII, which has the same bytes in CP932 and in UTF-8, so the search does
  // not depend on the encoding of the file.
  EXPECT_NE(bytes.str().find("meeting"), std::string::npos);
  // A copy leaves the attachments as they were.
  EXPECT_EQ(LinksOf(RemarksOf(day)).size(), 3u);
  TolvenHandedOutFiles().RemoveAll();
}

TEST_F(SidePanes, SecretRemarksHideInSecretModeOne) {
  const CPIMTime day = Day(2026, 12, 14);
  auto pane = MakeRemarks(day);
  const uint32_t open = static_cast<uint32_t>(PutMemo("open"));
  const uint32_t secret = static_cast<uint32_t>(PutMemo("secret", 1));
  DropOn(*pane, {open, secret});
  EXPECT_EQ(pane->List()->count(), 2);
  m_log.secretModes[m_db] = 1;
  // The host's mode is changed first and the pane told afterwards, so the pane has to take up the
  // new mode in this call.
  pane->SetDisplayMode(-1);
  EXPECT_EQ(pane->List()->ShownTips(), (std::vector<int32_t>{static_cast<int32_t>(open)}));
  // Hidden, not detached.
  EXPECT_EQ(LinksOf(RemarksOf(day)).size(), 2u);
}

class ActionPane : public SidePanes {
 protected:
  // The pane colours and ticks by today: one day, whenever the test runs
  // (2027-02-03 10:00 JST).
  korvtest::CClockScope m_clock{"JST-9", 1801616400};

  // The relay holds a bare pointer to the pane, and the owner lives longer than the pane does.
  // Nothing may set off the relay once the test's pane is gone, and with two action panes only the
  // one made last would hear of changes.
  std::unique_ptr<CPIMActWindow> MakeActions(const CPIMTime& day) {
    GetPartsApp()->SetCurrentDate(day);
    auto pane = std::make_unique<CPIMActWindow>(m_db, &m_obj, &m_view->ostra, &m_owner);
    EXPECT_TRUE(pane->Create(QRect(0, 0, 240, 200), &m_view->window, 119));
    m_owner.relay = [p = pane.get()](int kind, const CTipIDList* changes) { p->ApplyChanges(kind, changes); };
    // Shown because these tests click and set the focus in the list; MakeRemarks leaves the window
    // as it is.
    m_view->window.show();
    return pane;
  }
  // Column 2 is the item's text, held in CP932 and converted so that it compares with the UTF-8
  // literals. The order of the rows is kept, so the result checks the sorting too.
  static std::vector<std::string> Rows(CPIMActWindow& pane) {
    std::vector<std::string> out;
    for (int r = 0; r < pane.List()->GetItemCount(); ++r) out.push_back(Cp932ToUtf8(pane.List()->GetData(r)->m_texts[2]));
    return out;
  }
  // Asks the model for the text colour, so no pixels need to be read. A cell without a colour
  // gives an invalid QColor, which differs from black, so the check for black cannot pass by
  // default.
  static QColor ColourOf(CPIMActWindow& pane, int row) {
    return pane.List()->GetView()->model()->index(row, 2).data(Qt::ForegroundRole).value<QColor>();
  }
};

// The items are stored in another order than they are expected in. The priority sorts first:
// urgent has 1, two items have 2, secret has 3. Between the two equal ones the earlier due date
// leads, so overdue stands before due today.
TEST_F(ActionPane, TodaysItemsSortedColouredAndATickWritesDoneAndItsDate) {
  const CPIMTime today = tolven::Today();
  const CPIMTime yesterday = today - CPIMTimeSpan(1, 0, 0, 0);
  const int32_t due = PutAction({"due today", today, yesterday, {}, 0, 2, 0});
  PutAction({"overdue", yesterday, yesterday, {}, 0, 2, 0});
  PutAction({"urgent", today, yesterday, {}, 0, 1, 0});
  PutAction({"secret", today, yesterday, {}, 0, 3, 1});
  auto pane = MakeActions(today);
  EXPECT_EQ(Rows(*pane), (std::vector<std::string>{"urgent", "overdue", "due today", "secret"}));
  // Row 1 was due yesterday and is red; row 2 is due today and is blue.
  EXPECT_EQ(ColourOf(*pane, 1), QColor(255, 0, 0));
  EXPECT_EQ(ColourOf(*pane, 2), QColor(0, 0, 255));
  EXPECT_EQ(pane->List()->GetData(0)->m_texts[1], Utf8ToCp932("緊"));

  pane->SetSecretMode(1);
  EXPECT_EQ(Rows(*pane).size(), 3u);
  // Brings the secret item back, so there are four rows again and the ticked one is later found at
  // index 3.
  pane->SetSecretMode(0);

  // A click on the check of "due today" ticks it; it goes after the others.
  QAbstractItemView* view = pane->List()->GetView();
  // Row 2 is "due today" in the order checked above, and column 0 holds the check.
  const QRect cell = view->visualRect(view->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QApplication::processEvents();
  EXPECT_EQ(Rows(*pane).back(), "due today");
  EXPECT_EQ(pane->List()->GetData(3)->m_check, 1);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ACTION, due), KIT_OK);
  int done = 0;
  CPIMTime checked;
  ASSERT_TRUE(other.GetCheck(&done));
  ASSERT_TRUE(other.GetCheckDate(checked));
  EXPECT_EQ(done, 1);
  // The stored tick carries a time of day, which DateOnly drops before the comparison.
  EXPECT_EQ(tolven::DateOnly(checked), today);
  // A single entry: the tick is announced to the owner once, for the action folder.
  EXPECT_EQ(m_owner.changedFolders, (std::vector<int32_t>{FUKURO_ACTION}));
}

TEST_F(ActionPane, TickingAnItemAnotherWindowDeletedIsToldAndChangesNothing) {
  const CPIMTime today = tolven::Today();
  const int32_t id = PutAction({"going", today, today, {}, 0, 1, 0});
  auto pane = MakeActions(today);
  ASSERT_EQ(pane->List()->GetItemCount(), 1);
  {
    // The inner scope ends the lock before the click. A lock still held would make the pane fail
    // for another reason than the deleted record.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ACTION, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  }
  QAbstractItemView* view = pane->List()->GetView();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(0, 0)).center());
  QApplication::processEvents();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  // The row may not show a tick that was not stored, and the owner is told of no change.
  EXPECT_EQ(pane->List()->GetData(0)->m_check, 0);
  EXPECT_TRUE(m_owner.changedFolders.empty());
  // The notice of the deletion then takes the row away.
  Changes gone(m_db, FUKURO_ACTION, {id});
  pane->ApplyChanges(3, &gone.list);
  EXPECT_EQ(pane->List()->GetItemCount(), 0);
}

// A tick while another program's batch holds the database: said as a save
// that program keeps out (it was said as a failed read), and nothing
// changes; once it lets go, the tick is stored.
TEST_F(ActionPane, TickingWhileAnotherProgramHoldsTheDatabaseSaysSoAndChangesNothing) {
  const CPIMTime today = tolven::Today();
  const int32_t id = PutAction({"waiting", today, today, {}, 0, 1, 0});
  auto pane = MakeActions(today);
  ASSERT_EQ(pane->List()->GetItemCount(), 1);
  QAbstractItemView* view = pane->List()->GetView();
  // Taken once for both clicks, which works because the single row does not move between them.
  const QPoint check = view->visualRect(view->model()->index(0, 0)).center();
  {
    korvtest::CHeldDatabase other(m_db, FUKURO_MEMO);
    ASSERT_TRUE(other.Holding());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, check);
    QApplication::processEvents();
    EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kBoxSaveBusy)}));
    EXPECT_EQ(pane->List()->GetData(0)->m_check, 0);
    ASSERT_TRUE(other.LetGo());
  }
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  // Starts at -1, so a GetCheck that wrote nothing would not pass for an item that is not done.
  int done = -1;
  ASSERT_EQ(reader.GetTip(m_db, FUKURO_ACTION, id), KIT_OK);
  ASSERT_TRUE(reader.GetCheck(&done));
  EXPECT_EQ(done, 0);
  m_boxes.clear();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, check);
  QApplication::processEvents();
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(pane->List()->GetData(0)->m_check, 1);
}

TEST_F(ActionPane, EnterOpensTheSelectionAndADoubleClickOnAnEmptyListAsksForAnItem) {
  const CPIMTime future = tolven::Today() + CPIMTimeSpan(10, 0, 0, 0);
  auto pane = MakeActions(future);
  EXPECT_EQ(pane->List()->GetItemCount(), 0);
  // The list is empty, so this point lies on no row, and the double click asks for a new item.
  QTest::mouseDClick(pane->List()->GetView()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
  ASSERT_EQ(m_owner.news.size(), 1u);
  EXPECT_EQ(m_owner.news[0].folder, FUKURO_ACTION);
  // The new item starts on the day shown, ten days ahead, and not on today.
  EXPECT_EQ(m_owner.news[0].start, future);

  const int32_t id = PutAction({"due then", future, tolven::Today(), {}, 0, 1, 0});
  Changes added(m_db, FUKURO_ACTION, {id});
  pane->ApplyChanges(2, &added.list);
  ASSERT_EQ(Rows(*pane), (std::vector<std::string>{"due then"}));
  EXPECT_EQ(ColourOf(*pane, 0), QColor(0, 0, 0));  // due on a later day: black
  pane->List()->SetCurSel(0);
  pane->List()->GetView()->setFocus();
  QTest::keyClick(pane->List()->GetView(), Qt::Key_Return);
  ASSERT_EQ(m_owner.openedIds.size(), 1u);
  EXPECT_EQ(m_owner.openedIds[0], (std::vector<uint32_t>{static_cast<uint32_t>(id)}));
  // The kind of an action item.
  EXPECT_EQ(m_owner.openedKinds[0], (std::vector<uint16_t>{0x300}));

  // Losing the focus clears the selection.
  QLineEdit elsewhere(&m_view->window);
  elsewhere.show();
  m_view->window.activateWindow();
  // Focus changes reach widgets only in an active window, so the test waits for that before it
  // moves the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view->window));
  pane->List()->GetView()->setFocus();
  pane->List()->SetCurSel(0);
  ASSERT_TRUE(pane->List()->HasSelection());
  elsewhere.setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(pane->List()->HasSelection());

  // Ticked in a future day's view, the item leaves it with the notice.
  ASSERT_EQ(tolven::SetActDone(m_obj, m_db, id, tolven::kToggleDone, CPIMTime::GetTickCount(), nullptr), KIT_OK);
  pane->ApplyChanges(1, &added.list);
  EXPECT_EQ(pane->List()->GetItemCount(), 0);
}

TEST_F(ActionPane, AVanishedDatabaseEmptiesBothSidePanesWithOneBoxEach) {
  const CPIMTime today = tolven::Today();
  PutAction({"shown", today, today, {}, 0, 1, 0});
  auto actions = MakeActions(today);
  auto remarks = MakeRemarks(today);
  const uint32_t memo = static_cast<uint32_t>(PutMemo("attached"));
  DropOn(*remarks, {memo});
  ASSERT_EQ(actions->List()->GetItemCount(), 1);
  ASSERT_EQ(remarks->List()->count(), 1);
  // Emptied so that the two boxes expected below come from the two refreshes alone.
  m_boxes.clear();
  // The panes go to another day of a database that is not there: they show
  // nothing of the day before.
  const CPIMTime tomorrow = today + CPIMTimeSpan(1, 0, 0, 0);
  actions->Refresh(987654, tomorrow);
  remarks->Refresh(987654, tomorrow);
  EXPECT_EQ(actions->List()->GetItemCount(), 0);
  EXPECT_EQ(remarks->List()->count(), 0);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785", "785"}));
}

}  // namespace
