// bench_print: the one-day schedule print of a crowded day, page by page.
//
// DayPrint prints one day of the database through the print object, as the
// one-day window and the planning window do, onto a page image (the PDF's
// own writing is left out: it costs the same for every page); the
// database holds 7,000 period schedules on one day and 70,000 on another
// (alarms on, memos of some 200 bytes), written once, untimed. The figure
// to read is per_page, the time of the whole print over its pages: it must
// stay flat from 7,000 rows to 70,000, as a day's rows are read once, on its
// first page, and every further page draws its 25 rows from there.
//
// WeekPrint, MonthPrint and PeriodMonthPrint print the week, the month
// and the period schedules' month of each of those days: one or two pages
// whose time must grow with the records read, no faster (the lanes a period
// takes are decided against the lanes' own entries, not against every
// entry before it).
//
// LongMemoPages prints one text memo of 16,000 bytes (about 200 lines) as
// the memo window's detail print does; it is wrapped once, on its first
// page, not again for every line.
//
// MemoLoad reads the selection of a detail print of 100,002 memos, what the
// job does before its first page (and before its box can show);
// MemoDetailPrint prints 2,000 of them, one page each, for the time a page
// takes.
//
// The database is written through the kit into a temporary data folder
// (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchFolder.h"
#include "BenchMain.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "PIMPrintMemo.h"
#include "PIMTime.h"
#include "PageImageDevice.h"
#include "PrintDevice.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>


#include <memory>
#include <string>

namespace {

const CPIMTime kLightDay(2026, 2, 10, 0, 0, 0);
const CPIMTime kCrowdedDay(2026, 3, 20, 0, 0, 0);
constexpr int kLightRows = 7000;
constexpr int kCrowdedRows = 70000;
constexpr int kMemoBytes = 16000;
constexpr int kMemos = 100002;
constexpr int kPrintedMemos = 2000;

CBenchFolder& Folder() {
  static CBenchFolder folder("print");
  return folder;
}

struct CBenchDb {
  CULDAObj obj;
  int32_t db = 0;
  int32_t longMemo = 0;
  CSelectTips memos;
};

CBenchDb& Db() {
  static CBenchDb d;
  return d;
}

// A memo as users write them: Japanese text of about 200 bytes.
std::string UserMemo(int i) {
  std::string text = Utf8ToCp932("打ち合わせ（第" + std::to_string(i) + "回）：");
  while (text.size() < 200) text += Utf8ToCp932("資料の確認と次回の予定、会議室の予約を忘れずに。");
  return text;
}

bool Write() {
  Folder();
  CBenchDb& d = Db();
  if (!d.obj.Init(nullptr)) return false;
  std::string name = "print";
  if (d.obj.Create(name, &d.db) != KIT_OK) return false;
  auto periods = [&](const CPIMTime& day, int n) {
    return korvfill::FillSchedules(d.obj, d.db, FUKURO_PERIODSCHEDULE, n, [&](int i) {
      korvfill::CScheduleFields f;
      f.kind = TIPFLAG_PERIODSCHEDULE;
      f.start = day.CalculateDate(-(i % 5));
      f.end = day.CalculateDate(i % 3);
      f.timeMode = 1;
      f.memo = UserMemo(i);
      f.alarmTime = f.start;
      return f;
    });
  };
  if (periods(kLightDay, kLightRows) != KIT_OK || periods(kCrowdedDay, kCrowdedRows) != KIT_OK) return false;
  std::string memo;
  for (int line = 0; memo.size() < kMemoBytes; ++line) {
    memo += Utf8ToCp932("長いメモの" + std::to_string(line) + "行目：予定と連絡先、持ち物の一覧を書いておく。") + "\r\n";
  }
  std::vector<int32_t> ids;
  const int32_t status = korvfill::FillMemos(d.obj, d.db, 1, [&](int) {
    korvfill::CMemoFields f;
    f.text = memo;
    return f;
  }, &ids);
  if (status != KIT_OK || ids.empty()) return false;
  d.longMemo = ids.front();
  ids.clear();
  if (korvfill::FillMemos(d.obj, d.db, kMemos, [](int i) {
        korvfill::CMemoFields f;
        f.title = Utf8ToCp932("議事録 ") + std::to_string(i);
        f.text = UserMemo(i);
        return f;
      }, &ids) != KIT_OK) {
    return false;
  }
  for (int32_t id : ids) d.memos.Add(static_cast<uint32_t>(id));
  return true;
}


void Report(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void DayPrint(benchmark::State& state) {
  const CPIMTime day = state.range(0) == kCrowdedRows ? kCrowdedDay : kLightDay;
  int pages = 0;
  for (auto _ : state) {
    CKRVSPrint print(nullptr, &Db().obj, Db().db, 0);
    print.SetDeviceFactory([&pages](int) { return std::make_unique<CPageImageDevice>(&pages); });
    if (print.PrintScheduleDay(day, day) != CKRVSPrint::kPrinted) state.SkipWithError("the day was not printed");
  }
  Report(state, pages);
}
BENCHMARK(DayPrint)->Arg(kLightRows)->Arg(kCrowdedRows)->Iterations(1)->Unit(benchmark::kMillisecond);

template <class Print>
void DatePages(benchmark::State& state, Print print) {
  const CPIMTime day = state.range(0) == kCrowdedRows ? kCrowdedDay : kLightDay;
  int pages = 0;
  for (auto _ : state) {
    CKRVSPrint job(nullptr, &Db().obj, Db().db, 0);
    job.SetDeviceFactory([&pages](int) { return std::make_unique<CPageImageDevice>(&pages); });
    if (print(job, day) != CKRVSPrint::kPrinted) state.SkipWithError("not printed");
  }
  Report(state, pages);
}
void WeekPrint(benchmark::State& state) {
  DatePages(state, [](CKRVSPrint& p, const CPIMTime& d) { return p.PrintScheduleWeek(d, d); });
}
void MonthPrint(benchmark::State& state) {
  DatePages(state, [](CKRVSPrint& p, const CPIMTime& d) { return p.PrintScheduleMonth(d, d); });
}
void PeriodMonthPrint(benchmark::State& state) {
  DatePages(state, [](CKRVSPrint& p, const CPIMTime& d) { return p.PrintSchedulePeriod(d, d, 1); });
}
BENCHMARK(WeekPrint)->Arg(kLightRows)->Arg(kCrowdedRows)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthPrint)->Arg(kLightRows)->Arg(kCrowdedRows)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeriodMonthPrint)->Arg(kLightRows)->Arg(kCrowdedRows)->Iterations(1)->Unit(benchmark::kMillisecond);

