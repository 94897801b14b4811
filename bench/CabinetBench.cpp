// bench_cabinet: the file cabinet.
//
// Opening: a cabinet of 39 shelves of 100 named boxes (3,900 folders)
// opened (offscreen) until its first paint, beside the kit reading what
// that paint needs and no more: the cabinet list and the box lists and
// names of the shelves the window shows. Target: within 2x.
//
// Copying: a shelf of 100 boxes holding 1,000 references each, copied into
// the cabinet of another database (every reference becomes a copy of its
// record there), beside the same kit calls made directly: PutCab, PutKFl,
// CopyTip and PutTipToFukuro. Target: within 3x. The copy is removed from
// the cabinet list between runs, outside the timing.
//
// Filing many: N memos (a line of text each) dropped on a box that holds N
// others already (the model's DropRecords, as a drag from a list ends), and
// a box of N merged into it keeping its source (MergeBox), N = 100,000 and
// 1,000,000; the records filed are taken out again between runs, outside
// the timing.
//
// The databases are written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchFolder.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "BoxShelfWnd.h"
#include "CabinetModel.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "SarnetFrame.h"
#include "SarnetView.h"
#include "ShelfListWnd.h"
#include "TipFlag.h"
#include "RecordFill.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kShelves = 39;
constexpr int kBoxes = 100;
constexpr int kReferences = 1000;

class CBenchDb {
 public:
  CBenchDb() : m_folder("cabinetbench") {
    if (!m_obj.Init(nullptr)) return;
    std::string full = "full", source = "source", target = "target";
    if (m_obj.Create(full, &m_full) != KIT_OK || m_obj.Create(source, &m_source) != KIT_OK ||
        m_obj.Create(target, &m_target) != KIT_OK || !Write())
      m_full = 0;
  }
  ~CBenchDb() {
    m_obj.End();
  }
  bool Ready() const { return m_full != 0; }
  CULDAObj& Obj() { return m_obj; }
  int32_t Full() const { return m_full; }
  int32_t Source() const { return m_source; }
  int32_t Target() const { return m_target; }
  int32_t SourceShelf() const { return m_sourceShelf; }

 private:
  bool Shelf(int32_t db, int cab, const std::string& name, int32_t* id) {
    if (m_obj.PutCab(db, name, id) != KIT_OK) return false;
    for (int k = 0; k < kBoxes; ++k) {
      int32_t box = 0;
      if (m_obj.LoadCabCData(db) != KIT_OK ||
          m_obj.PutKFl(db, cab, name + "-box" + std::to_string(k), &box) != KIT_OK)
        return false;
      m_boxes.push_back(box);
    }
    return true;
  }
  bool Write() {
    for (int s = 0; s < kShelves; ++s) {
      int32_t id = 0;
      if (!Shelf(m_full, s + 1, "shelf" + std::to_string(s), &id)) return false;
    }
    m_boxes.clear();
    if (!Shelf(m_source, 1, "copied", &m_sourceShelf)) return false;
    CSelectTips memos;
    {
      CFukuroScope lock(m_obj, m_source, FUKURO_MEMO, CFukuroScope::kLock);
      for (int i = 0; i < kReferences; ++i) {
        m_obj.SetTipID(0);
        m_obj.SetTipFlag(TIPFLAG_MEMO);
        m_obj.SetMemo("memo " + std::to_string(i));
        int32_t id = 0;
        if (m_obj.PutTip(m_source, FUKURO_MEMO, &id) != KIT_OK) return false;
        memos.Add(static_cast<uint32_t>(id));
      }
      if (lock.Close() != KIT_OK) return false;
    }
    for (int32_t box : m_boxes)
      if (m_obj.PutTipToFukuro(m_source, box, memos) != KIT_OK) return false;
    return true;
  }

