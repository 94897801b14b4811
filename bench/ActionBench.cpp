// bench_action: the action list on 100,000 action items in the due-date
// order (sort mode 2), beside the same work done through the kit alone.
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
// The database is written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchHost.h"
#include "CommandFrame.h"
#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelListView.h"
#include "DovrelRules.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "SortCnd.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kItems = 100000;

class CBenchDb {
 public:
  CBenchDb() {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-actionbench-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    setenv("KORVASTEL_DATA_DIR", (m_path + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (m_path + "/registry.ini").c_str(), 1);
    std::filesystem::create_directories(m_path + "/data");
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench";
    if (m_obj.Create(name, &m_db) != KIT_OK || !Write()) m_db = 0;
  }
  ~CBenchDb() {
    m_obj.End();
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  int32_t FirstId() const { return m_first; }

 private:
  bool Write() {
    CFukuroScope lock(m_obj, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    for (int i = 0; i < kItems; ++i) {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ACTION);
      m_obj.SetMemo("action item " + std::to_string(i));
      m_obj.SetPriority(1 + i % 4);
      m_obj.SetCheck(i % 5 == 0 ? 1 : 0);
      m_obj.SetDisplayStart(CPIMTime(2025, 1, 1, 0, 0, 0));
      m_obj.SetLimitDay(CPIMTime(2025, 1 + i % 12, 1 + i % 28, 0, 0, 0));
      int32_t id = 0;
      if (m_obj.PutTip(m_db, FUKURO_ACTION, &id) != KIT_OK) return false;
      if (i == 0) m_first = id;
    }
    if (lock.Close() != KIT_OK) return false;
    const SortCnd cnd = SortCndOfMode(2);
    return m_obj.FukuroSort(m_db, FUKURO_ACTION, &cnd) == KIT_OK;
  }

  std::string m_path;
  CULDAObj m_obj;
  int32_t m_db = 0;
  int32_t m_first = 0;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

void UseBenchHost() {
  const int32_t db = Db().Db();
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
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
  UseBenchHost();
  CCommandFrame* frame = NewActionListFrame();
  if (frame) frame->show();
  return frame;
}

void BM_ActionListOpen(benchmark::State& state) {
  UseBenchHost();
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
  for (auto _ : state) state.counters["rows"] = KitReadRows(Db().Obj(), Db().Db());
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

BENCHMARK(BM_ActionListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitWriteAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitSortAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (Db().Db() == 0) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
