// The cabinet model against a real database: what it writes is read back
// through another database object, what it announces is recorded in order.
#include "CabinetFailure.h"
#include "CabinetTestDb.h"
#include "SecondSuite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sarnettest {
namespace {

// Names("b", 3) gives b0, b1 and b2; a count of 0 gives an empty list.
std::vector<std::string> Names(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}


// Adds nothing to CabinetDb, whose members the tests share: the model's notices are read from
// m_sink and m_host, the message boxes from m_boxes, and m_answer decides how a box is answered.
// The model counts shelves and boxes from 0, while DelCab, MoveCab, DelKFl and PutKFl, used here
// to play another program, count shelves from 1.
class CabinetModelTest : public CabinetDb {};

// Asking about shelf 0 or 3 when there is none must give 0, so callers need no check of their own
// before these getters.
TEST_F(CabinetModelTest, ADatabaseWithOnlyTheSystemShelfShowsNoShelves) {
  CCabinetModel& model = Model();
  EXPECT_EQ(model.GetShelfCount(), 0);
  EXPECT_EQ(model.GetBoxCount(0), 0);
  EXPECT_EQ(model.GetBoxDisplayPos(3), 0);
  EXPECT_EQ(model.GetSelectionKind(), 0);
}

TEST_F(CabinetModelTest, CreatingAShelfAndABoxStoresThemAndAnnouncesTheSelection) {
  CCabinetModel& model = Model();
  ASSERT_TRUE(model.CreateShelf(Sj("書類棚"), 1));
  ASSERT_TRUE(model.CreateBox(0, Sj("請求書")));
  EXPECT_EQ(Stored(), (Shelves{{"書類棚", {"請求書"}}}));
  // The order is part of the contract and differs between the two: a new shelf is selected before
  // it is announced as added, a new box is announced first and selected afterwards.
  EXPECT_EQ(m_sink.notices, (std::vector<Notice>{{WM_CAB_SELCHANGED, 0, 0},
                                                  {WM_CAB_SHELFADDED, 0, 0},
                                                  {WM_CAB_BOXADDED, 0, 0},
                                                  {WM_CAB_SELCHANGED, 0, 0}}));
  // Each entry holds old shelf, old box, new shelf, new box, with -1 for none. The first goes from
  // nothing to shelf 0, the second from shelf 0 itself to its box 0.
  EXPECT_EQ(m_sink.selections, (std::vector<std::array<int, 4>>{{-1, -1, 0, -1}, {0, -1, 0, 0}}));
  EXPECT_EQ(model.GetSelectionKind(), 2);
}

TEST_F(CabinetModelTest, RenamingABoxTellsOtherWindowsAndTheStoredNameChanges) {
  Seed(m_db, {{"棚", {"古い名前", "二つ目"}}});
  CCabinetModel& model = Model();
  const int32_t id = model.GetBoxId(0, 1);
  ASSERT_TRUE(model.RenameBox(0, 1, Sj("新しい名前")));
  ASSERT_TRUE(model.RenameShelf(0, Sj("棚改")));
  EXPECT_EQ(Stored(), (Shelves{{"棚改", {"古い名前", "新しい名前"}}}));
  // One entry for two renames: the host hears of the box by its id, while the shelf's new name
  // goes to the sink alone.
  EXPECT_EQ(m_host.boxNotices, (std::vector<std::pair<int32_t, int32_t>>{{kBoxRenamed, id}}));
  EXPECT_EQ(m_sink.notices, (std::vector<Notice>{{WM_CAB_BOXRENAMED, 0, 1}, {WM_CAB_SHELFRENAMED, 0, 0}}));
}

TEST_F(CabinetModelTest, ThirtyNineShelvesRefuseAFortiethWithMessage735) {
  // Fills the list to its limit of 39, so the next shelf, made or copied in, is one too many.
  Seed(m_db, [] {
    Shelves s;
    for (const auto& n : Names("棚", 39)) s.push_back({n, {}});
    return s;
  }());
  const int32_t other = NewDatabase("other");
  Seed(other, {{"外", {"箱"}}});
  CCabinetModel& model = Model();
  EXPECT_EQ(model.GetShelfCount(), 39);
  EXPECT_FALSE(model.CheckShelfRoom());
  EXPECT_FALSE(model.CreateShelf(Sj("四十"), 1));
  // A second model opened on the other database, needed here just to learn the id of the shelf to
  // copy.
  CCabinetModel source;
  int32_t error = 0;
  ASSERT_TRUE(source.Init(nullptr, other, &error));
  EXPECT_FALSE(model.CopyShelf(-1, other, source.GetShelfId(0)));
  // Three calls were refused but two messages are expected, so one of the refusals is silent.
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"735", "735"}));
  EXPECT_EQ(Stored().size(), 39u);
}

