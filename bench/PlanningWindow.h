#pragma once
// What the planning benchmarks share: the planning window opened as from
// the host and timed from the start, the windows closed so far let go, and
// the process's heap and memory figures.
#include "BenchHost.h"
#include "LoopGaps.h"
#include "PIMTime.h"
#include "PlanMDIFrame.h"
#include "PlanerCommands.h"
#include "PlanerMainFrame.h"
#include "ProcessMemory.h"
#include "QuenbyApp.h"
#include "ULDAEngine.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <iterator>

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

// The planning window opened from the host on db at day (1200 x 800) and read: every page's reads in, the
// event loop turned once more. Null (the benchmark stopped with the reason) when it does not open. *gapMs
// (when given): the longest the event loop waited meanwhile.
inline QPointer<CMainFrame> OpenAndRead(benchmark::State& state, int32_t db, const CPIMTime& day,
                                        double* gapMs = nullptr) {
  UseBenchHost(db, {.windowWidth = 1200, .windowHeight = 800});
  GetPartsApp()->SetCurrentDate(day);
  DeleteClosedWindows();
  CPlanerOpening opening(state);
  const QPointer<CMainFrame> frame = opening.frame;
  while (frame && frame->PlanPane()->Loading()) QApplication::processEvents();
  QApplication::processEvents();
  opening.gaps.Stop();
  if (gapMs) *gapMs = opening.gaps.LongestMs();
  return frame;
}

// The year's jump as the YearJump benchmarks time it, in a window opened and read: 表示 → １年前へジャンプ twice,
// then １年先へジャンプ twice, each until the pane's reads are in and paint (the rows looked at) has painted
// them. Each Run is one iteration; the figures are the longest of the iterations: each jump, the four
// together, the longest the event loop waited meanwhile (the commands included), and the records the
// engine looked at in the four and in each.
class CYearJumps {
 public:
  void Run(CMainFrame* frame, const std::function<void()>& paint) {
    const uint64_t before = CULDAEngine::MembersLooked();
    QElapsedTimer clock;
    clock.start();
    CLoopGaps gaps;
    gaps.Start();
    const UINT commands[] = {PlanerCmd_PlanYearBack, PlanerCmd_PlanYearBack, PlanerCmd_PlanYearAhead,
                             PlanerCmd_PlanYearAhead};
    for (size_t i = 0; i < std::size(commands); ++i) {
      QElapsedTimer one;
      one.start();
      const uint64_t lookedBefore = CULDAEngine::MembersLooked();
      frame->OnCommand(commands[i]);
      while (frame->PlanPane()->Loading()) QApplication::processEvents();
      paint();
      m_each[i] = std::max(m_each[i], Ms(one));
      m_lookedEach[i] = std::max(m_lookedEach[i], CULDAEngine::MembersLooked() - lookedBefore);
    }
    gaps.Stop();
    m_all = std::max(m_all, Ms(clock));
    m_gap = std::max(m_gap, gaps.LongestMs());
    m_looked = std::max(m_looked, CULDAEngine::MembersLooked() - before);
  }
  void Report(benchmark::State& state) const {
    state.counters["back1_ms"] = m_each[0];
    state.counters["back2_ms"] = m_each[1];
    state.counters["ahead1_ms"] = m_each[2];
    state.counters["ahead2_ms"] = m_each[3];
    state.counters["all_ms"] = m_all;
    state.counters["longest_gap_ms"] = m_gap;
    state.counters["looked_k"] = static_cast<double>(m_looked) / 1000.0;
    const char* names[] = {"back1_looked_k", "back2_looked_k", "ahead1_looked_k", "ahead2_looked_k"};
    for (size_t i = 0; i < std::size(names); ++i)
      state.counters[names[i]] = static_cast<double>(m_lookedEach[i]) / 1000.0;
  }

 private:
  static double Ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }
  double m_each[4] = {};
  uint64_t m_lookedEach[4] = {};
  double m_all = 0, m_gap = 0;
  uint64_t m_looked = 0;
};

}  // namespace planningbench
