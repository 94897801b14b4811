// A record list's folder: the count, the reading's walk in stored order on
// an object of its own, and every failure reported at its step plus the
// operation base that was set last.
#include "KitTestDb.h"

#include "FukuroScope.h"
#include "RecordListFolder.h"

#include <tuple>
#include <vector>

namespace {

using namespace kittest;

// What a list's data class sees of the walk.
class CWalkingList : public CRecordListFolder {
 public:
  using CRecordListFolder::CRecordListFolder;
  using CRecordListFolder::NextRow;
  using CRecordListFolder::PinToBoard;
  using CRecordListFolder::CheckRowsLocked;
};

class RecordListFolder : public KitDb {
 protected:
  void Watch(CRecordListFolder& folder) {
    folder.SetErrorSink([this](int message, int location, int32_t status) {
      m_reports.emplace_back(message, location, status);
    });
  }
  std::vector<std::tuple<int, int, int32_t>> m_reports;
};

TEST_F(RecordListFolder, CountsAndWalksTheFolderInStoredOrder) {
  PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "a");
  PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "b");
  // The stored order as another object lists it: the memo box is kept newest
  // first by the second each memo was written in, which the clock decides.
  std::vector<int32_t> stored;
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    ASSERT_EQ(other.GetTipList(m_db, FUKURO_MEMO, ids), KIT_OK);
    for (uint32_t id : ids) stored.push_back(static_cast<int32_t>(id));
  }
  ASSERT_EQ(stored.size(), 2u);
  CWalkingList list(m_obj, m_db, FUKURO_MEMO, 100);
  Watch(list);
  int32_t count = -1;
  ASSERT_TRUE(list.RecordCount(&count, true));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(list.RecordCount(FUKURO_ACTION, &count, true));
  EXPECT_EQ(count, 0);

  CULDAObj walker;
  std::unique_ptr<CFukuroScope> open;
  ASSERT_TRUE(list.BeginRowWalk(walker, open));
  ASSERT_TRUE(open && open->IsOpen());
  // The list's own object reads meanwhile; the walk keeps its place.
  std::vector<int32_t> seen;
  bool atEnd = false;
  for (int n = 0; n < 5 && !atEnd; ++n) {
    int32_t id = -1;
    ASSERT_TRUE(list.NextRow(walker, &id, &atEnd));
    if (!atEnd) seen.push_back(id);
    ASSERT_TRUE(list.RecordCount(&count, true));
  }
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(seen, stored);
  EXPECT_TRUE(m_reports.empty());
}

TEST_F(RecordListFolder, FailuresAreReportedAtTheStepPlusTheLastOperationBase) {
  constexpr int32_t kNoDatabase = 9999;
  CWalkingList list(m_obj, kNoDatabase, FUKURO_MEMO, 100);
  Watch(list);
  int32_t count = -1;
  // A count asked quietly says nothing.
  EXPECT_FALSE(list.RecordCount(&count, false));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(m_reports.empty());

  list.SetOperationBase(500);
  EXPECT_FALSE(list.RecordCount(&count, true));
  CULDAObj walker;
  std::unique_ptr<CFukuroScope> open;
  EXPECT_FALSE(list.BeginRowWalk(walker, open));
  EXPECT_EQ(open, nullptr);
  // A walk that never opened fails at its first read.
  int32_t id = -1;
  bool atEnd = true;
  EXPECT_FALSE(list.NextRow(walker, &id, &atEnd));
  EXPECT_FALSE(atEnd);
  ASSERT_EQ(m_reports.size(), 3u);
  const int locations[] = {522, 500, 501};
  for (size_t i = 0; i < m_reports.size(); ++i) {
    EXPECT_EQ(std::get<0>(m_reports[i]), 785);
    EXPECT_EQ(std::get<1>(m_reports[i]), locations[i]);
    EXPECT_NE(std::get<2>(m_reports[i]), KIT_OK);
  }
}

