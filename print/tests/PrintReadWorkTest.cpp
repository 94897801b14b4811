// What a date print reads, counted in records taken from the engine (never
// timed): a month or week page reads each record of its days once, however
// many of the days it covers, and only the entries a cell shows in whole;
// the anniversaries are read once a job; a plan chart of many months reads
// its plans once for the job, not once a page.
#include "KRVSPrint.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "RecordDb.h"
#include "RecordFill.h"
#include "TipFieldTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace {

using namespace printtest;

class PrintReadWork : public RecordDb {
 protected:
  // Period schedules over from .. to (whole days), one-day schedules on day,
  // and anniversaries that fall on none of the printed days.
  void FillPeriods(int n, CPIMTime from, CPIMTime to) {
    ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, n, [&](int i) {
      korvfill::CScheduleFields f;
      f.kind = TIPFLAG_PERIODSCHEDULE;
      f.start = from;
      f.end = to;
      f.timeMode = 1;
      f.memo = "period " + std::to_string(i) + "\r\nsecond line";
      return f;
    }), KIT_OK);
  }
  void FillDays(int n, CPIMTime day) {
    ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, n, [&](int i) {
      korvfill::CScheduleFields f;
      f.start = CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 8 + i % 10, 0, 0);
      f.memo = "day " + std::to_string(i);
      return f;
    }), KIT_OK);
  }
  void FillAnniversaries(int n) {
    ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_ANNIVERSARY, n, [](CULDAObj& o, int i) {
      return o.SetTipFlag(TIPFLAG_ANNIVERSARY) && o.SetMemo("anniversary " + std::to_string(i)) &&
             o.SetDate(CPIMTime(2000, 8, 1 + i % 28, 0, 0, 0));
    }), KIT_OK);
  }
  // The records the folders hold, those the database was seeded with too
  // (its holidays).
  uint64_t Held(std::initializer_list<int32_t> folders) {
    uint64_t held = 0;
    for (int32_t folder : folders) {
      int32_t n = 0;
      EXPECT_EQ(m_obj.GetFukuroSize(m_db, folder, &n), KIT_OK);
      held += static_cast<uint64_t>(n);
    }
    return held;
  }
  uint64_t HeldSchedules() { return Held({FUKURO_PERIODSCHEDULE, FUKURO_DAYSCHEDULE, FUKURO_ANNIVERSARY}); }
  // The records one print job takes from the engine.
  uint64_t Work(const std::function<int(CKRVSPrint&)>& print, int pages) {
    RecordingPrint job({9}, &m_obj, m_db, false);
    const uint64_t before = CTipFieldTable::LoadCount();
    EXPECT_EQ(print(job.print), CKRVSPrint::kPrinted);
    const uint64_t work = CTipFieldTable::LoadCount() - before;
    EXPECT_EQ(job.log.pages, pages);
    return work;
  }

  CFakeServices m_services;
};

// A month of period schedules that cover every day of it, a crowded day and
// anniversaries elsewhere in the year: the page reads each record once, and
// twice the records cost about twice the reads.
TEST_F(PrintReadWork, AMonthPageReadsEachRecordOnce) {
  const CPIMTime first = At(2026, 3, 1);
  auto month = [&](CKRVSPrint& p) { return p.PrintScheduleMonth(first, first); };
  uint64_t before = 0;
  for (int round = 0; round < 2; ++round) {
    FillPeriods(150, first, At(2026, 3, 31));
    FillDays(100, At(2026, 3, 12));
    FillAnniversaries(120);
    const uint64_t work = Work(month, 1);
    EXPECT_LE(work, HeldSchedules() + 10) << "round " << round;
    if (round == 1) { EXPECT_LE(work, before * 22 / 10); }
    before = work;
  }
}

// The week reads its one-day schedules and periods once, and the
// anniversaries once, not once for each of its days.
TEST_F(PrintReadWork, AWeekPageReadsEachRecordOnce) {
  const CPIMTime sunday = At(2026, 3, 1);
  FillPeriods(80, sunday, At(2026, 3, 7));
  FillDays(60, At(2026, 3, 4));
  FillAnniversaries(200);
  const uint64_t work = Work([&](CKRVSPrint& p) { return p.PrintScheduleWeek(sunday, sunday); }, 1);
  EXPECT_LE(work, HeldSchedules() + 10);
}

// A job of four month pages reads the anniversaries once.
TEST_F(PrintReadWork, AMonthJobReadsTheAnniversariesOnce) {
  FillAnniversaries(300);
  const uint64_t work =
      Work([](CKRVSPrint& p) { return p.PrintScheduleMonth(At(2026, 1, 1), At(2026, 4, 1)); }, 4);
  EXPECT_LE(work, HeldSchedules() + 10);
}

// Six months of a plan chart over many plans in one row read the plans once.
TEST_F(PrintReadWork, APlanChartJobReadsItsPlansOnce) {
  constexpr int kPlans = 250;
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_PLAN, kPlans, [](CULDAObj& o, int i) {
    return o.SetTipFlag(TIPFLAG_PLAN) && o.SetMemo("plan " + std::to_string(i)) &&
           o.SetStartTime(CPIMTime(2026, 1, 1 + i % 20, 0, 0, 0), 1) && o.SetEndTime(CPIMTime(2026, 6, 20, 0, 0, 0), 1) &&
           o.SetDisplayPosition(0) && o.SetParentPlanFukuro(0);
  }), KIT_OK);
  const uint64_t work = Work([](CKRVSPrint& p) { return p.PrintPlan(At(2026, 1, 1), At(2026, 6, 1)); }, 6);
  EXPECT_LE(work, Held({FUKURO_PLAN, FUKURO_MILESTONE}) + 10);
}

}  // namespace
