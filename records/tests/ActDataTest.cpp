// The action cache against a real engine: window loads, day order, moves of
// the window and change notices.
#include "PIMActData.h"
#include "RecordsTestDb.h"

#include <gmock/gmock.h>

namespace {

using namespace rectest;
using ::testing::ElementsAre;
using ::testing::EndsWith;

struct DayView {
  std::string day;
  std::vector<uint32_t> ids;
  std::vector<std::string> texts;
  bool operator==(const DayView&) const = default;
};

// Every day of the window as GetData hands it out, asked in ascending order.
std::vector<DayView> Dump(CPIMActData& cache) {
  std::vector<DayView> out;
  for (CPIMTime d = cache.GetWindowStart(); d <= cache.GetWindowEnd(); d = d.CalculateDate(1)) {
    int count = 0;
    std::vector<std::string> texts;
    CDWordArray ids;
    std::vector<uint32_t> secrets;
    if (!cache.GetData(d, count, texts, ids, secrets)) continue;
    EXPECT_EQ(count, ids.GetSize());
    EXPECT_EQ(texts.size(), secrets.size());
    out.push_back({d.Format("%Y%m%d"), std::vector<uint32_t>(ids.begin(), ids.end()), texts});
  }
  return out;
}

class ActCache : public RecordsDb {
 protected:
  void SetUp() override {
    RecordsDb::SetUp();
    a1 = PutAction("a1", T(2026, 8, 10));
    a2 = PutAction("a2", T(2026, 8, 10));
    undated = PutAction("undated", CPIMTime(), T(2026, 8, 10));
    early = PutAction("early", T(2026, 8, 5), CPIMTime(), 1);
    PutAction("after the window", T(2027, 3, 1));
    PutAction("undated before the window", CPIMTime(), T(2025, 11, 30));
  }
  void Fill(int n) {
    for (int i = 0; i < n; ++i) PutAction("filler", T(2026, 10, 1 + i % 28));
  }
  int32_t a1 = 0, a2 = 0, undated = 0, early = 0;
};

TEST_F(ActCache, LoadsTheWindowWithDatedItemsBeforeUndatedOnesOfTheDay) {
  CPIMActData cache;
  EXPECT_EQ(cache.Create(nullptr), 0);
  ASSERT_EQ(cache.Create(&m_obj), 1);
  ASSERT_EQ(cache.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_EQ(cache.GetWindowStart(), T(2025, 12, 1));
  EXPECT_EQ(cache.GetWindowEnd(), T(2027, 2, 28, 23, 59, 59));
  EXPECT_EQ(cache.GetDayCount(), 2);

  int count = 0;
  std::vector<std::string> texts;
  CDWordArray ids;
  std::vector<uint32_t> secrets;
  ASSERT_EQ(cache.GetData(T(2026, 8, 5), count, texts, ids, secrets), 1);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(secrets, ElementsAre(1u));
  ASSERT_EQ(cache.GetData(T(2026, 8, 10, 15), count, texts, ids, secrets), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ids, (CDWordArray{uint32_t(a1), uint32_t(a2), uint32_t(undated)}));
  EXPECT_THAT(texts, ElementsAre(EndsWith("a1\n"), EndsWith("a2\n"), EndsWith("undated\n")));
  EXPECT_THAT(secrets, ElementsAre(0u, 0u, 0u));

  // Days are handed out in ascending order: an earlier one is not found now,
  // and a day without records leaves the outputs as they were.
  EXPECT_EQ(cache.GetData(T(2026, 8, 5), count, texts, ids, secrets), 0);
  EXPECT_EQ(cache.GetData(T(2026, 8, 11), count, texts, ids, secrets), 0);
  EXPECT_EQ(count, 3);
  // A move inside the window reads nothing but starts the walk again.
  EXPECT_EQ(cache.DataAdd(T(2026, 1, 1), T(2026, 12, 31)), 1);
  EXPECT_EQ(cache.GetData(T(2026, 8, 5), count, texts, ids, secrets), 1);
}

TEST_F(ActCache, AFolderThatCannotBeOpenedLeavesAnEmptyCache) {
  CPIMActData cache;
  cache.Create(&m_obj);
  EXPECT_EQ(cache.DataInit(m_db + 999, T(2026, 7, 15)), 0);
  EXPECT_EQ(cache.GetDayCount(), 0);
}

TEST_F(ActCache, MovingTheWindowKeepsWhatStaysAndReadsWhatComesIn) {
  const int32_t spring = PutAction("spring", T(2025, 9, 20));
  CPIMActData moved, fresh;
  moved.Create(&m_obj);
  fresh.Create(&m_obj);
  ASSERT_EQ(moved.DataInit(m_db, T(2026, 7, 15)), 1);
  // Three months before the window: fifteen months around the middle of
  // the asked range (2026-03), the days after the new end dropped first.
  ASSERT_EQ(moved.DataAdd(T(2025, 9, 1), T(2026, 8, 31)), 1);
  EXPECT_EQ(moved.GetWindowStart(), T(2025, 8, 1));
  EXPECT_EQ(moved.GetWindowEnd(), T(2026, 10, 31, 23, 59, 59));
  ASSERT_EQ(fresh.DataInit(m_db, T(2026, 3, 1)), 1);
  EXPECT_EQ(Dump(moved), Dump(fresh));
  int count = 0;
  std::vector<std::string> texts;
  CDWordArray ids;
  std::vector<uint32_t> secrets;
  ASSERT_EQ(moved.DataAdd(T(2026, 1, 1), T(2026, 1, 31)), 1);  // inside: the walk starts again
  ASSERT_EQ(moved.GetData(T(2025, 9, 20), count, texts, ids, secrets), 1);
  EXPECT_EQ(ids, (CDWordArray{uint32_t(spring)}));

  // Forward again, past the old end.
  ASSERT_EQ(moved.DataAdd(T(2027, 1, 1), T(2027, 3, 31)), 1);
  ASSERT_EQ(fresh.DataInit(m_db, T(2027, 2, 15)), 1);
  EXPECT_EQ(moved.GetWindowEnd(), fresh.GetWindowEnd());
  EXPECT_EQ(Dump(moved), Dump(fresh));
}

TEST_F(ActCache, ReloadThresholds) {
  CPIMActData cache;
  cache.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db, T(2026, 7, 15)), 1);
  Fill(13);  // 19 items
  EXPECT_EQ(cache.InitMethodJudgement(3), 1);
  Fill(1);  // 20 items
  EXPECT_EQ(cache.InitMethodJudgement(3), 0);
  EXPECT_EQ(cache.InitMethodJudgement(10), 0);
  EXPECT_EQ(cache.InitMethodJudgement(11), 1);
}

