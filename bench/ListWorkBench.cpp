// bench_listwork: the record list window's own long work over a whole
// large list, and how long the window's thread goes without a turn while it
// runs. A memo folder of 100,000 (and of 1,000,000) text memos, none
// checked, listed by the memo list window (offscreen, 800 x 600), read to
// its end and scrolled to 60 % of its rows:
//
// Check/N: select all (Ctrl+A), then ﾁｪｯｸ設定 from the menu, until the
//   command has returned and the list's rows show the marks (the list read
//   again in place, its rows in); then ﾁｪｯｸ解除 the same way, which leaves
//   the memos as they were for the next run. Counters, for each of the two
//   (on_, off_): box_ms, from the command to the wait box's first turn;
//   after_box_gap_ms, the longest the event loop went without a turn from
//   the box's coming up to the work's end (what a 中止 or a paint waits
//   for once the box is up); longest_gap_ms, the longest from the command
//   on (the half second before the box included); done_ms.
//
// Reread/N: the list read again in place (表示 → 最新の情報に更新): the
//   rows shown stay until the new ones reach a screen past the top row,
//   then take their place. Counters: longest_gap_ms until the last row is
//   in, done_ms.
//
// The databases are written once into the benchmarks' cache folder
// (BenchCache.h) and reused by later runs.
#include "BenchCache.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "CommandFrame.h"
#include "KitStatus.h"
#include "MemoCommands.h"
#include "MemoFrames.h"
#include "MemoListView.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "RecordFill.h"
#include "ULDAObj.h"
#include "WorkSteps.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

namespace {

CBenchCache& Cache() {
  static CBenchCache cache("listwork", {100000, 1000000});
  return cache;
}

bool Fill(CULDAObj& obj, int32_t db, int size) {
  return korvfill::FillMemos(obj, db, size, [](int i) {
    korvfill::CMemoFields m;
    m.title = "title " + std::to_string(i);
    m.text = "memo text " + std::to_string(i) + "\r\nsecond line";
    return m;
  }) == KIT_OK;
}

// The event loop's turns from a command's start, the wait box's among
// them: a timer of no interval fires at every turn, and the box's own
// turns are heard through the work-step hook (WorkSteps.h).
class CTurns {
 public:
  CTurns() {
    m_timer.setInterval(0);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Turn(); });
  }
  void Start() {
    m_clock.start();
    m_last = 0;
    m_longest = m_afterBox = 0;
    m_box = -1;
    SetWorkStepHook([this](CPIMListWaitBox*) {
      if (m_box < 0) m_box = m_clock.nsecsElapsed();
      Turn();
    });
    m_timer.start();
  }
  void Stop() {
    Turn();
    m_timer.stop();
    SetWorkStepHook(nullptr);
    m_done = m_clock.nsecsElapsed();
  }
  static double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }
  double BoxMs() const { return m_box < 0 ? -1 : Ms(m_box); }
  double LongestMs() const { return Ms(m_longest); }
  double AfterBoxMs() const { return Ms(m_afterBox); }
  double DoneMs() const { return Ms(m_done); }

 private:
  void Turn() {
    const qint64 now = m_clock.nsecsElapsed();
    m_longest = std::max(m_longest, now - m_last);
    // A stretch counts once the box is up: it began at the box's first
    // turn or after it.
    if (m_box >= 0 && m_last >= m_box) m_afterBox = std::max(m_afterBox, now - m_last);
    m_last = now;
  }

  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_last = 0, m_longest = 0, m_afterBox = 0, m_box = -1, m_done = 0;
};

// The memo list opened on the database of size, read whole and scrolled to
// 60 % of its rows, its first row current.
CCommandFrame* OpenRead(benchmark::State& state) {
  UseBenchHost(Cache().Of(static_cast<int>(state.range(0))));
  CCommandFrame* frame = NewMemoListFrame();
  if (!frame) {
    state.SkipWithError("the memo list did not open");
    return nullptr;
  }
  frame->resize(800, 600);
  frame->show();
  CPIMListCtrl* list = MemoListViewOf(frame)->List();
  list->FinishReading();
  QApplication::processEvents();
  list->SetTopIndex(list->GetItemCount() * 6 / 10);
  QApplication::processEvents();
  return frame;
}

// Runs action from the event loop and turns the loop until done() holds
// after it returned.
void RunUntil(const std::function<void()>& action, const std::function<bool()>& done) {
  bool returned = false;
  QTimer::singleShot(0, [&] {
    action();
    returned = true;
  });
  QEventLoop loop;
  QTimer check;
  check.setInterval(5);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (returned && done()) loop.quit();
  });
  check.start();
  loop.exec();
}

// One command over the whole selection, timed with its turns.
void TimeCommand(benchmark::State& state, CCommandFrame* frame, CPIMListCtrl* list, UINT command, int check,
                 const char* prefix) {
  CTurns turns;
  turns.Start();
  // Done when the rows show the marks: the top row's, and the last row's,
  // once the list's reading (the list read again) has ended.
  const auto done = [&] {
    if (list->IsReading()) return false;
    const int n = list->GetItemCount();
    const int top = list->GetTopIndex();
    return n > 0 && list->GetData(top) && list->GetData(top)->m_check == check && list->GetData(n - 1)->m_check == check;
  };
  RunUntil([&] { frame->RunCommand(command); }, done);
  turns.Stop();
  const std::string p(prefix);
  state.counters[p + "box_ms"] = turns.BoxMs();
  state.counters[p + "after_box_gap_ms"] = turns.AfterBoxMs();
  state.counters[p + "longest_gap_ms"] = turns.LongestMs();
  state.counters[p + "done_ms"] = turns.DoneMs();
}

void Check(benchmark::State& state) {
  CCommandFrame* frame = OpenRead(state);
  if (!frame) return;
  CPIMListCtrl* list = MemoListViewOf(frame)->List();
  for (auto _ : state) {
    frame->RunCommand(MemoListCmd_SelectAll);
    TimeCommand(state, frame, list, MemoListCmd_CheckOn, 1, "on_");
    frame->RunCommand(MemoListCmd_SelectAll);
    TimeCommand(state, frame, list, MemoListCmd_CheckOff, 0, "off_");
  }
  state.counters["rows"] = list->GetItemCount();
  delete frame;
  QApplication::processEvents();
}

void Reread(benchmark::State& state) {
  CCommandFrame* frame = OpenRead(state);
  if (!frame) return;
  CPIMListCtrl* list = MemoListViewOf(frame)->List();
  for (auto _ : state) {
    CTurns turns;
    turns.Start();
    RunUntil([&] { frame->RunCommand(MemoListCmd_Refresh); }, [&] { return !list->IsReading(); });
    turns.Stop();
    state.counters["longest_gap_ms"] = turns.LongestMs();
    state.counters["done_ms"] = turns.DoneMs();
  }
  state.counters["rows"] = list->GetItemCount();
  delete frame;
  QApplication::processEvents();
}

BENCHMARK(Check)->Arg(100000)->Arg(1000000)->ArgNames({"n"})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Reread)->Arg(100000)->Arg(1000000)->ArgNames({"n"})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Cache().Open(Fill); }); }
