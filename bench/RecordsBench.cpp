// The typed record caches against the plain kit read of the same records
// (FukuroOpen, TipSearch, a ReadTip loop reading the fields the cache
// reads), in one run, on one database of 50,000 one-day schedules over three
// years (2024-2026, about 46 a day), 600 period schedules, 20,000 addresses
// and 5,000 memos written through the kit:
//   MonthWindow   CPIMDayScheduleMonthData::DataInit: the fifteen months
//                 around 2025-07-15 (about 21,000 records)
//   OneDay        CPIMDayScheduleData::DataInit for one day
//   AddressLoad   CPIMAddrData::DataInit: fifteen months of addresses
//   DayUpdate     CPIMDayScheduleMonthData::UpDate after one record changed
//                 day (two days read again), beside the full reload it
//                 spares (MonthWindow)
//   PeriodExtend  CPIMPeriodScheduleData::SearchCondition moving its window
//                 by one month, beside a fresh fifteen-month DataInit
// Everything lives in a temporary data folder (KORV_BENCH_DIR or /tmp)
// removed at the end.
#include "Fukuro.h"
#include "PIMAddrData.h"
#include "PIMDayScheduleData.h"
#include "PIMDayScheduleMonthData.h"
#include "PIMPeriodScheduleData.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSchedules = 50000;
constexpr int kPeriods = 600;
constexpr int kAddresses = 20000;
constexpr int kMemos = 5000;
// 1,096 days, 2024 being a leap year. Fill spreads each folder evenly over them with i * kDays /
// count: schedule 25,000 falls on day 548, which is 2025-07-02.
constexpr int kDays = 366 + 365 + 365;  // 2024-01-01 .. 2026-12-31

const CPIMTime kFirstDay(2024, 1, 1, 0, 0, 0);
// The middle of the fifteen months from December 2024 to February 2026, seven on either side of
// July. WindowFilter writes the same months out by hand, so the two have to change together.
const CPIMTime kAnchor(2025, 7, 15, 0, 0, 0);

// The database that the benchmarks share, with the temporary folder it lives in. A failed step of
// the constructor leaves ok false, and each benchmark checks that before it measures.
class CBenchDb {
 public:
  CBenchDb() {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-records-bench-XXXXXX";
    // mkdtemp writes the name it chose over the X's of pattern, which is why pattern is a writable
    // string.
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    // Both paths are set before obj.Init, so that the kit starts with the temporary folder in its
    // environment.
    setenv("KORVASTEL_DATA_DIR", (m_path + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (m_path + "/registry.ini").c_str(), 1);
    std::filesystem::create_directories(m_path + "/data");
    if (!obj.Init(nullptr)) return;
    std::string name = "bench";
    if (obj.Create(name, &db) != KIT_OK) return;
    ok = Fill();
  }
  ~CBenchDb() {
    // The kit is ended before its files are removed. The error code overload keeps a failed
    // removal from throwing out of the destructor.
    obj.End();
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }

  CULDAObj obj;
  int32_t db = 0;
  bool ok = false;
  int32_t someSchedule = 0;

 private:
  // Writes count records to one folder under a single lock: fill sets the fields in obj's buffer
  // for record i, then the put stores them. With keepEntryDay the put is PutTipNoEntryDay, used
  // for the two folders whose fill sets an entry day of its own.
  bool Batch(int32_t folder, int count, bool keepEntryDay, const std::function<bool(int)>& fill) {
    if (obj.FukuroLockOpen(db, folder) != KIT_OK) return false;
    for (int i = 0; i < count; ++i) {
      if (!fill(i)) return false;
      int32_t id = 0;
      const int32_t s = keepEntryDay ? obj.PutTipNoEntryDay(db, folder, &id) : obj.PutTip(db, folder, &id);
      if (s != KIT_OK) return false;
      // Keeps the id of the middle schedule, 25,000, for BM_DayUpdate_Cache to move. Its day,
      // 2025-07-02, lies well inside the window around kAnchor, so a move of three days stays
      // within it.
      if (folder == FUKURO_DAYSCHEDULE && i == kSchedules / 2) someSchedule = id;
    }
    return obj.FukuroClose(db, folder) == KIT_OK;
  }

  // The four batches run one after another, whatever the earlier ones gave, and their results are
  // joined at the end.
  bool Fill() {
    const bool days = Batch(FUKURO_DAYSCHEDULE, kSchedules, false, [&](int i) {
      const CPIMTime start = kFirstDay.CalculateDate(static_cast<long>(i) * kDays / kSchedules).CalculateHour(8 + i % 10);
      // The buffer is the same for every record, so the id is cleared before each one is filled.
      obj.SetTipID(0);
      return obj.SetTipFlag(TIPFLAG_DAYSCHEDULE) && obj.SetMemo("schedule " + std::to_string(i)) &&
             obj.SetStartTime(start, 2) && obj.SetEndTime(start.CalculateMinute(30), 2);
    });
    const bool periods = Batch(FUKURO_PERIODSCHEDULE, kPeriods, false, [&](int i) {
      const CPIMTime start = kFirstDay.CalculateDate(static_cast<long>(i) * kDays / kPeriods);
      obj.SetTipID(0);
      // Start plus three days: each period covers four days, counting both ends.
      return obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE) && obj.SetMemo("period " + std::to_string(i)) &&
             obj.SetStartTime(start, 1) && obj.SetEndTime(start.CalculateDate(3), 1);
    });
    const bool addresses = Batch(FUKURO_ADDRESS, kAddresses, true, [&](int i) {
      const CPIMTime entered = kFirstDay.CalculateDate(static_cast<long>(i) * kDays / kAddresses).CalculateHour(9);
      obj.SetTipID(0);
      return obj.SetTipFlag(TIPFLAG_ADDRESS) && obj.SetName("name " + std::to_string(i)) &&
             obj.SetNameYomi("yomi") && obj.SetEntryDay(entered);
    });
    const bool memos = Batch(FUKURO_MEMO, kMemos, true, [&](int i) {
      const CPIMTime entered = kFirstDay.CalculateDate(static_cast<long>(i) * kDays / kMemos).CalculateHour(10);
      obj.SetTipID(0);
      return obj.SetTipFlag(TIPFLAG_MEMO) && obj.SetMemo("memo " + std::to_string(i)) && obj.SetEntryDay(entered);
    });
    return days && periods && addresses && memos;
  }

