// The file-box list driven as a person would, through the host double,
// with what it shows and what reached the database checked from another
// database object.
#include "BoxListCtrl.h"
#include "ChildProcess.h"
#include "ClockScope.h"
#include "CloseDuringBox.h"
#include "CommandFrame.h"
#include "HarnelApp.h"
#include "HarnelCommands.h"
#include "HarnelFrames.h"
#include "HarnelListView.h"
#include "HarnelTestDb.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "ModuleWindows.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMListWaitBox.h"
#include "PostedDrain.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "ScannedPage.h"
#include "Sql.h"
#include "ShellLinkWriter.h"
#include "TestBytes.h"
#include "TestEnv.h"
#include "ThumbnailMaker.h"
#include "UserWay.h"
#include "VAVARaraze.h"
#include "WhenShown.h"
#include "WholeSelection.h"
#include "WindowMessages.h"
#include "WizardSteps.h"
#include "WorkSteps.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace harneltest {
namespace {

class HarnelWindow : public korvtest::ModuleWindows<HarnelDb> {
 protected:
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    ModuleWindows::TearDown();
  }
  CHarnellistView* Open(int32_t box) { return OpenRecord(box, NewHarnelListFrame, HarnellistViewOf); }
  static bool Run(QWidget* v, UINT id) { return FrameOf(v)->RunCommand(id); }
  static void Select(CHarnellistView* v, const std::vector<int32_t>& ids) {
    CSelectTips tips;
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
    v->List()->SetSelectItems(&tips);
  }
  static std::vector<int32_t> Sorted(std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::vector<int32_t> BoxHolds(int32_t box) {
    std::vector<int32_t> out;
    for (uint32_t id : FolderIn(m_db, box)) out.push_back(static_cast<int32_t>(id));
    return Sorted(out);
  }
};

TEST_F(HarnelWindow, ShowsEveryKindOfTheBoxAndFiltersByKind) {
  int32_t planFolder = 0;
  const int32_t plan = PutPlan(m_db, "企画", 0, &planFolder);
  const int32_t milestone = PutMilestone(m_db, planFolder, "中間");
  const int32_t detail = PutRecord(m_db, FUKURO_DETAILPLAN, TIPFLAG_DETAILPLAN, "詳細", 0, planFolder);
  const int32_t day = Put(FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "会議");
  const int32_t period = Put(FUKURO_PERIODSCHEDULE, TIPFLAG_PERIODSCHEDULE, "出張");
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ書き");
  const int32_t action = Put(FUKURO_ACTION, TIPFLAG_ACTION, "電話");
  const int32_t address = Put(FUKURO_ADDRESS, TIPFLAG_ADDRESS, "山田");
  const int32_t box = NewBox(m_db, "資料箱");
  Refer(m_db, box, {plan, milestone, detail, day, period, memo, action, address});

  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->NameEdit()->text(), QStringLiteral("資料箱"));
  EXPECT_TRUE(FrameOf(v)->windowTitle().startsWith(QStringLiteral("ファイルボックスリスト - ")));
  EXPECT_EQ(Sorted(v->RowIds()), Sorted({plan, milestone, detail, day, period, memo, action, address}));
  // No check box on plans and their members; the others have one.
  for (int row = 0; row < v->List()->GetItemCount(); ++row) {
    const CBoxRow* r = v->List()->BoxRow(row);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_checkBox, (r->m_kind & 0xF00) == 0x100 ? 0 : 1) << std::hex << r->m_kind;
    EXPECT_EQ(r->m_texts[3].substr(0, 3), "   ");
  }
  // Painted: one picture per kind, none kept per record.
  v->List()->GetView()->viewport()->grab();
  EXPECT_EQ(v->List()->ImagesMade(16), 8);  // one for each of the eight kinds
  EXPECT_EQ(v->List()->CachedRecords(), 0);
  struct Case {
    const char* text;
    std::vector<int32_t> rows;
  } cases[] = {
      {"ﾌﾟﾗﾝ", {plan}},          {"ﾏｲﾙｽﾄｰﾝ", {milestone}}, {"詳細ﾌﾟﾗﾝ", {detail}},
      {"ｽｹｼﾞｭｰﾙ", {day, period}}, {"ﾒﾓ", {memo}},           {"ｱﾄﾞﾚｽ帳", {address}},
      {"ｱｸｼｮﾝﾘｽﾄ", {action}},     {"書類", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QString::fromUtf8(c.text)));
    EXPECT_EQ(Sorted(v->RowIds()), Sorted(c.rows));
  }
  // The search window opened from here searches the filter's kinds.
  v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QStringLiteral("ﾒﾓ")));
  ASSERT_TRUE(Run(v, HarnelCmd_Search));
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().kind, WindowKind_Search);
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 16);
}

TEST_F(HarnelWindow, SecretModeHidesSecretPlansWithTheirMembersReadingEachPlanOnce) {
  int32_t secretFolder = 0, openFolder = 0;
  const int32_t secretPlan = PutPlan(m_db, "極秘", 1, &secretFolder);
  const int32_t m1 = PutMilestone(m_db, secretFolder, "一");
  const int32_t m2 = PutMilestone(m_db, secretFolder, "二");
  const int32_t openPlan = PutPlan(m_db, "公開", 0, &openFolder);
  const int32_t m3 = PutMilestone(m_db, openFolder, "三");
  const int32_t m4 = PutMilestone(m_db, openFolder, "四");
  const int32_t secretMemo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "秘密", 1);
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {secretPlan, m1, m2, openPlan, m3, m4, secretMemo});
  m_log.secretModes[m_db] = 1;
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  // The milestones are not secret themselves: their plan's flag decides.
  EXPECT_EQ(Sorted(v->RowIds()), Sorted({openPlan, m3, m4}));
  EXPECT_EQ(v->PlanFolderReads(), 2);
  // Leaving secret mode shows them all.
  m_log.secretModes[m_db] = 0;
  CHostEvent event;
  event.id = HostEvent_SecretModeChange;
  v->DispatchHostEvent(event);
  EXPECT_EQ(v->RowIds().size(), 7u);
}

TEST_F(HarnelWindow, DeletingRemovesReferencesAndKeepsTheRecords) {
  const int32_t a = Put(FUKURO_MEMO, TIPFLAG_MEMO, "一");
  const int32_t b = Put(FUKURO_MEMO, TIPFLAG_MEMO, "二");
  const int32_t c = Put(FUKURO_ACTION, TIPFLAG_ACTION, "三");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {a, b, c});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  Select(v, {a, c});
  // No: nothing changes.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  ASSERT_TRUE(Run(v, HarnelCmd_DeleteSelection));
  EXPECT_EQ(BoxHolds(box), Sorted({a, b, c}));
  m_answer = nullptr;
  m_boxes.clear();
  ASSERT_TRUE(Run(v, HarnelCmd_DeleteSelection));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"821"}));
  EXPECT_TRUE(FrameOf(v)->isVisible());
  EXPECT_EQ(v->RowIds(), (std::vector<int32_t>{b}));
  EXPECT_EQ(BoxHolds(box), (std::vector<int32_t>{b}));
  EXPECT_TRUE(Exists(a));
  EXPECT_TRUE(Exists(c));
  // The change notice of our own removal keeps the window open.
  QApplication::processEvents();
  EXPECT_TRUE(FrameOf(v)->isVisible());
}

