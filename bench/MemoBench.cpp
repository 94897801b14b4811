// bench_memo: opening the memo list. A memo folder of 100,000 (and of
// 1,000,000) memos of mixed kinds (a tenth secret, half checked) listed by the memo list window
// (offscreen) under the "all" filter with secret mode 1: until its first
// screen is drawn, and until its last row is in, beside the plain loop that
// reads the same records and fields through the kit alone (ReadTip,
// GetTipFlag, GetSecret, GetCheck, GetEntryDay, GetDisplayString). The whole
// read should stay within 3x of that.
//
// Keys/...: the memo list window, right after its first screen, while its
// rows still arrive: End, Ctrl+End, and Ctrl+A then the export of the
// selection, each with the event loop's longest gap until the last row is
// in; ReadRestAtOnce is what End did before (BenchList.h).
//
// The databases are written once into the benchmarks' cache folder
// (BenchCache.h) and reused by later runs.
#include "BenchCache.h"
#include "BenchHost.h"
#include "BenchList.h"
#include "BenchMain.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MemoCommands.h"
#include "MemoFrames.h"
#include "MemoListView.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

bool FillMemos(CULDAObj& obj, int32_t db, int size) {
  const uint16_t kinds[] = {0x501, 0x501, 0x501, 0x505, 0x502, 0x503, 0x504, 0x506};
  return korvfill::FillMemos(obj, db, size, [&kinds](int i) {
    korvfill::CMemoFields m;
    m.kind = kinds[i % 8];
    m.title = i % 3 ? "title " + std::to_string(i) : std::string();
    m.text = "memo text " + std::to_string(i) + "\r\nsecond line";
    m.secret = i % 10 == 0 ? 1 : 0;
    m.check = i % 2;
    if (i % 2) m.checkDate = CPIMTime(2030, 1, 1 + i % 28, 0, 0, 0);
    return m;
  }) == KIT_OK;
}

CBenchCache& Cache() {
  static CBenchCache cache("memo", {100000, 1000000});
  return cache;
}

// Opens the list; whole: until its last row is in, else until its first
// screen is drawn.
void OpenList(benchmark::State& state, bool whole) {
  UseBenchHost(Cache().Of(static_cast<int>(state.range(0))), {.secretMode = 1});
  TimeListOpen(state, NewMemoListFrame, [](CCommandFrame* frame) { return MemoListViewOf(frame)->List(); }, whole,
               "the memo list did not open");
}

void BM_MemoListFirstScreen(benchmark::State& state) { OpenList(state, false); }
void BM_MemoListOpen(benchmark::State& state) { OpenList(state, true); }

// The same records and fields through the kit alone.
void BM_KitReadMemos(benchmark::State& state) {
  CULDAObj obj;
  obj.Init(nullptr);
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int32_t n = 0;
    obj.GetFukuroSize(db, FUKURO_MEMO, &n);
    CFukuroScope open(obj, db, FUKURO_MEMO);
    int32_t at = 0;
    obj.FukuroSeek(db, FUKURO_MEMO, 0, 0, &at);
    int rows = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (obj.ReadTip(db, FUKURO_MEMO, 1) != KIT_OK) break;
      int32_t id = 0;
      obj.GetTipID(&id);
      uint16_t kind = 0;
      obj.GetTipFlag(&kind);
      int secret = 0, check = 0;
      obj.GetSecret(&secret);
      if (secret == 1) continue;
      obj.GetCheck(&check);
      CPIMTime entry;
      obj.GetEntryDay(entry);
      std::string text;
      obj.GetDisplayString(text);
      benchmark::DoNotOptimize(text);
      ++rows;
    }
    state.counters["rows"] = rows;
  }
}

// The plain kit doing what End does while the rows arrive: a database
// object of its own, the memo folder opened, positioned a screen (128
// records) before its end and those records read with the fields a row
// shows. The list's own objects stay meanwhile (one here), as in the window.
void BM_KitLastScreen(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  CULDAObj list;
  list.Init(nullptr);
  for (auto _ : state) {
    CULDAObj obj;
    obj.Init(nullptr);
    CFukuroScope open(obj, db, FUKURO_MEMO);
    int32_t n = 0, at = 0;
    obj.GetFukuroSize(db, FUKURO_MEMO, &n);
    obj.FukuroSeek(db, FUKURO_MEMO, n - 128, 0, &at);
    int rows = 0;
    for (int i = 0; i < 128 && obj.ReadTip(db, FUKURO_MEMO, 1) == KIT_OK; ++i) {
      int secret = 0;
      obj.GetSecret(&secret);
      std::string text;
      obj.GetDisplayString(text);
      benchmark::DoNotOptimize(text);
      ++rows;
    }
    state.counters["rows"] = rows;
  }
}

void Keys(benchmark::State& state, EListAction action) {
  UseBenchHost(Cache().Of(static_cast<int>(state.range(0))), {.secretMode = 1});
  TimeListAction(state, NewMemoListFrame, [](CCommandFrame* frame) { return MemoListViewOf(frame)->List(); }, action,
                 {MemoListCmd_SelectAll, MemoListCmd_ExportSelection});
}

BENCHMARK_CAPTURE(Keys, End, EListAction::End)->Arg(100000)->Arg(1000000)->ArgNames({"records"})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(Keys, CtrlEnd, EListAction::CtrlEnd)->Arg(100000)->Arg(1000000)->ArgNames({"records"})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(Keys, SelectAllExport, EListAction::SelectAllExport)->Arg(100000)->Arg(1000000)
    ->ArgNames({"records"})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(Keys, ReadRestAtOnce, EListAction::ReadRestAtOnce)->Arg(100000)->Arg(1000000)
    ->ArgNames({"records"})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(Keys, Nothing, EListAction::Nothing)->Arg(100000)->Arg(1000000)->ArgNames({"records"})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_MemoListFirstScreen)->Arg(100000)->Arg(1000000)->ArgNames({"records"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoListOpen)->Arg(100000)->Arg(1000000)->ArgNames({"records"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadMemos)->Arg(100000)->Arg(1000000)->ArgNames({"records"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitLastScreen)->Arg(100000)->Arg(1000000)->ArgNames({"records"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Cache().Open(FillMemos); });
}
