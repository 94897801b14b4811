// The day's remarks record: finding it, attaching and detaching against
// what is stored.
#include "TolvenRemarks.h"

#include "TolvenPaneTestDb.h"

#include <gtest/gtest.h>

using namespace tolven;
using tolventest::Day;

namespace {

class TolvenRemarksDb : public tolventest::PaneDb {
 protected:
  // A remarks record written as another window writes one.
  int32_t PutRemarks(const CPIMTime& day, std::vector<uint32_t> links) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYREMARK, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(day, 1));
    EXPECT_TRUE(m_obj.SetEndTime(day, 1));
    CSelectTips l;
    for (uint32_t id : links) l.Add(id);
    EXPECT_TRUE(m_obj.SetLinkData(l));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYREMARK, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
};

TEST(TolvenRemarks, FilterAndLinkArithmetic) {
  EXPECT_EQ(RemarksFilter(Day(2026, 3, 7)), "((TIME ACSPeriodBegin ((>= \"20260307\") && (<= \"20260307235959\"))))");
  EXPECT_EQ(AddedLinks({1, 2}, {2, 3, 0}), (CSelectTips{1, 2, 3}));
  EXPECT_EQ(RemovedLinks({1, 2, 1, 3}, {1, 9}), (CSelectTips{2, 1, 3}));
}

// Many records dropped on the day, or many of its records deleted: each id
// is looked up once, and the work doubles as they double. Each used to be
// sought through the whole list of links.
TEST(TolvenRemarks, ManyLinksAddedOrRemovedAreEachLookedUpOnce) {
  for (const uint32_t n : {4000u, 8000u}) {
    CSelectTips stored, dropped, deleted, grown, left;
    for (uint32_t id = 1; id <= n; ++id) {
      stored.Add(id);
      if (id % 2 == 0) deleted.Add(id);
      else left.Add(id);
    }
    for (uint32_t id = n / 2 + 1; id <= n + n / 2; ++id) dropped.Add(id);
    for (uint32_t id = 1; id <= n + n / 2; ++id) grown.Add(id);
    size_t looked = 0;
    EXPECT_EQ(AddedLinks(stored, dropped, &looked), grown) << n;
    EXPECT_LE(looked, size_t{2} * n) << n;
    EXPECT_EQ(RemovedLinks(stored, deleted, &looked), left) << n;
    EXPECT_LE(looked, size_t{2} * n) << n;
  }
}

TEST_F(TolvenRemarksDb, TheFirstAttachmentMakesTheDaysRecord) {
  const CPIMTime day = Day(2026, 12, 14);
  CDayRemarks found;
  ASSERT_EQ(LoadDayRemarks(m_obj, m_db, day, found), KIT_OK);
  EXPECT_EQ(found.recordId, 0);

  const int32_t memo = PutMemo("notes");
  CDayRemarks stored;
  ASSERT_EQ(ChangeDayRemarks(m_obj, m_db, day, RemarksChange::kAttach, {static_cast<uint32_t>(memo)}, stored),
            KIT_OK);
  ASSERT_NE(stored.recordId, 0);
  EXPECT_EQ(Folder(FUKURO_DAYREMARK), (std::vector<uint32_t>{static_cast<uint32_t>(stored.recordId)}));
  EXPECT_EQ(LinksOf(stored.recordId), (std::vector<uint32_t>{static_cast<uint32_t>(memo)}));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYREMARK, stored.recordId), KIT_OK);
  uint16_t kind = 0;
  CPIMTime start, end;
  int startMode = 0, endMode = 0;
  ASSERT_TRUE(other.GetTipFlag(&kind));
  ASSERT_TRUE(other.GetStartTime(start, &startMode));
  ASSERT_TRUE(other.GetEndTime(end, &endMode));
  EXPECT_EQ(kind, TIPFLAG_DAYSCHEDULE);
  EXPECT_EQ(startMode, 1);
  EXPECT_EQ(endMode, 1);
  EXPECT_EQ(start, day);
  EXPECT_EQ(end.GetDay(), 14);

  // Another day's search does not take it.
  ASSERT_EQ(LoadDayRemarks(m_obj, m_db, Day(2026, 12, 13), found), KIT_OK);
  EXPECT_EQ(found.recordId, 0);
  ASSERT_EQ(LoadDayRemarks(m_obj, m_db, Day(2026, 12, 15), found), KIT_OK);
  EXPECT_EQ(found.recordId, 0);
}