TEST_F(HarnelWindow, DeleteAllUnderSecretModeKeepsWhatTheUserCannotSee) {
  const int32_t shown = Put(FUKURO_MEMO, TIPFLAG_MEMO, "見える");
  const int32_t hidden = Put(FUKURO_MEMO, TIPFLAG_MEMO, "隠れる", 1);
  const int32_t other = Put(FUKURO_ACTION, TIPFLAG_ACTION, "別の種類");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {shown, hidden, other});
  m_log.secretModes[m_db] = 1;
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  // References hidden by the kind filter alone still go.
  v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QStringLiteral("ﾒﾓ")));
  ASSERT_TRUE(Run(v, HarnelCmd_DeleteAll));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"885"}));
  EXPECT_EQ(BoxHolds(box), (std::vector<int32_t>{hidden}));
  EXPECT_TRUE(v->RowIds().empty());
  EXPECT_TRUE(Exists(shown) && Exists(hidden) && Exists(other));
}

TEST_F(HarnelWindow, CheckMarksAreStoredInTheKindsFolderAndKeepTheirFirstDate) {
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t schedule = Put(FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "予定");
  int32_t planFolder = 0;
  const int32_t plan = PutPlan(m_db, "企画", 0, &planFolder);
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {memo, schedule, plan});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  Select(v, {memo, schedule, plan});
  std::optional<korvtest::CClockScope> clock(std::in_place, "JST-9", 1801616400);
  ASSERT_TRUE(Run(v, HarnelCmd_CheckOn));
  std::string first;
  EXPECT_EQ(CheckOf(memo, &first), 1);
  EXPECT_EQ(first, "20270203100000");  // the pinned clock's now
  EXPECT_EQ(CheckOf(schedule), 1);
  EXPECT_EQ(CheckOf(plan), 0);  // plans carry no mark
  for (int row = 0; row < v->List()->GetItemCount(); ++row) {
    const CBoxRow* r = v->List()->BoxRow(row);
    EXPECT_EQ(r->m_check, r->m_tipID == plan ? 0 : 1);
  }
  // Set again a minute later: the date of the first setting stays.
  clock.emplace("JST-9", 1801616460);
  ASSERT_TRUE(Run(v, HarnelCmd_CheckOn));
  std::string again;
  EXPECT_EQ(CheckOf(memo, &again), 1);
  EXPECT_EQ(again, first);
  Select(v, {memo});
  ASSERT_TRUE(Run(v, HarnelCmd_CheckOff));
  EXPECT_EQ(CheckOf(memo), 0);
  EXPECT_EQ(CheckOf(schedule), 1);
  // The check box of a row: toggled through the list's message; a plan's is refused.
  int scheduleRow = -1, planRow = -1;
  for (int row = 0; row < v->List()->GetItemCount(); ++row) {
    if (v->List()->GetTipID(row) == schedule) scheduleRow = row;
    if (v->List()->GetTipID(row) == plan) planRow = row;
  }
  EXPECT_EQ(SendMessage(v, static_cast<UINT>(MsgId[41]), 0, scheduleRow), 1);
  EXPECT_EQ(CheckOf(schedule), 0);
  EXPECT_EQ(SendMessage(v, static_cast<UINT>(MsgId[41]), 1, planRow), 0);
  EXPECT_EQ(CheckOf(plan), 0);
}

TEST_F(HarnelWindow, ARowShowsTheStoredMarkWhenTheWriteFails) {
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {memo});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  Select(v, {memo});
  {
    // Another program holds the memo folder's write lock meanwhile.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(lock.IsOpen());
    ASSERT_TRUE(Run(v, HarnelCmd_CheckOn));
  }
  // Said as a save another program keeps out, never as a failed read.
  EXPECT_EQ(m_boxes, std::vector<std::string>{std::to_string(kBoxSaveBusy)});
  EXPECT_EQ(CheckOf(memo), 0);
  EXPECT_EQ(v->List()->BoxRow(0)->m_check, 0);
}

TEST_F(HarnelWindow, DocumentsWhoseFilesAreGoneKeepTheirRecordsAndShowAsMissing) {
  const int32_t there = PutDocument("ある.txt", "text");
  const int32_t gone = PutDocument("ない.txt", "", false);
  const int32_t box = NewBox(m_db, "書類箱");
  Refer(m_db, box, {there, gone});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QStringLiteral("書類")));
  ASSERT_EQ(v->RowIds().size(), 2u);
  for (int row = 0; row < 2; ++row) {
    const CBoxRow* r = v->List()->BoxRow(row);
    EXPECT_EQ(r->m_missing, r->m_tipID == gone);
  }
  EXPECT_TRUE(Exists(gone));
  EXPECT_EQ(BoxHolds(box), Sorted({there, gone}));
  // Opening says so, once, with its name; the file that is there opens by path.
  Select(v, {gone});
  ASSERT_TRUE(Run(v, HarnelCmd_Open));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"次の 1 件は開けませんでした。\nファイルが見つかりません: ない.txt"}));
  Select(v, {there});
  ASSERT_TRUE(Run(v, HarnelCmd_Open));
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().kind, WindowKind_DocumentList);
  EXPECT_NE(Cp932ToUtf8(m_log.documentPath).find("ある.txt"), std::string::npos);
  // A document folder that is gone (an unmounted share) deletes nothing either.
  fs::remove_all(Docs());
  ASSERT_TRUE(Run(v, HarnelCmd_Refresh));
  ASSERT_EQ(v->RowIds().size(), 2u);
  EXPECT_TRUE(v->List()->BoxRow(0)->m_missing && v->List()->BoxRow(1)->m_missing);
  EXPECT_TRUE(Exists(there) && Exists(gone));
  // Thumbnail modes show the missing image at each size, made once per size.
  ASSERT_TRUE(Run(v, HarnelCmd_ModeMedium));
  EXPECT_EQ(v->DisplayMode(), kHarnelModeMedium);
  const QImage image = v->List()->RowImage(*v->List()->BoxRow(0), 64);
  EXPECT_EQ(image.width(), 64);
  const int made = v->List()->ImagesMade(64);
  v->List()->RowImage(*v->List()->BoxRow(0), 64);
  EXPECT_EQ(v->List()->ImagesMade(64), made);
  // Another filter goes back to the list.
  v->FilterBox()->setCurrentIndex(0);
  EXPECT_EQ(v->DisplayMode(), kHarnelModeList);
}

TEST_F(HarnelWindow, OpensEachRecordInItsKindsWindow) {
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t schedule = Put(FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "予定");
  const int32_t address = Put(FUKURO_ADDRESS, TIPFLAG_ADDRESS, "住所");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {memo, schedule, address});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  Select(v, {memo, schedule, address});
  m_log.opened.clear();
  ASSERT_TRUE(Run(v, HarnelCmd_Open));
  std::vector<std::pair<int32_t, std::vector<uint32_t>>> asked;
  for (const auto& r : m_log.opened) asked.push_back({r.kind, r.ids});
  EXPECT_EQ(asked.size(), 3u);
  for (const auto& [kind, ids] : asked) {
    ASSERT_EQ(ids.size(), 1u);
    const int32_t id = static_cast<int32_t>(ids[0]);
    EXPECT_EQ(kind, id == memo ? WindowKind_Memo : id == schedule ? WindowKind_ScheduleEntry : WindowKind_AddressCard);
  }
}

