// The period schedule lists against a real engine.
#include "PIMPeriodScheduleData.h"
#include "RecordsTestDb.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

namespace {

using namespace rectest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

std::vector<int32_t> Ids(CPIMPeriodScheduleData& list) {
  std::vector<int32_t> ids;
  CScheduleEntry* e = nullptr;
  while (list.GetData(&e)) ids.push_back(e->tipID);
  return ids;
}

class Periods : public RecordsDb {
 protected:
  void SetUp() override {
    RecordsDb::SetUp();
    // Window around 2026-07-15: 2025-12-01 .. 2027-02-28.
    PutPeriod("ends the day before", T(2025, 11, 1), T(2025, 11, 30));
    intoWindow = PutPeriod("into the window", T(2025, 11, 20), T(2025, 12, 1));
    longer = PutPeriod("same start, longer", T(2026, 3, 1), T(2026, 3, 10));
    shorter = PutPeriod("same start, shorter", T(2026, 3, 1), T(2026, 3, 3));
    lastDay = PutPeriod("starts on the last day", T(2027, 2, 28), T(2027, 3, 5));
    PutPeriod("starts the day after", T(2027, 3, 1), T(2027, 3, 2));
    early = PutPeriod("early", T(2025, 7, 1), T(2025, 7, 3));
  }
  int32_t intoWindow = 0, longer = 0, shorter = 0, lastDay = 0, early = 0;
};

TEST_F(Periods, TheWindowHoldsWhatOverlapsItByStartThenEnd) {
  CPIMPeriodScheduleData list;
  EXPECT_EQ(list.Create(nullptr), 0);
  ASSERT_EQ(list.Create(&m_obj), 1);
  ASSERT_EQ(list.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_THAT(Ids(list), ElementsAre(intoWindow, shorter, longer, lastDay));
  EXPECT_EQ(list[1]->start, T(2026, 3, 1));
  EXPECT_EQ(list[1]->end, T(2026, 3, 3, 23, 59, 59));

  // A narrower view hands out each overlapping entry once.
  list.SearchCondition(T(2026, 3, 2), T(2026, 3, 5));
  EXPECT_THAT(Ids(list), ElementsAre(shorter, longer));
  EXPECT_EQ(list.GetWindowStart(), T(2026, 3, 1));

  // Moving out reads only what comes in and keeps the order.
  list.SearchCondition(T(2025, 6, 1), T(2027, 2, 28));
  EXPECT_EQ(list.GetWindowStart(), T(2025, 6, 1));
  EXPECT_THAT(Ids(list), ElementsAre(early, Not(0), intoWindow, shorter, longer, lastDay));
  EXPECT_EQ(list.DataInit(m_db + 999, T(2026, 7, 15)), 0);
}

// A list read again around another date starts its order afresh: the place up to which the last read had
// put its entries in order is not taken for the new read's (the list read beyond its entries and crashed
// when the new window held fewer entries than the old one had put in order).
TEST_F(Periods, AWindowReadAgainAroundAnotherDateHoldsItsOwnEntriesInOrder) {
  for (int i = 0; i < 30; ++i) PutPeriod("many", T(2026, 4, 1 + i % 28), T(2026, 4, 28));
  const int32_t a = PutPeriod("a", T(2030, 5, 3), T(2030, 5, 4));
  const int32_t b = PutPeriod("b", T(2030, 5, 1), T(2030, 5, 9));
  const int32_t c = PutPeriod("c", T(2030, 5, 2), T(2030, 5, 2));
  CPIMPeriodScheduleData list;
  ASSERT_EQ(list.Create(&m_obj), 1);
  ASSERT_EQ(list.DataInit(m_db, T(2026, 7, 15)), 1);
  ASSERT_EQ(list.GetSize(), 34);
  ASSERT_EQ(list.DataInit(m_db, T(2030, 7, 15)), 1);
  EXPECT_THAT(Ids(list), ElementsAre(b, c, a));
}

TEST_F(Periods, TextsAreCutByTheWindowReadersButKeptWholeByTheRangeRead) {
  const std::string long1(300, 'x');
  const int32_t twoLines = PutPeriod("first\r\nsecond", T(2026, 5, 1), T(2026, 5, 2));
  const int32_t longOne = PutPeriod(long1, T(2026, 5, 3), T(2026, 5, 4));
  CPIMPeriodScheduleData window, range;
  window.Create(&m_obj);
  range.Create(&m_obj);
  ASSERT_EQ(window.DataInit(m_db, T(2026, 5, 1)), 1);
  ASSERT_EQ(range.DataInit(m_db, T(2026, 5, 1), T(2026, 5, 31)), 1);
  EXPECT_EQ(window[window.SearchData(twoLines)]->memo, "first");
  EXPECT_EQ(window[window.SearchData(longOne)]->memo, std::string(256, 'x'));
  EXPECT_EQ(range[range.SearchData(twoLines)]->memo, "first");
  EXPECT_EQ(range[range.SearchData(longOne)]->memo, long1);
}

TEST_F(Periods, ChangeListsKeepTheWindowList) {
  CPIMPeriodScheduleData list;
  list.Create(&m_obj);
  ASSERT_EQ(list.DataInit(m_db, T(2026, 7, 15)), 1);
  const int32_t added = PutPeriod("added", T(2026, 3, 1), T(2026, 3, 5));
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PERIODSCHEDULE, longer), KIT_OK);
  ASSERT_TRUE(m_obj.SetMemo("longer, renamed"));
  Write(FUKURO_PERIODSCHEDULE);
  std::vector<CChkItem> addedItems{{m_db, FUKURO_PERIODSCHEDULE, added}};
  std::vector<CChkItem> changedItems{{m_db, FUKURO_PERIODSCHEDULE, longer}};
  std::vector<CChkItem> goneItems{{m_db, FUKURO_PERIODSCHEDULE, shorter}};
  CTipIDList a = ListOf(addedItems), c = ListOf(changedItems), g = ListOf(goneItems);
  EXPECT_EQ(list.Insert(&a), 0);
  EXPECT_EQ(list.UpDate(&c), 0);
  EXPECT_EQ(list.Delete(&g), 0);
  list.SearchCondition(T(2026, 1, 1), T(2026, 12, 31));
  EXPECT_THAT(Ids(list), ElementsAre(added, longer));
  EXPECT_EQ(list[list.SearchData(longer)]->memo, "longer, renamed");
}

