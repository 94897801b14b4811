// bench_dupcheck: the duplicate check of 20,000 addresses (2 % of them
// copies of another) and 50,000 schedules (1 % copies), each beside a plain
// read of the same records through the kit in the same run: GetTipList and
// GetTip of every record of the folder. The check reads each record once and
// groups by hashed keys, so it should stay within a small factor of the
// plain read.
//
// Result*/100000: the result list of 100,000 cards (or schedules) in
// 50,000 identical pairs, the module opened as the host opens it and its
// check run on that kind, then the user's delete, answered はい: Bulk the
// list's 一括削除 (one of each pair goes), All every row selected and
// Delete pressed in the list (every card goes). Each is timed from the
// press until it has returned and the change notices it sent have been
// handled, the list shown again; counters: the event loop's longest gap
// meanwhile (longest_gap_ms, LoopGaps.h, looked at every 5 ms), the rows
// the list shows after it and the records left in the folder. The pairs
// are written again before each turn, outside the timing.
//
// The database is written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "AstrelView.h"
#include "BenchFolder.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "BoxRequest.h"
#include "DupCheckDialog.h"
#include "DupCheckEngine.h"
#include "DupResultDialog.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "LoopGaps.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kAddresses = 20000;
constexpr int kSchedules = 50000;

class CBenchDb {
 public:
  CBenchDb() : m_folder("dupbench") {
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench";
    if (m_obj.Create(name, &m_db) != KIT_OK) return;
    EnsureDupSettings(m_obj, m_db);
    WriteAddresses();
    WriteSchedules();
  }
  ~CBenchDb() {
    m_obj.End();
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }

  // The database of the result lists, made on first use.
  int32_t PairsDb() {
    if (m_pairsDb == 0) {
      std::string name = "pairs";
      if (m_obj.Create(name, &m_pairsDb) != KIT_OK) return 0;
      EnsureDupSettings(m_obj, m_pairsDb);
    }
    return m_pairsDb;
  }

 private:
  // Every fiftieth address is a copy of the one before it.
  void WriteAddresses() {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    int person = 0;
    for (int i = 0; i < kAddresses; ++i) {
      if (i % 50 != 49) ++person;
      m_obj.SetTipFlag(TIPFLAG_ADDRESS);
      m_obj.SetName("Name " + std::to_string(person));
      m_obj.SetNameYomi("reading " + std::to_string(person % 3000));
      m_obj.SetOfficeName("Office " + std::to_string(person % 700));
      m_obj.SetPersonalAddress("Street " + std::to_string(person));
      int32_t id = 0;
      m_obj.PutTip(m_db, FUKURO_ADDRESS, &id);
    }
    lock.Close();
  }

  // Ten schedules a day; every hundredth is a copy of the one before it.
  void WriteSchedules() {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    const CPIMTime first(2000, 1, 1, 9, 0, 0);
    int slot = 0;
    for (int i = 0; i < kSchedules; ++i) {
      if (i % 100 != 99) ++slot;
      const CPIMTime start(first.GetTime() + static_cast<int64_t>(slot / 10) * 86400 + (slot % 10) * 3600);
      m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
      m_obj.SetStartTime(start, 2);
      m_obj.SetEndTime(start + CPIMTimeSpan(0, 0, 30, 0), 2);
      m_obj.SetMemo("Meeting " + std::to_string(slot % 40));
      int32_t id = 0;
      m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id);
    }
    lock.Close();
  }

  CBenchFolder m_folder;
  CULDAObj m_obj;
  int32_t m_db = 0;
  int32_t m_pairsDb = 0;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

void PlainRead(benchmark::State& state, int32_t folder) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  for (auto _ : state) {
    CFukuroScope open(obj, db, folder);
    CSelectTips ids;
    obj.GetTipList(db, folder, ids);
    int read = 0;
    for (uint32_t id : ids) read += obj.GetTip(db, folder, static_cast<int32_t>(id)) == KIT_OK;
    benchmark::DoNotOptimize(read);
    state.counters["records"] = read;
  }
}

void Check(benchmark::State& state, int32_t folder) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  for (auto _ : state) {
    CSelectTips starts, members;
    const int result = FindDuplicates(obj, db, folder, CPIMTime(), CPIMTime(), starts, members);
    if (result != 0) state.SkipWithError("the check failed");
    state.counters["groups"] = starts.GetSize();
    state.counters["members"] = members.GetSize();
  }
}

// ---- the result lists

enum class EResultKind { Address, Schedule };
enum class EResultDelete { Bulk, All };