// More windows than a screen holds, from a box of 25 memos selected with Ctrl+A and opened from the menu: the
// window asks first, naming how many; いいえ opens none, はい opens each in its own request.
TEST_F(HarnelWindow, OpeningMoreWindowsThanAScreenHoldsIsAskedFirst) {
  std::vector<int32_t> memos;
  for (int i = 0; i < 25; ++i) memos.push_back(Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ" + std::to_string(i)));
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, memos);
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameOf(v)));
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "はい" : "いいえ");
    m_boxes.clear();
    m_log.opened.clear();
    m_answer = [answer](const CBoxRequest& r) { return r.type & MB_YESNO ? answer : r.defaultButton; };
    korvtest::GiveToWholeSelection(FrameOf(v), HarnelCmd_Open);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"25個のウィンドウを開きます。\nよろしいですか？"});
    std::vector<int32_t> asked;
    for (const auto& r : m_log.opened) {
      EXPECT_EQ(r.kind, WindowKind_Memo);
      EXPECT_EQ(r.ids.size(), 1u);
      if (!r.ids.empty()) asked.push_back(static_cast<int32_t>(r.ids[0]));
    }
    EXPECT_EQ(Sorted(asked), answer == IDYES ? Sorted(memos) : std::vector<int32_t>{});
  }
  m_answer = nullptr;
}

TEST_F(HarnelWindow, DropsAreTakenByIdFromThisAndOtherDatabases) {
  int32_t planFolder = 0;
  const int32_t plan = PutPlan(m_db, "企画", 0, &planFolder);
  const int32_t milestone = PutMilestone(m_db, planFolder, "中間");
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {plan, milestone});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);

  // Same database: a plan the box already holds, then a new memo; records
  // with their temporary file (kind 6), as every drag of the suite.
  const std::string temp = fs::temp_directory_path() / "harnel-drop.csv";
  { std::ofstream(temp) << "x"; }
  CPIMDropData same;
  same.m_dwFlags = PIMDROP_TIPS | PIMDROP_FILES;
  same.m_lDBID = m_db;
  same.SetTips(CSelectTips{static_cast<uint32_t>(plan), static_cast<uint32_t>(memo)});
  same.m_lKeepFiles = 0;
  same.m_aDropFiles = {temp};
  EXPECT_EQ(v->List()->OnDropOperation(same), 1);
  EXPECT_EQ(same.m_lAccept, 1);
  EXPECT_FALSE(fs::exists(temp));
  ASSERT_TRUE(WaitFor([&] { return BoxHolds(box).size() == 3u; }));
  EXPECT_EQ(BoxHolds(box), Sorted({plan, milestone, memo}));
  ASSERT_TRUE(WaitFor([&] { return v->RowIds().size() == 3u; }));

  // Files alone are no records.
  CPIMDropData files;
  files.m_dwFlags = PIMDROP_FILES;
  files.m_aDropFiles = {"/tmp/whatever"};
  EXPECT_EQ(v->List()->OnDropOperation(files), 0);

  // Another database: the plan comes with its milestone as copies, and a memo too.
  const int32_t otherDb = OtherDatabase("other");
  int32_t otherFolder = 0;
  const int32_t otherPlan = PutPlan(otherDb, "他の企画", 0, &otherFolder);
  PutMilestone(otherDb, otherFolder, "他の中間");
  const int32_t otherMemo = PutRecord(otherDb, FUKURO_MEMO, TIPFLAG_MEMO, "他のメモ");
  CPIMDropData other;
  other.m_dwFlags = PIMDROP_TIPS | PIMDROP_FILES;
  other.m_lDBID = otherDb;
  other.SetTips(CSelectTips{static_cast<uint32_t>(otherPlan), static_cast<uint32_t>(otherMemo)});
  EXPECT_EQ(v->List()->OnDropOperation(other), 1);
  EXPECT_EQ(other.m_lCopied, 1);
  ASSERT_TRUE(WaitFor([&] { return BoxHolds(box).size() == 6u; }));
  std::vector<uint16_t> kinds;
  for (int32_t id : BoxHolds(box))
    if (id != plan && id != milestone && id != memo) kinds.push_back(KindOf(m_db, id));
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<uint16_t>{TIPFLAG_PLAN, TIPFLAG_MILESTONE, TIPFLAG_MEMO}));
  // The source keeps its own.
  EXPECT_EQ(FolderIn(otherDb, otherFolder).size(), 2u);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(HarnelWindow, DragsOutOfferTheRecordsAndAMoveTakesOnlyTheReferences) {
  const int32_t a = Put(FUKURO_MEMO, TIPFLAG_MEMO, "一");
  const int32_t b = Put(FUKURO_MEMO, TIPFLAG_MEMO, "二");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {a, b});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  Select(v, {a});
  std::vector<std::string> files;
  uint32_t flags = 0;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    flags = data->Shared() ? data->Shared()->m_dwFlags : 0;
    return DROPEFFECT_NONE;
  });
  SendMessage(v, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(v->List())), 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(flags, PIMDROP_TIPS | PIMDROP_FILES);
  // Cancelled: no file stays, nothing changes.
  EXPECT_FALSE(fs::exists(files[0]));
  EXPECT_EQ(BoxHolds(box), Sorted({a, b}));
  files.clear();
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    return DROPEFFECT_MOVE;
  });
  SendMessage(v, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(v->List())), 0);
  EXPECT_EQ(BoxHolds(box), (std::vector<int32_t>{b}));
  EXPECT_TRUE(Exists(a));
  EXPECT_EQ(v->RowIds(), (std::vector<int32_t>{b}));
}