// A delete of many records takes them out of the window in one pass, keeping
// the others in their order; the ids the window does not hold change nothing.
TEST_F(Periods, ADeleteOfManyGoesInOnePassOverTheWindow) {
  constexpr int kMany = 2000;
  std::vector<int32_t> held;
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  for (int i = 0; i < kMany; ++i) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    ASSERT_TRUE(m_obj.SetMemo("many"));
    ASSERT_TRUE(m_obj.SetStartTime(T(2026, 4, 1 + i % 28), 1));
    ASSERT_TRUE(m_obj.SetEndTime(T(2026, 5, 1), 1));
    int32_t id = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id), KIT_OK);
    held.push_back(id);
  }
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  CPIMPeriodScheduleData list;
  list.Create(&m_obj);
  ASSERT_EQ(list.DataInit(m_db, T(2026, 7, 15)), 1);
  const std::vector<int32_t> before = Ids(list);
  ASSERT_EQ(before.size(), static_cast<size_t>(kMany + 4));

  std::vector<CChkItem> items;
  std::set<int32_t> gone;
  for (size_t i = 0; i < held.size(); i += 2) {
    items.emplace_back(m_db, FUKURO_PERIODSCHEDULE, held[i]);
    gone.insert(held[i]);
  }
  for (int i = 1; i <= kMany / 2; ++i) items.emplace_back(m_db, FUKURO_PERIODSCHEDULE, 0x7FFF0000 + i);
  items.emplace_back(m_db, FUKURO_PERIODSCHEDULE, shorter);
  gone.insert(shorter);
  CTipIDList g = ListOf(items);
  const size_t looked = list.EntryLooks();
  EXPECT_EQ(list.Delete(&g), 0);
  const size_t looks = list.EntryLooks() - looked;
  std::vector<int32_t> left;
  for (int32_t id : before)
    if (gone.count(id) == 0) left.push_back(id);
  list.SearchCondition(T(2025, 12, 1), T(2027, 2, 28));
  EXPECT_EQ(Ids(list), left);
  // Each entry the window held looked at once or twice (its id read, moved when it stays), not once per
  // record listed: counted where the window holds its entries, however the removal walks.
  EXPECT_LE(looks, 2 * before.size());
}