  std::string m_path;
};

CBenchDb& Db() {
  // Built on the first call, which each benchmark makes ahead of its timed loop, so writing the
  // records is not measured. A run that only lists the benchmarks builds no database.
  static CBenchDb db;
  return db;
}

std::string Date8(const CPIMTime& t) { return t.Format("%Y%m%d"); }

// The plain read: the records of folder that filter picks, each read into the
// buffer with the fields a cache reads. The count read.
int64_t PlainRead(int32_t folder, const std::string& filter, bool schedule) {
  CBenchDb& b = Db();
  int64_t n = 0;
  if (b.obj.FukuroOpen(b.db, folder) != KIT_OK) return -1;
  b.obj.TipSearch(b.db, folder, filter.c_str(), 1);
  for (;;) {
    // The id is cleared before each read, so that an id still 0 afterwards ends the loop, as a
    // failed read does.
    b.obj.SetTipID(0);
    if (b.obj.ReadTip(b.db, folder, 1) != KIT_OK) break;
    int32_t id = 0;
    if (!b.obj.GetTipID(&id) || id == 0) break;
    // The values are overwritten and dropped; what counts is the cost of taking the fields out of
    // the buffer.
    CPIMTime when;
    int mode = 0, secret = 0;
    std::string text;
    b.obj.GetSecret(&secret);
    if (schedule) {
      b.obj.GetStartTime(when, &mode);
      b.obj.GetEndTime(when, &mode);
      b.obj.GetMemo(text);
    } else {
      b.obj.GetEntryDay(when);
      b.obj.GetDisplayString(text);
      b.obj.GetNameYomi(text);
    }
    ++n;
  }
  b.obj.FukuroClose(b.db, folder);
  return n;
}

std::string WindowFilter(const char* field, const char* op) {
  const CPIMTime from(2024, 12, 1, 0, 0, 0), to(2026, 2, 28, 23, 59, 59);
  // For TIME and ACSPeriodBegin this gives ((TIME ACSPeriodBegin ((>= "20241201") && (<=
  // "20260228235959")))). Date8 drops the time of day, so the end of the last day is added as
  // text.
  return std::string("((") + field + " " + op + " ((>= \"" + Date8(from) + "\") && (<= \"" + Date8(to) +
         "235959\"))))";
}

void BM_MonthWindow_Cache(benchmark::State& state) {
  if (!Db().ok) return state.SkipWithError("no database");
  for (auto _ : state) {
    // A new cache in each pass, so that no pass finds the records of the one before; making and
    // destroying it is part of the time.
    CPIMDayScheduleMonthData cache;
    cache.Create(&Db().obj);
    benchmark::DoNotOptimize(cache.DataInit(Db().db, kAnchor));
  }
}
void BM_MonthWindow_PlainRead(benchmark::State& state) {
  if (!Db().ok) return state.SkipWithError("no database");
  int64_t n = 0;
  for (auto _ : state) n = PlainRead(FUKURO_DAYSCHEDULE, WindowFilter("TIME", "ACSPeriodBegin"), true);
  // The count of the last pass. The window's 455 days at about 46 schedules a day come to some
  // 21,000; a -1 here means the folder did not open.
  state.counters["records"] = static_cast<double>(n);
}