// A move of references onto another box, dragged as a person drags (Shift
// held for a move), whose take the storage refuses: the source keeps its
// references and says so, after the target said its failure. The source
// used to take them out as the drag returned, before the take ran (its box
// of removal came before the take's), and a take that failed then left
// them in neither box. Once the storage takes the write, the same move
// lands, the source's removal after the take.
TEST_F(HarnelWindow, AMoveWhoseTakeFailsLeavesTheReferencesInTheSource) {
  const int32_t a = Put(FUKURO_MEMO, TIPFLAG_MEMO, "一");
  const int32_t b = Put(FUKURO_MEMO, TIPFLAG_MEMO, "二");
  const int32_t from = NewBox(m_db, "元"), to = NewBox(m_db, "先");
  Refer(m_db, from, {a, b});
  CHarnellistView* source = Open(from);
  CHarnellistView* target = Open(to);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameOf(source)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameOf(target)));
  QAbstractItemView* rows = source->List()->GetView();
  const int row = std::find(source->RowIds().begin(), source->RowIds().end(), a) - source->RowIds().begin();
  const QPoint at = rows->visualRect(rows->model()->index(row, rows->model()->columnCount() - 1)).center();
  // Each box comes at its first step: the order of the take's box and the
  // source's removal box is noted, and the fault armed at the take's first
  // step, its own batch being the next to commit.
  SetWorkBoxMoment(0);
  const QString take = QStringLiteral("ファイルボックスに追加しています。");
  const QString removal = QStringLiteral("ファイルボックスから取り除いています。");
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "the take fails" : "the take lands");
    m_boxes.clear();
    bool armed = false;
    std::vector<std::string> order;
    SetWorkStepHook([&](CPIMListWaitBox* box) {
      const QString text = box->Text()->text();
      const std::string which = text.startsWith(take) ? "take" : text.startsWith(removal) ? "removal" : "";
      if (!which.empty() && (order.empty() || order.back() != which)) order.push_back(which);
      if (which != "take" || !fails || armed) return;
      armed = true;
      SqlFaults::FailCommit(1);
    });
    QString why;
    ASSERT_TRUE(userway::Click(rows->viewport(), at, Qt::LeftButton, {}, &why)) << why.toStdString();
    ASSERT_TRUE(userway::Drag(rows->viewport(), at, target->List()->GetView()->viewport(), QPoint(20, 20),
                              Qt::LeftButton, Qt::ShiftModifier, &why))
        << why.toStdString();
    // The take's end, and the source's answer to it.
    EXPECT_TRUE(WaitFor([&] { return fails ? m_boxes.size() == 2u : BoxHolds(from).size() == 1u; }));
    QApplication::processEvents();
    SetWorkStepHook(nullptr);
    SqlFaults::Clear();
    EXPECT_EQ(order, fails ? std::vector<std::string>{"take"} : (std::vector<std::string>{"take", "removal"}));
    if (fails) {
      EXPECT_EQ(m_boxes, (std::vector<std::string>{"758", "894"}));
      EXPECT_EQ(BoxHolds(from), Sorted({a, b}));
      EXPECT_TRUE(BoxHolds(to).empty());
      EXPECT_EQ(Sorted(source->RowIds()), Sorted({a, b}));
    } else {
      EXPECT_TRUE(m_boxes.empty());
      EXPECT_EQ(BoxHolds(from), std::vector<int32_t>{b});
      EXPECT_EQ(BoxHolds(to), std::vector<int32_t>{a});
      EXPECT_EQ(source->RowIds(), std::vector<int32_t>{b});
    }
  }
  SetWorkBoxMoment(-1);
}

TEST_F(HarnelWindow, ClosesOnlyWhenTheBoxItselfIsGone) {
  const int32_t a = Put(FUKURO_MEMO, TIPFLAG_MEMO, "一");
  const int32_t b = Put(FUKURO_MEMO, TIPFLAG_MEMO, "二");
  const int32_t box = NewBox(m_db, "箱");
  const int32_t other = NewBox(m_db, "別の箱");
  Refer(m_db, box, {a, b});
  Refer(m_db, other, {a});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  QPointer<QWidget> frame = FrameOf(v);
  // A reference leaving another box leaves this list as it was.
  {
    CULDAObj elsewhere;
    ASSERT_TRUE(elsewhere.Init(nullptr));
    ASSERT_EQ(elsewhere.RemoveTipFromFukuro(m_db, other, CSelectTips{static_cast<uint32_t>(a)}), KIT_OK);
    elsewhere.BeginAdviseData();
  }
  ASSERT_TRUE(korvtest::DrainPosted());  // its notice and what the list did about it
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(Sorted(v->RowIds()), Sorted({a, b}));
  // One leaving this box takes its row.
  {
    CULDAObj elsewhere;
    ASSERT_TRUE(elsewhere.Init(nullptr));
    ASSERT_EQ(elsewhere.RemoveTipFromFukuro(m_db, box, CSelectTips{static_cast<uint32_t>(a)}), KIT_OK);
    elsewhere.BeginAdviseData();
  }
  ASSERT_TRUE(WaitFor([&] { return v->RowIds() == std::vector<int32_t>{b}; }));
  EXPECT_TRUE(frame->isVisible());
  // The box deleted (the cabinet says so through the host): the window closes.
  ASSERT_EQ(m_obj.FukuroDelete(m_db, box), KIT_OK);
  CHostEvent event;
  event.id = HostEvent_BoxChange;
  event.args[0] = 101;
  event.args[1] = other;  // another box's word leaves it open
  v->DispatchHostEvent(event);
  EXPECT_TRUE(frame->isVisible());
  event.args[1] = box;
  v->DispatchHostEvent(event);
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_EQ(m_log.closed, 1);
}

}  // namespace
}  // namespace harneltest

namespace harneltest {
namespace {

// The user's answer in the print dialog: a PDF file named by the test.
using printtest::CPdfChoice;

class HarnelCommands : public HarnelWindow {};

TEST_F(HarnelCommands, PrintExportBoardAndSendHandTheRecordsOn) {
  int32_t planFolder = 0;
  const int32_t plan = PutPlan(m_db, "企画", 0, &planFolder);
  const int32_t milestone = PutMilestone(m_db, planFolder, "中間");
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t action = Put(FUKURO_ACTION, TIPFLAG_ACTION, "電話");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {plan, milestone, memo, action});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);

  // The selection printed as a list, into the PDF file chosen.
  Select(v, {memo, action});
  const std::string pdf = korvtest::TestDir() + "/harnel list.pdf";
  {
    CPdfChoice choice(pdf);
    ASSERT_TRUE(Run(v, HarnelCmd_PrintList));
    EXPECT_TRUE(choice.warnings.empty());
  }
  EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), 1);

  // Export: the wizard opens for records, not for milestones alone.
  const QString exportTitle = QString::fromUtf8("Korvastel ｴｸｽﾎﾟｰﾄ");
  EXPECT_TRUE(WizardTitleOf(v, HarnelCmd_ExportSelection).startsWith(exportTitle));
  EXPECT_TRUE(WizardTitleOf(v, HarnelCmd_ExportAll).startsWith(exportTitle));
  EXPECT_TRUE(WizardTitleOf(v, HarnelCmd_Import).startsWith(QString::fromUtf8("Korvastel ｲﾝﾎﾟｰﾄ")));
  Select(v, {milestone});
  EXPECT_TRUE(WizardTitleOf(v, HarnelCmd_ExportSelection).isEmpty());

  // The board takes no milestone.
  m_boxes.clear();
  ASSERT_TRUE(Run(v, HarnelCmd_Board));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"817"}));
  m_boxes.clear();
  Select(v, {memo});
  ASSERT_TRUE(Run(v, HarnelCmd_Board));
  EXPECT_TRUE(m_boxes.empty());
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CSelectTips board;
    ASSERT_EQ(other.GetTipList(m_db, FUKURO_BOARD, board), KIT_OK);
    ASSERT_EQ(board.GetSize(), 1);
    ASSERT_EQ(other.GetTip(m_db, FUKURO_BOARD, static_cast<int32_t>(board[0])), KIT_OK);
    CSelectTips links;
    other.GetLinkData(links);
    EXPECT_EQ(std::vector<uint32_t>(links.begin(), links.end()), std::vector<uint32_t>{static_cast<uint32_t>(memo)});
  }

  // Sending the whole box goes to the host with every reference.
  const size_t before = m_log.methods.size();
  v->OnCommand(HarnelCmd_SendAll);
  EXPECT_NE(std::find(m_log.methods.begin() + static_cast<long>(before), m_log.methods.end(),
                      HostMethod_SendToOrganizer),
            m_log.methods.end());
}