// A far move of the window, and a change list of many records added (an import onto a full window), put the
// records they read among the entries held in one merge: each read and put in its place moved every entry
// behind it, the records read times the entries held.
TEST_F(Periods, AFarMoveAndAChangeListOfManyPutWhatTheyReadInOnce) {
  constexpr int kMany = 1000;
  // A window's worth held, and as many ending before it and as many an import adds, all starting before the
  // entries held so that each would go in front of them.
  auto put = [&](CPIMTime first, CPIMTime end, std::vector<int32_t>* ids) {
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
    for (int i = 0; i < kMany; ++i) {
      ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
      ASSERT_TRUE(m_obj.SetMemo("many"));
      ASSERT_TRUE(m_obj.SetStartTime(first.CalculateDate(i % 200), 1));
      ASSERT_TRUE(m_obj.SetEndTime(end, 1));
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id), KIT_OK);
      if (ids) ids->push_back(id);
    }
    ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  };
  put(T(2026, 4, 1), T(2026, 12, 31), nullptr);
  put(T(2025, 1, 1), T(2025, 9, 30), nullptr);
  CPIMPeriodScheduleData list;
  list.Create(&m_obj);
  ASSERT_EQ(list.DataInit(m_db, T(2026, 7, 15)), 1);
  const size_t held = Ids(list).size();
  ASSERT_GE(held, static_cast<size_t>(kMany));

  size_t looked = list.EntryLooks();
  list.SearchCondition(T(2025, 1, 1), T(2027, 2, 28));
  size_t looks = list.EntryLooks() - looked;
  const std::vector<int32_t> moved = Ids(list);
  ASSERT_EQ(moved.size(), held + kMany + 2);  // and the fixture's two before the window
  // A few looks at each entry held after the move (the merge compares and moves each), counted where the
  // window holds them, however the move is written.
  EXPECT_LE(looks, 10 * moved.size()) << "the records read were put in one by one";

  std::vector<int32_t> added;
  put(T(2025, 12, 1), T(2026, 1, 31), &added);
  std::vector<CChkItem> items;
  for (int32_t id : added) items.emplace_back(m_db, FUKURO_PERIODSCHEDULE, id);
  CTipIDList a = ListOf(items);
  looked = list.EntryLooks();
  EXPECT_EQ(list.Insert(&a), 0);
  looks = list.EntryLooks() - looked;
  std::vector<CScheduleEntry> all;
  for (int i = 0; i < list.GetSize(); ++i) all.push_back(*list[i]);
  EXPECT_EQ(all.size(), moved.size() + kMany);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& x, const auto& y) {
    return x.start < y.start || (x.start == y.start && x.end < y.end);
  }));
  EXPECT_LE(looks, 10 * all.size()) << "the records listed were put in one by one";
}

// A change list of many records finds the entries it names in one pass over
// the window, each taking its record's new text in its place.
TEST_F(Periods, AChangeListOfManyFindsItsEntriesInOnePassOverTheWindow) {
  constexpr int kMany = 2000;
  std::vector<int32_t> held;
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  for (int i = 0; i < kMany; ++i) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    ASSERT_TRUE(m_obj.SetMemo("many"));
    ASSERT_TRUE(m_obj.SetStartTime(T(2026, 4, 1 + i % 28), 1));
    ASSERT_TRUE(m_obj.SetEndTime(T(2026, 5, 1), 1));
    int32_t id = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id), KIT_OK);
    held.push_back(id);
  }
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  CPIMPeriodScheduleData list;
  list.Create(&m_obj);
  ASSERT_EQ(list.DataInit(m_db, T(2026, 7, 15)), 1);
  const std::vector<int32_t> before = Ids(list);

  std::vector<CChkItem> items;
  std::set<int32_t> changed;
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  for (size_t i = 0; i < held.size(); i += 2) {
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PERIODSCHEDULE, held[i]), KIT_OK);
    ASSERT_TRUE(m_obj.SetMemo("changed"));
    int32_t id = held[i];
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id), KIT_OK);
    items.emplace_back(m_db, FUKURO_PERIODSCHEDULE, held[i]);
    changed.insert(held[i]);
  }
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
  for (int i = 1; i <= kMany / 2; ++i) items.emplace_back(m_db, FUKURO_PERIODSCHEDULE, 0x7FFF0000 + i);
  CTipIDList c = ListOf(items);
  const size_t looked = list.EntryLooks();
  EXPECT_EQ(list.UpDate(&c), 0);
  const size_t looks = list.EntryLooks() - looked;
  list.SearchCondition(T(2025, 12, 1), T(2027, 2, 28));
  EXPECT_EQ(Ids(list), before);
  for (int32_t id : held) EXPECT_EQ(list[list.SearchData(id)]->memo, changed.count(id) ? "changed" : "many") << id;
  // Each entry the window held looked at once, and those listed once more to take their new text, not once
  // per record listed: counted where the window holds its entries, however the change list walks.
  EXPECT_LE(looks, 2 * before.size());
}