  CBenchFolder m_folder;
  CULDAObj m_obj;
  int32_t m_full = 0, m_source = 0, m_target = 0, m_sourceShelf = 0;
  std::vector<int32_t> m_boxes;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

int g_rows = 3;  // the rows a first window shows, taken from the window

void BM_CabinetOpen(benchmark::State& state) {
  if (!Db().Ready()) return state.SkipWithError("no database");
  const int32_t db = Db().Full();
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  for (auto _ : state) {
    CCommandFrame* frame = NewSarnetFrame();
    if (!frame) return state.SkipWithError("the cabinet did not open");
    frame->show();
    frame->grab();  // the first paint, every pane
    CSarnetView* view = SarnetViewOf(frame);
    g_rows = view->ShelfList()->RowCount();
    state.PauseTiming();
    int loaded = 0;
    for (int s = 0; s < kShelves; ++s) loaded += view->Model()->IsShelfLoaded(s) ? 1 : 0;
    state.counters["rows"] = g_rows;
    state.counters["loaded"] = loaded;
    delete frame;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

// The model alone (its own engine started, the shown shelves loaded into
// its cache), to tell the model's share of the opening from the window's.
void BM_CabinetModelOnly(benchmark::State& state) {
  if (!Db().Ready()) return state.SkipWithError("no database");
  for (auto _ : state) {
    CCabinetModel model;
    int32_t error = 0;
    if (!model.Init(nullptr, Db().Full(), &error)) return state.SkipWithError("no model");
    int boxes = 0;
    for (int s = 0; s < g_rows; ++s) boxes += model.GetBoxCount(s);
    benchmark::DoNotOptimize(boxes);
  }
}

// The least the first paint needs: the cabinet list, and the box lists
// and names of the shown shelves.
void BM_KitReadShownShelves(benchmark::State& state) {
  if (!Db().Ready()) return state.SkipWithError("no database");
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Full();
  for (auto _ : state) {
    obj.LoadCabCData(db);
    int names = 0;
    for (int s = 0; s < g_rows; ++s) {
      obj.LoadCabCData(db);
      std::string name;
      obj.GetFukuroName(db, obj.GetCabFID(s + 1), name);
      obj.LoadKFlCData(db, s + 1);
      std::vector<int32_t> ids;
      for (int k = 0; k < obj.GetKFlCount(); ++k) ids.push_back(obj.GetKFIFID(k));
      for (int32_t id : ids) names += obj.GetFukuroName(db, id, name) == KIT_OK ? 1 : 0;
    }
    benchmark::DoNotOptimize(names);
  }
}

// The copy taken off the target's cabinet list again (its folders stay).
void RemoveCopy(CULDAObj& obj, int32_t db) {
  obj.LoadCabCData(db);
  while (obj.GetCabCount() > 1) {
    obj.DelCab(db, obj.GetCabCount() - 1);
    obj.LoadCabCData(db);
  }
}

void BM_CabinetCopyShelf(benchmark::State& state) {
  if (!Db().Ready()) return state.SkipWithError("no database");
  CCabinetModel model;
  int32_t error = 0;
  if (!model.Init(nullptr, Db().Target(), &error)) return state.SkipWithError("no model");
  for (auto _ : state) {
    if (!model.CopyShelf(-1, Db().Source(), Db().SourceShelf())) return state.SkipWithError("copy failed");
    state.PauseTiming();
    RemoveCopy(Db().Obj(), Db().Target());
    model.Reload();
    state.ResumeTiming();
  }
}

void BM_KitCopyShelf(benchmark::State& state) {
  if (!Db().Ready()) return state.SkipWithError("no database");
  CULDAObj& obj = Db().Obj();
  const int32_t src = Db().Source(), dst = Db().Target();
  for (auto _ : state) {
    std::vector<int32_t> boxes;
    obj.LoadCabCData(src);
    obj.LoadKFlCData(src, 1);
    for (int k = 0; k < obj.GetKFlCount(); ++k) boxes.push_back(obj.GetKFIFID(k));
    int32_t shelf = 0;
    obj.PutCab(dst, "copied", &shelf);
    for (int32_t box : boxes) {
      std::string name;
      obj.GetFukuroName(src, box, name);
      int32_t copy = 0;
      obj.LoadCabCData(dst);
      obj.PutKFl(dst, obj.GetCabCount() - 1, name, &copy);
      CSelectTips refs, copies;
      obj.GetTipList(src, box, refs);
      for (uint32_t id : refs) {
        int32_t made = 0;
        if (obj.CopyTip(dst, &made, src, static_cast<int32_t>(id)) == KIT_OK) copies.Add(static_cast<uint32_t>(made));
      }
      obj.PutTipToFukuro(dst, copy, copies);
    }
    state.PauseTiming();
    RemoveCopy(obj, dst);
    state.ResumeTiming();
  }
}

// A database of one shelf of three boxes: the first holds n memos, the
// second n others to merge, and n more stand ready to be dropped.
struct CManyDb {
  int32_t db = 0;
  int32_t held = 0, merged = 0;
  CSelectTips dropped, toMerge;
};

CManyDb& ManyDb(int n) {
  static std::map<int, CManyDb> made;
  CManyDb& m = made[n];
  if (m.db != 0 || !Db().Ready()) return m;
  CULDAObj& obj = Db().Obj();
  std::string name = "many" + std::to_string(n);
  int32_t db = 0, shelf = 0;
  if (obj.Create(name, &db) != KIT_OK || obj.PutCab(db, "shelf", &shelf) != KIT_OK) return m;
  int32_t boxes[3] = {};
  for (int k = 0; k < 3; ++k)
    if (obj.LoadCabCData(db) != KIT_OK || obj.PutKFl(db, 1, "box" + std::to_string(k), &boxes[k]) != KIT_OK) return m;
  const std::string text = "memo of a shelf's box, a line as a person writes it";
  std::vector<int32_t> ids;
  const auto memo = [&text](CULDAObj& o, int i) {
    return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo(text + " " + std::to_string(i));
  };
  if (korvfill::FillRecords(obj, db, FUKURO_MEMO, 3 * n, memo, &ids) != KIT_OK) return m;
  CSelectTips held;
  for (int i = 0; i < n; ++i) {
    held.Add(static_cast<uint32_t>(ids[static_cast<size_t>(i)]));
    m.toMerge.Add(static_cast<uint32_t>(ids[static_cast<size_t>(n + i)]));
    m.dropped.Add(static_cast<uint32_t>(ids[static_cast<size_t>(2 * n + i)]));
  }
  if (obj.PutTipToFukuro(db, boxes[0], held) != KIT_OK || obj.PutTipToFukuro(db, boxes[1], m.toMerge) != KIT_OK)
    return m;
  m.held = boxes[0];
  m.merged = boxes[1];
  m.db = db;
  return m;
}

void BM_CabinetDropRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CManyDb& many = ManyDb(n);
  if (many.db == 0) return state.SkipWithError("no database");
  CCabinetModel model;
  int32_t error = 0;
  if (!model.Init(nullptr, many.db, &error)) return state.SkipWithError("no model");
  for (auto _ : state) {
    if (!model.DropRecords(0, 0, many.db, many.dropped)) return state.SkipWithError("drop failed");
    state.PauseTiming();
    Db().Obj().RemoveTipFromFukuro(many.db, many.held, many.dropped);
    state.ResumeTiming();
  }
  state.counters["looked_up"] = static_cast<double>(model.Work()) / static_cast<double>(state.iterations());
}

void BM_CabinetMergeBox(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CManyDb& many = ManyDb(n);
  if (many.db == 0) return state.SkipWithError("no database");
  CCabinetModel model;
  int32_t error = 0;
  if (!model.Init(nullptr, many.db, &error)) return state.SkipWithError("no model");
  for (auto _ : state) {
    if (!model.MergeBox(0, 0, many.db, many.merged, 1)) return state.SkipWithError("merge failed");
    state.PauseTiming();
    Db().Obj().RemoveTipFromFukuro(many.db, many.held, many.toMerge);
    state.ResumeTiming();
  }
  state.counters["looked_up"] = static_cast<double>(model.Work()) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_CabinetOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CabinetModelOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadShownShelves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CabinetCopyShelf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KitCopyShelf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CabinetDropRecords)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000)->Iterations(1);
BENCHMARK(BM_CabinetMergeBox)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