// The box list offers the plain CSV entry of its records only when they are
// of one kind that a plain file has a line for: documents, or a bitmap memo,
// all selected (Ctrl+A) and exported from the menu, get a way page without
// it, the suite entry chosen and no box; text memos get it, chosen.
TEST_F(HarnelCommands, ThePlainCsvEntryIsOfferedOnlyForRecordsAPlainFileHolds) {
  const QString plain = QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽﾘｽﾄ選択ﾃﾞｰﾀを CSV 形式に変換");
  const QString suite = QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽﾘｽﾄ選択ﾃﾞｰﾀを Korvastel CSV 形式に変換");
  const auto bitmapMemo = [this] {
    korvfill::CMemoFields f;
    f.kind = 0x502;
    f.title = Utf8ToCp932("絵");
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillMemos(m_obj, m_db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  };
  const struct {
    const char* name;
    std::vector<int32_t> records;
    bool offered;
  } cases[] = {
      {"documents", {PutDocument("A.PNG", "png"), PutDocument("B.PNG", "png")}, false},
      {"a bitmap memo", {bitmapMemo()}, false},
      {"text memos", {Put(FUKURO_MEMO, TIPFLAG_MEMO, "一"), Put(FUKURO_MEMO, TIPFLAG_MEMO, "二")}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    const int32_t box = NewBox(m_db, c.name);
    Refer(m_db, box, c.records);
    CHarnellistView* v = Open(box);
    ASSERT_NE(v, nullptr);
    QString why;
    ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
    QStringList entries;
    QString chosen;
    korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
      entries = wizardsteps::Entries(wizard, &chosen);
      wizardsteps::Cancel(wizard);
    });
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), HarnelCmd_ExportSelection, &why)) << why.toStdString();
    ASSERT_TRUE(entries.contains(suite));
    EXPECT_EQ(entries.contains(plain), c.offered);
    EXPECT_EQ(chosen, c.offered ? plain : suite);
    EXPECT_TRUE(m_boxes.empty());
  }
}

}  // namespace
}  // namespace harneltest

namespace harneltest {
namespace {

std::string Jpeg(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes.toStdString();
}

TEST_F(HarnelWindow, PicturesShowThumbnailsMadeOncePerSize) {
  const int32_t photo = PutDocument("写真.jpg", Jpeg(40, 30));
  // A shortcut in capitals whose target is a picture in capitals.
  const std::string target = korvtest::TestDir() + "/TARGET.JPG";
  { std::ofstream(target, std::ios::binary) << Jpeg(20, 20); }
  ASSERT_TRUE(WriteShellLinkFile(Docs() + "/SHOT.LNK", target));
  const int32_t shortcut = Put(FUKURO_DOCUMENT, TIPFLAG_DOCUMENT, "SHOT.LNK");
  const int32_t text = PutDocument("メモ.txt", "plain");
  const int32_t box = NewBox(m_db, "写真箱");
  Refer(m_db, box, {photo, shortcut, text});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  // The thumbnail modes are there only under the documents filter.
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(HarnelCmd_ModeMedium));
  v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QStringLiteral("書類")));
  ASSERT_EQ(v->RowIds().size(), 3u);
  FrameOf(v)->UpdateCommands();
  ASSERT_TRUE(FrameOf(v)->IsCommandEnabled(HarnelCmd_ModeMedium));
  // A paint asks for the thumbnails; they are drawn in once made.
  auto paint = [&] {
    v->List()->GetView()->viewport()->grab();
    CThumbnailMaker::Settle();
  };
  ASSERT_TRUE(Run(v, HarnelCmd_ModeMedium));
  paint();
  EXPECT_EQ(v->List()->ImagesMade(64), 3);
  for (int row = 0; row < 3; ++row) {
    const CBoxRow* r = v->List()->BoxRow(row);
    const QImage image = v->List()->RowImage(*r, 64);
    ASSERT_EQ(image.width(), 64);
    // Pictures show their own red; the text file its icon on grey.
    const bool red = QColor(image.pixel(5, 5)).red() > 200 && QColor(image.pixel(5, 5)).green() < 80;
    EXPECT_EQ(red, r->m_tipID != text) << r->m_tipID;
  }
  ASSERT_TRUE(Run(v, HarnelCmd_ModeSmall));
  paint();
  EXPECT_EQ(v->List()->ImagesMade(32), 3);
  ASSERT_TRUE(Run(v, HarnelCmd_ModeMedium));
  paint();
  EXPECT_EQ(v->List()->ImagesMade(64), 3);  // made once, reused
  ASSERT_TRUE(Run(v, HarnelCmd_ModeList));
  EXPECT_EQ(v->DisplayMode(), kHarnelModeList);
}

// The square a user made with `convert -size 100x100 xc:orange 花.png` is
// stored as a palette of orange and white, one bit a pixel: its thumbnail
// is orange at every size.
TEST_F(HarnelWindow, APalettePictureShowsItsColourInTheThumbnails) {
  const std::string bytes = testbytes::ReadBytes(std::string(KORV_PICTURE_FIXTURES) + "/orange-1bit.png");
  ASSERT_FALSE(bytes.empty());
  const int32_t flower = PutDocument("花.png", bytes);
  const int32_t box = NewBox(m_db, "花の箱");
  Refer(m_db, box, {flower});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QStringLiteral("書類")));
  ASSERT_EQ(v->RowIds().size(), 1u);
  const struct {
    UINT command;
    int size;
  } modes[] = {{HarnelCmd_ModeSmall, 32}, {HarnelCmd_ModeMedium, 64}, {HarnelCmd_ModeLarge, 96}};
  for (const auto& m : modes) {
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), m.command, &why)) << why.toStdString();
    v->List()->GetView()->viewport()->grab();
    CThumbnailMaker::Settle();
    // What the list paints in the row's icon place.
    const QImage image = v->List()->RowImage(*v->List()->BoxRow(0), m.size);
    ASSERT_EQ(image.width(), m.size);
    EXPECT_EQ(QColor(image.pixel(m.size / 2, m.size / 2)), QColor(255, 165, 0))
        << m.size << ": #" << std::hex << image.pixel(m.size / 2, m.size / 2);
  }
}

}  // namespace
}  // namespace harneltest

namespace harneltest {
namespace {

TEST_F(HarnelWindow, ABoxOfTenThousandReferencesTakesNoDrop) {
  const int32_t box = NewBox(m_db, "満杯");
  CSelectTips ids;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    for (int i = 0; i < 10000; ++i) {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_MEMO);
      m_obj.SetMemo("m");
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &id), KIT_OK);
      ids.Add(static_cast<uint32_t>(id));
    }
  }
  {
    CFukuroScope lock(m_obj, m_db, box, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.PutTipToFukuro(m_db, box, ids), KIT_OK);
  }
  const int32_t extra = Put(FUKURO_MEMO, TIPFLAG_MEMO, "もう一件");
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  CPIMDropData drop;
  drop.m_dwFlags = PIMDROP_TIPS;
  drop.m_lDBID = m_db;
  drop.SetTips(CSelectTips{static_cast<uint32_t>(extra)});
  EXPECT_EQ(v->List()->OnDropOperation(drop), 0);
  EXPECT_EQ(drop.m_lAccept, 0);
  ASSERT_TRUE(korvtest::DrainPosted());  // anything the refused drop set going has had its turns
  EXPECT_EQ(FolderIn(m_db, box).size(), 10000u);
  EXPECT_EQ(v->RowIds().size(), 10000u);
}

}  // namespace
}  // namespace harneltest