// Records deleted since the day's remarks were written leave them as they
// are written again.
TEST_F(TolvenRemarksDb, AWriteLeavesOutTheRecordsDeletedSince) {
  const CPIMTime day = Day(2026, 12, 14);
  const uint32_t kept = static_cast<uint32_t>(PutMemo("kept"));
  const uint32_t gone = static_cast<uint32_t>(PutMemo("gone"));
  const int32_t remarks = PutRemarks(day, {gone, kept});
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{gone}), KIT_OK);
  }
  const uint32_t added = static_cast<uint32_t>(PutMemo("added"));
  CDayRemarks stored;
  ASSERT_EQ(ChangeDayRemarks(m_obj, m_db, day, RemarksChange::kAttach, {added}, stored), KIT_OK);
  EXPECT_EQ(stored.recordId, remarks);
  EXPECT_EQ(LinksOf(remarks), (std::vector<uint32_t>{kept, added}));
}

TEST_F(TolvenRemarksDb, TwoWindowsAttachingToOneDayKeepBothAndMakeOneRecord) {
  const CPIMTime day = Day(2026, 12, 14);
  const uint32_t a = static_cast<uint32_t>(PutMemo("a"));
  const uint32_t b = static_cast<uint32_t>(PutMemo("b"));
  // Both windows loaded the empty day first.
  CULDAObj second;
  ASSERT_TRUE(second.Init(nullptr));
  CDayRemarks one, two;
  ASSERT_EQ(ChangeDayRemarks(m_obj, m_db, day, RemarksChange::kAttach, {a}, one), KIT_OK);
  ASSERT_EQ(ChangeDayRemarks(second, m_db, day, RemarksChange::kAttach, {b}, two), KIT_OK);
  EXPECT_EQ(one.recordId, two.recordId);
  EXPECT_EQ(FolderSize(FUKURO_DAYREMARK), 1);
  EXPECT_EQ(LinksOf(one.recordId), (std::vector<uint32_t>{a, b}));

  // Detaching takes only the attachment; the record and the memo stay.
  ASSERT_EQ(ChangeDayRemarks(second, m_db, day, RemarksChange::kDetach, {a}, two), KIT_OK);
  EXPECT_EQ(LinksOf(one.recordId), (std::vector<uint32_t>{b}));
  EXPECT_TRUE(Exists(static_cast<int32_t>(a)));
  ASSERT_EQ(ChangeDayRemarks(second, m_db, day, RemarksChange::kDetach, {b}, two), KIT_OK);
  EXPECT_TRUE(LinksOf(one.recordId).empty());
  EXPECT_EQ(FolderSize(FUKURO_DAYREMARK), 1);
  // Detaching from a day without remarks writes nothing.
  ASSERT_EQ(ChangeDayRemarks(second, m_db, Day(2026, 1, 1), RemarksChange::kDetach, {b}, two), KIT_OK);
  EXPECT_EQ(FolderSize(FUKURO_DAYREMARK), 1);
}

TEST_F(TolvenRemarksDb, TheFirstRecordTheSearchDeliversIsTheDays) {
  const CPIMTime day = Day(2026, 12, 14);
  const int32_t first = PutRemarks(day, {11});
  PutRemarks(day, {22});
  PutRemarks(Day(2026, 12, 20), {33});
  CDayRemarks found;
  ASSERT_EQ(LoadDayRemarks(m_obj, m_db, day, found), KIT_OK);
  EXPECT_EQ(found.recordId, first);
  EXPECT_EQ(found.links, (CSelectTips{11}));
}

// The remarks folder keeps its records in the order they were written: the remarks of a day written after
// those of a later day are found, and a record dropped on the day joins them (the search stopped at the later
// day's record: the day showed no remarks, and its next attachment made it a second remarks record).
TEST_F(TolvenRemarksDb, ADaysRemarksWrittenAfterALaterDaysAreFoundAndKeptInOneRecord) {
  const uint32_t a = static_cast<uint32_t>(PutMemo("a"));
  const uint32_t b = static_cast<uint32_t>(PutMemo("b"));
  PutRemarks(Day(2026, 12, 15), {a});
  const int32_t earlier = PutRemarks(Day(2026, 12, 14), {a});
  CDayRemarks found;
  ASSERT_EQ(LoadDayRemarks(m_obj, m_db, Day(2026, 12, 14), found), KIT_OK);
  EXPECT_EQ(found.recordId, earlier);
  EXPECT_EQ(found.links, (CSelectTips{a}));
  CDayRemarks stored;
  ASSERT_EQ(ChangeDayRemarks(m_obj, m_db, Day(2026, 12, 14), RemarksChange::kAttach, {b}, stored), KIT_OK);
  EXPECT_EQ(stored.recordId, earlier);
  EXPECT_EQ(stored.links, (CSelectTips{a, b}));
  int32_t records = 0;
  ASSERT_EQ(m_obj.GetFukuroSize(m_db, kRemarksFolder, &records), KIT_OK);
  EXPECT_EQ(records, 2);
}

}  // namespace
