// bench_memo: opening the memo list. A memo folder of 100,000 memos of
// mixed kinds (a tenth secret, half checked) listed by the memo list window
// (offscreen) under the "all" filter with secret mode 1: until its first
// screen is drawn, and until its last row is in, beside the plain loop that
// reads the same records and fields through the kit alone (ReadTip,
// GetTipFlag, GetSecret, GetCheck, GetEntryDay, GetDisplayString). The whole
// read should stay within 3x of that.
//
// The database is written once per run through the kit, in one batch, into
// a temporary data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchHost.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MemoFrames.h"
#include "MemoListView.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kMemos = 100000;

class CBenchDb {
 public:
  CBenchDb() {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-memobench-XXXXXX";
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

 private:
  bool Write() {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    const uint16_t kinds[] = {0x501, 0x501, 0x501, 0x505, 0x502, 0x503, 0x504, 0x506};
    for (int i = 0; i < kMemos; ++i) {
      m_obj.SetTipFlag(kinds[i % 8]);
      m_obj.SetFilename(i % 3 ? "title " + std::to_string(i) : std::string());
      if (kinds[i % 8] == 0x501 || kinds[i % 8] == 0x505) m_obj.SetMemo("memo text " + std::to_string(i) + "\r\nsecond line");
      m_obj.SetSecret(i % 10 == 0 ? 1 : 0);
      m_obj.SetCheck(i % 2);
      if (i % 2) m_obj.SetCheckDate(CPIMTime(2030, 1, 1 + i % 28, 0, 0, 0));
      int32_t id = 0;
      if (m_obj.PutTip(m_db, FUKURO_MEMO, &id) != KIT_OK) return false;
    }
    return lock.Close() == KIT_OK;
  }

  std::string m_path;
  CULDAObj m_obj;
  int32_t m_db = 0;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

// Opens the list; whole: until its last row is in, else until its first
// screen is drawn.
void OpenList(benchmark::State& state, bool whole) {
  const int32_t db = Db().Db();
  SetHostControlFactory([db](IHostEventTarget*) {
    return std::make_unique<CBenchHost>(db, CBenchHost::CAnswers{.secretMode = 1});
  });
  for (auto _ : state) {
    CCommandFrame* frame = NewMemoListFrame();
    if (!frame) {
      state.SkipWithError("the memo list did not open");
      return;
    }
    frame->show();
    CPIMListCtrl* list = MemoListViewOf(frame)->List();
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

void BM_MemoListFirstScreen(benchmark::State& state) { OpenList(state, false); }
void BM_MemoListOpen(benchmark::State& state) { OpenList(state, true); }

// The same records and fields through the kit alone.
void BM_KitReadMemos(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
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

BENCHMARK(BM_MemoListFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadMemos)->Unit(benchmark::kMillisecond);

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
