#pragma once
// What the planning benchmarks share: the planning window opened as from
// the host and timed from the start, the windows closed so far let go, and
// the process's heap and memory figures.
#include "LoopGaps.h"
#include "PlanerMainFrame.h"
#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <malloc.h>

namespace planningbench {

// Heap in use (what the process's allocations hold), in MB.
inline double HeapInUseMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Lets the windows closed so far go (deleteLater waits for an event loop, which a benchmark outside one never
// reaches by processEvents alone).
inline void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// One opening of the planning window: the heap before it, the event loop's turns and the clock from its
// start, and the window made as the host opens it and shown up to its first painted frame (null, the
// benchmark stopped with the reason, when it does not open).
struct CPlanerOpening {
  explicit CPlanerOpening(benchmark::State& state) : heapBefore(HeapInUseMb()) {
    gaps.Start();
    clock.start();
    frame = dynamic_cast<CMainFrame*>(NewPlanerFrame());
    if (!frame) {
      state.SkipWithError("the window did not open");
      return;
    }
    frame->show();
    QApplication::processEvents();
  }
  double Ms() const { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

  double heapBefore;
  CLoopGaps gaps;
  QElapsedTimer clock;
  QPointer<CMainFrame> frame;
};

}  // namespace planningbench