TEST_F(CabinetModelTest, MergingUpToAHundredBoxesSucceedsAndOneMoreIsRefused) {
  Seed(m_db, {{"上", Names("a", 40)}, {"六十", Names("b", 60)}, {"六十一", Names("c", 61)}});
  CCabinetModel& model = Model();
  const int32_t sixtyOne = model.GetShelfId(2);
  // 40 boxes and 61 make 101, one over the limit; the refusal must leave the target at its 40.
  EXPECT_FALSE(model.MergeShelf(0, m_db, sixtyOne, 1));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("棚の統合はできません。"), std::string::npos);
  EXPECT_EQ(Stored()[0].boxes.size(), 40u);

  // 40 and 60 make exactly 100, which still fits. The last argument 1 keeps the source shelf; 0
  // would delete it.
  ASSERT_TRUE(model.MergeShelf(0, m_db, model.GetShelfId(1), 1));
  const Shelves stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].boxes.size(), 100u);
  // Merged boxes follow the target's own, a0 to a39, so the first one to arrive stands at index
  // 40.
  EXPECT_EQ(stored[0].boxes[40], "b0");
  EXPECT_EQ(stored[1].boxes.size(), 60u);  // kept
  EXPECT_EQ(Shown(model), stored);
}

TEST_F(CabinetModelTest, MergingALowerShelfIntoAHigherOneAnnouncesTheTarget) {
  Seed(m_db, {{"一", {"x"}}, {"二", {"y"}}, {"三", {"z"}}});
  CCabinetModel& model = Model();
  // Both ids are read before the merge, which removes shelf 2 and its place with it.
  const int32_t third = model.GetShelfId(2);
  const int32_t z = model.GetBoxId(2, 0);
  m_sink.notices.clear();
  ASSERT_TRUE(model.MergeShelf(0, m_db, third, 0));
  // The old id is reported as deleted although a box named z now stands in the target, so whoever
  // holds that id must let go of it.
  EXPECT_EQ(m_host.boxNotices, (std::vector<std::pair<int32_t, int32_t>>{{kBoxDeleted, z}}));
  EXPECT_EQ(Stored(), (Shelves{{"一", {"x", "z"}}, {"二", {"y"}}}));
  // The notice names the target, shelf 0, and not index 2 where the source stood.
  EXPECT_EQ(m_sink.notices.back(), (Notice{WM_CAB_SHELVESMOVED, 0, 0}));
  EXPECT_EQ(Shown(model), Stored());
}

TEST_F(CabinetModelTest, MovingAShelfOntoItsOwnPlaceChangesNothing) {
  Seed(m_db, {{"一", {}}, {"二", {}}});
  CCabinetModel& model = Model();
  // A shelf dropped on its own index counts as success, yet nothing is announced.
  EXPECT_TRUE(model.MoveShelf(1, m_db, model.GetShelfId(1)));
  EXPECT_TRUE(m_sink.notices.empty());
  ASSERT_TRUE(model.MoveShelf(0, m_db, model.GetShelfId(1)));
  EXPECT_EQ(Stored(), (Shelves{{"二", {}}, {"一", {}}}));
  EXPECT_EQ(Shown(model), Stored());
  EXPECT_EQ(m_sink.notices, (std::vector<Notice>{{WM_CAB_SHELVESMOVED, 0, 0}}));
}

TEST_F(CabinetModelTest, MovingABoxToAnotherShelfKeepsItsRecords) {
  Seed(m_db, {{"一", {"a", "b"}}, {"二", {"c"}}});
  const int32_t memo = PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "メモ");
  CCabinetModel& model = Model();
  // Files the memo in box b first, so that the move has a content to lose.
  ASSERT_TRUE(model.DropRecords(0, 1, m_db, CSelectTips{static_cast<uint32_t>(memo)}));
  // The target is given as a place, before box 0 of shelf 1, but the box to move by its id.
  ASSERT_TRUE(model.MoveBox(1, 0, m_db, model.GetBoxId(0, 1)));
  EXPECT_EQ(Stored(), (Shelves{{"一", {"a"}}, {"二", {"b", "c"}}}));
  // The id is read again at the new place: whatever box stands there must hold the memo.
  EXPECT_EQ(FolderOf(m_db, model.GetBoxId(1, 0)), std::vector<uint32_t>{static_cast<uint32_t>(memo)});
  EXPECT_EQ(Shown(model), Stored());
}

