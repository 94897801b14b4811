// bench_host: the suite's start as its program makes it, on a database of
// 100,000 and of 1,000,000 schedules (ten a day from 2000-01-01, so most of
// them lie ahead), offscreen: the host, its database list, the main window
// shown and the alarm service started on the database, until the window's
// first paint (FirstPaint, the time measured); then, with the event loop
// running, until the alarm service has armed the database's alarms
// (counter armed_ms, from the start) and rebuilt its alarm folder
// (done_ms), and the longest time between two turns of the event loop from
// the first paint to the end of that work (gap_after_paint_ms).
//
// The databases carry alarms as the schedule window sets them (the record,
// then its reference in the alarm folder 0x3016): none, every 192nd, every
// 38th or every schedule that starts after the moment the database was
// written (about 4,700, 23,700 and 900,000 of a million; counter alarms).
//
// Targets: the first paint within 0.6 s whatever the data; no turn of the
// event loop waits more than 20 ms after it.
//
// The databases are written once into the benchmarks' cache folder
// (BenchCache.h) and reused by later runs. The same source builds against
// the tree before the alarm service armed between events, which arms before
// the paint: its armed_ms is then the paint's.
#include "AlarmFrame.h"
#include "BenchCache.h"
#include "BenchMain.h"
#include "Fukuro.h"
#include "Host.h"
#include "HostAlarm.h"
#include "HostMainWindow.h"
#include "KitDatabases.h"
#include "KitStatus.h"
#include "LoopGaps.h"
#include "ScheduleMix.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <string>
#include <vector>

namespace {

// A database of the cache is named by its size plus its alarm stride
// (below 1,000): 1000038 is a million schedules with every 38th future one
// carrying an alarm.
constexpr int kSizes[] = {100000, 1000000};
constexpr int kStrides[] = {0, 192, 38, 1};

std::vector<int> CacheKeys() {
  std::vector<int> keys;
  for (int size : kSizes)
    for (int stride : kStrides) keys.push_back(size + stride);
  return keys;
}

bool FillSchedules(CULDAObj& obj, int32_t db, int key) {
  const int stride = key % 1000;
  return FillScheduleMix(obj, db, key - stride, false, stride);
}

CBenchCache& Cache() {
  static CBenchCache cache("host-alarms", CacheKeys());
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

// Whether the service still arms between events (a tree without that arms
// before the paint).
template <class Frame>
bool Arming(Frame* frame) {
  if constexpr (requires { frame->IsArming(); })
    return frame->IsArming();
  else
    return false;
}

void FirstPaint(benchmark::State& state) {
  const int key = static_cast<int>(state.range(0) + state.range(1));
  const int32_t db = Cache().Of(key);
  int32_t alarms = 0;
  {
    CULDAObj look;
    if (look.Init(nullptr)) look.GetFukuroSize(db, FUKURO_ALARM, &alarms);
  }
  for (auto _ : state) {
    CFirstPaint watch;
    CLoopGaps gaps;
    watch.clock.start();
    {
      CHost host;
      CKitDatabases databases;
      CHostMainWindow window(host, &databases, db);
      window.installEventFilter(&watch);
      window.show();
      CHostAlarm alarm(host, &window, [&databases](std::vector<int32_t>* ids) { return databases.AllIds(ids); });
      while (watch.painted < 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      gaps.Start();
      state.SetIterationTime(static_cast<double>(watch.painted) / 1e9);
      CAlarmFrame* frame = alarm.Frame();
      double armed = static_cast<double>(watch.painted) / 1e6;
      bool wasArming = true;
      while (frame && (Arming(frame) || frame->IsRebuilding())) {
        QApplication::processEvents();
        if (wasArming && !Arming(frame)) {
          armed = static_cast<double>(watch.clock.nsecsElapsed()) / 1e6;
          wasArming = false;
        }
      }
      gaps.Stop();
      state.counters["armed_ms"] = armed;
      state.counters["done_ms"] = static_cast<double>(watch.clock.nsecsElapsed()) / 1e6;
      state.counters["held"] = frame && frame->FindDatabase(db) ? frame->FindDatabase(db)->alarms.size() : 0;
    }
    state.counters["gap_after_paint_ms"] = gaps.LongestMs();
    state.counters["alarms"] = alarms;
    QApplication::processEvents();
  }
}

// records, alarm stride (0: none).
BENCHMARK(FirstPaint)
    ->ArgsProduct({{100000, 1000000}, {0, 192, 38, 1}})
    ->ArgNames({"records", "every"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Cache().Open(FillSchedules); }); }
