// bench_dragout: the files of a drag of many records, made before the drag
// starts. N memos (a line of text each; N = 100,000 and 1,000,000) of a
// list's selection handed to DragRecordsOut over a shown window (offscreen),
// with the suite's wait box at its own moment (half a second): the time to
// the box's first answer (its first turn, when it shows and the events are
// let through), the longest gap between two of its answers, and the time
// until the drag starts, the suite CSV file written whole. The drag itself
// is answered at once as cancelled (the file goes with it). Beside it, the
// same file written whole by the conversion with no box (BM_WholeFile), as
// the drag wrote it before, its first answer only at its end.
//
// The database is written once per run through the kit into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchKit.h"
#include "BenchMain.h"
#include "DragTempFiles.h"
#include "Fukuro.h"
#include "PIMDataObject.h"
#include "PIMDropSource.h"
#include "PIMListWaitBox.h"
#include "PelmarConv.h"
#include "RecordDragOut.h"
#include "RecordFill.h"
#include "TempFiles.h"
#include "TipFlag.h"
#include "TruvelProp.h"
#include "WorkSteps.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMost = 1000000;

class CBenchDb {
 public:
  CBenchDb() : m_kit("dragoutbench"), m_db(m_kit.Create("drag")) {
    const std::string text = "memo of a list, a line as a person writes it";
    const auto memo = [&text](CULDAObj& o, int i) {
      return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo(text + " " + std::to_string(i));
    };
    if (m_db && korvfill::FillRecords(m_kit.Obj(), m_db, FUKURO_MEMO, kMost, memo, &m_ids) != KIT_OK) m_db = 0;
  }
  CULDAObj& Obj() { return m_kit.Obj(); }
  int32_t Db() const { return m_db; }
  CSelectTips First(int n) const {
    CSelectTips ids;
    for (int i = 0; i < n && i < static_cast<int>(m_ids.size()); ++i) ids.Add(static_cast<uint32_t>(m_ids[static_cast<size_t>(i)]));
    return ids;
  }

 private:
  CBenchKit m_kit;
  int32_t m_db = 0;
  std::vector<int32_t> m_ids;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

void BM_DragFiles(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  using Ms = std::chrono::duration<double, std::milli>;
  if (!Db().Db()) return state.SkipWithError("no database");
  const CSelectTips ids = Db().First(static_cast<int>(state.range(0)));
  QWidget window;
  window.resize(400, 300);
  window.show();
  QApplication::processEvents();
  double boxMs = 0, gapMs = 0, startMs = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const Clock::time_point begun = Clock::now();
    Clock::time_point last{};
    SetWorkStepHook([&](CPIMListWaitBox*) {
      const Clock::time_point now = Clock::now();
      if (last == Clock::time_point{})
        boxMs = Ms(now - begun).count();
      else
        gapMs = std::max(gapMs, Ms(now - last).count());
      last = now;
    });
    CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
      startMs = Ms(Clock::now() - begun).count();
      for (const std::string& file : data->Files()) bytes = std::filesystem::file_size(file);
      return DROPEFFECT_NONE;
    });
    CDragTempFiles keeper;
    if (DragRecordsOut(&window, &Db().Obj(), Db().Db(), ids, 0, keeper) != 0) state.SkipWithError("no drag");
    SetWorkStepHook(nullptr);
    CPIMDropSource::SetDragRunner(nullptr);
  }
  state.counters["box_first_answer_ms"] = boxMs;
  state.counters["longest_answer_gap_ms"] = gapMs;
  state.counters["drag_start_ms"] = startMs;
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
}

// The same file written whole by the conversion, with no box and no asks:
// the work the drag did before its box, for the cost of the asking.
void BM_WholeFile(benchmark::State& state) {
  if (!Db().Db()) return state.SkipWithError("no database");
  const CSelectTips ids = Db().First(static_cast<int>(state.range(0)));
  TRUVELPROP settings;
  GetCommProp(&settings);
  for (auto _ : state) {
    CPelmarConv conv;
    std::string path;
    if (conv.WriteCSVDataToTempFile(nullptr, &Db().Obj(), &settings, Db().Db(), ids, path, 0) != 0)
      return state.SkipWithError("not written");
    state.PauseTiming();
    TempFiles::Remove(path);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_DragFiles)->Arg(100000)->Arg(kMost)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFile)->Arg(100000)->Arg(kMost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Db().Db() != 0; });
}
