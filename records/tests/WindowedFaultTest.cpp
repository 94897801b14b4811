// The windowed day caches when a read of their window fails: a load or a move
// that meets an I/O error is not taken for a window held whole.
#include "PIMActData.h"
#include "PIMAddrData.h"
#include "PIMDayScheduleMonthData.h"
#include "PIMMemoData.h"
#include "RecordsTestDb.h"
#include "Sql.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace rectest;

// Every day of the month schedule cache's window as its GetData hands it out: "YYYYMMDD:id,id|text|text".
std::vector<std::string> DumpMonthDays(CPIMDayScheduleMonthData& cache) {
  std::vector<std::string> out;
  for (CPIMTime d = cache.GetWindowStart(); d <= cache.GetWindowEnd(); d = d.CalculateDate(1)) {
    std::vector<std::string> texts;
    std::vector<uint32_t> keys, secrets;
    long morning = 0, afternoon = 0;
    CDWordArray ids;
    if (cache.GetData(d, texts, keys, morning, afternoon, ids, secrets) != 1) continue;
    std::string line = d.Format("%Y%m%d") + ":";
    for (uint32_t id : ids) line += std::to_string(id) + ",";
    for (const std::string& t : texts) line += "|" + t;
    out.push_back(line);
  }
  return out;
}

class WindowedFaults : public RecordsDb {
 protected:
  void SetUp() override {
    RecordsDb::SetUp();
    // A record of each kind in every month of three years, two on some days.
    for (int i = 0; i < 36; ++i) {
      const CPIMTime day = T(2025 + i / 12, 1 + i % 12, 3 + i % 5, 9);
      const std::string text = "r" + std::to_string(i);
      for (int twice = 0; twice <= i % 2; ++twice) {
        PutMemo(text, day + CPIMTimeSpan(0, twice, 0, 0));
        PutAction(text, windowrange::DayStart(day));
        PutAddress(text, text, day + CPIMTimeSpan(0, twice, 0, 0));
        PutDay(text, day + CPIMTimeSpan(0, twice, 0, 0), 2, day + CPIMTimeSpan(0, twice + 1, 0, 0), 2);
      }
    }
  }

  // A load around January 2026, and a move from it a year on, each failing at every statement it runs in
  // turn: one that answers done holds what a fresh load holds; once the fault is gone, a move to the same
  // months (one the window then covers) holds what a fresh load holds.
  template <class Cache, class Dump>
  void Check(Dump dump) {
    const CPIMTime anchor = T(2026, 1, 15), movedFrom = T(2027, 1, 1), movedTo = T(2027, 1, 31);
    Cache atAnchor, moved;
    ASSERT_EQ(atAnchor.Create(&m_obj), 1);
    ASSERT_EQ(atAnchor.DataInit(m_db, anchor), 1);
    ASSERT_EQ(moved.Create(&m_obj), 1);
    ASSERT_EQ(moved.DataInit(m_db, movedFrom), 1);
    // What a fresh load holds (GetData hands each day out once: a cache is dumped once).
    struct CFresh {
      CPIMTime start, end;
      std::vector<std::string> days;
    };
    const CFresh freshAtAnchor{atAnchor.GetWindowStart(), atAnchor.GetWindowEnd(), dump(atAnchor)};
    const CFresh freshMoved{moved.GetWindowStart(), moved.GetWindowEnd(), dump(moved)};
    ASSERT_FALSE(freshAtAnchor.days.empty());
    const auto same = [&](Cache& cache, const CFresh& fresh) {
      EXPECT_EQ(cache.GetWindowStart(), fresh.start);
      EXPECT_EQ(cache.GetWindowEnd(), fresh.end);
      EXPECT_EQ(dump(cache), fresh.days);
    };
    struct CStep {
      const char* name;
      std::function<int(Cache&)> before, failing;
      CPIMTime againFrom, againTo;
      const CFresh* fresh;
    };
    const CStep steps[] = {
        {"a load", [](Cache&) { return 1; }, [&](Cache& c) { return c.DataInit(m_db, anchor); }, T(2026, 1, 1),
         T(2026, 1, 31), &freshAtAnchor},
        {"a move", [&](Cache& c) { return c.DataInit(m_db, anchor); },
         [&](Cache& c) { return c.DataAdd(movedFrom, movedTo); }, movedFrom, movedTo, &freshMoved},
    };
    for (const CStep& step : steps) {
      SCOPED_TRACE(step.name);
      Cache probe;
      probe.Create(&m_obj);
      ASSERT_EQ(step.before(probe), 1);
      SqlFaults::Clear();
      ASSERT_EQ(step.failing(probe), 1);
      const int64_t statements = SqlFaults::Statements();
      ASSERT_GT(statements, 0);
      bool failedAny = false;
      for (int64_t n = 1; n <= statements; ++n) {
        SCOPED_TRACE(n);
        Cache cache;
        cache.Create(&m_obj);
        ASSERT_EQ(step.before(cache), 1);
        SqlFaults::Clear();
        SqlFaults::FailStatement(n);
        const int done = step.failing(cache);
        SqlFaults::Clear();
        if (done == 1) {
          same(cache, *step.fresh);
        } else {
          failedAny = true;
        }
        EXPECT_EQ(cache.DataAdd(step.againFrom, step.againTo), 1);
        same(cache, *step.fresh);
      }
      EXPECT_TRUE(failedAny);
    }
  }