TEST_F(CabinetModelTest, CopyingAndMergingBoxesWithinTheDatabase) {
  Seed(m_db, {{"一", {"a", "b"}}});
  const auto m1 = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "1"));
  const auto m2 = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "2"));
  CCabinetModel& model = Model();
  ASSERT_TRUE(model.DropRecords(0, 0, m_db, CSelectTips{m1, m2}));
  ASSERT_TRUE(model.DropRecords(0, 1, m_db, CSelectTips{m2}));
  // A copy refers to the same records and lands where it was dropped.
  ASSERT_TRUE(model.CopyBox(0, 1, m_db, model.GetBoxId(0, 0)));
  // The copy took index 1, where it was dropped, and pushed b from 1 to 2.
  EXPECT_EQ(Stored(), (Shelves{{"一", {"a", "a", "b"}}}));
  EXPECT_EQ(FolderOf(m_db, model.GetBoxId(0, 1)), (std::vector<uint32_t>{m1, m2}));
  // Merged with the source deleted: the target holds each record once.
  const int32_t a = model.GetBoxId(0, 0);
  // Taken now because the merge deletes a box in front of b, which then slides from index 2 to 1;
  // the id still finds it.
  const int32_t b = model.GetBoxId(0, 2);
  ASSERT_TRUE(model.MergeBox(0, 2, m_db, a, 0));
  EXPECT_EQ(Stored(), (Shelves{{"一", {"a", "b"}}}));
  // b held m2 and a brought m1 and m2, so m1 alone is added, behind what was there.
  EXPECT_EQ(FolderOf(m_db, b), (std::vector<uint32_t>{m2, m1}));
  EXPECT_EQ(Shown(model), Stored());
}

TEST_F(CabinetModelTest, DroppingAPlanFilesItsMembersAndRefusesWhenOneIsThere) {
  Seed(m_db, {{"一", {"a", "b"}}});
  // The plan's own folder, through which its members are found; each record below names it as its
  // parent.
  const int32_t planFolder = [&] {
    int32_t f = 0;
    EXPECT_EQ(m_obj.FukuroCreate(m_db, &f, "PLAN", 0), KIT_OK);
    return f;
  }();
  auto put = [&](int32_t folder, uint16_t kind, const char* memo) {
    // Holds the folder locked until the lambda returns, so across the whole fill-in and PutTip.
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    m_obj.SetTipID(0);
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    m_obj.SetParentPlanFukuro(planFolder);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), KIT_OK);
    return static_cast<uint32_t>(id);
  };
  const uint32_t plan = put(FUKURO_PLAN, TIPFLAG_PLAN, "plan");
  const uint32_t milestone = put(FUKURO_MILESTONE, TIPFLAG_MILESTONE, "ms");
  const uint32_t detail = put(FUKURO_DETAILPLAN, TIPFLAG_DETAILPLAN, "detail");
  // Only the milestone and the detail go into the plan's folder. The plan record itself stays
  // outside it.
  ASSERT_EQ(m_obj.PutTipToFukuro(m_db, planFolder, CSelectTips{milestone, detail}), KIT_OK);

  CCabinetModel& model = Model();
  ASSERT_TRUE(model.DropRecords(0, 0, m_db, CSelectTips{plan}));
  // One record was dropped and three are filed, the plan first and then its members in folder
  // order.
  EXPECT_EQ(FolderOf(m_db, model.GetBoxId(0, 0)), (std::vector<uint32_t>{plan, milestone, detail}));
  EXPECT_EQ(m_host.boxNotices.back(), (std::pair<int32_t, int32_t>{kBoxContentChanged, model.GetBoxId(0, 0)}));

  // Puts one member into the second box beforehand, to collide with the plan dropped next.
  ASSERT_TRUE(model.DropRecords(0, 1, m_db, CSelectTips{detail}));
  EXPECT_FALSE(model.DropRecords(0, 1, m_db, CSelectTips{plan}));
  EXPECT_EQ(m_boxes, std::vector<std::string>{"755"});
  // The refusal is for the whole drop: neither the plan nor the milestone, which did not collide,
  // may have slipped in.
  EXPECT_EQ(FolderOf(m_db, model.GetBoxId(0, 1)), std::vector<uint32_t>{detail});
}

