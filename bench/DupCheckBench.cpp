// bench_dupcheck: the duplicate check of 20,000 addresses (2 % of them
// copies of another) and 50,000 schedules (1 % copies), each beside a plain
// read of the same records through the kit in the same run: GetTipList and
// GetTip of every record of the folder. The check reads each record once and
// groups by hashed keys, so it should stay within a small factor of the
// plain read.
//
// The database is written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchFolder.h"
#include "DupCheckEngine.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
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

void BM_AddressPlainRead(benchmark::State& s) { PlainRead(s, FUKURO_ADDRESSBOOK); }
void BM_AddressDupCheck(benchmark::State& s) { Check(s, FUKURO_ADDRESSBOOK); }
void BM_SchedulePlainRead(benchmark::State& s) { PlainRead(s, FUKURO_SCHEDULE); }
void BM_ScheduleDupCheck(benchmark::State& s) { Check(s, FUKURO_SCHEDULE); }

BENCHMARK(BM_AddressPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressDupCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulePlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleDupCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (Db().Db() == 0) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