// The window read between events, one record a turn, holds what the read at once holds, in the same order; a
// change that comes in the middle of the walk starts it again, so the change is in it and nothing twice.
TEST_F(Periods, TheWindowReadBetweenEventsHoldsWhatTheReadAtOnceHolds) {
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  CPIMPeriodScheduleData atOnce, between;
  ASSERT_EQ(atOnce.Create(&reader), 1);
  ASSERT_EQ(between.Create(&reader), 1);
  ASSERT_EQ(atOnce.DataInit(m_db, T(2026, 7, 15)), 1);
  atOnce.SearchCondition(T(2025, 6, 1), T(2027, 2, 28));
  const std::vector<int32_t> expected = Ids(atOnce);
  ASSERT_THAT(expected, ElementsAre(early, Not(0), intoWindow, shorter, longer, lastDay));

  ASSERT_TRUE(between.BeginLoad(m_db, T(2025, 6, 1), T(2027, 2, 28)));
  int turns = 0;
  while (between.LoadOn(0) == 1) ++turns;
  EXPECT_FALSE(between.Loading());
  EXPECT_GE(turns, 6);
  EXPECT_EQ(between.GetWindowStart(), T(2025, 6, 1));
  EXPECT_EQ(between.GetWindowEnd(), T(2027, 2, 28, 23, 59, 59));
  EXPECT_EQ(Ids(between), expected);

  // A change list in the middle of the walk: a record added before the walk's place, another one gone.
  ASSERT_TRUE(between.BeginLoad(m_db, T(2025, 6, 1), T(2027, 2, 28)));
  for (int i = 0; i < 4; ++i) ASSERT_EQ(between.LoadOn(0), 1);
  const int32_t added = PutPeriod("added", T(2025, 6, 10), T(2025, 6, 12));
  std::vector<CChkItem> addedItems{{m_db, FUKURO_PERIODSCHEDULE, added}};
  CTipIDList a = ListOf(addedItems);
  EXPECT_EQ(between.Insert(&a), 0);
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_PERIODSCHEDULE, CSelectTips{static_cast<uint32_t>(shorter)}), KIT_OK);
  std::vector<CChkItem> goneItems{{m_db, FUKURO_PERIODSCHEDULE, shorter}};
  CTipIDList g = ListOf(goneItems);
  EXPECT_EQ(between.Delete(&g), 0);
  while (between.LoadOn(0) == 1) {
  }
  EXPECT_THAT(Ids(between), ElementsAre(added, early, Not(0), intoWindow, longer, lastDay));
}

// A read of the window that meets an I/O error at any statement, between events or at once, either holds
// the whole window or says that it could not read its folder; it used to end as a read of a part of the
// window, or of none of it, with nothing said.
TEST_F(Periods, AWindowReadThatCannotReadItsFolderSaysSo) {
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  CPIMPeriodScheduleData list;
  ASSERT_EQ(list.Create(&reader), 1);
  const CPIMTime from = T(2025, 6, 1), to = T(2027, 2, 28);
  const auto betweenEvents = [&] {
    if (!list.BeginLoad(m_db, from, to)) return list.ReadWindow(m_db, from, to);
    while (list.LoadOn(0) == 1) {
    }
    return 1;
  };
  const auto atOnce = [&] { return list.ReadWindow(m_db, from, to); };
  for (const auto& [name, read] : {std::pair<const char*, std::function<int()>>{"between events", betweenEvents},
                                   std::pair<const char*, std::function<int()>>{"at once", atOnce}}) {
    SCOPED_TRACE(name);
    SqlFaults::Clear();
    ASSERT_EQ(read(), 1);
    const int64_t statements = SqlFaults::Statements();
    EXPECT_FALSE(list.ReadFailed());
    const std::vector<int32_t> whole = Ids(list);
    ASSERT_EQ(whole.size(), 6u);
    int said = 0;
    for (int64_t n = 1; n <= statements; ++n) {
      SCOPED_TRACE(n);
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      const int answer = read();
      SqlFaults::Clear();
      if (list.ReadFailed()) {
        ++said;
      } else {
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(Ids(list), whole);
      }
    }
    EXPECT_GT(said, 0);
  }
}

// What a window list holds, entry by entry: id, days and text, ties of the same days by id.
using HeldEntry = std::tuple<int64_t, int64_t, int32_t, std::string>;
std::vector<HeldEntry> Contents(const CPIMPeriodScheduleData& list) {
  std::vector<HeldEntry> out;
  for (int i = 0; i < list.GetSize(); ++i)
    out.emplace_back(list[i]->start.GetTime(), list[i]->end.GetTime(), list[i]->tipID, list[i]->memo);
  std::sort(out.begin(), out.end());
  return out;
}