TEST_F(CabinetModelTest, RecordsOfAnotherDatabaseAreCopiedBeforeTheyAreFiled) {
  Seed(m_db, {{"一", {"a"}}});
  const int32_t other = NewDatabase("other");
  const auto memo = static_cast<uint32_t>(PutRecord(other, FUKURO_MEMO, TIPFLAG_MEMO, "向こうのメモ"));
  CCabinetModel& model = Model();
  ASSERT_TRUE(model.DropRecords(0, 0, other, CSelectTips{memo}));
  const std::vector<uint32_t> filed = FolderOf(m_db, model.GetBoxId(0, 0));
  ASSERT_EQ(filed.size(), 1u);
  // The filed record is a new one in this database, so it is recognised by its text and not by the
  // source's id.
  EXPECT_EQ(MemoOf(static_cast<int32_t>(filed[0])), "向こうのメモ");
  EXPECT_EQ(FolderOf(other, FUKURO_MEMO), std::vector<uint32_t>{memo});  // the source keeps it

  // Into the system boxes: only records of the box's kind pass.
  EXPECT_TRUE(model.AllOfKind(2, other, 1, &memo));
  // The same memo passes for box 2 and fails for boxes 4 and 6. A count of 0 fails even for box 2,
  // so an empty drag is never taken as matching.
  EXPECT_FALSE(model.AllOfKind(4, other, 1, &memo));
  EXPECT_FALSE(model.AllOfKind(2, other, 0, &memo));
  EXPECT_FALSE(model.AllOfKind(6, other, 1, &memo));
  // The drop above has already left a copy among the memos, so the check is for one more than now,
  // not for a fixed number.
  const size_t before = FolderOf(m_db, FUKURO_MEMO).size();
  ASSERT_TRUE(model.CopyRecordsIn(other, CSelectTips{memo}));
  EXPECT_EQ(FolderOf(m_db, FUKURO_MEMO).size(), before + 1);
}

TEST_F(CabinetModelTest, AShelfCopiedFromAnotherDatabaseBringsCopiesOfItsRecords) {
  const int32_t other = NewDatabase("other");
  Seed(other, {{"外の棚", {"x", "y"}}});
  Seed(m_db, {{"一", {}}});
  const auto memo = static_cast<uint32_t>(PutRecord(other, FUKURO_MEMO, TIPFLAG_MEMO, "持ち込み"));
  CCabinetModel source;
  int32_t error = 0;
  ASSERT_TRUE(source.Init(nullptr, other, &error));
  // The memo goes into the second box, so the copy must also keep each record with its own box.
  ASSERT_TRUE(source.DropRecords(0, 1, other, CSelectTips{memo}));
  CCabinetModel& model = Model();
  // Place 0 puts the copy in front of 一; -1 would put it at the end.
  ASSERT_TRUE(model.CopyShelf(0, other, source.GetShelfId(0)));
  EXPECT_EQ(Stored(), (Shelves{{"外の棚", {"x", "y"}}, {"一", {}}}));
  EXPECT_EQ(Stored(other), (Shelves{{"外の棚", {"x", "y"}}}));
  const std::vector<uint32_t> filed = FolderOf(m_db, model.GetBoxId(0, 1));
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(MemoOf(static_cast<int32_t>(filed[0])), "持ち込み");
  EXPECT_EQ(Shown(model), Stored());
}

TEST_F(CabinetModelTest, ADeclinedDeletionChangesNothingAndADoneOneRemovesTheFolders) {
  Seed(m_db, {{"一", {"a", "b"}}, {"二", {}}});
  CCabinetModel& model = Model();
  const int32_t b = model.GetBoxId(0, 1);
  // Every question is answered with No until m_answer is reset below.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  EXPECT_EQ(model.DeleteBox(0, 1, 1), CabDeleteOutcome::Declined);
  EXPECT_EQ(model.DeleteShelf(0, 1, 1), CabDeleteOutcome::Declined);
  // The box asks with 837 and the shelf that still has boxes with 834; the empty shelf deleted
  // further down asks with 836.
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"837", "834"}));
  m_answer = nullptr;
  EXPECT_EQ(model.DeleteBox(0, 1, 1), CabDeleteOutcome::Done);
  EXPECT_EQ(Stored(), (Shelves{{"一", {"a"}}, {"二", {}}}));
  std::string gone;
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  // Looked up through a separate database object: the folder itself must be gone, not just its
  // entry in the shelf.
  EXPECT_NE(other.GetFukuroName(m_db, b, gone), KIT_OK);
  EXPECT_EQ(m_host.boxNotices.back(), (std::pair<int32_t, int32_t>{kBoxDeleted, b}));
  EXPECT_EQ(model.DeleteShelf(1, 1, 1), CabDeleteOutcome::Done);
  EXPECT_EQ(m_boxes.back(), "836");
  EXPECT_EQ(Stored(), (Shelves{{"一", {"a"}}}));
  // Carries the index the shelf had before it went, here 1, which by now is past the end of the
  // list.
  EXPECT_EQ(m_sink.notices.back(), (Notice{WM_CAB_SHELFREMOVED, 1, 0}));
}