// A second database object changes, adds and removes items and asks for the
// notice; the cache fed with each change list equals a cache built afresh.
// Filled: a folder of 26 items is updated day by day; unfilled (6 items)
// every change reloads the window.
class ActNotices : public ActCache, public ::testing::WithParamInterface<int> {};

TEST_P(ActNotices, LeaveTheCacheAsAFreshLoadWould) {
  Fill(GetParam());
  CNoticeCatcher catcher;
  ASSERT_TRUE(catcher.Init());
  CChkItem watch(m_db, FUKURO_ACTION, 0);
  CTipIDList registration;
  registration.Add(&watch);
  ASSERT_EQ(catcher.Obj().SetAdviseData(&registration), KIT_OK);

  CPIMActData cache, fresh;
  cache.Create(&m_obj);
  fresh.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_EQ(cache.InitMethodJudgement(2), GetParam() ? 0 : 1);

  CULDAObj writer;
  ASSERT_TRUE(writer.Init(nullptr));
  // a1 moves to another day inside the window, early leaves it, one is new.
  ASSERT_EQ(writer.GetTip(m_db, FUKURO_ACTION, a1), KIT_OK);
  ASSERT_TRUE(writer.SetLimitDay(T(2026, 9, 1)));
  Write(FUKURO_ACTION, &writer);
  ASSERT_EQ(writer.GetTip(m_db, FUKURO_ACTION, early), KIT_OK);
  ASSERT_TRUE(writer.SetLimitDay(T(2030, 1, 1)));
  Write(FUKURO_ACTION, &writer);
  PutAction("new", T(2026, 8, 10), CPIMTime(), 0, &writer);
  ASSERT_EQ(writer.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(catcher.Wait());
  long changed = 0;
  for (auto& n : catcher.notices) {
    CTipIDList list = ListOf(n.items);
    changed |= cache.UpDate(&list);
  }
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(fresh.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_EQ(Dump(cache), Dump(fresh));

  // Removed: only its old day is read again.
  const size_t seen = catcher.notices.size();
  ASSERT_EQ(writer.FukuroLockOpen(m_db, FUKURO_ACTION), KIT_OK);
  ASSERT_EQ(writer.RemoveTip(m_db, FUKURO_ACTION, CSelectTips{uint32_t(a2)}), KIT_OK);
  ASSERT_EQ(writer.FukuroClose(m_db, FUKURO_ACTION), KIT_OK);
  ASSERT_EQ(writer.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(catcher.Wait(seen + 1));
  CTipIDList list = ListOf(catcher.notices.back().items);
  EXPECT_EQ(cache.Delete(&list), 1);
  ASSERT_EQ(fresh.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_EQ(Dump(cache), Dump(fresh));
  catcher.Obj().DelAdviseData(&registration);
}

INSTANTIATE_TEST_SUITE_P(SmallAndLargeFolder, ActNotices, ::testing::Values(0, 20));

}  // namespace