namespace harneltest {
namespace {

// Once the context menu shows: notes its items and chooses the one with text choice.
void ChooseInMenu(QStringList* seen, const QString& choice) {
  QTimer::singleShot(0, [seen, choice] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      *seen << a->text();
      if (a->text() == choice) menu->setActiveAction(a);
    }
    QTest::keyClick(menu, Qt::Key_Return);
    if (menu->isVisible()) menu->close();
  });
}

TEST_F(HarnelCommands, TheContextMenuLeavesMilestonesOutAndItsDeleteRemovesReferences) {
  int32_t planFolder = 0;
  const int32_t plan = PutPlan(m_db, "企画", 0, &planFolder);
  const int32_t milestone = PutMilestone(m_db, planFolder, "中間");
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {plan, milestone, memo});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  // The window opens at its minimum when the host gives no size.
  EXPECT_GE(FrameOf(v)->width(), 387);
  EXPECT_GE(FrameOf(v)->height(), 290);
  EXPECT_EQ(FrameOf(v)->MinimumFrameSize().expandedTo(QSize(387, 290)), FrameOf(v)->MinimumFrameSize());
  QPoint at(10, 10);
  const auto fromList = reinterpret_cast<WPARAM>(static_cast<QWidget*>(v->List()));
  // A milestone alone gives no menu.
  Select(v, {milestone});
  QStringList seen;
  ChooseInMenu(&seen, QString());
  EXPECT_EQ(SendMessage(v, static_cast<UINT>(MsgId[47]), fromList, reinterpret_cast<LPARAM>(&at)), 0);
  QApplication::processEvents();
  EXPECT_TRUE(seen.isEmpty());
  // Its delete asks, then removes the references of the records (not the milestone's).
  Select(v, {milestone, memo});
  ChooseInMenu(&seen, QStringLiteral("削除\tDel"));
  EXPECT_EQ(SendMessage(v, static_cast<UINT>(MsgId[47]), fromList, reinterpret_cast<LPARAM>(&at)), 1);
  EXPECT_TRUE(seen.contains(QStringLiteral("開く(&O)")));
  EXPECT_TRUE(seen.contains(QStringLiteral("削除\tDel")));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"821"}));
  EXPECT_EQ(BoxHolds(box), Sorted({plan}));
  EXPECT_TRUE(Exists(memo));
}

TEST_F(HarnelCommands, TheScreenPrintsIntoThePdfFileChosen) {
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {memo});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  const std::string pdf = korvtest::TestDir() + "/harnel screen.pdf";
  {
    CPdfChoice choice(pdf);
    ASSERT_TRUE(Run(v, HarnelCmd_PrintScreen));
    EXPECT_TRUE(choice.warnings.empty());
  }
  EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), 1);
  // Bracketed for the host: the other windows wait meanwhile.
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
}

}  // namespace
}  // namespace harneltest

extern "C" {
void HarnelListInit();
BOOL HarnelListOpen();
void SearchInit();
BOOL SearchOpen();
}

namespace harneltest {
namespace {

TEST_F(HarnelWindow, EachWindowRegistersItsTemplateOnceAndOpensItsOwnKind) {
  const int32_t box = NewBox(m_db, "箱");
  m_log.props[HostProp_RecordId] = box;
  HarnelListInit();
  HarnelListInit();
  SearchInit();
  SearchInit();
  EXPECT_EQ(HarnelApp().GetDocTemplateCount(), 2);
  EXPECT_EQ(HarnelApp().GetDocTemplateAt(1)->GetResourceId(), 102u);
  EXPECT_EQ(HarnelApp().GetDocTemplateAt(2)->GetResourceId(), 103u);
  const auto opened = [](const QString& titleStart) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().startsWith(titleStart)) return w;
    return static_cast<QWidget*>(nullptr);
  };
  ASSERT_EQ(SearchOpen(), TRUE);
  QWidget* search = opened(QStringLiteral("検索 - "));
  ASSERT_NE(search, nullptr);
  m_frames.emplace_back(search);
  ASSERT_EQ(HarnelListOpen(), TRUE);
  QWidget* list = opened(QStringLiteral("ファイルボックスリスト - "));
  ASSERT_NE(list, nullptr);
  m_frames.emplace_back(list);
  // A box that cannot be opened gives no window.
  m_log.props[HostProp_RecordId] = 0x7FFF0000;
  m_boxes.clear();
  EXPECT_EQ(HarnelListOpen(), FALSE);
  EXPECT_EQ(m_boxes.size(), 1u);
}

}  // namespace
}  // namespace harneltest

namespace harneltest {
namespace {

TEST_F(HarnelWindow, TheReceivedRecordsShowNewestFirstAndARenamedBoxItsNewName) {
  const int32_t a = Put(FUKURO_MEMO, TIPFLAG_MEMO, "一");
  const int32_t b = Put(FUKURO_MEMO, TIPFLAG_MEMO, "二");
  const int32_t c = Put(FUKURO_MEMO, TIPFLAG_MEMO, "三");
  Refer(m_db, FUKURO_RECEIVE, {b, a, c});
  CHarnellistView* received = Open(FUKURO_RECEIVE);
  ASSERT_NE(received, nullptr);
  // Entered within the same second: the highest id first.
  EXPECT_EQ(received->RowIds(), (std::vector<int32_t>{c, b, a}));

  const int32_t box = NewBox(m_db, "旧名");
  Refer(m_db, box, {a});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(m_obj.SetFukuroName(m_db, box, Utf8ToCp932("新名")), KIT_OK);
  CHostEvent event;
  event.id = HostEvent_BoxChange;
  event.args[0] = 102;
  event.args[1] = box;
  v->DispatchHostEvent(event);
  EXPECT_EQ(v->NameEdit()->text(), QStringLiteral("新名"));
  // Its contents changed elsewhere (104): read again.
  Refer(m_db, box, {b});
  event.args[0] = 104;
  v->DispatchHostEvent(event);
  EXPECT_EQ(Sorted(v->RowIds()), Sorted({a, b}));
}

}  // namespace
}  // namespace harneltest