TEST_F(CabinetModelTest, DisplayPositionsSurviveAndAnOutOfRangeOneReadsAsZero) {
  Seed(m_db, {{"一", {"a", "b", "c"}}, {"二", {}}});
  {
    CCabinetModel& model = Model();
    ASSERT_EQ(model.SetShelfDisplayPos(1, 1), KIT_OK);
    ASSERT_EQ(model.SetBoxDisplayPos(0, 2, 1), KIT_OK);
  }
  CCabinetModel& again = Model();
  // Read through a second call of Model(), so the positions have to come back from the database.
  EXPECT_EQ(again.GetShelfDisplayPos(), 1);
  EXPECT_EQ(again.GetBoxDisplayPos(0), 2);
  // Boxes deleted by another program behind the stored position.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
  // Two of three boxes go, and the list is loaded again before the second deletion. The stored
  // position 2 then points past the single box left, and must read as 0.
  ASSERT_EQ(other.DelKFl(m_db, 1, 2), KIT_OK);
  ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
  ASSERT_EQ(other.DelKFl(m_db, 1, 1), KIT_OK);
  EXPECT_EQ(Model().GetBoxDisplayPos(0), 0);
}

// A failure at every step in turn: each run either succeeds or leaves no
// listed box without its folder, and the model shows what is stored.
TEST_F(CabinetModelTest, DeletingABoxOrAShelfFailingAtAnyStepLeavesNoListedBoxWithoutItsFolder) {
  // n is the statement that fails, one further on in each run. 200 is just an upper bound; the
  // break below normally ends the loop.
  for (int n = 1; n < 200; ++n) {
    Seed(m_db, {{"s" + std::to_string(n), {"a", "b"}}});
    const int32_t memo = PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "m");
    CCabinetModel& model = Model();
    // Seed adds its shelf behind those already stored, so the one for this run is the last.
    const int last = model.GetShelfCount() - 1;
    ASSERT_TRUE(model.DropRecords(last, 1, m_db, CSelectTips{static_cast<uint32_t>(memo)}));
    SqlFaults::FailStatement(n);
    const CabDeleteOutcome box = model.DeleteBox(last, 1, 0);
    const CabDeleteOutcome shelf = model.DeleteShelf(model.GetShelfCount() - 1, 0, 1);
    // Switched off before anything is checked, or the fault could strike the reading instead of
    // the deletions.
    SqlFaults::FailStatement(0);
    const Shelves stored = Stored();  // fails on a listed box without a folder
    EXPECT_EQ(Shown(model), stored) << "fault at " << n;
    // Two successes alone do not show that the fault lay beyond the last step, since a failing
    // statement need not be fatal; hence also the minimum of 60 runs.
    if (box == CabDeleteOutcome::Done && shelf == CabDeleteOutcome::Done && n > 60) break;
    // A failed deletion leaves its shelf whole: cleared, so the list never fills up.
    for (int k = model.GetShelfCount() - 1; k >= 0; --k) ASSERT_EQ(model.DeleteShelf(k, 0, 1), CabDeleteOutcome::Done);
  }
  // After all those failures the database must still accept a record.
  EXPECT_TRUE(Exists(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "after")));
}

