// The address and memo caches against a real engine.
#include "PIMAddrData.h"
#include "PIMMemoData.h"
#include "RecordsTestDb.h"

#include <gmock/gmock.h>

namespace {

using namespace rectest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Three addresses inside the window around July 2026, two of them on one day, and one beyond its
// end.
class AddrCache : public RecordsDb {
 protected:
  void SetUp() override {
    RecordsDb::SetUp();
    // Stored before early though later in the day, so the order of storing cannot pass for the
    // order by time.
    late = PutAddress("Zeta", "zeta", T(2026, 8, 3, 17, 45));
    early = PutAddress("Alpha", "alpha", T(2026, 8, 3, 9, 10));
    other = PutAddress("Beta", "beta", T(2026, 8, 1, 12, 0));
    PutAddress("Outside", "outside", T(2028, 1, 1, 12, 0));
  }
  int32_t late = 0, early = 0, other = 0;
};

TEST_F(AddrCache, OneEntryPerEntryDayInEntryOrder) {
  CPIMAddrData cache;
  ASSERT_EQ(cache.Create(&m_obj), 1);
  ASSERT_EQ(cache.DataInit(m_db, T(2026, 7, 15)), 1);
  // The window runs from December 2025 to February 2027, so the 2028 record stays out; 1 and 3
  // August make the two entries.
  EXPECT_EQ(cache.GetDayCount(), 2);
  int count = 0;
  std::vector<std::string> texts;
  CDWordArray ids;
  std::vector<uint32_t> secrets;
  ASSERT_EQ(cache.GetData(T(2026, 8, 3), count, texts, ids, secrets), 1);
  EXPECT_EQ(ids, (CDWordArray{uint32_t(early), uint32_t(late)}));
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_EQ(secrets.size(), 2u);
  EXPECT_THAT(texts[0], HasSubstr("Alpha"));

  // The readings come only with the entry of a day's read.
  CPIMAddrData::EntryPtr day;
  cache.Read1DayData(T(2026, 8, 3), &day);
  ASSERT_TRUE(day);
  EXPECT_THAT(day->readings, ElementsAre("alpha", "zeta"));
}

TEST_F(AddrCache, NoticesLeaveTheCacheAsAFreshLoadWould) {
  // With the four of SetUp the folder holds 24 records, past the 20 from which a short change list
  // is handled day by day.
  for (int i = 0; i < 20; ++i) PutAddress("Filler", "filler", T(2026, 10, 1 + i, 8, 0));
  CPIMAddrData cache, fresh;
  cache.Create(&m_obj);
  fresh.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db, T(2026, 7, 15)), 1);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, other), KIT_OK);
  // Moves other from 1 August, which is left without a record, to between early (9:10) and late
  // (17:45): one day must go and another be read again.
  ASSERT_TRUE(m_obj.SetEntryDay(T(2026, 8, 3, 12, 0)));
  WriteKeepingEntryDay(FUKURO_ADDRESS, m_obj);
  const int32_t added = PutAddress("Gamma", "gamma", T(2026, 9, 9, 9, 0));
  // The added record is not in the cache yet, so only the look-up of its stored day can bring it
  // in.
  std::vector<CChkItem> items{{m_db, FUKURO_ADDRESS, other}, {m_db, FUKURO_ADDRESS, added}};
  CTipIDList list = ListOf(items);
  EXPECT_EQ(cache.InitMethodJudgement(2), 0);
  EXPECT_EQ(cache.UpDate(&list), 1);
  ASSERT_EQ(fresh.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_EQ(DumpDays(cache), DumpDays(fresh));
  EXPECT_EQ(cache.GetDayCount(), fresh.GetDayCount());
}

class MemoCache : public RecordsDb {};

TEST_F(MemoCache, ReadsBackwardsSoThatADayRunsOldestFirst) {
  const int32_t ten = PutMemo("ten", T(1998, 7, 1, 10, 0));
  const int32_t nine = PutMemo("nine", T(1998, 7, 1, 9, 0));
  // One day before the window, which starts on 1 July 1998, so it must not appear in the dump.
  PutMemo("day before", T(1998, 6, 30, 18, 0));
  CPIMMemoData cache;
  ASSERT_EQ(cache.Create(&m_obj), 1);
  ASSERT_EQ(cache.DataInit(m_db, T(1999, 2, 10)), 1);  // window 1998-07-01 .. 1999-09-30
  EXPECT_EQ(cache.GetWindowStart(), T(1998, 7, 1));
  EXPECT_EQ(cache.SearchFirstPos(T(1998, 7, 1)), 2);
  EXPECT_THAT(DumpDays(cache),
              ElementsAre("19980701:" + std::to_string(nine) + "," + std::to_string(ten) + ",|nine\n|ten\n"));
}

TEST_F(MemoCache, MovesAndNoticesLeaveTheCacheAsAFreshLoadWould) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 24; ++i) ids.push_back(PutMemo("memo " + std::to_string(i), T(2026, 1 + i % 12, 5, 8 + i, 0)));
  CPIMMemoData cache, fresh;
  cache.Create(&m_obj);
  fresh.Create(&m_obj);
  ASSERT_EQ(cache.DataInit(m_db, T(2026, 7, 15)), 1);
  // The middle of this range falls in February 2027, so the window becomes July 2026 to September
  // 2027: days up to June leave and those from March 2027 come in.
  ASSERT_EQ(cache.DataAdd(T(2026, 10, 1), T(2027, 6, 30)), 1);
  ASSERT_EQ(fresh.DataInit(m_db, T(2027, 2, 15)), 1);
  EXPECT_EQ(cache.GetWindowStart(), fresh.GetWindowStart());
  EXPECT_EQ(DumpDays(cache), DumpDays(fresh));

  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, ids[9]), KIT_OK);
  // This memo lay on 5 October 2026; the old and the new day are both in the window, so both must
  // change.
  ASSERT_TRUE(m_obj.SetEntryDay(T(2026, 12, 24, 7, 0)));
  WriteKeepingEntryDay(FUKURO_MEMO, m_obj);
  std::vector<CChkItem> items{{m_db, FUKURO_MEMO, ids[9]}};
  CTipIDList list = ListOf(items);
  EXPECT_EQ(cache.UpDate(&list), 1);
  ASSERT_EQ(fresh.DataInit(m_db, T(2027, 2, 15)), 1);
  EXPECT_EQ(DumpDays(cache), DumpDays(fresh));
}

}  // namespace