namespace harneltest {
namespace {

// Runs act on the next modal window once it shows (a command chosen from
// the menu opens it only after the menu has closed).
void WhenModal(std::function<void(QWidget*)> act) { korvtest::WhenModal<QWidget>(std::move(act), 20000); }

class HarnelMenus : public HarnelWindow {
 protected:
  bool SentToOrganizer(size_t since) const {
    return std::find(m_log.methods.begin() + static_cast<long>(since), m_log.methods.end(),
                     HostMethod_SendToOrganizer) != m_log.methods.end();
  }
  bool OnBoard(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips board;
    other.GetTipList(m_db, FUKURO_BOARD, board);
    for (const uint32_t note : board) {
      CSelectTips links;
      if (other.GetTip(m_db, FUKURO_BOARD, static_cast<int32_t>(note)) == KIT_OK && other.GetLinkData(links) &&
          std::find(links.begin(), links.end(), static_cast<uint32_t>(id)) != links.end())
        return true;
    }
    return false;
  }
};

// Every command of the menus once, as a person chooses it.
TEST_F(HarnelMenus, EveryMenuCommandWorksFromTheMenu) {
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t action = Put(FUKURO_ACTION, TIPFLAG_ACTION, "電話");
  const int32_t photo = PutDocument("写真.jpg", Jpeg(40, 30));
  const int32_t later = Put(FUKURO_MEMO, TIPFLAG_MEMO, "後から");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {memo, action, photo});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  const QPointer<CCommandFrame> frame = FrameOf(v);
  QString wizard;
  auto closeWizard = [&wizard] {
    wizard.clear();
    WhenModal([&wizard](QWidget* w) {
      wizard = w->windowTitle();
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
    });
  };
  auto filter = [v](const char* text) {
    v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QString::fromUtf8(text)));
  };
  const std::string pdf = korvtest::TestDir() + "/menu.pdf";
  std::unique_ptr<CPdfChoice> printer;
  auto choosePdf = [&] {
    std::filesystem::remove(pdf);
    printer = std::make_unique<CPdfChoice>(pdf);
  };
  auto printed = [&] {
    printer.reset();
    return printtest::PdfPages(QString::fromStdString(pdf)) == 1;
  };
  size_t methods = 0;
  const std::vector<userway::CCommandCase> cases = {
      {HarnelCmd_Open, "opens the selected record in its window", [&] { Select(v, {memo}); },
       [&] {
         return !m_log.opened.empty() && m_log.opened.back().kind == WindowKind_Memo &&
                m_log.opened.back().ids == std::vector<uint32_t>{static_cast<uint32_t>(memo)};
       }},
      {HarnelCmd_SelectAll, "selects every row", [&] { Select(v, {memo}); },
       [&] { return v->List()->GetSelectedRows().size() == 3u; }},
      {HarnelCmd_CheckOn, "ticks the selected records", [&] { Select(v, {memo, action}); },
       [&] { return CheckOf(memo) == 1 && CheckOf(action) == 1; }},
      {HarnelCmd_CheckOff, "clears their ticks", [&] { Select(v, {memo, action}); },
       [&] { return CheckOf(memo) == 0 && CheckOf(action) == 0; }},
      {HarnelCmd_Board, "puts the selection on the board", [&] { Select(v, {action}); },
       [&] { return OnBoard(action); }},
      {HarnelCmd_ExportSelection, "exports the selection",
       [&] {
         Select(v, {memo});
         closeWizard();
       },
       [&] { return wizard.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {HarnelCmd_ExportAll, "exports the box", closeWizard,
       [&] { return wizard.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {HarnelCmd_Import, "imports", closeWizard, [&] { return wizard.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {HarnelCmd_PrintList, "prints the selection as a list",
       [&] {
         Select(v, {memo, action});
         choosePdf();
       },
       printed},
      {HarnelCmd_PrintScreen, "prints the window", choosePdf, printed},
      {HarnelCmd_Search, "opens a search window", {},
       [&] { return !m_log.opened.empty() && m_log.opened.back().kind == WindowKind_Search; }},
      {HarnelCmd_SendSelection, "sends the selection",
       [&] {
         Select(v, {memo});
         methods = m_log.methods.size();
       },
       [&] { return SentToOrganizer(methods); }},
      {HarnelCmd_SendAll, "sends the box",
       [&] {
         filter("ｱｸｼｮﾝﾘｽﾄ");  // only action items and addresses go all at once
         methods = m_log.methods.size();
       },
       [&] { return SentToOrganizer(methods); }},
      {HarnelCmd_ModeLarge, "shows large thumbnails", [&] { filter("書類"); },
       [&] { return v->DisplayMode() == kHarnelModeLarge; }},
      {HarnelCmd_ModeMedium, "shows medium thumbnails", {}, [&] { return v->DisplayMode() == kHarnelModeMedium; }},
      {HarnelCmd_ModeSmall, "shows small thumbnails", {}, [&] { return v->DisplayMode() == kHarnelModeSmall; }},
      {HarnelCmd_ModeList, "shows the list", {}, [&] { return v->DisplayMode() == kHarnelModeList; }},
      {HarnelCmd_Refresh, "reads the box again",
       [&] {
         filter("すべて");
         Refer(m_db, box, {later});
       },
       [&] { return Sorted(v->RowIds()) == Sorted({memo, action, photo, later}); }},
      {HarnelCmd_DeleteSelection, "takes the selection out of the box", [&] { Select(v, {later}); },
       [&] { return BoxHolds(box) == Sorted({memo, action, photo}) && Exists(later); }},
      {HarnelCmd_DeleteAll, "empties the box", {}, [&] { return BoxHolds(box).empty() && Exists(memo); }},
      {HarnelCmd_Close, "closes the window", {},
       [&] { return (frame.isNull() || !frame->isVisible()) && m_log.closed == 1; }},
  };
  // No infrared line and no help viewer here: those stay greyed.
  for (const UINT id : {HarnelCmd_IrSendSelection, HarnelCmd_IrSendAll, HarnelCmd_Help}) {
    bool enabled = true, checked = false;
    ASSERT_TRUE(userway::MenuItemState(frame, id, &enabled, &checked)) << id;
    EXPECT_FALSE(enabled) << id;
  }
  // The window has no tool-bar buttons, so no strip stands between the menu
  // and the form.
  EXPECT_EQ(v->mapTo(frame, QPoint(0, 0)).y(), frame->menuBar()->geometry().bottom() + 1);
  userway::ExpectCommandsWork(frame, cases);
}

// 送信 follows the kinds of the rows as the selection and the rows change (a plan or a milestone among them
// greys it; the whole box goes only as action items and addresses), read from the menu as a person opens it;
// and however often the commands' states are asked, the list looks at no row again while nothing changed (a
// box of a million walked every selected row at each state update).
TEST_F(HarnelMenus, SendsStateFollowsTheRowsKindsAndAsksNoWalkOfTheRows) {
  int32_t planFolder = 0;
  const int32_t plan = PutPlan(m_db, "企画", 0, &planFolder);
  const int32_t milestone = PutMilestone(m_db, planFolder, "中間");
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t action = Put(FUKURO_ACTION, TIPFLAG_ACTION, "電話");
  std::vector<int32_t> held = {plan, milestone, memo, action};
  for (int i = 0; i < 40; ++i) held.push_back(Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ" + std::to_string(i)));
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, held);
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  QMainWindow* frame = FrameOf(v);
  auto filter = [v](const char* text) {
    v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QString::fromUtf8(text)));
  };
  auto enabled = [frame](UINT id) {
    bool on = false, checked = false;
    EXPECT_TRUE(userway::MenuItemState(frame, id, &on, &checked)) << id;
    return on;
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool selection, all;
  } cases[] = {
      {"a memo", [&] { Select(v, {memo}); }, true, false},
      {"a memo and a milestone", [&] { Select(v, {memo, milestone}); }, false, false},
      {"every row", [&] { ASSERT_TRUE(userway::ChooseMenuCommand(frame, HarnelCmd_SelectAll)); }, false, false},
      {"the action items alone listed, the action still selected", [&] { filter("ｱｸｼｮﾝﾘｽﾄ"); }, true, true},
      {"nothing selected", [&] { Select(v, {}); }, false, true},
      {"the action selected", [&] { Select(v, {action}); }, true, true},
      {"every kind listed again, the plan selected", [&] {
         filter("すべて");
         Select(v, {plan});
       },
       false, false},
      {"the memo again", [&] { Select(v, {memo}); }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(enabled(HarnelCmd_SendSelection), c.selection);
    EXPECT_EQ(enabled(HarnelCmd_SendAll), c.all);
  }
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, HarnelCmd_SelectAll));
  EXPECT_FALSE(enabled(HarnelCmd_SendSelection));
  const uint64_t looked = v->List()->KindRowsLooked();
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(enabled(HarnelCmd_SendSelection));
    EXPECT_FALSE(enabled(HarnelCmd_SendAll));
  }
  EXPECT_EQ(v->List()->KindRowsLooked(), looked) << "the states walked the rows again";
}

// The system boxes keep no name of their own: the list calls them what the
// search window and the cabinet call them.
TEST_F(HarnelMenus, TheSearchResultsAndTheReceivedRecordsShowTheirNames) {
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const struct {
    int32_t box;
    const char* name;
  } cases[] = {{FUKURO_SEARCHRESULT, "検索結果"}, {FUKURO_RECEIVE, "受信結果"}};
  for (const auto& c : cases) {
    Refer(m_db, c.box, {memo});
    CHarnellistView* v = Open(c.box);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->NameEdit()->text(), QString::fromUtf8(c.name));
  }
}