// Copying a shelf in is whole or nothing: with a failure at any step the
// database holds what it held before, folders and record copies included;
// a step whose failure is not fatal still gives the whole copy.
TEST_F(CabinetModelTest, CopyingAShelfFailingAtAnyStepLeavesNothingOfIt) {
  const int32_t other = NewDatabase("other");
  Seed(other, {{"外", {"x", "y", "z"}}});
  const auto memo = static_cast<uint32_t>(PutRecord(other, FUKURO_MEMO, TIPFLAG_MEMO, "m"));
  CCabinetModel source;
  int32_t error = 0;
  ASSERT_TRUE(source.Init(nullptr, other, &error));
  ASSERT_TRUE(source.DropRecords(0, 2, other, CSelectTips{memo}));
  Seed(m_db, {{"一", {"a"}}});
  const Shelves before = Stored();
  // What a copy with -1 must give: the new shelf last, its boxes in the source's order.
  const Shelves after = {{"一", {"a"}}, {"外", {"x", "y", "z"}}};
  // The steps of one whole copy, counted on a copy that is then deleted.
  SqlFaults::Clear();
  ASSERT_TRUE(Model().CopyShelf(-1, other, source.GetShelfId(0)));
  // Opening the model falls within this count, while the loop sets its fault after opening. The
  // last values of n may therefore lie beyond the copy and end in plain success.
  const int64_t steps = SqlFaults::Statements();
  ASSERT_EQ(m_model->DeleteShelf(1, 0, 1), CabDeleteOutcome::Done);
  // The base for comparison is taken after the trial copy was deleted, so anything that deletion
  // leaves behind is not blamed on a failed copy.
  int folders = FolderCount();
  size_t memos = FolderOf(m_db, FUKURO_MEMO).size();
  int failed = 0;
  for (int64_t n = 1; n <= steps; ++n) {
    CCabinetModel& model = Model();
    SqlFaults::FailStatement(n);
    const bool done = model.CopyShelf(-1, other, source.GetShelfId(0));
    SqlFaults::FailStatement(0);
    if (done) {
      EXPECT_EQ(Stored(), after) << "fault at " << n;
      ASSERT_EQ(model.DeleteShelf(1, 0, 1), CabDeleteOutcome::Done);
      // Counted again after each successful copy and its deletion, as the records copied in may
      // remain when the shelf goes.
      folders = FolderCount();
      memos = FolderOf(m_db, FUKURO_MEMO).size();
      continue;
    }
    ++failed;
    EXPECT_EQ(Stored(), before) << "fault at " << n;
    EXPECT_EQ(FolderCount(), folders) << "fault at " << n;
    EXPECT_EQ(FolderOf(m_db, FUKURO_MEMO).size(), memos) << "fault at " << n;
    EXPECT_EQ(Shown(model), before) << "fault at " << n;
  }
  // Without this the test would pass even if no fault ever stopped a copy.
  EXPECT_GT(failed, 0);
}

TEST_F(CabinetModelTest, ABoxWhoseFolderIsGoneShowsNoNameAndCanBeDeleted) {
  Seed(m_db, {{"一", {"a", "b"}}});
  {
    // A passing model, used to learn the box's id; it is closed again before the model under test
    // opens.
    CCabinetModel probe;
    int32_t error = 0;
    ASSERT_TRUE(probe.Init(nullptr, m_db, &error));
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    // Deletes the folder and leaves the box's entry in the shelf, the state this test is about.
    ASSERT_EQ(other.FukuroDelete(m_db, probe.GetBoxId(0, 0)), KIT_OK);
  }
  CCabinetModel& model = Model();
  // Filled beforehand, so an empty result proves that GetBoxName cleared it and did not merely
  // leave it alone.
  std::string name = "x";
  model.GetBoxName(0, 0, name);
  EXPECT_EQ(name, "");
  // The missing folder must not make the deletion fail, or the entry could never be removed.
  EXPECT_EQ(model.DeleteBox(0, 0, 0), CabDeleteOutcome::Done);
  EXPECT_EQ(Stored(), (Shelves{{"一", {"b"}}}));
}

// Merging with the source deleted is whole or nothing too: with a failure at
// any step both shelves stay as they were, references included.
TEST_F(CabinetModelTest, MergingAShelfFailingAtAnyStepLeavesBothShelvesAsTheyWere) {
  Seed(m_db, {{"一", {"a"}}, {"二", {"b", "c"}}});
  const auto memo = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "m"));
  // Puts the memo into box c of the source shelf; the loop checks after each failure that c still
  // refers to it.
  ASSERT_TRUE(Model().DropRecords(1, 1, m_db, CSelectTips{memo}));
  const Shelves before = Stored();
  const int folders = FolderCount();
  SqlFaults::Clear();
  {
    // The steps of one whole merge, counted in a database of its own.
    const int32_t scratch = NewDatabase("scratch");
    Seed(scratch, {{"一", {"a"}}, {"二", {"b", "c"}}});
    CCabinetModel& counted = Model(scratch);
    // Drops the statements spent on creating, filling and opening the scratch database, so that
    // the merge alone is counted.
    SqlFaults::Clear();
    ASSERT_TRUE(counted.MergeShelf(0, scratch, counted.GetShelfId(1), 0));
  }
  const int64_t steps = SqlFaults::Statements();
  int failed = 0;
  for (int64_t n = 1; n <= steps; ++n) {
    CCabinetModel& model = Model();
    // Read anew in each run from the model just opened.
    const int32_t source = model.GetShelfId(1);
    SqlFaults::FailStatement(n);
    const bool done = model.MergeShelf(0, m_db, source, 0);
    SqlFaults::FailStatement(0);
    if (done) {
      EXPECT_EQ(Stored(), (Shelves{{"一", {"a", "b", "c"}}})) << "fault at " << n;
      break;  // the database changed: later steps would start elsewhere
    }
    ++failed;
    // Compares shelves, number of folders, the model's view and c's content, because a half-done
    // merge could show in any one of them.
    EXPECT_EQ(Stored(), before) << "fault at " << n;
    EXPECT_EQ(FolderCount(), folders) << "fault at " << n;
    EXPECT_EQ(Shown(model), before) << "fault at " << n;
    EXPECT_EQ(FolderOf(m_db, model.GetBoxId(1, 1)), std::vector<uint32_t>{memo}) << "fault at " << n;
  }
  // The loop stops at the first success, so without a failure before it nothing would have been
  // tested.
  EXPECT_GT(failed, 0);
}

