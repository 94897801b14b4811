#pragma once
// Timing a record list window: its opening (TimeListOpen), one frame made
// and shown per iteration, until its first screen is drawn or, whole, until
// its last row is in (the rest of a large folder arrives between events);
// and what a person does in it while its rows still arrive
// (TimeListAction). The frame is deleted outside the timing. The rows the
// list holds go in the "rows" counter.
#include "CommandFrame.h"
#include "LoopGaps.h"
#include "PIMListCtrl.h"
#include "WinTypes.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWizard>

#include <algorithm>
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

// What is done right after the first screen is drawn, its rows still
// arriving:
//  - End, CtrlEnd: the key pressed in the list (which has the focus, on
//    its first row); timed until the list's last row is the current one.
//    The list is then read to its end, and the current row must still be
//    its last one.
//  - SelectAllExport: the frame's select-all command (Ctrl+A), then its
//    export of the selection; timed until the export wizard opens (it is
//    then cancelled), after the list waited for the rows still to come
//    under its box. Counter "selected": the records handed to the wizard.
//    With settled given, the wizard stays up until settled answers true
//    (what its first page reads between events is read; counter
//    "settled_ms"), the loop's gaps counted meanwhile ("up_gap_ms": the
//    longest of them until the wizard was up).
//  - ReadRestAtOnce: what End did before, for comparison: every row still
//    to come read in one call (FinishReading), then End.
//  - Nothing: the rows arriving as they do with no one at the keys, for
//    comparison; timed until the last row is in.
// Counter "longest_gap_ms": the longest the event loop went without a turn
// from the action until the last row was in (LoopGaps.h); "wizard_gap_ms":
// from then until the export wizard opened (the wizard's own work).
enum class EListAction { End, CtrlEnd, SelectAllExport, ReadRestAtOnce, Nothing };

struct CListCommands {
  UINT selectAll = 0;
  UINT exportSelection = 0;
};

inline void TimeListAction(benchmark::State& state, const std::function<CCommandFrame*()>& make,
                           const std::function<CPIMListCtrl*(CCommandFrame*)>& listOf, EListAction action,
                           CListCommands commands, const std::function<bool(QWizard*)>& settled = {}) {
  for (auto _ : state) {
    state.PauseTiming();
    CCommandFrame* frame = make();
    if (!frame) {
      state.SkipWithError("the list did not open");
      return;
    }
    frame->show();
    CPIMListCtrl* list = listOf(frame);
    QAbstractItemView* view = list->GetView();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 2));
    benchmark::DoNotOptimize(frame->grab());
    if (!list->IsReading()) {
      state.SkipWithError("the list was read whole before the first screen");
      delete frame;
      return;
    }
    state.ResumeTiming();

    CLoopGaps gaps;
    QElapsedTimer clock;
    double reachedMs = -1, settledMs = -1, upGapMs = -1;
    int selected = -1;
    const auto press = [view](Qt::KeyboardModifiers modifiers) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_End, modifiers);
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_End, modifiers);
      QApplication::sendEvent(view, &down);
      QApplication::sendEvent(view, &up);
    };
    QTimer wizardWatch;
    wizardWatch.setInterval(2);
    QObject::connect(&wizardWatch, &QTimer::timeout, [&] {
      auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
      if (!wizard) return;
      if (reachedMs < 0) {
        reachedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        upGapMs = gaps.LongestNowMs();
      }
      selected = 0;
      if (settled && !settled(wizard)) return;
      if (settled) settledMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      wizardWatch.stop();
      wizard->reject();
    });
    double listGapMs = -1;
    QObject::connect(list, &CPIMListCtrl::readingFinished, &wizardWatch, [&] {
      gaps.Stop();  // counts the gap that ends here
      listGapMs = gaps.LongestMs();
      gaps.Start();
    });
    gaps.Start();
    clock.start();
    QTimer::singleShot(0, [&] {
      switch (action) {
        case EListAction::End:
        case EListAction::CtrlEnd:
          press(action == EListAction::End ? Qt::NoModifier : Qt::ControlModifier);
          break;
        case EListAction::ReadRestAtOnce:
          list->FinishReading();
          press(Qt::NoModifier);
          break;
        case EListAction::SelectAllExport:
          wizardWatch.start();
          frame->RunCommand(commands.selectAll);
          frame->RunCommand(commands.exportSelection);
          break;
        case EListAction::Nothing:
          break;
      }
      if (action != EListAction::SelectAllExport && view->currentIndex().row() == list->GetItemCount() - 1)
        reachedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    {
      QEventLoop loop;
      QTimer check;
      check.setInterval(5);
      QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (action == EListAction::Nothing && !list->IsReading() && reachedMs < 0)
          reachedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!list->IsReading() && reachedMs >= 0) loop.quit();
      });
      check.start();
      loop.exec();
    }
    gaps.Stop();
    state.PauseTiming();
    const bool toEnd = action == EListAction::End || action == EListAction::CtrlEnd || action == EListAction::ReadRestAtOnce;
    if (toEnd && view->currentIndex().row() != list->GetItemCount() - 1)
      state.SkipWithError("the current row is not the last one");
    state.SetIterationTime(reachedMs / 1e3);
    state.counters["reached_ms"] = reachedMs;
    // The reading's end restarts the count: before it, the list's part.
    state.counters["longest_gap_ms"] = listGapMs >= 0 ? std::max(listGapMs, action == EListAction::SelectAllExport ? 0.0 : gaps.LongestMs()) : gaps.LongestMs();
    if (action == EListAction::SelectAllExport) state.counters["wizard_gap_ms"] = gaps.LongestMs();
    if (settledMs >= 0) {
      state.counters["settled_ms"] = settledMs;
      state.counters["up_gap_ms"] = upGapMs;  // the wizard's part before it was up
    }
    state.counters["rows"] = list->GetItemCount();
    if (selected >= 0) state.counters["selected"] = static_cast<double>(list->GetSelectedRowsRead().size());
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
