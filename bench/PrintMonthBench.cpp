// bench_print_month: the date prints of a crowded month, and a plan chart
// of many plans in one row, through the print object onto a page image.
//
// The databases (kept in the bench cache, written once): 100,000 and
// 1,000,000 period schedules in March 2026, each over one to five days of
// it (memos of some 200 bytes, alarms on), beside 100,000 anniversaries
// (every tenth on a day of March); and 128,000 plans in display row 0 over
// fifteen years from 2020, each of five to forty-four days.
//
// MonthPrint/N, WeekPrint/N and PeriodMonthPrint/N print March (one page),
// its second week (one page) and its period chart (one page); the figure
// grows with the records of the month, not with their count times its
// days. PlanChart prints January to June of the plans (six pages): the
// plans are read once for the job, not once a page (per_page).
#include "BenchCache.h"
#include "BenchMain.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PageImageDevice.h"
#include "PrintDevice.h"
#include "PrintProgress.h"
#include "PrintProgressBox.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>


#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 1000000;
constexpr int kPlans = 128000;
constexpr int kPlanDb = 128;  // the cache's key of the plans' database
constexpr int kAnniversaries = 100000;
const CPIMTime kMarch(2026, 3, 1, 0, 0, 0);

CBenchCache& Cache() {
  static CBenchCache cache("print-month", {kSmall, kLarge, kPlanDb});
  return cache;
}

CULDAObj& Obj() {
  static CULDAObj obj;
  return obj;
}

std::string UserMemo(int i) {
  std::string text = Utf8ToCp932("打ち合わせ（第" + std::to_string(i) + "回）：");
  while (text.size() < 200) text += Utf8ToCp932("資料の確認と次回の予定、会議室の予約を忘れずに。");
  return text;
}

bool FillSchedulesDb(CULDAObj& obj, int32_t db, int n) {
  if (korvfill::FillSchedules(obj, db, FUKURO_PERIODSCHEDULE, n, [](int i) {
        korvfill::CScheduleFields f;
        f.kind = TIPFLAG_PERIODSCHEDULE;
        f.start = kMarch.CalculateDate(i % 27);
        f.end = f.start.CalculateDate(i % 5);
        f.timeMode = 1;
        f.memo = UserMemo(i);
        f.alarmTime = f.start;
        return f;
      }) != KIT_OK) {
    return false;
  }
  return korvfill::FillRecords(obj, db, FUKURO_ANNIVERSARY, kAnniversaries, [](CULDAObj& o, int i) {
           const int month = i % 10 == 0 ? 3 : 1 + (i % 12 == 2 ? 4 : i % 12);
           return o.SetTipFlag(TIPFLAG_ANNIVERSARY) && o.SetMemo(Utf8ToCp932("記念日") + std::to_string(i)) &&
                  o.SetDate(CPIMTime(2000, month, 1 + i % 28, 0, 0, 0));
         }) == KIT_OK;
}

bool FillPlansDb(CULDAObj& obj, int32_t db) {
  return korvfill::FillRecords(obj, db, FUKURO_PLAN, kPlans, [](CULDAObj& o, int i) {
           // Written in an order that is not the start order, as a file may hold them.
           const CPIMTime start = CPIMTime(2020, 1, 1, 0, 0, 0).CalculateDate((int64_t{i} * 7919) % 5475);
           return o.SetTipFlag(TIPFLAG_PLAN) && o.SetMemo(UserMemo(i).substr(0, 40)) && o.SetStartTime(start, 1) &&
                  o.SetEndTime(start.CalculateDate(5 + i % 40), 1) && o.SetDisplayPosition(0) &&
                  o.SetParentPlanFukuro(0);
         }) == KIT_OK;
}

bool Ready() {
  if (!Cache().Open([](CULDAObj& obj, int32_t db, int size) {
        return size == kPlanDb ? FillPlansDb(obj, db) : FillSchedulesDb(obj, db, size);
      })) {
    return false;
  }
  return Obj().Init(nullptr);
}


template <class Print>
void Pages(benchmark::State& state, int32_t db, Print print) {
  int pages = 0;
  for (auto _ : state) {
    CKRVSPrint job(nullptr, &Obj(), db, 0);
    job.SetDeviceFactory([&pages](int) { return std::make_unique<CPageImageDevice>(&pages); });
    if (print(job) != CKRVSPrint::kPrinted) state.SkipWithError("not printed");
  }
  state.counters["pages"] = pages;
  state.counters["per_page"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MonthPrint(benchmark::State& state) {
  Pages(state, Cache().Of(static_cast<int>(state.range(0))),
        [](CKRVSPrint& p) { return p.PrintScheduleMonth(kMarch, kMarch); });
}
void WeekPrint(benchmark::State& state) {
  const CPIMTime day = kMarch.CalculateDate(9);
  Pages(state, Cache().Of(static_cast<int>(state.range(0))), [&](CKRVSPrint& p) { return p.PrintScheduleWeek(day, day); });
}
void PeriodMonthPrint(benchmark::State& state) {
  Pages(state, Cache().Of(static_cast<int>(state.range(0))),
        [](CKRVSPrint& p) { return p.PrintSchedulePeriod(kMarch, kMarch, 1); });
}
void PlanChart(benchmark::State& state) {
  Pages(state, Cache().Of(kPlanDb),
        [](CKRVSPrint& p) { return p.PrintPlan(CPIMTime(2026, 1, 1, 0, 0, 0), CPIMTime(2026, 6, 1, 0, 0, 0)); });
}
void DayPrintAsks(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  const CPIMTime day = kMarch.CalculateDate(27);
  double boxMs = 0, longestGapMs = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Clock::time_point last{};
    const auto asked = [&] {
      const Clock::time_point now = Clock::now();
      if (last == Clock::time_point{}) {
        boxMs = std::chrono::duration<double, std::milli>(now - start).count();
      } else {
        longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
      }
      last = now;
    };
    SetPrintWorkHook(asked);
    // The day's rows are read before its first page: the job is stopped
    // there (its thousands of pages are bench_print's).
    SetPrintProgressHook([&](int) {
      asked();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<CPrintProgressBox*>(w)) box->StopButton()->click();
    });
    int pages = 0;
    CKRVSPrint job(nullptr, &Obj(), db, 0);
    job.SetDeviceFactory([&pages](int) { return std::make_unique<CPageImageDevice>(&pages); });
    const int printed = job.PrintScheduleDay(day, day);
    SetPrintWorkHook(nullptr);
    SetPrintProgressHook(nullptr);
    if (printed != CKRVSPrint::kCancelled) state.SkipWithError("not stopped at its first page");
  }
  state.counters["box_ms"] = boxMs;
  state.counters["longest_ask_gap_ms"] = longestGapMs;
}

BENCHMARK(MonthPrint)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WeekPrint)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeriodMonthPrint)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanChart)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DayPrintAsks)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Ready); }