TEST_F(CabinetModelTest, AShelfRemovedByAnotherProgramFailsTheRenameAndIsReloaded) {
  Seed(m_db, {{"一", {"a"}}, {"二", {}}});
  CCabinetModel& model = Model();
  ASSERT_EQ(model.GetShelfCount(), 2);
  std::string name;
  model.GetShelfName(1, name);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
  // Shelf 2 counted from 1 is 二, which the model still shows at index 1.
  ASSERT_EQ(other.DelCab(m_db, 2), KIT_OK);
  EXPECT_FALSE(model.RenameShelf(1, Sj("新")));
  // The failed rename itself made the model read the list again; the test asks for no reload.
  EXPECT_EQ(model.GetShelfCount(), 1);
  EXPECT_EQ(Shown(model), Stored());
  EXPECT_EQ(m_sink.notices.back(), (Notice{WM_CAB_RELOAD, 0, 0}));
}

// A scroll stores its display position in the list it belongs to. Held
// between its read of that list and its write while a second suite adds
// to the list, it loses nothing of the addition, and its position lands.
TEST_F(CabinetModelTest, AScrollHeldBetweenItsReadAndItsWriteLosesNothingASecondSuiteAdds) {
  struct Case {
    const char* name;
    bool boxes;  // the boxes of shelf 一 scroll, else the shelves
  } cases[] = {{"the shelves", false}, {"the boxes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t db = NewDatabase(c.name);
    Seed(db, {{"一", {"a", "b", "c"}}, {"二", {}}});
    CCabinetModel& model = Model(db);
    const int32_t shelf = model.GetShelfId(0);
    const bool boxes = c.boxes;
    // The addition made by the second suite: a shelf at the end of the list, or box d in the first
    // shelf. db and boxes are captured by value, so the lambda does not depend on the loop's
    // variables.
    korvtest::CSecondSuite second([db, boxes](CULDAObj& obj, korvtest::CChildProcess&) {
      if (!boxes) return obj.PutCab(db, Utf8ToCp932("新"), nullptr) == KIT_OK;
      return obj.LoadCabCData(db) == KIT_OK && obj.PutKFl(db, 1, "d", nullptr) == KIT_OK;
    });
    {
      // Starts the second suite at the moment the scroll reads its list: the shelf's own list for
      // boxes, the cabinet list for shelves.
      korvtest::CAtListRead held([&] { EXPECT_NE(second.Start(), 'f'); }, boxes ? shelf : FUKURO_CABINETLIST);
      EXPECT_EQ(boxes ? model.SetBoxDisplayPos(0, 2, 1) : model.SetShelfDisplayPos(1, 1), KIT_OK);
      // If that read never came, the two never met and the checks below would prove nothing.
      EXPECT_TRUE(held.Reached());
    }
    // Asked for after the block, when the hold is gone and the scroll has written.
    EXPECT_TRUE(second.Done());
    EXPECT_EQ(Stored(db), boxes ? (Shelves{{"一", {"a", "b", "c", "d"}}, {"二", {}}})
                                : (Shelves{{"一", {"a", "b", "c"}}, {"二", {}}, {"新", {}}}));
    CCabinetModel& again = Model(db);
    // Both writes must survive: the addition is checked above, the position 2 or 1 here through
    // another call of Model().
    EXPECT_EQ(boxes ? again.GetBoxDisplayPos(0) : again.GetShelfDisplayPos(), boxes ? 2 : 1);
  }
}

// Another program moves the shelves after this window read them: an
// operation on a shelf or box the window shows is done on that shelf or box
// where it stands now, never on whatever stands at its old place, and the
// window shows the list as stored.
TEST_F(CabinetModelTest, AnOperationOnAShelfAnotherProgramMovedMeanwhileIsDoneWhereItStandsNow) {
  // run works with the indices the window still shows, in the order 一, 二, 三; expected is the list
  // after the other program's move and the operation together.
  struct Case {
    const char* name;
    std::function<bool(CCabinetModel&, int32_t db)> run;
    Shelves expected;
  } cases[] = {
      {"moving the shelf before 三", [](CCabinetModel& m, int32_t db) { return m.MoveShelf(2, db, m.GetShelfId(0)); },
       {{"二", {"b"}}, {"一", {"a"}}, {"三", {}}}},
      {"copying a box onto it", [](CCabinetModel& m, int32_t db) { return m.CopyBox(0, -1, db, m.GetBoxId(1, 0)); },
       {{"二", {"b"}}, {"三", {}}, {"一", {"a", "b"}}}},
      {"moving its box onto another", [](CCabinetModel& m, int32_t db) { return m.MoveBox(2, -1, db, m.GetBoxId(0, 0)); },
       {{"二", {"b"}}, {"三", {"a"}}, {"一", {}}}},
      {"merging a shelf into it", [](CCabinetModel& m, int32_t db) { return m.MergeShelf(0, db, m.GetShelfId(1), 1); },
       {{"二", {"b"}}, {"三", {}}, {"一", {"a", "b"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t db = NewDatabase(c.name);
    Seed(db, {{"一", {"a"}}, {"二", {"b"}}, {"三", {}}});
    CCabinetModel& model = Model(db);
    // Makes sure the model has the old order before the list changes behind it.
    ASSERT_EQ(Shown(model), Stored(db));
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    // Moves the first shelf to the end, giving 二, 三, 一, while the model still has 一 at index 0.
    ASSERT_EQ(other.MoveCab(db, 1, -1), KIT_OK);
    ASSERT_EQ(Stored(db), (Shelves{{"二", {"b"}}, {"三", {}}, {"一", {"a"}}}));
    // Copying a box onto index 0, for example, must reach 一 at its new place 2. Going by the bare
    // index would put the box into 二.
    EXPECT_TRUE(c.run(model, db));
    EXPECT_EQ(Stored(db), c.expected);
    // The model must have taken over the new order as well, not just have written to the right
    // shelf.
    EXPECT_EQ(Shown(model), c.expected);
  }
}

// Records dropped on a box, one of which another program deleted after
// the drag began: nothing is filed, and the failure says why. It said
// nothing more than that the filing failed.
TEST_F(CabinetModelTest, RecordsDroppedOfWhichOneWasDeletedMeanwhileAreRefusedInWords) {
  Seed(m_db, {{"棚", {"請求書"}}});
  const auto a = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "一"));
  const auto b = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "二"));
  CCabinetModel& model = Model();
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  // Deletes b alone; a stays valid, so the drop below is half good.
  ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{b}), KIT_OK);
  EXPECT_FALSE(model.DropRecords(0, 0, m_db, CSelectTips{a, b}));
  // The cause comes from the model's last failure, so it is read before any other operation on the
  // model.
  EXPECT_EQ(Cp932ToUtf8(CabinetFailureCause(model.Failed())),
            "ドロップしたデータの中に、ほかのウィンドウかプログラムで削除されたデータがあります。何も登録していません。");
  // a was still there and could have been filed, but a drop is taken whole or not at all.
  EXPECT_TRUE(FolderOf(m_db, model.GetBoxId(0, 0)).empty());
}

