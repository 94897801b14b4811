/*
 * Drives the data object of a single memo and that of the memo list against the fixture's
 * database, then reads the records back to check what was stored. Each fixture builds its object
 * in SetUp, after the base has prepared m_obj and m_db, and collects reported errors as pairs of
 * message and context. A test can so check three things apart: the return value, the report and
 * the stored record. Changes by another program are played by the base's helpers or by a second
 * CULDAObj on the same database.
 */
#include "ClockScope.h"
#include "KitStatus.h"
#include "MemoData.h"
#include "MemoListData.h"
#include "MemoRules.h"
#include "MemoTestDb.h"
#include "Sql.h"

#include <algorithm>
#include <ctime>
#include <tuple>

namespace {

using memotest::MemoDb;
using memotest::StoredMemo;

class MemoDataTest : public MemoDb {
 protected:
  void SetUp() override {
    MemoDb::SetUp();
    m_data = std::make_unique<CMemoData>(m_obj, m_db);
    // The third value of a report is dropped, so the tests compare message and context alone, in
    // the order the reports came.
    m_data->SetErrorSink([this](int message, int context, int32_t) { m_errors.emplace_back(message, context); });
  }
  std::unique_ptr<CMemoData> m_data;
  std::vector<std::pair<int, int>> m_errors;
};

TEST_F(MemoDataTest, NewTextMemoIsStoredWithItsEntryDate) {
  CMemo m;
  m.title = Utf8ToCp932("題");
  m.text = Utf8ToCp932("本文");
  // The test puts no record 77 beforehand: the link is kept as a bare number and must come back
  // unchanged.
  m.links.Add(77);
  ASSERT_EQ(m_data->Store(m, false), KIT_OK);
  // Store writes the new record's id back into the memo, and the read below depends on it.
  ASSERT_NE(m.id, 0);
  const auto r = Read(m.id);
  EXPECT_EQ(r.kind, 0x501);
  EXPECT_EQ(r.title, "題");
  EXPECT_EQ(r.text, "本文");
  EXPECT_TRUE(r.hasEntryDate);
  EXPECT_EQ(r.links, std::vector<uint32_t>{77});
}

TEST_F(MemoDataTest, AChangeMadeElsewhereIsNeverOverwrittenUnasked) {
  const int32_t id = PutText("元");
  CMemo m;
  ASSERT_TRUE(m_data->Load(id, m));
  WriteElsewhere(id, "他");
  m.text = Utf8ToCp932("私");
  // A conflict is told by the return value alone. The stored text stays as the other writer left
  // it and nothing reaches the error sink, so the caller can still decide what to do.
  EXPECT_EQ(m_data->Store(m, false), KITERR_CHANGED);
  EXPECT_EQ(Read(id).text, "他");
  EXPECT_TRUE(m_errors.empty());
  // The third argument forces the write over the other change; the same memo was refused without
  // it.
  ASSERT_EQ(m_data->Store(m, false, true), KIT_OK);
  EXPECT_EQ(Read(id).text, "私");
  // The stamp moved on with the write: a second save goes through unasked.
  m.text = Utf8ToCp932("再");
  EXPECT_EQ(m_data->Store(m, false), KIT_OK);
}

TEST_F(MemoDataTest, SavingAMemoDeletedElsewhereFailsAndIsReported) {
  const int32_t id = PutText("元");
  CMemo m;
  ASSERT_TRUE(m_data->Load(id, m));
  RemoveElsewhere(id);
  EXPECT_NE(m_data->Store(m, false), KIT_OK);
  // A memo that is gone is not treated like a changed one: the failure is reported, exactly once,
  // and the memo is not put back under its old id.
  EXPECT_EQ(m_errors, (std::vector<std::pair<int, int>>{{785, 1405}}));
  EXPECT_FALSE(Read(id).found);
}

TEST_F(MemoDataTest, PictureKindsKeepTheirStoredPicture) {
  StoredMemo ink;
  ink.kind = 0x504;
  // Five arbitrary bytes will do, since Load and Store must carry the picture through unchanged
  // whatever it holds.
  ink.picture = {1, 2, 3, 4, 5};
  const int32_t id = Put(ink);
  CMemo m;
  ASSERT_TRUE(m_data->Load(id, m));
  EXPECT_EQ(m.picture, ink.picture);
  m.title = Utf8ToCp932("新しい題");
  m.secret = 1;
  // Only the title and the secret mark were edited, yet the save must keep the kind and the
  // picture with them.
  ASSERT_EQ(m_data->Store(m, false), KIT_OK);
  const auto r = Read(id);
  EXPECT_EQ(r.kind, 0x504);
  EXPECT_EQ(r.picture, ink.picture);
  EXPECT_EQ(r.title, "新しい題");
  EXPECT_EQ(r.secret, 1);
}

TEST_F(MemoDataTest, CheckDateIsTheOneTheWindowHolds) {
  const int32_t id = PutText("x", 1);
  CMemo m;
  ASSERT_TRUE(m_data->Load(id, m));
  EXPECT_EQ(m.checkDate.Format("%Y%m%d"), "20200102");
  m.text = Utf8ToCp932("y");
  // Saving a memo that is already checked keeps the date it was loaded with. A new stamp here
  // would lose the day the check was made.
  ASSERT_EQ(m_data->Store(m, false), KIT_OK);
  EXPECT_EQ(Read(id).checkDate, "20200102");
}

TEST_F(MemoDataTest, OtherRecordsAreNotMemos) {
  StoredMemo m;
  const int32_t id = Put(m);
  CMemo out;
  EXPECT_TRUE(m_data->Load(id, out));
  // No record stands behind id + 1000. Load answers false and reports 785 with context 1100, while
  // a failed Store gives the same message with context 1405; the context tells the two apart.
  EXPECT_FALSE(m_data->Load(id + 1000, out));
  EXPECT_EQ(m_errors, (std::vector<std::pair<int, int>>{{785, 1100}}));
}

TEST_F(MemoDataTest, DuplicateCopiesTheStoredRecordUnchecked) {
  const int32_t id = PutText("元", 1);
  // Duplicate works from the id, so it copies what is stored. The source is checked and its copy
  // starts unchecked; 0 in place of an id means that no copy was made.
  const int32_t copy = m_data->Duplicate(id);
  ASSERT_NE(copy, 0);
  const auto r = Read(copy);
  EXPECT_EQ(r.text, "元");
  EXPECT_EQ(r.check, 0);
  EXPECT_TRUE(r.hasEntryDate);
}

// A memo's copy failing at any statement stores no copy and is said as the
// copy's failure (761), as the list's copy says it: its read and its write
// were said as a failed read (785) or save (758).
TEST_F(MemoDataTest, ACopyFailingAnywhereIsSaidAsTheCopysFailure) {
  const int32_t id = PutText("元", 1);
  SqlFaults::Clear();
  // One copy without a fault gives the number of statements to try. The loop then fails statement
  // 1, 2 and so on up to that number, one in each round.
  ASSERT_NE(m_data->Duplicate(id), 0);
  const int64_t statements = SqlFaults::Statements();
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    // Counted anew in each round, because the trial copy and any round that succeeds leave their
    // copies in the folder.
    const size_t before = Folder(FUKURO_MEMO).size();
    m_errors.clear();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int32_t copy = m_data->Duplicate(id);
    // The fault is lifted before the folder is read, or the check's own statements could be the
    // ones to fail.
    SqlFaults::Clear();
    // With 2 memos before, a returned id must leave 3 and a returned 0 must leave 2.
    EXPECT_EQ(Folder(FUKURO_MEMO).size(), before + (copy != 0 ? 1 : 0));
    if (copy == 0) {
      ASSERT_EQ(m_errors.size(), 1u);
      EXPECT_EQ(m_errors[0].first, 761);
    }
  }
}

