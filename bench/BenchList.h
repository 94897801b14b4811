#pragma once
// Timing a record list window's opening: one frame made and shown per
// iteration, until its first screen is drawn or, whole, until its last row
// is in (the rest of a large folder arrives between events); the frame is
// deleted outside the timing. The rows the list holds go in the "rows"
// counter.
#include "CommandFrame.h"
#include "PIMListCtrl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>

#include <functional>

inline void TimeListOpen(benchmark::State& state, const std::function<CCommandFrame*()>& make,
                         const std::function<CPIMListCtrl*(CCommandFrame*)>& listOf, bool whole,
                         const char* notOpened) {
  for (auto _ : state) {
    CCommandFrame* frame = make();
    if (!frame) {
      state.SkipWithError(notOpened);
      return;
    }
    frame->show();
    CPIMListCtrl* list = listOf(frame);
    if (whole) {
      QEventLoop loop;
      QObject::connect(list, &CPIMListCtrl::readingFinished, &loop, &QEventLoop::quit);
      if (list->IsReading()) loop.exec();
    } else {
      benchmark::DoNotOptimize(frame->grab());
    }
    state.counters["rows"] = list->GetItemCount();
    state.PauseTiming();
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