// A shelf copied in lands where it was dropped, counted among the shelves
// as stored: one another program added since the window read the list
// keeps its place and gets none of the copy's boxes.
TEST_F(CabinetModelTest, AShelfCopiedInAfterAnotherProgramAddedOneLandsWhereDropped) {
  const int32_t source = NewDatabase("source");
  Seed(source, {{"外", {"x"}}});
  CCabinetModel from;
  int32_t error = 0;
  ASSERT_TRUE(from.Init(nullptr, source, &error));
  // to is the place asked for: -1 for the end, 0 for the front.
  struct Case {
    int to;
    Shelves expected;
  } cases[] = {
      {-1, {{"一", {}}, {"他", {}}, {"外", {"x"}}}},
      {0, {{"外", {"x"}}, {"一", {}}, {"他", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const int32_t db = NewDatabase("copy" + std::to_string(c.to));
    Seed(db, {{"一", {}}});
    CCabinetModel& model = Model(db);
    ASSERT_EQ(model.GetShelfCount(), 1);
    // Adds 他 behind the one shelf the model has already counted, as another program would.
    Seed(db, {{"他", {}}});
    ASSERT_TRUE(model.CopyShelf(c.to, source, from.GetShelfId(0)));
    // For -1 the copy must come after 他. A place worked out from the old count of 1 would fall
    // between 一 and 他, and box x could end up in the wrong shelf.
    EXPECT_EQ(Stored(db), c.expected);
  }
}

}  // namespace
}  // namespace sarnettest