class MemoListDataTest : public MemoDb {
 protected:
  void SetUp() override {
    MemoDb::SetUp();
    m_list = std::make_unique<CMemoListData>(m_obj, m_db);
    m_list->SetErrorSink([this](int message, int context, int32_t) { m_errors.emplace_back(message, context); });
  }
  // Reads the rows two records at a time, each run going on where the last stopped.
  std::vector<CMemoRow> ReadAll(int filter, int secretMode) {
    CULDAObj walker;
    // Declared after walker and so destroyed before it: the folder scope ends while the object
    // used for the walk still exists.
    std::unique_ptr<CFukuroScope> open;
    std::vector<CMemoRow> rows;
    EXPECT_TRUE(m_list->BeginRowWalk(walker, open));
    bool end = false;
    // The cap of 100 runs turns a walk that never reports its end into a failed check instead of
    // an endless loop. Rows from each run are added to the same vector.
    for (int run = 0; run < 100 && !end; ++run) EXPECT_TRUE(m_list->ReadRowsOn(walker, 2, filter, secretMode, rows, &end));
    EXPECT_TRUE(end);
    return rows;
  }
  std::vector<int32_t> Rows(int filter, int secretMode) {
    const std::vector<CMemoRow> rows = ReadAll(filter, secretMode);
    std::vector<int32_t> ids;
    for (const auto& r : rows) ids.push_back(r.id);
    // The list shows the newest entry first; memos stored within one test can straddle a second, so
    // the filter checks compare sets.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::unique_ptr<CMemoListData> m_list;
  std::vector<std::pair<int, int>> m_errors;
};

TEST_F(MemoListDataTest, RowsFollowTheFilterAndTheSecretMode) {
  const int32_t plain = PutText("a");
  const int32_t checked = PutText("b", 1);
  const int32_t secret = PutText("c", 0, 1);
  StoredMemo hidden;
  hidden.kind = 0x506;
  hidden.title = "題";
  const int32_t other = Put(hidden);
  // Filter 2 lists all four memos, 0 the checked one and 1 the unchecked ones. Secret mode 1 also
  // drops the secret memo, which is why filter 1 leaves just plain and other.
  EXPECT_EQ(Rows(2, 0), (std::vector<int32_t>{plain, checked, secret, other}));
  EXPECT_EQ(Rows(0, 0), (std::vector<int32_t>{checked}));
  EXPECT_EQ(Rows(1, 1), (std::vector<int32_t>{plain, other}));
  const std::vector<CMemoRow> rows = ReadAll(2, 0);
  ASSERT_EQ(rows.size(), 4u);
  const auto otherRow = std::find_if(rows.begin(), rows.end(), [&](const CMemoRow& r) { return r.id == other; });
  ASSERT_NE(otherRow, rows.end());
  EXPECT_EQ(Cp932ToUtf8(otherRow->summary), "【題】");
  EXPECT_EQ(rows[0].dateText.front(), ' ');
}

TEST_F(MemoListDataTest, WriteCheckStampsTheDateAndClearingResetsIt) {
  // The day the check is written, whenever the test runs.
  korvtest::CClockScope clock("JST-9", 1801616400);  // 2027-02-03 10:00 JST
  const int32_t id = PutText("a");
  ASSERT_EQ(m_list->WriteCheck(id, 1, false), 1);
  const auto on = Read(id);
  EXPECT_EQ(on.check, 1);
  EXPECT_EQ(on.checkDate, "20270203");
  ASSERT_EQ(m_list->WriteCheck(id, 0, false), 1);
  const auto off = Read(id);
  EXPECT_EQ(off.check, 0);
  EXPECT_NE(off.checkDate, on.checkDate);
  EXPECT_EQ(m_list->WriteCheck(id + 1000, 1, false), 0);
  EXPECT_EQ(m_errors, (std::vector<std::pair<int, int>>{{785, 1511}}));

  // Another writer holds the folder: a write kept out (758, which the box
  // says as a save another program keeps out), never a failed read.
  m_errors.clear();
  {
    // A second object on the same database plays the other writer. Its lock ends with this block,
    // before the memo is read again.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope held(other, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(held.IsOpen());
    EXPECT_EQ(m_list->WriteCheck(id, 1, false), 0);
    // The same for the marks of a selection, written in one batch.
    CSelectTips marked;
    EXPECT_FALSE(m_list->WriteChecks({id}, 1, marked));
    // The batch stored nothing, so it must name no memo as marked.
    EXPECT_TRUE(marked.IsEmpty());
  }
  EXPECT_EQ(m_errors, (std::vector<std::pair<int, int>>{{758, 1510}, {758, 1510}}));
  EXPECT_EQ(Read(id).check, 0);
}

TEST_F(MemoListDataTest, DeleteAllUnderSecretModeKeepsTheHiddenSecretMemo) {
  const int32_t plain = PutText("a", 1);
  const int32_t secret = PutText("s", 0, 1);
  // Secret mode 1 limits the delete to what that mode shows; the call with 0 below then takes the
  // secret memo too.
  ASSERT_TRUE(m_list->DeleteAll(1));
  EXPECT_FALSE(Read(plain).found);
  EXPECT_TRUE(Read(secret).found);
  ASSERT_TRUE(m_list->DeleteAll(0));
  EXPECT_FALSE(Read(secret).found);
}

TEST_F(MemoListDataTest, IdsCollectedForPrintExportAndEachSend) {
  std::vector<int32_t> ids;
  int32_t secret = 0;
  {
    // One stamp for every memo: the box is kept newest first by it, and
    // memos written across a second would come later ones first.
    korvtest::CClockScope sameSecond("JST-9", static_cast<int64_t>(std::time(nullptr)));
    // The order matters below: ids[0] is the 0x501 memo, ids[2] the 0x503 one, ids[4] the 0x505
    // one and ids[5] the 0x506 one.
    for (uint16_t kind : {0x501, 0x502, 0x503, 0x504, 0x505, 0x506}) {
      StoredMemo m;
      m.kind = kind;
      m.title = "t";
      ids.push_back(Put(m));
    }
    secret = PutText("s", 0, 1);
  }
  auto collect = [this](int which, int mode) {
    CSelectTips out;
    EXPECT_TRUE(m_list->CollectIds(which, mode, out));
    std::vector<int32_t> v;
    for (uint32_t id : out) v.push_back(static_cast<int32_t>(id));
    return v;
  };
  std::vector<int32_t> all = ids;
  // Both -1 and 0 collect every kind; the secret memo is missing here because of mode 1, not
  // because of the -1.
  EXPECT_EQ(collect(-1, 1), all);
  all.push_back(secret);
  EXPECT_EQ(collect(0, 0), all);
  // A text send takes 0x501 and 0x505 alike, and the secret text memo as well under mode 0.
  EXPECT_EQ(collect(1, 0), (std::vector<int32_t>{ids[0], ids[4], secret}));
  EXPECT_EQ(collect(2, 0), (std::vector<int32_t>{ids[2]}));
  EXPECT_EQ(collect(3, 1), (std::vector<int32_t>{ids[3]}));
  CSelectTips selected, printed;
  for (int32_t id : ids) selected.Add(static_cast<uint32_t>(id));
  ASSERT_TRUE(m_list->PrintIds(selected, false, printed));
  // Six are selected and five are printed: the 0x506 memo is left out, so the last one is ids[4].
  EXPECT_EQ(printed.GetSize(), 5);
  EXPECT_EQ(printed.GetAt(4), static_cast<uint32_t>(ids[4]));
}

}  // namespace