// Every key of the window, typed as a person types it into the list.
TEST_F(HarnelMenus, EveryKeyOfTheWindowWorks) {
  const int32_t memo = Put(FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  const int32_t action = Put(FUKURO_ACTION, TIPFLAG_ACTION, "電話");
  const int32_t later = Put(FUKURO_MEMO, TIPFLAG_MEMO, "後から");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {memo, action});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  const QPointer<CCommandFrame> frame = FrameOf(v);
  const std::string pdf = korvtest::TestDir() + "/keys.pdf";
  std::unique_ptr<CPdfChoice> printer;
  const struct {
    const char* what;
    QKeySequence keys;
    std::function<void()> arrange;
    std::function<bool()> happened;
  } cases[] = {
      {"Ctrl+A selects every row", QKeySequence(Qt::CTRL | Qt::Key_A), [&] { Select(v, {memo}); },
       [&] { return v->List()->GetSelectedRows().size() == 2u; }},
      {"Return opens the selection", QKeySequence(Qt::Key_Return), [&] { Select(v, {action}); },
       [&] { return !m_log.opened.empty() && m_log.opened.back().kind == WindowKind_ActionItem; }},
      {"Ctrl+P prints the window", QKeySequence(Qt::CTRL | Qt::Key_P),
       [&] { printer = std::make_unique<CPdfChoice>(pdf); },
       [&] {
         printer.reset();
         return printtest::PdfPages(QString::fromStdString(pdf)) == 1;
       }},
      {"F5 reads the box again", QKeySequence(Qt::Key_F5), [&] { Refer(m_db, box, {later}); },
       [&] { return Sorted(v->RowIds()) == Sorted({memo, action, later}); }},
      {"Del takes the selection out of the box", QKeySequence(Qt::Key_Delete), [&] { Select(v, {later}); },
       [&] { return BoxHolds(box) == Sorted({memo, action}) && Exists(later); }},
      {"Ctrl+W closes the window", QKeySequence(Qt::CTRL | Qt::Key_W), {},
       [&] { return (frame.isNull() || !frame->isVisible()) && m_log.closed == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.arrange) c.arrange();
    QString why;
    EXPECT_TRUE(userway::PressKeys(frame, c.keys, &why)) << why.toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(c.happened());
  }
}

// The host asks the list to close while its "empty the box?" question is
// up: the question stays until answered, then the window goes, and the box
// keeps what the answer kept.
TEST_F(HarnelWindow, AQueryCloseDuringTheDeleteQuestionClosesTheWindowAfterTheBox) {
  const int32_t box = NewBox(m_db, "箱");
  const std::vector<int32_t> kept =
      Sorted({Put(FUKURO_MEMO, TIPFLAG_MEMO, "残る"), Put(FUKURO_ACTION, TIPFLAG_ACTION, "これも")});
  Refer(m_db, box, kept);
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(userway::WaitedForTheBox(userway::CloseDuringBox(
      FrameOf(v), HarnelCmd_DeleteAll, userway::HostQueryClose(v->Ostra()), QStringLiteral("いいえ"))));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_EQ(BoxHolds(box), kept);
}

// A scanned page (5,600 x 5,600 pixels in a 4 KB PNG) takes seconds to
// decode whole: its row shows the file's icon at once and the thumbnail
// once made off the window's thread; a window closed while one is being
// made is told nothing.
TEST_F(HarnelWindow, AScannedPageShowsItsIconUntilItsThumbnailIsReady) {
  const QByteArray page = opelixtest::ScannedPagePng(0xFFFFA500);
  const int32_t scan = PutDocument("scan.png", std::string(page.constData(), static_cast<size_t>(page.size())));
  const int32_t box = NewBox(m_db, "スキャン");
  Refer(m_db, box, {scan});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  v->FilterBox()->setCurrentIndex(v->FilterBox()->findText(QStringLiteral("書類")));
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), HarnelCmd_ModeLarge, &why)) << why.toStdString();
  // What the list paints in the row's icon place.
  const auto middle = [v] {
    v->List()->GetView()->viewport()->grab();
    return QColor(v->List()->RowImage(*v->List()->BoxRow(0), 96).pixel(48, 48));
  };
  const QColor orange(255, 165, 0);
  EXPECT_NE(middle(), orange);  // its icon
  CThumbnailMaker::Settle();
  EXPECT_EQ(middle(), orange);

  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), HarnelCmd_ModeMedium, &why)) << why.toStdString();
  v->List()->GetView()->viewport()->grab();
  ASSERT_TRUE(Run(v, HarnelCmd_Close));
  QApplication::processEvents();
  CThumbnailMaker::Settle();
  QApplication::processEvents();
}

}  // namespace
}  // namespace harneltest

namespace harneltest {
namespace {

// A box another program deleted (no notice reaches this one): the next
// refresh says once that the box is gone and closes the window, and opening
// it again says the same. Every refresh used to say 「…フォルダを開けません
// でした（エラー番号 701、発生箇所 1300）」 and keep the window.
TEST_F(HarnelWindow, ABoxAnotherProgramDeletedIsSaidGoneOnceAndItsWindowCloses) {
  const int32_t a = Put(FUKURO_MEMO, TIPFLAG_MEMO, "一");
  const int32_t box = NewBox(m_db, "箱");
  Refer(m_db, box, {a});
  CHarnellistView* v = Open(box);
  ASSERT_NE(v, nullptr);
  QPointer<QWidget> frame = FrameOf(v);
  korvtest::CChildProcess other([&](korvtest::CChildProcess&) {
    CULDAObj obj;
    return obj.Init(nullptr) && obj.FukuroDelete(m_db, box) == KIT_OK;
  });
  ASSERT_EQ(other.Wait(), 0);
  const std::string gone = "ファイルボックス「箱」は削除されています。\n"
                           "ほかのウィンドウかプログラムで削除されたため、このウィンドウを閉じます。";
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(static_cast<QMainWindow*>(frame.data()), HarnelCmd_Refresh, &why))
      << why.toStdString();
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_EQ(m_boxes, std::vector<std::string>{gone});
  EXPECT_EQ(m_log.closed, 1);

  m_boxes.clear();
  EXPECT_EQ(Open(box), nullptr);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"このファイルボックスは削除されています。\n"
                                              "ほかのウィンドウかプログラムで削除されたため、開けません。"});
  EXPECT_TRUE(Exists(a));
}

}  // namespace
}  // namespace harneltest