void LongMemoPages(benchmark::State& state) {
  int pages = 0;
  const CSelectTips ids{static_cast<uint32_t>(Db().longMemo)};
  for (auto _ : state) {
    CKRVSPrint print(nullptr, &Db().obj, Db().db, 0);
    print.SetDeviceFactory([&pages](int) { return std::make_unique<CPageImageDevice>(&pages); });
    if (print.PrintMemo(&ids) != CKRVSPrint::kPrinted) state.SkipWithError("the memo was not printed");
  }
  Report(state, pages);
}
BENCHMARK(LongMemoPages)->Unit(benchmark::kMillisecond);

void MemoLoad(benchmark::State& state) {
  for (auto _ : state) {
    CPIMPrintMemo layout(nullptr);
    if (!layout.LoadMemos(&Db().obj, Db().db, Db().memos, 1)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(layout.GetLoadedCount());
  }
  state.counters["memos"] = Db().memos.GetSize();
}
BENCHMARK(MemoLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void MemoDetailPrint(benchmark::State& state) {
  CSelectTips ids;
  for (int i = 0; i < kPrintedMemos; ++i) ids.Add(Db().memos[i]);
  int pages = 0;
  for (auto _ : state) {
    CKRVSPrint print(nullptr, &Db().obj, Db().db, 0);
    print.SetDeviceFactory([&pages](int) { return std::make_unique<CPageImageDevice>(&pages); });
    if (print.PrintMemo(&ids) != CKRVSPrint::kPrinted) state.SkipWithError("not printed");
  }
  Report(state, pages);
}
BENCHMARK(MemoDetailPrint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Write); }