bool InStartEndOrder(const CPIMPeriodScheduleData& list) {
  for (int i = 1; i < list.GetSize(); ++i)
    if (list[i]->start < list[i - 1]->start || (list[i]->start == list[i - 1]->start && list[i]->end < list[i - 1]->end))
      return false;
  return true;
}

// The window of a list read afresh from the database, to hold another list against.
std::vector<HeldEntry> FreshWindow(CULDAObj& obj, int32_t db, CPIMTime from, CPIMTime to) {
  CPIMPeriodScheduleData fresh;
  fresh.Create(&obj);
  EXPECT_EQ(fresh.ReadWindow(db, from, to), 1);
  return Contents(fresh);
}

// The windows of 25 months around April 2026, a crowded March 2026 in them, moved as a year's jump moves
// them, back and ahead, and further.
class PeriodMoves : public RecordsDb {
 protected:
  // More than the engine reads as the candidates of a date filter (a few thousand), so that a walk by the
  // periods' ends goes through the folder's order.
  static constexpr int kCrowd = 6000;

  void SetUp() override {
    RecordsDb::SetUp();
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
    for (int i = 0; i < kCrowd; ++i) {
      ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
      ASSERT_TRUE(m_obj.SetMemo("crowd"));
      ASSERT_TRUE(m_obj.SetStartTime(T(2026, 3, 1 + i % 28), 1));
      ASSERT_TRUE(m_obj.SetEndTime(T(2026, 3, 1 + i % 28).CalculateDate(i % 3), 1));
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id), KIT_OK);
    }
    ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
    // Around the edges of every window below: the first and last days of the months, and across them.
    for (const CPIMTime& day : {T(2024, 3, 31), T(2024, 4, 1), T(2025, 3, 31), T(2025, 4, 1), T(2026, 4, 30),
                                T(2026, 5, 1), T(2027, 4, 30), T(2027, 5, 1), T(2028, 4, 30), T(2028, 5, 1)}) {
      PutPeriod("day", day, day);
      PutPeriod("two", day, day.CalculateDate(1));
    }
    PutPeriod("across all", T(2023, 1, 1), T(2029, 1, 1));
    PutPeriod("into the held", T(2024, 6, 1), T(2025, 6, 1));
    PutPeriod("out of the held", T(2027, 2, 1), T(2027, 9, 1));
    PutPeriod("long before", T(2020, 1, 1), T(2020, 2, 1));
  }

  // The list holding the window of April 2025 to April 2027, read whole.
  void ReadOld(CPIMPeriodScheduleData& list) {
    ASSERT_EQ(list.Create(&m_obj), 1);
    ASSERT_EQ(list.ReadWindow(m_db, T(2025, 4, 1), T(2027, 4, 30)), 1);
    ASSERT_FALSE(list.ReadFailed());
  }

  // Moves list between events, one record a turn; what the engine looked at meanwhile.
  uint64_t Move(CPIMPeriodScheduleData& list, CPIMTime from, CPIMTime to) {
    const uint64_t before = CULDAEngine::MembersLooked();
    EXPECT_TRUE(list.BeginMove(m_db, from, to));
    while (list.LoadOn(0) == 1) {
    }
    return CULDAEngine::MembersLooked() - before;
  }

  int32_t Redate(int32_t id, CPIMTime start, CPIMTime end, const std::string& memo) {
    EXPECT_EQ(m_obj.GetTip(m_db, FUKURO_PERIODSCHEDULE, id), KIT_OK);
    EXPECT_TRUE(m_obj.SetMemo(memo));
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    return Write(FUKURO_PERIODSCHEDULE);
  }

  // Three schedules whose days change: one within the window of ReadOld, one out of it, one into it from
  // beyond it. Put, and the list's window read again to hold the first two.
  struct CRedated {
    int32_t within = 0, leaving = 0, coming = 0;
  };
  CRedated PutRedated(CPIMPeriodScheduleData& list) {
    CRedated r;
    r.within = PutPeriod("within", T(2025, 8, 5), T(2025, 8, 6));
    r.leaving = PutPeriod("leaving", T(2025, 9, 5), T(2025, 9, 6));
    r.coming = PutPeriod("coming", T(2030, 1, 5), T(2030, 1, 6));
    EXPECT_EQ(list.ReadWindow(m_db, T(2025, 4, 1), T(2027, 4, 30)), 1);
    return r;
  }
  // Their new days written; the change list's items.
  std::vector<CChkItem> Redated(const CRedated& r) {
    Redate(r.within, T(2026, 12, 24), T(2026, 12, 26), "within");
    Redate(r.leaving, T(2032, 9, 5), T(2032, 9, 6), "leaving");
    Redate(r.coming, T(2026, 6, 5), T(2026, 6, 6), "coming");
    return {{m_db, FUKURO_PERIODSCHEDULE, r.within},
            {m_db, FUKURO_PERIODSCHEDULE, r.leaving},
            {m_db, FUKURO_PERIODSCHEDULE, r.coming}};
  }
};

