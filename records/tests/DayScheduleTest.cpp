// The one-day schedule list and the month schedule cache against a real
// engine.
#include "PIMDayScheduleData.h"
#include "PIMDayScheduleMonthData.h"
#include "RecordsTestDb.h"

#include <gmock/gmock.h>

namespace {

using namespace rectest;
using ::testing::ElementsAre;

// Times are held as text and the memo as a copy, so a whole day of entries can be compared with ==
// and stays valid after the list changes.
struct EntryView {
  std::string start;
  int startMode;
  std::string end;
  int endMode;
  int32_t id;
  std::string memo;
  bool operator==(const EntryView&) const = default;
};

// GoogleTest finds this overload by argument lookup; without it a failed comparison would print
// the entries as raw bytes.
void PrintTo(const EntryView& e, std::ostream* os) {
  *os << "{" << e.start << "/" << e.startMode << " " << e.end << "/" << e.endMode << " #" << e.id << " " << e.memo
      << "}";
}

// Calls GetData until it answers 0, which it does at once on a day without entries, so an empty
// day gives an empty vector.
std::vector<EntryView> Entries(CPIMDayScheduleData& list) {
  std::vector<EntryView> out;
  CScheduleEntry* e = nullptr;
  while (list.GetData(&e))
    out.push_back({e->start.Format("%Y%m%d%H%M%S"), e->startMode, e->end.Format("%Y%m%d%H%M%S"), e->endMode, e->tipID,
                   e->memo});
  return out;
}

class DaySchedules : public RecordsDb {
 protected:
  // The records sit around the edges of 10 August: 23:00 on the 9th and 00:00 on the 11th are just
  // outside, 23:59:59 on the 10th is just inside. Tests that count entries of that day start from
  // three.
  void SetUp() override {
    RecordsDb::SetUp();
    PutDay("day before, late", T(2026, 8, 9, 23, 0), 2, T(2026, 8, 9, 23, 30), 2);
    nine = PutDay("nine", T(2026, 8, 10, 9, 0), 2, T(2026, 8, 10, 10, 0), 2);
    // Start mode 1 carries a date without a time, and end mode 0 goes with an empty end. Reading
    // the day fills that end in as 23:59:59 with mode 1.
    dateOnly = PutDay("date only", T(2026, 8, 10), 1, CPIMTime(), 0);
    last = PutDay("last second", T(2026, 8, 10, 23, 59, 59), 2, T(2026, 8, 10, 23, 59, 59), 2);
    PutDay("next midnight", T(2026, 8, 11), 2, T(2026, 8, 11, 1, 0), 2);
    // One filler a day from 1 to 12 September: outside the day under test, but within the month
    // cache's window.
    for (int i = 0; i < 12; ++i) PutDay("filler", T(2026, 9, 1 + i, 10), 2, T(2026, 9, 1 + i, 11), 2);
  }
  int32_t nine = 0, dateOnly = 0, last = 0;
};

TEST_F(DaySchedules, OneDayHoldsExactlyTheEntriesStartingThatDay) {
  CPIMDayScheduleData list;
  // A null engine is refused with 0, and the same object can still be created properly afterwards.
  EXPECT_EQ(list.Create(nullptr), 0);
  ASSERT_EQ(list.Create(&m_obj), 1);
  // The 15:00 in the date plays no part: entries from 00:00 and 09:00 are still expected, so the
  // whole calendar day is read.
  list.DataInit(m_db, T(2026, 8, 10, 15));
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_THAT(Entries(list),
              ElementsAre(EntryView{"20260810000000", 1, "20260810235959", 1, dateOnly, "date only"},
                          EntryView{"20260810090000", 2, "20260810100000", 2, nine, "nine"},
                          EntryView{"20260810235959", 2, "20260810235959", 2, last, "last second"}));

  // A day without entries.
  ASSERT_EQ(list.SearchCondition(m_db, T(2026, 8, 12)), 1);
  // An empty day is a successful search that answers 1; only the size and GetData show that there
  // is nothing.
  EXPECT_EQ(list.GetSize(), 0);
  CScheduleEntry* e = nullptr;
  EXPECT_EQ(list.GetData(&e), 0);
  // Unlike the empty day, a search under the database number m_db + 999 must answer 0.
  EXPECT_EQ(list.SearchCondition(m_db + 999, T(2026, 8, 13)), 0);
}

// A record without an end comes in by a change notice exactly as a fresh
// read of the day gives it.
TEST_F(DaySchedules, AChangeNoticeLeavesTheDayAsAFreshReadWould) {
  // The registration has to stand before the writer changes anything, because the list is brought
  // up to date from the caught notices alone.
  CNoticeCatcher catcher;
  ASSERT_TRUE(catcher.Init());
  CChkItem watch(m_db, FUKURO_DAYSCHEDULE, 0);
  CTipIDList registration;
  registration.Add(&watch);
  ASSERT_EQ(catcher.Obj().SetAdviseData(&registration), KIT_OK);

  CPIMDayScheduleData list;
  list.Create(&m_obj);
  list.DataInit(m_db, T(2026, 8, 10));

  // The changes go through a second engine object, so the list's own m_obj takes no part in
  // writing them.
  CULDAObj writer;
  ASSERT_TRUE(writer.Init(nullptr));
  PutDay("new, no end", T(2026, 8, 10, 12, 0), 2, CPIMTime(), 0, 0, 0, &writer);
  ASSERT_EQ(writer.GetTip(m_db, FUKURO_DAYSCHEDULE, dateOnly), KIT_OK);
  ASSERT_TRUE(writer.SetMemo("date only, changed"));
  Write(FUKURO_DAYSCHEDULE, &writer);
  // This record leaves the day altogether, so its update must remove an entry from the list
  // instead of refreshing it.
  ASSERT_EQ(writer.GetTip(m_db, FUKURO_DAYSCHEDULE, nine), KIT_OK);
  ASSERT_TRUE(writer.SetStartTime(T(2026, 8, 14, 9, 0), 2));
  ASSERT_TRUE(writer.SetEndTime(T(2026, 8, 14, 10, 0), 2));
  Write(FUKURO_DAYSCHEDULE, &writer);
  ASSERT_EQ(writer.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(catcher.Wait());
  // Added records go to Insert and every other kind of notice to UpDate; this test deletes
  // nothing, so there is no branch for Delete.
  for (auto& n : catcher.notices) {
    CTipIDList changes = ListOf(n.items);
    if (n.kind == ADVISE_ADDED) {
      list.Insert(&changes);
    } else {
      list.UpDate(&changes);
    }
  }
  CPIMDayScheduleData fresh;
  fresh.Create(&m_obj);
  fresh.DataInit(m_db, T(2026, 8, 10));
  list.SearchCondition(m_db, T(2026, 8, 10));
  const std::vector<EntryView> updated = Entries(list);
  EXPECT_EQ(updated, Entries(fresh));
  ASSERT_EQ(updated.size(), 3u);  // nine moved to another day
  // Index 1 is the new 12:00 record, between date only at 00:00 and last second at 23:59:59. Its
  // missing end must have been filled in just as a fresh read does.
  EXPECT_EQ(updated[1].end, "20260810235959");
  EXPECT_EQ(updated[1].endMode, 1);
  // Withdrawn while watch and registration still exist: both are declared after catcher and so are
  // destroyed before it.
  catcher.Obj().DelAdviseData(&registration);
}

// Insert does not look for an entry that is already there, so naming nine again takes the size
// from 3 to 4. Delete then takes out one entry for the one record named, not both copies.
TEST_F(DaySchedules, InsertListsTwiceAndDeleteRemovesOne) {
  CPIMDayScheduleData list;
  list.Create(&m_obj);
  list.DataInit(m_db, T(2026, 8, 10));
  std::vector<CChkItem> items{{m_db, FUKURO_DAYSCHEDULE, nine}};
  CTipIDList changes = ListOf(items);
  list.Insert(&changes);
  EXPECT_EQ(list.GetSize(), 4);
  list.Delete(&changes);
  EXPECT_EQ(list.GetSize(), 3);
}

// Records that share a start come in by a change list where a fresh read of the day puts them (the folder's
// order: start, then record id); the list named an entry among them before its elder neighbours.
TEST_F(DaySchedules, ChangeListsPutEntriesOfOneStartWhereAFreshReadDoes) {
  // The three share start and end, so only the record id can decide their order.
  const int32_t a = PutDay("a", T(2026, 8, 10, 12, 0), 2, T(2026, 8, 10, 13, 0), 2);
  const int32_t b = PutDay("b", T(2026, 8, 10, 12, 0), 2, T(2026, 8, 10, 13, 0), 2);
  PutDay("c", T(2026, 8, 10, 12, 0), 2, T(2026, 8, 10, 13, 0), 2);
  CPIMDayScheduleData list;
  list.Create(&m_obj);
  list.DataInit(m_db, T(2026, 8, 10));
  // b is named before a on purpose: entries placed in the order of the change list would come out
  // the wrong way round.
  std::vector<CChkItem> items{{m_db, FUKURO_DAYSCHEDULE, b}, {m_db, FUKURO_DAYSCHEDULE, a}};
  CTipIDList changes = ListOf(items);
  // Delete only changes the list, 6 entries down to 4; the records stay stored, which is why
  // Insert can bring them back from the same change list.
  list.Delete(&changes);
  EXPECT_EQ(list.GetSize(), 4);
  list.Insert(&changes);
  list.UpDate(&changes);
  CPIMDayScheduleData fresh;
  fresh.Create(&m_obj);
  fresh.DataInit(m_db, T(2026, 8, 10));
  list.SearchCondition(m_db, T(2026, 8, 10));
  EXPECT_EQ(list.GetSize(), 6);
  EXPECT_EQ(Entries(list), Entries(fresh));
}

// A change list that names every entry of a full day (an import onto it, the undo of one) costs one pass over
// the day's entries per list, not one per record listed: twice the day, about twice the looks.
TEST_F(DaySchedules, AChangeListNamingAWholeDayCostsOnePass) {
  // Member pointers let one loop run all three calls. Every record named is already in the list,
  // so Insert doubles the entries, UpDate keeps one of each and Delete leaves none.
  const struct Case {
    const char* what;
    long (CPIMDayScheduleData::*apply)(const CTipIDList*);
    int left;  // entries of n after the list
  } cases[] = {{"Insert", &CPIMDayScheduleData::Insert, 2},
               {"UpDate", &CPIMDayScheduleData::UpDate, 1},
               {"Delete", &CPIMDayScheduleData::Delete, 0}};
  constexpr int kEntries = 300;
  std::vector<int32_t> ids[2];
  // Pass 0 puts 300 entries on 1 October and pass 1 puts 600 on 2 October, each on its own minute
  // from 08:00. For example i = 125 gives 8 + 125 / 60 = 10 hours and 5 minutes, and i = 599 gives
  // 17:59, still before the common end at 20:00.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kEntries * (pass + 1); ++i)
      ids[pass].push_back(PutDay("e", T(2026, 10, 1 + pass, 8 + i % 600 / 60, i % 60), 2,
                                 T(2026, 10, 1 + pass, 20, 0), 2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t looks[2] = {};
    for (int pass = 0; pass < 2; ++pass) {
      // A new list for each pass and call, since the call before has changed the number of
      // entries.
      CPIMDayScheduleData list;
      list.Create(&m_obj);
      list.DataInit(m_db, T(2026, 10, 1 + pass));
      ASSERT_EQ(list.GetSize(), static_cast<int>(ids[pass].size()));
      std::vector<CChkItem> items;
      for (int32_t id : ids[pass]) items.emplace_back(m_db, FUKURO_DAYSCHEDULE, id);
      CTipIDList changes = ListOf(items);
      // The counter keeps running, so the looks already spent on loading the day are subtracted.
      const size_t before = list.EntryLooks();
      (list.*c.apply)(&changes);
      looks[pass] = list.EntryLooks() - before;
      EXPECT_EQ(list.GetSize(), c.left * static_cast<int>(ids[pass].size()));
    }
    // Work that grows with the day gives about twice the looks, one pass per record about four
    // times. The limit of two and a half lies between: 1000 looks for 300 entries would allow 2500
    // for 600.
    EXPECT_LE(looks[1], looks[0] * 5 / 2) << looks[0] << " looks for " << kEntries << ", " << looks[1] << " for "
                                          << 2 * kEntries;
  }
}

// The key is the start as hours and minutes times 10000 plus the end in the same form: 930 * 10000
// + 1000 = 9301000. A part with mode 1 counts as 9999, and a last argument of 1 adds 100000000.
TEST(MonthSchedule, SortKeys) {
  const CPIMTime nine30 = T(2026, 8, 10, 9, 30), ten = T(2026, 8, 10, 10, 0), day = T(2026, 8, 10);
  EXPECT_EQ(CPIMDayScheduleMonthData::GetUintTime(nine30, 2, ten, 2, 0), 9301000u);
  EXPECT_EQ(CPIMDayScheduleMonthData::GetUintTime(nine30, 2, ten, 2, 1), 109301000u);
  EXPECT_EQ(CPIMDayScheduleMonthData::GetUintTime(day, 1, day, 1, 0), 99999999u);
  EXPECT_EQ(CPIMDayScheduleMonthData::GetUintTime(day, 1, ten, 2, 0), 99991000u);
}

TEST_F(DaySchedules, MonthCacheCountsHalfDaysAndFollowsNotices) {
  PutDay("afternoon secret", T(2026, 8, 10, 14, 0), 2, T(2026, 8, 10, 15, 0), 2, 1);
  PutDay("date-only start, end at 13:00", T(2026, 8, 20), 1, T(2026, 8, 20, 13, 0), 2);
  CPIMDayScheduleMonthData cache;
  cache.Create(&m_obj);
  cache.SetPlanMode(3);
  ASSERT_EQ(cache.DataInit(m_db, T(2026, 8, 1)), 1);

  std::vector<std::string> texts;
  std::vector<uint32_t> keys, secrets;
  long morning = 0, afternoon = 0;
  CDWordArray ids;
  ASSERT_EQ(cache.GetData(T(2026, 8, 10), texts, keys, morning, afternoon, ids, secrets), 1);
  // nine and date only in the morning; 23:59:59 and the secret 14:00 in the afternoon.
  EXPECT_EQ(morning, 2);
  // The plain entry adds 1 and the secret one 65535, so both can be told from one number, here
  // 65536.
  EXPECT_EQ(afternoon, 1 + 65535);
  EXPECT_EQ(ids.GetSize(), 4);
  // The date-only entry comes first although its key is the largest possible without the secret
  // part, so the day is not ordered by key.
  EXPECT_EQ(texts[0], "date only\n");
  EXPECT_EQ(keys[0], 99999999u);
  ASSERT_EQ(cache.GetData(T(2026, 8, 20), texts, keys, morning, afternoon, ids, secrets), 1);
  // With a date-only start, a timed end decides the half day: 13:00 counts as afternoon, while the
  // entry without any time counted as morning.
  EXPECT_EQ(morning, 0);
  EXPECT_EQ(afternoon, 1);

  // Insert: a new record inside the window re-reads its day; outside
  // changes nothing; both answer 1.
  const int32_t added = PutDay("added", T(2026, 9, 30, 8, 15), 2, T(2026, 9, 30, 9, 0), 2);
  const int32_t far = PutDay("far", T(2030, 1, 1, 8, 0), 2, T(2030, 1, 1, 9, 0), 2);
  std::vector<CChkItem> items{{m_db, FUKURO_DAYSCHEDULE, added}, {m_db, FUKURO_DAYSCHEDULE, far}};
  CTipIDList changes = ListOf(items);
  EXPECT_EQ(cache.Insert(&changes), 1);
  ASSERT_EQ(cache.GetData(T(2026, 9, 30), texts, keys, morning, afternoon, ids, secrets), 1);
  EXPECT_EQ(ids, (CDWordArray{uint32_t(added)}));

  // Needed because the last day fetched was 30 September and the loop below goes back to the start
  // of the window.
  ASSERT_EQ(cache.DataAdd(T(2026, 8, 1), T(2026, 8, 1)), 1);  // the walk starts again
  CPIMDayScheduleMonthData fresh;
  fresh.Create(&m_obj);
  ASSERT_EQ(fresh.DataInit(m_db, T(2026, 8, 1)), 1);
  // Walks every day of the window, so a day that Insert disturbed by mistake would show up as well
  // as the one it had to read again.
  for (CPIMTime d = fresh.GetWindowStart(); d <= fresh.GetWindowEnd(); d = d.CalculateDate(1)) {
    std::vector<std::string> t1, t2;
    std::vector<uint32_t> k1, k2, s1, s2;
    long m1 = 0, m2 = 0, a1 = 0, a2 = 0;
    CDWordArray i1, i2;
    const int f1 = cache.GetData(d, t1, k1, m1, a1, i1, s1);
    const int f2 = fresh.GetData(d, t2, k2, m2, a2, i2, s2);
    // Days without entries are compared too: both caches must give the same answer before their
    // contents are looked at.
    ASSERT_EQ(f1, f2) << d.Format("%Y%m%d");
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(k1, k2);
    EXPECT_EQ(i1, i2);
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(a1, a2);
  }
}

}  // namespace
