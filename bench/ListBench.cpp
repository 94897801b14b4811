// bench_list: the schedule list's reading at 100,000 and 1,000,000 entries,
// beside a plain read of the same records through the kit in the same run.
//
// FirstScreen: from asking for the list (a new database object, as a new
// window makes, and the list control given the schedule module's row
// source) until its first screen is drawn. WholeRead: from asking until the
// last row is in, with the event loop running between slices as in the
// window. PlainRead: a new database object reads the schedule folder from
// first to last (ReadTip) and takes from each record the fields a row shows
// (kind, secret, check, start, end, list memo, pending), without making any
// text or row of them.
//
// Writing a million entries takes a while, so the databases are written once
// into the benchmarks' cache folder (BenchCache.h) and reused by later runs.
// WholeRead also gives the process's resident memory with every row in
// (counter rss_mb).
#include "BenchCache.h"
#include "BenchMain.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "ScheduleMix.h"
#include "TamrelListData.h"
#include "TamrelRowSource.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowStyles.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Ten entries a day from 2000-01-01, every tenth a three-day period, a
// fifth of them checked; batches of 50,000 records.
bool FillSchedules(CULDAObj& obj, int32_t db, int size) { return FillScheduleMix(obj, db, size, true); }

CBenchCache& Databases() {
  static CBenchCache cache("list", {100000, 1000000});
  return cache;
}

// The process's resident memory, in megabytes.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The list as the schedule window makes it.
struct CScheduleList {
  CScheduleList() {
    list.Create(QRect(0, 0, 366, 213), &window, 111, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE);
    list.InsertColumn(0, "", 18);
    list.InsertColumn(1, "", 18);
    list.InsertColumn(2, "date", 130);
    list.InsertColumn(3, "memo", 200);
    window.resize(370, 260);
    window.show();
  }
  QWidget window;
  CPIMListCtrl list{117};
};

void FirstScreen(benchmark::State& state) {
  const int32_t db = Databases().Of(static_cast<int>(state.range(0)));
  CScheduleList shown;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    CULDAObj obj;
    obj.Init(nullptr);
    CTamrelListData data(obj, db);
    shown.list.SetRowSource(std::make_shared<CTamrelRowSource>(data, 2, 0, 1));
    benchmark::DoNotOptimize(shown.window.grab());
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["rows"] = shown.list.GetItemCount();
    shown.list.DeleteAllData();
  }
}

void WholeRead(benchmark::State& state) {
  const int32_t db = Databases().Of(static_cast<int>(state.range(0)));
  CScheduleList shown;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    CULDAObj obj;
    obj.Init(nullptr);
    CTamrelListData data(obj, db);
    QEventLoop loop;
    QObject::connect(&shown.list, &CPIMListCtrl::readingFinished, &loop, &QEventLoop::quit);
    shown.list.SetRowSource(std::make_shared<CTamrelRowSource>(data, 2, 0, 1));
    if (shown.list.IsReading()) loop.exec();
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["rows"] = shown.list.GetItemCount();
    state.counters["rss_mb"] = ResidentMb();  // every row in
    shown.list.DeleteAllData();
  }
}

void PlainRead(benchmark::State& state) {
  const int32_t db = Databases().Of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    CULDAObj obj;
    obj.Init(nullptr);
    int read = 0;
    {
      CFukuroScope open(obj, db, FUKURO_SCHEDULE);
      for (;;) {
        if (obj.ReadTip(db, FUKURO_SCHEDULE, 1) != KIT_OK) break;
        int32_t id = 0;
        if (!obj.GetTipID(&id) || id == 0) break;
        uint16_t kind = 0;
        int secret = 0, check = 0, pending = 0, startMode = 0, endMode = 0;
        CPIMTime start, end;
        std::string memo;
        obj.GetTipFlag(&kind);
        obj.GetSecret(&secret);
        obj.GetCheck(&check);
        obj.GetStartTime(start, &startMode);
        obj.GetEndTime(end, &endMode);
        obj.GetListMemo(memo);
        obj.GetPending(&pending);
        benchmark::DoNotOptimize(memo.data());
        ++read;
      }
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["rows"] = read;
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : Databases().Sizes()) b->Arg(size);
  b->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(FirstScreen)->Apply(Sizes)->Iterations(3);
BENCHMARK(WholeRead)->Apply(Sizes)->Iterations(1);
BENCHMARK(PlainRead)->Apply(Sizes)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Databases().Open(FillSchedules); }); }