TEST_F(RecordListFolder, PinsToTheBoardInOrderUntilTheFirstRefusal) {
  const int32_t a = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "a");
  const int32_t b = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "b");
  CWalkingList list(m_obj, m_db, FUKURO_MEMO, 300);
  Watch(list);
  // The second one was deleted meanwhile: the third is not pinned either.
  EXPECT_EQ(list.PinToBoard(CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b + 100),
                                        static_cast<uint32_t>(b)}),
            1);
  ASSERT_EQ(m_reports.size(), 1u);
  EXPECT_EQ(std::get<0>(m_reports[0]), 761);
  EXPECT_EQ(std::get<1>(m_reports[0]), 308);

  // Seen from another object: the board links a alone.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CSelectTips boards;
  ASSERT_EQ(other.GetTipList(m_db, FUKURO_BOARD, boards), KIT_OK);
  std::vector<uint32_t> linked;
  for (uint32_t board : boards) {
    uint16_t kind = 0;
    CSelectTips links;
    if (other.GetTip(m_db, FUKURO_BOARD, static_cast<int32_t>(board)) == KIT_OK && other.GetTipFlag(&kind) &&
        kind == TIPFLAG_BOARD && other.GetLinkData(links))
      for (uint32_t id : links) linked.push_back(id);
  }
  EXPECT_EQ(linked, std::vector<uint32_t>{static_cast<uint32_t>(a)});
}

TEST_F(RecordListFolder, ChecksOnlyRowsShowingAnotherValueInOneBatchWholeOrNone) {
  const int32_t a = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "a");
  const int32_t b = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "b");
  const int32_t c = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "c");
  const int32_t d = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "d");
  using W = CRecordListFolder::ECheckWrite;
  CWalkingList list(m_obj, m_db, FUKURO_MEMO, 400);
  Watch(list);
  std::vector<int32_t> asked;
  // b already shows the value; c's record had it already (checked
  // meanwhile, say); d is gone; failing names a record whose write fails.
  int32_t failing = 0;
  const auto write = [&](int32_t id) {
    asked.push_back(id);
    if (id == c) return W::kUnchanged;
    if (id == d) return W::kGone;
    if (id == failing) return W::kFailed;
    int32_t same = id;
    const bool wrote = m_obj.GetTip(m_db, FUKURO_MEMO, id) == KIT_OK && m_obj.SetCheck(1) &&
                       m_obj.PutTip(m_db, FUKURO_MEMO, &same) == KIT_OK;
    return wrote ? W::kWritten : W::kFailed;
  };
  const auto storedCheck = [&](int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    int check = 0;
    EXPECT_EQ(other.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
    EXPECT_TRUE(other.GetCheck(&check));
    return check;
  };

  // A write that fails after a's has landed in the batch: a's goes too.
  const int32_t e = PutNew(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "e");
  failing = e;
  CSelectTips changed{99}, gone{98};
  EXPECT_FALSE(list.CheckRowsLocked({{a, 0}, {e, 0}}, 1, changed, write, {}, &gone));
  EXPECT_EQ(asked, (std::vector<int32_t>{a, e}));
  EXPECT_TRUE(changed.IsEmpty());
  EXPECT_TRUE(gone.IsEmpty());
  EXPECT_EQ(storedCheck(a), 0) << "a mark landed from a command said as failed";

  asked.clear();
  failing = 0;
  EXPECT_TRUE(list.CheckRowsLocked({{a, 0}, {b, 1}, {c, 0}, {d, 0}}, 1, changed, write, {}, &gone));
  EXPECT_EQ(asked, (std::vector<int32_t>{a, c, d}));
  EXPECT_EQ(std::vector<uint32_t>(changed.begin(), changed.end()), std::vector<uint32_t>{static_cast<uint32_t>(a)});
  EXPECT_EQ(std::vector<uint32_t>(gone.begin(), gone.end()), std::vector<uint32_t>{static_cast<uint32_t>(d)});
  EXPECT_TRUE(m_reports.empty());
  EXPECT_EQ(storedCheck(a), 1);

  // No lock, no write: the failure is told at the base and nothing changed.
  CWalkingList nowhere(m_obj, 9999, FUKURO_MEMO, 600);
  Watch(nowhere);
  asked.clear();
  EXPECT_FALSE(nowhere.CheckRowsLocked({{a, 0}}, 1, changed, write));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(changed.IsEmpty());
  ASSERT_EQ(m_reports.size(), 1u);
  EXPECT_EQ(std::get<0>(m_reports[0]), 758);
  EXPECT_EQ(std::get<1>(m_reports[0]), 600);
}

}  // namespace