// A move reads the months that come in and keeps those both windows share as they are: the list then holds
// what a fresh read of the new window holds, and the engine looked at none of the crowded month the move
// keeps (a fresh read walks all of it). A window with no month in common is read whole.
TEST_F(PeriodMoves, AMoveReadsOnlyTheMonthsThatComeIn) {
  struct CCase {
    const char* name;
    CPIMTime from, to;
    bool keepsCrowd;
  };
  const CCase cases[] = {
      {"a year back", T(2024, 4, 1), T(2026, 4, 30), true},
      {"a year ahead", T(2026, 4, 1), T(2028, 4, 30), false},
      {"a year each side", T(2024, 4, 1), T(2028, 4, 30), true},
      {"narrower", T(2025, 10, 1), T(2026, 10, 31), true},
      {"nothing in common", T(2029, 4, 1), T(2031, 4, 30), false},
      {"seven months ahead, the crowd kept", T(2025, 11, 1), T(2027, 11, 30), true},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPIMPeriodScheduleData list;
    ASSERT_NO_FATAL_FAILURE(ReadOld(list));
    const uint64_t looked = Move(list, c.from, c.to);
    EXPECT_FALSE(list.Loading());
    EXPECT_FALSE(list.ReadFailed());
    EXPECT_EQ(list.GetWindowStart(), T(c.from.GetYear(), c.from.GetMonth(), 1));
    EXPECT_EQ(list.GetWindowEnd(), T(c.to.GetYear(), c.to.GetMonth(), c.to.GetDay(), 23, 59, 59));
    EXPECT_EQ(Contents(list), FreshWindow(m_obj, m_db, c.from, c.to));
    EXPECT_TRUE(InStartEndOrder(list));
    if (c.keepsCrowd) {
      EXPECT_LT(looked, static_cast<uint64_t>(kCrowd) / 20);
    }
  }
}

// Change lists that come while a move reads: those of the months held reach them (a new text, new days
// within them, out of the window or into the months that come in, a record added or deleted), and the move
// reads the months that come in again from there, so that nothing is missed or held twice; a move set aside
// (a command reads meanwhile) keeps the months it held, and begins again from them. None of it reads the
// crowded month.
TEST_F(PeriodMoves, ChangeListsDuringAMoveReachTheMonthsHeld) {
  CPIMPeriodScheduleData list;
  ASSERT_NO_FATAL_FAILURE(ReadOld(list));
  const int32_t renamed = PutPeriod("renamed", T(2026, 1, 5), T(2026, 1, 6));
  const int32_t ahead = PutPeriod("into the new months", T(2025, 10, 5), T(2025, 10, 6));
  const int32_t gone = PutPeriod("gone", T(2025, 11, 5), T(2025, 11, 6));
  const CRedated redated = PutRedated(list);
  const CPIMTime from = T(2024, 4, 1), to = T(2028, 4, 30);

  const uint64_t before = CULDAEngine::MembersLooked();
  ASSERT_TRUE(list.BeginMove(m_db, from, to));
  ASSERT_EQ(list.LoadOn(0), 1);
  ASSERT_EQ(list.LoadOn(0), 1);
  std::vector<CChkItem> changedItems = Redated(redated);
  Redate(renamed, T(2026, 1, 5), T(2026, 1, 6), "new text");
  Redate(ahead, T(2027, 10, 5), T(2027, 10, 6), "into the new months");
  changedItems.emplace_back(m_db, FUKURO_PERIODSCHEDULE, renamed);
  changedItems.emplace_back(m_db, FUKURO_PERIODSCHEDULE, ahead);
  const int32_t addedHeld = PutPeriod("added, held", T(2026, 2, 2), T(2026, 2, 3));
  const int32_t addedNew = PutPeriod("added, new", T(2024, 8, 2), T(2024, 8, 3));
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_PERIODSCHEDULE, CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
  std::vector<CChkItem> addedItems{{m_db, FUKURO_PERIODSCHEDULE, addedHeld}, {m_db, FUKURO_PERIODSCHEDULE, addedNew}};
  std::vector<CChkItem> goneItems{{m_db, FUKURO_PERIODSCHEDULE, gone}};
  CTipIDList c = ListOf(changedItems), a = ListOf(addedItems), g = ListOf(goneItems);
  EXPECT_EQ(list.UpDate(&c), 0);
  EXPECT_TRUE(list.Loading()) << "the move goes on";
  ASSERT_EQ(list.LoadOn(0), 1);
  EXPECT_EQ(list.Insert(&a), 0);
  EXPECT_EQ(list.Delete(&g), 0);
  ASSERT_EQ(list.LoadOn(0), 1);
  // Set aside: the months held stay, whole.
  list.EndLoad();
  uint64_t looked = CULDAEngine::MembersLooked() - before;
  EXPECT_EQ(list.GetWindowStart(), T(2025, 4, 1));
  EXPECT_EQ(list.GetWindowEnd(), T(2027, 4, 30, 23, 59, 59));
  EXPECT_EQ(Contents(list), FreshWindow(m_obj, m_db, T(2025, 4, 1), T(2027, 4, 30)));
  looked += Move(list, from, to);
  EXPECT_LT(looked, static_cast<uint64_t>(kCrowd) / 20);
  EXPECT_FALSE(list.ReadFailed());
  EXPECT_EQ(Contents(list), FreshWindow(m_obj, m_db, from, to));
  EXPECT_TRUE(InStartEndOrder(list));
  EXPECT_EQ(list[list.SearchData(renamed)]->memo, "new text");
  EXPECT_LT(list.SearchData(redated.leaving), 0);
  EXPECT_GE(list.SearchData(redated.coming), 0);
}

