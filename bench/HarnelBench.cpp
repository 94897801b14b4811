// bench_harnel: filling the file-box list. The search-result box references
// 100,000 records of mixed kinds: 1,000 plans with 10,000 milestones (a
// tenth of the plans secret), 5,000 documents, and schedules, memos, action
// items and addresses for the rest. The list window (offscreen) opens on it
// with secret mode 1, until its first screen is drawn and until its last
// row is in; the plain fill (the row source read to the end without a
// window) beside it; and the plain loop reading the same records through
// the kit alone (ReadTip, GetTip, GetTipFlag, GetSecret, GetDisplayString,
// GetEntryDay). The list's whole fill should stay within 2x of that loop.
// Then, with every row in, a page scroll and repaint of the list at 10,000
// and 100,000 references: flat from one to the other (within 1.5x), as the
// rows are drawn from memory and the database is not read.
//
// The database is written once per run through the kit into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchHost.h"
#include "BenchKit.h"
#include "BenchList.h"
#include "BenchMain.h"
#include "BoxListCtrl.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HarnelFrames.h"
#include "HarnelListData.h"
#include "HarnelListView.h"
#include "HarnelRowSource.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <string>

namespace {

constexpr int kRecords = 100000;
constexpr int kPlans = 1000;
constexpr int kMilestonesPerPlan = 10;
constexpr int kDocuments = 5000;

class CBenchDb {
 public:
  CBenchDb() : m_kit("harnelbench"), m_obj(m_kit.Obj()), m_db(m_kit.Create("bench")) {
    if (m_db && !Write()) m_db = 0;
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  // A box of the first 10,000 references.
  int32_t SmallBox() const { return m_small; }

 private:
  // A record of the mix: its naming text, and the times, due day and plan
  // folder its kind has.
  static korvfill::CRecordFields Named(uint16_t kind, const std::string& text, int secret, int32_t planFolder) {
    korvfill::CRecordFields f;
    f.kind = kind;
    f.text = kind == TIPFLAG_DOCUMENT ? "doc" + text + ".txt" : text;
    if (kind == 0x101 || (kind & 0xF00) == 0x200) {
      f.start = CPIMTime(2030, 1, 1, 9, 0, 0);
      f.end = CPIMTime(2030, 1, 2, 9, 0, 0);
    }
    if (kind == 0x102) f.due = CPIMTime(2030, 1, 1, 0, 0, 0);
    if (planFolder) f.planFolder = planFolder;
    f.secret = secret;
    return f;
  }
  static void AddTo(CSelectTips& tips, const std::vector<int32_t>& ids) {
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
  }
  bool Write() {
    CSelectTips all;
    for (int p = 0; p < kPlans; ++p) {
      int32_t folder = 0;
      if (m_obj.FukuroCreate(m_db, &folder, "plan", 0) != KIT_OK) return false;
      std::vector<int32_t> members;
      const auto plan = [&](int) { return Named(0x101, "plan " + std::to_string(p), p % 10 == 0, folder); };
      const auto milestone = [&](int m) { return Named(0x102, "milestone " + std::to_string(m), 0, folder); };
      if (korvfill::FillNamed(m_obj, m_db, FUKURO_PLAN, 1, plan, &members) != KIT_OK ||
          korvfill::FillNamed(m_obj, m_db, FUKURO_MILESTONE, kMilestonesPerPlan, milestone, &members) != KIT_OK)
        return false;
      CSelectTips tips;
      AddTo(tips, members);
      {
        CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
        if (m_obj.PutTipToFukuro(m_db, folder, tips) != KIT_OK) return false;
      }
      AddTo(all, members);
    }
    struct CKind {
      int32_t folder;
      uint16_t kind;
      int count;
    };
    const int rest = kRecords - kPlans * (1 + kMilestonesPerPlan) - kDocuments;
    const CKind kinds[] = {{FUKURO_DOCUMENT, 0xF00, kDocuments},
                           {FUKURO_DAYSCHEDULE, 0x201, rest / 4},
                           {FUKURO_MEMO, 0x501, rest / 4},
                           {FUKURO_ACTION, 0x300, rest / 4},
                           {FUKURO_ADDRESS, 0x401, rest - 3 * (rest / 4)}};
    for (const CKind& k : kinds) {
      std::vector<int32_t> ids;
      const auto record = [&k](int i) { return Named(k.kind, "record " + std::to_string(i), i % 10 == 0, 0); };
      if (korvfill::FillNamed(m_obj, m_db, k.folder, k.count, record, &ids) != KIT_OK) return false;
      AddTo(all, ids);
    }
    CSelectTips first;
    for (int i = 0; i < 10000; ++i) first.Add(all[i]);
    if (m_obj.FukuroCreate(m_db, &m_small, "small", 0) != KIT_OK) return false;
    {
      CFukuroScope small(m_obj, m_db, m_small, CFukuroScope::kLock);
      if (m_obj.PutTipToFukuro(m_db, m_small, first) != KIT_OK || small.Close() != KIT_OK) return false;
    }
    CFukuroScope lock(m_obj, m_db, FUKURO_SEARCHRESULT, CFukuroScope::kLock);
    return m_obj.PutTipToFukuro(m_db, FUKURO_SEARCHRESULT, all) == KIT_OK && lock.Close() == KIT_OK;
  }

  CBenchKit m_kit;
  CULDAObj& m_obj;
  int32_t m_db = 0;
  int32_t m_small = 0;
};

// The box the list opens on.
int32_t g_box = FUKURO_SEARCHRESULT;

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

// Opens the list; whole: until its last row is in, else until its first
// screen is drawn.
void OpenList(benchmark::State& state, bool whole) {
  g_box = FUKURO_SEARCHRESULT;
  UseBenchHost(Db().Db(), {.secretMode = 1, .recordId = g_box});
  TimeListOpen(state, NewHarnelListFrame, [](CCommandFrame* frame) { return HarnellistViewOf(frame)->List(); },
               whole, "the file-box list did not open");
}

void BM_BoxListFirstScreen(benchmark::State& state) { OpenList(state, false); }

// A page down and its repaint, with every row in (range: 10,000 or 100,000 references).
void BM_BoxListPageScroll(benchmark::State& state) {
  g_box = state.range(0) == 10000 ? Db().SmallBox() : FUKURO_SEARCHRESULT;
  UseBenchHost(Db().Db(), {.secretMode = 1, .recordId = g_box});
  CCommandFrame* frame = NewHarnelListFrame();
  if (!frame) {
    state.SkipWithError("the file-box list did not open");
    return;
  }
  frame->show();
  CPIMListCtrl* list = HarnellistViewOf(frame)->List();
  list->FinishReading();
  QAbstractItemView* view = list->GetView();
  QScrollBar* bar = view->verticalScrollBar();
  for (auto _ : state) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    benchmark::DoNotOptimize(view->viewport()->grab());
  }
  state.counters["rows"] = list->GetItemCount();
  delete frame;
  QApplication::processEvents();
}
void BM_BoxListOpen(benchmark::State& state) { OpenList(state, true); }

// The plain fill: the list's row source read to the end, no window.
void BM_BoxFill(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  CHarnelListData data(obj, db, FUKURO_SEARCHRESULT);
  for (auto _ : state) {
    CHarnelRowSource source(data, 0, 1);
    std::vector<std::unique_ptr<CPIMListRowSource::Row>> rows;
    bool end = false;
    while (!end && source.ReadOn(1000, rows, &end)) {
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["plan_reads"] = source.Secrets().folderOpens;
  }
}

// The same records through the kit alone.
void BM_KitReadBox(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  for (auto _ : state) {
    int32_t n = 0;
    obj.GetFukuroSize(db, FUKURO_SEARCHRESULT, &n);
    CFukuroScope open(obj, db, FUKURO_SEARCHRESULT);
    int32_t at = 0;
    obj.FukuroSeek(db, FUKURO_SEARCHRESULT, 0, 0, &at);
    int rows = 0;
    CULDAObj byId;
    byId.Init(nullptr);
    for (int32_t i = 0; i < n; ++i) {
      if (obj.ReadTip(db, FUKURO_SEARCHRESULT, 1) != KIT_OK) break;
      int32_t id = 0;
      obj.GetTipID(&id);
      if (byId.GetTip(db, 0, id) != KIT_OK) break;
      uint16_t kind = 0;
      byId.GetTipFlag(&kind);
      int secret = 0;
      byId.GetSecret(&secret);
      if (secret == 1) continue;
      std::string text;
      byId.GetDisplayString(text);
      CPIMTime entry;
      byId.GetEntryDay(entry);
      benchmark::DoNotOptimize(text);
      ++rows;
    }
    state.counters["rows"] = rows;
  }
}

BENCHMARK(BM_BoxListFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxListPageScroll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadBox)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Db().Db() != 0; });
}