// The folder emptied, then n records in n / 2 identical pairs (each pair
// its own name, or its own start and memo).
bool WritePairs(int32_t db, EResultKind kind, int n) {
  CULDAObj& obj = Db().Obj();
  const int32_t folder = kind == EResultKind::Address ? FUKURO_ADDRESS : FUKURO_DAYSCHEDULE;
  CSelectTips old;
  obj.GetTipList(db, folder, old);
  if (!old.IsEmpty()) {
    CFukuroScope lock(obj, db, folder, CFukuroScope::kLock);
    if (obj.RemoveTip(db, folder, old) != KIT_OK) return false;
  }
  if (kind == EResultKind::Address)
    return korvfill::FillAddresses(obj, db, n, [](int i) {
             korvfill::CAddressFields f;
             f.name = "Name " + std::to_string(i / 2);
             f.reading = "reading " + std::to_string(i / 2);
             f.company = "Office " + std::to_string(i / 2 % 700);
             f.companyReading = "office " + std::to_string(i / 2 % 700);
             return f;
           }) == KIT_OK;
  const CPIMTime first(2000, 1, 1, 9, 0, 0);
  return korvfill::FillSchedules(obj, db, FUKURO_DAYSCHEDULE, n, [&first](int i) {
           const int slot = i / 2;
           korvfill::CScheduleFields f;
           f.start = CPIMTime(first.GetTime() + static_cast<int64_t>(slot / 10) * 86400 + (slot % 10) * 3600);
           f.end = f.start + CPIMTimeSpan(0, 0, 30, 0);
           f.memo = "Meeting " + std::to_string(slot % 40);
           return f;
         }) == KIT_OK;
}

// The module opened on db as the host opens it, its check run on the one
// kind; its result list (null when none came).
CDupResultDialog* OpenResult(int32_t db, EResultKind kind, std::unique_ptr<CAstrelFrame>& frame) {
  UseBenchHost(db);
  std::function<void()> answer = [&answer, kind] {
    auto* dialog = dynamic_cast<CDupCheckDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, answer);
      return;
    }
    dialog->ScheduleBox()->setChecked(kind == EResultKind::Schedule);
    dialog->ActionBox()->setChecked(false);
    dialog->AddressBox()->setChecked(kind == EResultKind::Address);
    dialog->RunButton()->click();
  };
  QTimer::singleShot(0, answer);
  frame = std::make_unique<CAstrelFrame>();
  if (!frame->View()->Init()) return nullptr;
  while (frame->View()->RunsEnded() == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return frame->View()->Result(kind == EResultKind::Address ? 2 : 0);
}

void Result(benchmark::State& state, EResultKind kind, EResultDelete how) {
  const int n = static_cast<int>(state.range(0));
  const int32_t db = Db().PairsDb();
  const int32_t folder = kind == EResultKind::Address ? FUKURO_ADDRESS : FUKURO_DAYSCHEDULE;
  const BoxAnswerer before =
      SetBoxAnswerer([](const CBoxRequest& r) { return r.type & MB_YESNO ? IDYES : r.defaultButton; });
  for (auto _ : state) {
    if (!WritePairs(db, kind, n)) {
      state.SkipWithError("the pairs could not be written");
      break;
    }
    std::unique_ptr<CAstrelFrame> frame;
    CDupResultDialog* result = OpenResult(db, kind, frame);
    if (!result || result->List()->topLevelItemCount() != n) {
      state.SkipWithError("the result list did not show every card");
      break;
    }
    if (how == EResultDelete::All) result->List()->selectAll();
    QApplication::processEvents();
    CLoopGaps gaps(5);
    QElapsedTimer clock;
    gaps.Start();
    clock.start();
    if (how == EResultDelete::Bulk) {
      result->BulkButton()->click();
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
      QApplication::sendEvent(result->List(), &press);
    }
    // The delete's own change notices, posted as it ended, are the window's
    // work too.
    QApplication::processEvents();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    gaps.Stop();
    state.SetIterationTime(seconds);
    state.counters["longest_gap_ms"] = gaps.LongestMs();
    state.counters["rows"] = result->List()->topLevelItemCount();
    frame.reset();
    QApplication::processEvents();
    int32_t left = -1;
    Db().Obj().GetFukuroSize(db, folder, &left);
    state.counters["left"] = left;
  }
  SetBoxAnswerer(before);
}

void BM_AddressPlainRead(benchmark::State& s) { PlainRead(s, FUKURO_ADDRESSBOOK); }
void BM_AddressDupCheck(benchmark::State& s) { Check(s, FUKURO_ADDRESSBOOK); }
void BM_SchedulePlainRead(benchmark::State& s) { PlainRead(s, FUKURO_SCHEDULE); }
void BM_ScheduleDupCheck(benchmark::State& s) { Check(s, FUKURO_SCHEDULE); }
void BM_ResultAddressBulk(benchmark::State& s) { Result(s, EResultKind::Address, EResultDelete::Bulk); }
void BM_ResultAddressAll(benchmark::State& s) { Result(s, EResultKind::Address, EResultDelete::All); }
void BM_ResultScheduleBulk(benchmark::State& s) { Result(s, EResultKind::Schedule, EResultDelete::Bulk); }

BENCHMARK(BM_AddressPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressDupCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulePlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleDupCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultAddressBulk)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultAddressAll)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultScheduleBulk)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Db().Db() != 0; });
}