// A changed record takes its new days in a window at rest too: it left the window, or came into it, or
// moved within it (it kept its old days and place: shown where it no longer was, or missing).
TEST_F(PeriodMoves, AChangedRecordTakesItsNewDays) {
  CPIMPeriodScheduleData list;
  ASSERT_NO_FATAL_FAILURE(ReadOld(list));
  const CRedated redated = PutRedated(list);
  std::vector<CChkItem> items = Redated(redated);
  CTipIDList c = ListOf(items);
  EXPECT_EQ(list.UpDate(&c), 0);
  EXPECT_EQ(Contents(list), FreshWindow(m_obj, m_db, T(2025, 4, 1), T(2027, 4, 30)));
  EXPECT_TRUE(InStartEndOrder(list));
}

// A move that meets an I/O error at any statement either holds what a fresh read of the new window holds
// or says that it could not read its folder.
TEST_F(PeriodMoves, AMoveThatCannotReadItsFolderSaysSo) {
  const CPIMTime from = T(2024, 4, 1), to = T(2028, 4, 30);
  const std::vector<HeldEntry> whole = FreshWindow(m_obj, m_db, from, to);
  CPIMPeriodScheduleData list;
  ASSERT_NO_FATAL_FAILURE(ReadOld(list));
  SqlFaults::Clear();
  Move(list, from, to);
  const int64_t statements = SqlFaults::Statements();
  ASSERT_EQ(Contents(list), whole);
  int said = 0;
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NO_FATAL_FAILURE(ReadOld(list));
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const bool begun = list.BeginMove(m_db, from, to);
    while (begun && list.LoadOn(0) == 1) {
    }
    SqlFaults::Clear();
    if (!begun) {
      EXPECT_EQ(list.GetWindowStart(), T(2025, 4, 1)) << "a move that did not begin changed nothing";
    } else if (list.ReadFailed()) {
      ++said;
    } else {
      EXPECT_EQ(Contents(list), whole);
    }
  }
  EXPECT_GT(said, 0);
}

class Anniversaries : public RecordsDb {
 protected:
  int32_t PutAnniversary(const std::string& memo, CPIMTime date, const std::string& rule) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ANNIVERSARY));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    if (date.GetTime() != 0) {
      EXPECT_TRUE(m_obj.SetDate(date));
    }
    if (!rule.empty()) {
      EXPECT_TRUE(m_obj.SetDayofWeek(rule));
    }
    return Write(FUKURO_ANNIVERSARY);
  }
};

