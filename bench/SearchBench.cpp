// bench_search: a one-keyword search of MEMO over 100,000 schedules, 1 % of
// which hold the keyword. The search window's run (CSearchRun: the result
// box emptied, the schedules read with the keyword filter, the event loop
// given a turn every 20 ms of work, the hits stored in the result box)
// beside the kit's own filtered read of the folder (FukuroOpen, TipSearch,
// ReadTip to the end) and beside plain SQLite reading a body of each record
// (the schedule's fields, its memo among them) and looking for the keyword in
// the memo. The run should stay within 2x of the kit's read and within 5x of
// plain SQLite.
//
// The database is written once per run through the kit, and the plain table
// beside it, into a temporary folder (KORV_BENCH_DIR or /tmp) removed at the
// end.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "ScheduleRecords.h"
#include "SearchFilter.h"
#include "SearchRun.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSchedules = 100000;
const std::string& Keyword() {
  static const std::string keyword = Utf8ToCp932("見積書");
  return keyword;
}

// Record n's memo: every hundredth holds the keyword.
std::string MemoOf(int n) {
  std::string memo = Utf8ToCp932("打ち合わせ ") + std::to_string(n);
  if (n % 100 == 0) memo += Utf8ToCp932(" 見積書の確認");
  return memo;
}

// The run's owner in a benchmark: nothing is shown.
class CQuietOwner : public CSearchRunOwner {
 public:
  void ShowStatusError(int32_t, int, long) override { ++failures; }
  void ShowInfo(int) override {}
  void ShowWarning(int) override {}
  int32_t OpenResultList() override { return 1; }
  int32_t NotifyBox(int32_t) override { return 1; }
  int failures = 0;
};