  // A change notice naming one record of a day that holds two, read again with each of its statements failing
  // in turn: the days held stay what a fresh load holds (a day is never dropped for a re-read that failed), a
  // failure is told once, and a window so told is read whole by the next move, even within the months it holds.
  template <class Cache, class Dump>
  void CheckNotice(int32_t changed, Dump dump) {
    const CPIMTime anchor = T(2026, 1, 15);
    Cache fresh;
    ASSERT_EQ(fresh.Create(&m_obj), 1);
    ASSERT_EQ(fresh.DataInit(m_db, anchor), 1);
    const std::vector<std::string> whole = dump(fresh);
    CChkItem item(m_db, 0, changed);
    CTipIDList list;
    list.Add(&item);
    bool failedAny = false;
    for (int64_t n = 1;; ++n) {
      SCOPED_TRACE(n);
      ASSERT_LT(n, 200) << "no end to the statements";
      Cache cache;
      cache.Create(&m_obj);
      ASSERT_EQ(cache.DataInit(m_db, anchor), 1);
      ASSERT_FALSE(cache.TakeReadFailure());
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      cache.UpDate(&list);
      const int64_t ran = SqlFaults::Statements();
      SqlFaults::Clear();
      const bool told = cache.TakeReadFailure();
      EXPECT_FALSE(cache.TakeReadFailure()) << "told once";
      failedAny = failedAny || told;
      EXPECT_EQ(dump(cache), whole);
      if (told) {
        EXPECT_EQ(cache.DataAdd(T(2026, 1, 1), T(2026, 1, 31)), 1);
        EXPECT_GT(SqlFaults::Statements(), 0) << "the next move reads the window again";
        SqlFaults::Clear();
        EXPECT_EQ(dump(cache), whole);
      }
      if (ran < n) break;
    }
    EXPECT_TRUE(failedAny);
  }
};

// (A read that failed half-way answered done, and a move that failed left the window claiming the months it
// had dropped: the next move within them read nothing, and their days showed no records.)
TEST_F(WindowedFaults, AFailedReadIsNotTakenForAWholeWindow) {
  {
    SCOPED_TRACE("memos");
    Check<CPIMMemoData>([](CPIMMemoData& c) { return DumpDays(c); });
  }
  {
    SCOPED_TRACE("actions");
    Check<CPIMActData>([](CPIMActData& c) { return DumpDays(c); });
  }
  {
    SCOPED_TRACE("addresses");
    Check<CPIMAddrData>([](CPIMAddrData& c) { return DumpDays(c); });
  }
  {
    SCOPED_TRACE("one-day schedules by month");
    Check<CPIMDayScheduleMonthData>(DumpMonthDays);
  }
}

// (A day's re-read after a change notice that failed was taken for a day without records: the day, with the
// records of it the change did not touch, left the window, and the window went on as whole.)
TEST_F(WindowedFaults, AChangesReReadThatFailsKeepsTheDayAndIsReadAgain) {
  const CPIMTime day = T(2026, 1, 20, 9), later = T(2026, 1, 20, 10);
  const int32_t memo = PutMemo("changed", day);
  PutMemo("untouched", later);
  const int32_t action = PutAction("changed", windowrange::DayStart(day));
  PutAction("untouched", windowrange::DayStart(day));
  const int32_t address = PutAddress("changed", "changed", day);
  PutAddress("untouched", "untouched", later);
  const int32_t schedule = PutDay("changed", day, 2, later, 2);
  PutDay("untouched", later, 2, later + CPIMTimeSpan(0, 1, 0, 0), 2);
  {
    SCOPED_TRACE("memos");
    CheckNotice<CPIMMemoData>(memo, [](CPIMMemoData& c) { return DumpDays(c); });
  }
  {
    SCOPED_TRACE("actions");
    CheckNotice<CPIMActData>(action, [](CPIMActData& c) { return DumpDays(c); });
  }
  {
    SCOPED_TRACE("addresses");
    CheckNotice<CPIMAddrData>(address, [](CPIMAddrData& c) { return DumpDays(c); });
  }
  {
    SCOPED_TRACE("one-day schedules by month");
    CheckNotice<CPIMDayScheduleMonthData>(schedule, DumpMonthDays);
  }
}

}  // namespace