TEST_F(Anniversaries, ADayGetsItsPeriodsThenItsFixedDateAndWeekdayRuleEntries) {
  const int32_t fixed = PutAnniversary("tenth of January", T(1980, 1, 10), "");
  const int32_t monday = PutAnniversary("second Monday", CPIMTime(), "010202");
  const int32_t tuesday = PutAnniversary("second Tuesday", CPIMTime(), "010203");
  const int32_t fifth = PutAnniversary("fifth Saturday", CPIMTime(), "010507");
  const int32_t period = PutPeriod("holidays", T(2000, 1, 8), T(2000, 1, 12));

  CPIMPeriodScheduleExData list;
  list.CreateUlda(&m_obj);
  ASSERT_EQ(list.ExDataInit(m_db, T(2000, 1, 10, 9, 30)), 1);  // a Monday of week 2
  std::vector<int32_t> ids;
  for (int i = 0; i < list.GetSize(); ++i) ids.push_back(list[i]->tipID);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), period);
  EXPECT_THAT(ids, Contains(fixed));
  EXPECT_THAT(ids, Contains(monday));
  EXPECT_THAT(ids, Not(Contains(tuesday)));
  const CScheduleEntry* e = list[list.SearchData(monday)];
  EXPECT_EQ(e->tipFlag, TIPFLAG_ANNIVERSARY);
  EXPECT_EQ(e->start, T(2000, 1, 10, 9, 30));
  EXPECT_EQ(e->startMode, 1);
  EXPECT_EQ(e->memo, "second Monday");

  ASSERT_EQ(list.ExDataInit(m_db, T(2000, 1, 29)), 1);  // a Saturday on the 29th: week 05
  EXPECT_GE(list.SearchData(fifth), 0);
}

// A day read between events, a record a turn, holds what the read at once holds, in the same order, the
// holidays after the period schedules; a change list in the middle of the walk starts it again, so that the
// change is in it and nothing comes twice.
TEST_F(Anniversaries, ADayReadBetweenEventsHoldsWhatTheReadAtOnceHolds) {
  PutAnniversary("tenth of January", T(1980, 1, 10), "");
  for (int i = 0; i < 6; ++i) PutPeriod("period " + std::to_string(i), T(2000, 1, 5 + i), T(2000, 1, 10 + i % 3));
  PutPeriod("before", T(2000, 1, 1), T(2000, 1, 9));
  PutPeriod("after", T(2000, 1, 11), T(2000, 1, 12));
  const auto ids = [](CPIMPeriodScheduleExData& list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list.GetSize(); ++i) out.push_back(list[i]->tipID);
    return out;
  };
  CPIMPeriodScheduleExData atOnce, between;
  atOnce.CreateUlda(&m_obj);
  between.CreateUlda(&m_obj);
  ASSERT_EQ(atOnce.ExDataInit(m_db, T(2000, 1, 10)), 1);
  const std::vector<int32_t> expected = ids(atOnce);
  ASSERT_GE(expected.size(), 7u);  // six periods, the anniversary and the database's own holidays

  ASSERT_TRUE(between.ExBeginLoad(m_db, T(2000, 1, 10)));
  int turns = 0;
  while (between.ExLoadOn(0) == 1) ++turns;
  EXPECT_FALSE(between.Loading());
  EXPECT_GE(turns, 6);
  EXPECT_EQ(ids(between), expected);
  EXPECT_EQ(between.ExLoadOn(0), 0);
  EXPECT_EQ(ids(between), expected) << "the holidays come once";

  ASSERT_TRUE(between.ExBeginLoad(m_db, T(2000, 1, 10)));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(between.ExLoadOn(0), 1);
  const int32_t added = PutPeriod("added", T(2000, 1, 2), T(2000, 1, 10));
  std::vector<CChkItem> items{{m_db, FUKURO_PERIODSCHEDULE, added}};
  CTipIDList changes = ListOf(items);
  EXPECT_EQ(between.Insert(&changes), 0);
  while (between.ExLoadOn(0) == 1) {
  }
  ASSERT_EQ(atOnce.ExDataInit(m_db, T(2000, 1, 10)), 1);
  EXPECT_EQ(ids(between), ids(atOnce));
  EXPECT_THAT(ids(between), Contains(added));
}

TEST_F(Anniversaries, ADatedHolidayStandsOnItsOwnYearsDayOnly) {
  int32_t dated[2] = {};
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_HOLIDAY));
    EXPECT_TRUE(m_obj.SetMemo("dated"));
    EXPECT_TRUE(m_obj.SetDate(T(2000 + k, 1, 10)));
    dated[k] = Write(FUKURO_ANNIVERSARY);
  }
  CPIMPeriodScheduleExData list;
  list.CreateUlda(&m_obj);
  ASSERT_EQ(list.ExDataInit(m_db, T(2000, 1, 10, 9, 30)), 1);
  ASSERT_GE(list.SearchData(dated[0]), 0);
  EXPECT_LT(list.SearchData(dated[1]), 0);
  const CScheduleEntry* e = list[list.SearchData(dated[0])];
  EXPECT_EQ(e->tipFlag, TIPFLAG_HOLIDAY);
  EXPECT_EQ(e->memo, "dated");
  EXPECT_EQ(e->start, T(2000, 1, 10, 9, 30));
}

}  // namespace
