// bench_action: the action list on 100,000 action items in the due-date
// order (sort mode 2), beside the same work done through the kit alone; its
// opening and the plain read also on 1,000,000 items.
//
//   ActionListOpen   the list window made and shown (offscreen) with its
//                    first screen of rows; the rest arrives between events
//   KitReadRows      the plain loop: every record of the folder in stored
//                    order with ReadTip, GetTipFlag, GetSecret, GetCheck,
//                    GetPriority, GetListMemo and GetLimitDay
//   CheckClick       one check-box click on the open list: lock, write, and
//                    the notice's reload up to its first screen
//   KitWriteAndRead  the same write through the kit, then KitReadRows' loop
//   SortChange       a sort change on the open list (FukuroSort, and the
//                    reload up to its first screen)
//   KitSortAndRead   FukuroSort through the kit, then KitReadRows' loop
//
// Targets: each window figure within 3x of its kit figure.
//
// The databases are written once into the benchmarks' cache folder
// (BenchCache.h) and reused by later runs.
#include "BenchCache.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "CommandFrame.h"
#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelListView.h"
#include "DovrelRules.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "SortCnd.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

namespace {

bool FillActions(CULDAObj& obj, int32_t db, int size) {
  const int32_t written = korvfill::FillActions(obj, db, size, [](int i) {
    korvfill::CActionFields a;
    a.memo = "action item " + std::to_string(i);
    a.priority = 1 + i % 4;
    a.done = i % 5 == 0 ? 1 : 0;
    a.start = CPIMTime(2025, 1, 1, 0, 0, 0);
    a.due = CPIMTime(2025, 1 + i % 12, 1 + i % 28, 0, 0, 0);
    return a;
  });
  const SortCnd cnd = SortCndOfMode(2);
  return written == KIT_OK && obj.FukuroSort(db, FUKURO_ACTION, &cnd) == KIT_OK;
}

CBenchCache& Cache() {
  static CBenchCache cache("action", {100000, 1000000});
  return cache;
}

// The database the benchmarks without a size work on, and an object on it.
struct CBenchDb {
  CBenchDb() {
    m_obj.Init(nullptr);
    CFukuroScope open(m_obj, Db(), FUKURO_ACTION);
    if (m_obj.ReadTip(Db(), FUKURO_ACTION, 1) == KIT_OK) m_obj.GetTipID(&m_first);
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return Cache().Of(100000); }
  int32_t FirstId() const { return m_first; }
  CULDAObj m_obj;
  int32_t m_first = 0;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

int KitReadRows(CULDAObj& obj, int32_t db) {
  int rows = 0;
  int32_t n = 0;
  obj.GetFukuroSize(db, FUKURO_ACTION, &n);
  CFukuroScope open(obj, db, FUKURO_ACTION);
  for (int32_t i = 0; i < n; ++i) {
    if (obj.ReadTip(db, FUKURO_ACTION, 1) != KIT_OK) break;
    uint16_t kind = 0;
    int secret = 0, done = 0, priority = 0;
    std::string memo;
    CPIMTime due;
    obj.GetTipFlag(&kind);
    obj.GetSecret(&secret);
    obj.GetCheck(&done);
    obj.GetPriority(&priority);
    obj.GetListMemo(memo);
    obj.GetLimitDay(due);
    benchmark::DoNotOptimize(memo);
    ++rows;
  }
  return rows;
}

// The list window, opened once for the benchmarks that work on it.
CCommandFrame* OpenList() {
  UseBenchHost(Db().Db());
  CCommandFrame* frame = NewActionListFrame();
  if (frame) frame->show();
  return frame;
}

void BM_ActionListOpen(benchmark::State& state) {
  UseBenchHost(Cache().Of(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    CCommandFrame* frame = NewActionListFrame();
    if (!frame) {
      state.SkipWithError("the list did not open");
      return;
    }
    frame->show();
    state.counters["rows"] = ListViewOf(frame)->Rows();
    state.PauseTiming();
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_KitReadRows(benchmark::State& state) {
  CULDAObj obj;
  obj.Init(nullptr);
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  for (auto _ : state) state.counters["rows"] = KitReadRows(obj, db);
}

void BM_CheckClick(benchmark::State& state) {
  CCommandFrame* frame = OpenList();
  if (!frame) {
    state.SkipWithError("the list did not open");
    return;
  }
  CDovrelListView* view = ListViewOf(frame);
  int value = 1;
  for (auto _ : state) {
    CPIMListCtrl::CPIMListCtrlDataType row;
    view->List()->GetData(0, &row);
    value = row.m_check ? 0 : 1;
    CWinMessageEvent click(static_cast<UINT>(MsgId[41]), static_cast<WPARAM>(value), 0);
    QApplication::sendEvent(view, &click);
    QApplication::processEvents();  // the own-change reload
  }
  delete frame;
}

void BM_KitWriteAndRead(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  int value = 1;
  for (auto _ : state) {
    {
      CFukuroScope lock(obj, db, FUKURO_ACTION, CFukuroScope::kLock);
      obj.GetTip(db, FUKURO_ACTION, Db().FirstId());
      obj.SetCheck(value);
      obj.SetCheckDate(value ? CPIMTime::GetTickCount() : NotDoneDate());
      int32_t same = Db().FirstId();
      obj.PutTip(db, FUKURO_ACTION, &same);
    }
    value = 1 - value;
    state.counters["rows"] = KitReadRows(obj, db);
  }
}

void BM_SortChange(benchmark::State& state) {
  CCommandFrame* frame = OpenList();
  if (!frame) {
    state.SkipWithError("the list did not open");
    return;
  }
  CDovrelListView* view = ListViewOf(frame);
  bool newest = true;
  for (auto _ : state) {
    view->OnCommand(newest ? ListCmd_SortDueNew : ListCmd_SortDueOld);
    newest = !newest;
  }
  view->OnCommand(ListCmd_SortDueOld);
  delete frame;
}

void BM_KitSortAndRead(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  bool newest = true;
  for (auto _ : state) {
    const SortCnd cnd = SortCndOfMode(newest ? 3 : 2);
    obj.FukuroSort(db, FUKURO_ACTION, &cnd);
    newest = !newest;
    state.counters["rows"] = KitReadRows(obj, db);
  }
  const SortCnd back = SortCndOfMode(2);
  obj.FukuroSort(db, FUKURO_ACTION, &back);
}

BENCHMARK(BM_ActionListOpen)->Arg(100000)->Arg(1000000)->ArgNames({"records"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadRows)->Arg(100000)->Arg(1000000)->ArgNames({"records"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitWriteAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitSortAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Cache().Open(FillActions); });
}