class CBenchDb {
 public:
  CBenchDb() {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-searchbench-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    setenv("KORVASTEL_DATA_DIR", (m_path + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (m_path + "/registry.ini").c_str(), 1);
    std::filesystem::create_directories(m_path + "/data");
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench";
    if (m_obj.Create(name, &m_db) != KIT_OK) return;
    WriteSchedules();
    if (!WritePlain()) m_db = 0;
  }
  ~CBenchDb() {
    if (m_scan) sqlite3_finalize(m_scan);
    if (m_plain) sqlite3_close(m_plain);
    m_obj.End();
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  sqlite3_stmt* Scan() { return m_scan; }

 private:
  void WriteSchedules() {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    const CPIMTime first(2000, 1, 1, 9, 0, 0);
    for (int n = 0; n < kSchedules; ++n) {
      const CPIMTime start(first.GetTime() + static_cast<int64_t>(n / 10) * 86400 + (n % 10) * 3600);
      m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
      m_obj.SetStartTime(start, 2);
      m_obj.SetEndTime(start + CPIMTimeSpan(0, 0, 30, 0), 2);
      m_obj.SetMemo(MemoOf(n));
      int32_t id = 0;
      m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id);
    }
    lock.Close();
  }

  // The same schedules as slot blobs (the kit's schedule layout, this
  // record's memo in MEMO) in one plain table, as the engine's connections
  // are set up.
  bool WritePlain() {
    if (sqlite3_open((m_path + "/plain.db").c_str(), &m_plain) != SQLITE_OK) return false;
    sqlite3_exec(m_plain, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-32768;", nullptr,
                 nullptr, nullptr);
    if (sqlite3_exec(m_plain, "CREATE TABLE tip(id INTEGER PRIMARY KEY, folder INTEGER, body BLOB);", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
      return false;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(m_plain, "INSERT INTO tip(folder, body) VALUES(?, ?)", -1, &insert, nullptr);
    sqlite3_exec(m_plain, "BEGIN", nullptr, nullptr, nullptr);
    CScheduleRecord record;
    std::vector<TIPFIELD> fields;
    for (int n = 0; n < kSchedules; ++n) {
      record.Fill(n, TIPFLAG_DAYSCHEDULE);
      const std::string blob = record.Encode();
      DecodeSlots(blob.data(), blob.size(), &fields);
      std::string body;
      for (const TIPFIELD& slot : fields) {
        std::string value(reinterpret_cast<const char*>(slot.data), slot.length);
        if (std::memcmp(slot.code, "MEMO", 4) == 0) value = MemoOf(n) + '\0';
        const uint16_t length = static_cast<uint16_t>(value.size());
        body.append(slot.code, 4);
        body.append(reinterpret_cast<const char*>(&length), 2);
        body += value;
      }
      sqlite3_bind_int(insert, 1, FUKURO_DAYSCHEDULE);
      sqlite3_bind_blob(insert, 2, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) return false;
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(m_plain, "COMMIT", nullptr, nullptr, nullptr);
    return sqlite3_prepare_v2(m_plain, "SELECT id, body FROM tip WHERE folder = ?", -1, &m_scan, nullptr) ==
           SQLITE_OK;
  }

  std::string m_path;
  CULDAObj m_obj;
  int32_t m_db = 0;
  sqlite3* m_plain = nullptr;
  sqlite3_stmt* m_scan = nullptr;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

CSearchSettings MemoSearch() {
  CSearchSettings s;
  s.keywordMode = 1;
  s.keyword1 = Keyword();
  s.kinds = kSearchKindSchedule;
  return s;
}

void BM_SearchRun(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  for (auto _ : state) {
    CQuietOwner owner;
    CSearchRun run(obj, Db().Db(), owner);
    QElapsedTimer clock;
    clock.start();
    int pumps = 0;
    const CSearchOutcome outcome = run.Search(MemoSearch(), [&] {
      // The window's pacing: the event loop gets a turn every 20 ms of work.
      if (clock.elapsed() >= 20) {
        QCoreApplication::processEvents();
        ++pumps;
        clock.restart();
      }
      return true;
    });
    if (outcome.failed || owner.failures) state.SkipWithError("the search failed");
    int32_t found = 0;
    obj.GetFukuroSize(Db().Db(), FUKURO_SEARCHRESULT, &found);
    state.counters["hits"] = found;
    state.counters["pumps"] = pumps;
  }
}

void BM_KitFilteredRead(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  const int32_t db = Db().Db();
  std::string filter;
  BuildSearchFilter(MemoSearch(), ESearchGroup::MemoField, &filter);
  for (auto _ : state) {
    CFukuroScope open(obj, db, FUKURO_SCHEDULE);
    obj.TipSearch(db, FUKURO_SCHEDULE, filter.c_str(), 1);
    CSelectTips hits;
    for (;;) {
      if (obj.ReadTip(db, FUKURO_SCHEDULE, 1) != KIT_OK) break;
      int32_t id = 0;
      obj.GetTipID(&id);
      if (id == 0) break;
      hits.Add(static_cast<uint32_t>(id));
    }
    state.counters["hits"] = hits.GetSize();
  }
}

void BM_PlainSqliteScan(benchmark::State& state) {
  sqlite3_stmt* scan = Db().Scan();
  const std::string& keyword = Keyword();
  std::vector<TIPFIELD> fields;
  for (auto _ : state) {
    std::vector<int64_t> hits;
    sqlite3_bind_int(scan, 1, FUKURO_DAYSCHEDULE);
    while (sqlite3_step(scan) == SQLITE_ROW) {
      const void* body = sqlite3_column_blob(scan, 1);
      DecodeSlots(body, static_cast<size_t>(sqlite3_column_bytes(scan, 1)), &fields);
      for (const TIPFIELD& slot : fields) {
        if (std::memcmp(slot.code, "MEMO", 4) != 0) continue;
        const std::string_view memo(reinterpret_cast<const char*>(slot.data), slot.length);
        if (memo.find(keyword) != std::string_view::npos) hits.push_back(sqlite3_column_int64(scan, 0));
      }
    }
    sqlite3_reset(scan);
    state.counters["hits"] = static_cast<double>(hits.size());
  }
}

// The user's "中止" arrives at the first turn of the event loop (20 ms into
// the search): how many records are read after it and how long the run
// takes to come back, the hits found so far stored.
void BM_SearchRunStopped(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  for (auto _ : state) {
    CQuietOwner owner;
    CSearchRun run(obj, Db().Db(), owner);
    QElapsedTimer clock, sinceStop;
    clock.start();
    bool stopped = false;
    int readAfter = 0;
    run.Search(MemoSearch(), [&] {
      if (stopped) {
        ++readAfter;  // a record the run would read after the stop
        return false;
      }
      if (clock.elapsed() >= 20) {
        QCoreApplication::processEvents();
        stopped = true;  // the click came in with this turn
        sinceStop.start();
        return false;
      }
      return true;
    });
    state.counters["read_after_stop"] = readAfter;
    state.counters["ms_to_return"] = static_cast<double>(sinceStop.nsecsElapsed()) / 1e6;
  }
}

BENCHMARK(BM_SearchRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRunStopped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitFilteredRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqliteScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (Db().Db() == 0) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