void BM_OneDay_Cache(benchmark::State& state) {
  if (!Db().ok) return state.SkipWithError("no database");
  for (auto _ : state) {
    CPIMDayScheduleData list;
    list.Create(&Db().obj);
    list.DataInit(Db().db, kAnchor);
    benchmark::DoNotOptimize(list.GetSize());
  }
}
void BM_OneDay_PlainRead(benchmark::State& state) {
  if (!Db().ok) return state.SkipWithError("no database");
  // The same form as WindowFilter's, with both bounds on the day of kAnchor, which picks about 46
  // schedules.
  const std::string filter = "((TIME ACSPeriodBegin ((>= \"" + Date8(kAnchor) + "\") && (<= \"" + Date8(kAnchor) +
                             "235959\"))))";
  int64_t n = 0;
  for (auto _ : state) n = PlainRead(FUKURO_DAYSCHEDULE, filter, true);
  state.counters["records"] = static_cast<double>(n);
}

void BM_AddressLoad_Cache(benchmark::State& state) {
  if (!Db().ok) return state.SkipWithError("no database");
  for (auto _ : state) {
    CPIMAddrData cache;
    cache.Create(&Db().obj);
    benchmark::DoNotOptimize(cache.DataInit(Db().db, kAnchor));
  }
}
void BM_AddressLoad_PlainRead(benchmark::State& state) {
  if (!Db().ok) return state.SkipWithError("no database");
  int64_t n = 0;
  for (auto _ : state) n = PlainRead(FUKURO_ADDRESSBOOK, WindowFilter("TCDY", "ACSCtime"), false);
  state.counters["records"] = static_cast<double>(n);
}

// One schedule moves to another day and back, alternately; the cache hears
// of it through a one-item change list.
void BM_DayUpdate_Cache(benchmark::State& state) {
  CBenchDb& b = Db();
  if (!b.ok) return state.SkipWithError("no database");
  CPIMDayScheduleMonthData cache;
  cache.Create(&b.obj);
  // Filled once, outside the loop: each pass then updates this same cache, as a window kept open
  // would be.
  cache.DataInit(b.db, kAnchor);
  CChkItem item(b.db, FUKURO_DAYSCHEDULE, b.someSchedule);
  CTipIDList list;
  list.Add(&item);
  long flip = 0;
  for (auto _ : state) {
    // Moving the record is not timed, only the cache's UpDate after it.
    state.PauseTiming();
    // Reads the whole record into the buffer, so that the put below changes its times and keeps
    // its other fields.
    b.obj.GetTip(b.db, FUKURO_DAYSCHEDULE, b.someSchedule);
    CPIMTime start;
    int mode = 0;
    b.obj.GetStartTime(start, &mode);
    // Forward on even passes and back on odd ones: from 2025-07-02 to 07-05, then to 07-02 again.
    // The start comes from the stored record, so a further run goes on from where the last one
    // left it.
    const CPIMTime moved = start.CalculateDate(flip++ % 2 ? -3 : 3);
    b.obj.SetStartTime(moved, 2);
    b.obj.SetEndTime(moved.CalculateMinute(30), 2);
    b.obj.FukuroLockOpen(b.db, FUKURO_DAYSCHEDULE);
    int32_t id = 0;
    b.obj.PutTip(b.db, FUKURO_DAYSCHEDULE, &id);
    b.obj.FukuroClose(b.db, FUKURO_DAYSCHEDULE);
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.UpDate(&list));
  }
}

void BM_PeriodExtend_Cache(benchmark::State& state) {
  CBenchDb& b = Db();
  if (!b.ok) return state.SkipWithError("no database");
  for (auto _ : state) {
    state.PauseTiming();
    CPIMPeriodScheduleData list;
    list.Create(&b.obj);
    // Filled anew and untimed in each pass: on a list already extended, the search below would
    // have no month to add.
    list.DataInit(b.db, kAnchor);  // 2024-12 .. 2026-02
    state.ResumeTiming();
    list.SearchCondition(CPIMTime(2024, 12, 1, 0, 0, 0), CPIMTime(2026, 3, 31, 0, 0, 0));  // one month more
    benchmark::DoNotOptimize(list.GetSize());
  }
}
// The full load that BM_PeriodExtend_Cache is to be held against; here DataInit is inside the
// timing.
void BM_PeriodWindow_Cache(benchmark::State& state) {
  CBenchDb& b = Db();
  if (!b.ok) return state.SkipWithError("no database");
  for (auto _ : state) {
    CPIMPeriodScheduleData list;
    list.Create(&b.obj);
    benchmark::DoNotOptimize(list.DataInit(b.db, kAnchor));
  }
}

BENCHMARK(BM_MonthWindow_Cache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthWindow_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneDay_Cache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneDay_PlainRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddressLoad_Cache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressLoad_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayUpdate_Cache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodExtend_Cache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodWindow_Cache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Lives until main returns, so a Qt application object exists while the benchmarks run.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Initialize takes the flags it knows out of argv; what is left over, such as a mistyped flag,
  // ends the run with 1 before any database is written.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
