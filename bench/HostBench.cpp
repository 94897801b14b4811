// bench_host: the suite's start as its program makes it, on a database of
// 100,000 and of 1,000,000 schedules (ten a day from 2000-01-01, so most of
// them end after last week: the alarm service's rebuild looks at each of
// those), offscreen: the host, its database list, the main window shown and
// the alarm service started on the database, until the window's first paint
// (FirstPaint); then until the alarm service's rebuild of the database's
// alarm folder is done, with the event loop running (counter rebuild_ms),
// and the longest time between two turns of the event loop from the start
// to the end of the rebuild (longest_gap_ms).
//
// Targets: the first paint within 0.6 s whatever the data; a turn at least
// every 20 ms while the rebuild runs.
//
// The databases are written once into the benchmarks' cache folder
// (BenchCache.h) and reused by later runs.
#include "AlarmFrame.h"
#include "BenchCache.h"
#include "BenchMain.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostAlarm.h"
#include "HostMainWindow.h"
#include "KitDatabases.h"
#include "KitStatus.h"
#include "LoopGaps.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "ScheduleMix.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <string>

namespace {

bool FillSchedules(CULDAObj& obj, int32_t db, int size) { return FillScheduleMix(obj, db, size, false); }

CBenchCache& Cache() {
  static CBenchCache cache("host", {100000, 1000000});
  return cache;
}

// Notes the first paint of a window.
class CFirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && painted < 0) painted = clock.nsecsElapsed();
    return false;
  }
  QElapsedTimer clock;
  qint64 painted = -1;
};

void FirstPaint(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CFirstPaint watch;
    CLoopGaps gaps;
    watch.clock.start();
    gaps.Start();
    {
      CHost host;
      CKitDatabases databases;
      CHostMainWindow window(host, &databases, db);
      window.installEventFilter(&watch);
      window.show();
      CHostAlarm alarm(host, &window, {db});
      while (watch.painted < 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      state.SetIterationTime(static_cast<double>(watch.painted) / 1e9);
      while (alarm.Frame() && alarm.Frame()->IsRebuilding()) QApplication::processEvents();
      state.counters["rebuild_ms"] = static_cast<double>(watch.clock.nsecsElapsed()) / 1e6;
      gaps.Stop();
    }
    state.counters["longest_gap_ms"] = gaps.LongestMs();
    QApplication::processEvents();
  }
}

BENCHMARK(FirstPaint)->Arg(100000)->Arg(1000000)->ArgNames({"records"})->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Cache().Open(FillSchedules); }); }
