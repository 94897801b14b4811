// bench_search: a one-keyword search of MEMO over 100,000 and 1,000,000
// schedules, for a keyword 1 % of them hold and for one none holds. The
// search window's run (CSearchRun: the result box emptied, the schedules
// read with the keyword filter, the event loop given a turn as the window
// gives it (every CSearchView::kPumpIntervalMs of work), the hits stored in
// the result box) beside the kit's own filtered
// read of the folder (FukuroOpen, TipSearch, ReadTip to the end) and beside
// plain SQLite reading a body of each record (the schedule's fields, its
// memo among them) and looking for the keyword in the memo. The run should
// stay within 5x of plain SQLite, and give the event loop a turn at least
// every 20 ms (counters first_turn_ms and longest_gap_ms, from a timer that
// fires at every turn).
//
// SearchRunStopped has the user's "中止" arrive at the first turn of the
// event loop (a pump interval into a search for the keyword no record holds) and
// counts the reads after it and the time until the run comes back.
//
// SearchStoppedAfterLargeResult has the earlier search's result box hold a
// tenth of the schedules (10,000 of 100,000, 100,000 of 1,000,000), then a
// new search whose "中止" arrives at the run's first turn of the event loop:
// the time from the click until the run comes back (counter stop_ms) and
// the loop's longest gap (longest_gap_ms), the box emptied. Beside it,
// PlainSqliteEmpty: a plain SQLite table of folder memberships (the
// engine's columns and indexes) holding the same number of references for
// one folder, emptied in one transaction, set up as the engine's
// connections are.
//
// The databases, and the plain tables beside them, are written once into
// the benchmarks' cache folder (BenchCache.h) and reused by later runs.
#include "BenchCache.h"
#include "BenchMain.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "LoopGaps.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "RecordFill.h"
#include "ScheduleRecords.h"
#include "SearchFilter.h"
#include "SearchRun.h"
#include "SearchView.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string& Keyword(int which) {
  static const std::string held = Utf8ToCp932("見積書");
  static const std::string missing = Utf8ToCp932("請求書");
  return which == 0 ? held : missing;
}

// Record n's memo: every hundredth holds the first keyword; none the second.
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
  void ShowInfoWith(int, const std::string&) override {}
  void ShowWarning(int) override {}
  void ShowText(const std::string&) override { ++failures; }
  int32_t OpenResultList() override { return 1; }
  int32_t NotifyBox(int32_t) override { return 1; }
  int failures = 0;
};

std::string PlainPath(int size) {
  return std::string(std::getenv("KORVASTEL_DATA_DIR")) + "/plain" + std::to_string(size) + ".db";
}

// The same schedules as slot blobs (the kit's schedule layout, this
// record's memo in MEMO) in one plain table, set up as the engine's
// connections are.
bool WritePlain(int size) {
  sqlite3* plain = nullptr;
  if (sqlite3_open(PlainPath(size).c_str(), &plain) != SQLITE_OK) return false;
  sqlite3_exec(plain, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-32768;", nullptr, nullptr,
               nullptr);
  bool ok = sqlite3_exec(plain, "CREATE TABLE tip(id INTEGER PRIMARY KEY, folder INTEGER, body BLOB);", nullptr,
                         nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(plain, "INSERT INTO tip(folder, body) VALUES(?, ?)", -1, &insert, nullptr);
  sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr);
  CScheduleRecord record;
  std::vector<TIPFIELD> fields;
  for (int n = 0; ok && n < size; ++n) {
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
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(plain);
  return ok;
}

bool FillSchedules(CULDAObj& obj, int32_t db, int size) {
  const CPIMTime first(2000, 1, 1, 9, 0, 0);
  const int32_t written = korvfill::FillSchedules(obj, db, FUKURO_DAYSCHEDULE, size, [&first](int n) {
    korvfill::CScheduleFields f;
    f.start = CPIMTime(first.GetTime() + static_cast<int64_t>(n / 10) * 86400 + (n % 10) * 3600);
    f.end = f.start + CPIMTimeSpan(0, 0, 30, 0);
    f.memo = MemoOf(n);
    return f;
  });
  if (written != KIT_OK) return false;
  return WritePlain(size);
}

CBenchCache& Cache() {
  static CBenchCache cache("search", {100000, 1000000});
  return cache;
}

// One connection per plain table, opened once.
sqlite3_stmt* PlainScan(int size) {
  static std::map<int, sqlite3_stmt*> scans;
  if (auto it = scans.find(size); it != scans.end()) return it->second;
  sqlite3* plain = nullptr;
  sqlite3_stmt* scan = nullptr;
  if (sqlite3_open_v2(PlainPath(size).c_str(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return nullptr;
  sqlite3_exec(plain, "PRAGMA cache_size=-32768;", nullptr, nullptr, nullptr);
  if (sqlite3_prepare_v2(plain, "SELECT id, body FROM tip WHERE folder = ?", -1, &scan, nullptr) != SQLITE_OK)
    return nullptr;
  return scans[size] = scan;
}

CSearchSettings MemoSearch(int keyword) {
  CSearchSettings s;
  s.keywordMode = 1;
  s.keyword1 = Keyword(keyword);
  s.kinds = kSearchKindSchedule;
  return s;
}

void SearchRun(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  const int keyword = static_cast<int>(state.range(1));
  CULDAObj obj;
  obj.Init(nullptr);
  for (auto _ : state) {
    CQuietOwner owner;
    CSearchRun run(obj, db, owner);
    CLoopGaps gaps;
    gaps.Start();
    QElapsedTimer clock;
    clock.start();
    const CSearchOutcome outcome = run.Search(
        MemoSearch(keyword),
        [&] {
          // The window's pacing.
          if (clock.elapsed() >= CSearchView::kPumpIntervalMs) {
            QApplication::processEvents();
            clock.restart();
          }
          return true;
        },
        [&] {
          // The window's turn before a write.
          QApplication::processEvents();
          clock.restart();
        });
    gaps.Stop();
    if (outcome.failed || owner.failures) state.SkipWithError("the search failed");
    int32_t found = 0;
    obj.GetFukuroSize(db, FUKURO_SEARCHRESULT, &found);
    state.counters["hits"] = found;
    state.counters["first_turn_ms"] = gaps.FirstTurnMs();
    state.counters["longest_gap_ms"] = gaps.LongestMs();
  }
}

void KitFilteredRead(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  CULDAObj obj;
  obj.Init(nullptr);
  std::string filter;
  BuildSearchFilter(MemoSearch(static_cast<int>(state.range(1))), ESearchGroup::MemoField, &filter);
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

void PlainSqliteScan(benchmark::State& state) {
  sqlite3_stmt* scan = PlainScan(static_cast<int>(state.range(0)));
  if (!scan) {
    state.SkipWithError("no plain table");
    return;
  }
  const std::string& keyword = Keyword(static_cast<int>(state.range(1)));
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

// The user's "中止" arrives at the first turn of the event loop (a pump interval into
// a search for the keyword none holds): how many reads follow it and how
// long the run takes to come back, the hits found so far stored.
void SearchRunStopped(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  CULDAObj obj;
  obj.Init(nullptr);
  for (auto _ : state) {
    CQuietOwner owner;
    CSearchRun run(obj, db, owner);
    QElapsedTimer clock, sinceStop;
    clock.start();
    bool stopped = false;
    int readAfter = 0;
    run.Search(MemoSearch(1), [&] {
      if (stopped) {
        ++readAfter;  // a read the run would make after the stop
        return false;
      }
      if (clock.elapsed() >= CSearchView::kPumpIntervalMs) {
        QApplication::processEvents();
        stopped = true;  // the click came in with this turn
        sinceStop.start();
        return false;
      }
      return true;
    });
    state.counters["stop_at_ms"] = static_cast<double>(clock.nsecsElapsed() - sinceStop.nsecsElapsed()) / 1e6;
    state.counters["read_after_stop"] = readAfter;
    state.counters["ms_to_return"] = static_cast<double>(sinceStop.nsecsElapsed()) / 1e6;
  }
}

// The earlier result: every tenth schedule's reference in the result box.
bool FillEarlierResult(CULDAObj& obj, int32_t db) {
  CSelectTips all, tenth;
  {
    CFukuroScope open(obj, db, FUKURO_DAYSCHEDULE);
    if (!open.IsOpen() || obj.GetTipList(db, FUKURO_DAYSCHEDULE, all) != KIT_OK) return false;
  }
  for (int i = 0; i < all.GetSize(); i += 10) tenth.Add(all.GetAt(i));
  if (obj.EmptyFukuro(db, FUKURO_SEARCHRESULT) != KIT_OK) return false;
  CFukuroScope box(obj, db, FUKURO_SEARCHRESULT, CFukuroScope::kLock);
  return box.IsOpen() && obj.PutTipToFukuro(db, FUKURO_SEARCHRESULT, tenth) == KIT_OK && box.Close() == KIT_OK;
}

void SearchStoppedAfterLargeResult(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  CULDAObj obj;
  obj.Init(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    if (!FillEarlierResult(obj, db)) {
      state.SkipWithError("the earlier result could not be written");
      return;
    }
    int32_t earlier = 0;
    obj.GetFukuroSize(db, FUKURO_SEARCHRESULT, &earlier);
    QApplication::processEvents();
    state.ResumeTiming();
    CQuietOwner owner;
    CSearchRun run(obj, db, owner);
    CLoopGaps gaps;
    QElapsedTimer sinceStop;
    bool stopped = false;
    gaps.Start();
    const CSearchOutcome outcome = run.Search(
        MemoSearch(1),
        [&] {
          if (!stopped) {
            // No turn came before (the window's turns come before writes).
            QApplication::processEvents();
            stopped = true;
            sinceStop.start();
          }
          return false;
        },
        [&] {
          QApplication::processEvents();
          if (!stopped) {
            stopped = true;  // the click came in with the run's first turn
            sinceStop.start();
          }
        });
    gaps.Stop();
    const double stopMs = static_cast<double>(sinceStop.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    int32_t left = -1;
    obj.GetFukuroSize(db, FUKURO_SEARCHRESULT, &left);
    if (outcome.failed || owner.failures || left != 0) state.SkipWithError("the result box was not emptied");
    state.counters["earlier"] = earlier;
    state.counters["stop_ms"] = stopMs;
    state.counters["longest_gap_ms"] = gaps.LongestMs();
    state.ResumeTiming();
  }
}

// Plain SQLite: a folder's memberships in one table with the engine's
// indexes, as many as the earlier result held, emptied in one transaction.
void PlainSqliteEmpty(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int references = size / 10;
  sqlite3* plain = nullptr;
  const std::string path = std::string(std::getenv("KORVASTEL_DATA_DIR")) + "/members" + std::to_string(size) + ".db";
  std::filesystem::remove(path);
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  if (sqlite3_open(path.c_str(), &plain) != SQLITE_OK) {
    state.SkipWithError("no plain table");
    return;
  }
  sqlite3_exec(plain,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-32768;"
               "CREATE TABLE members(folder INTEGER NOT NULL, rec INTEGER NOT NULL, seq INTEGER NOT NULL);"
               "CREATE UNIQUE INDEX members_folder ON members(folder, rec);"
               "CREATE INDEX members_rec ON members(rec);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* empty = nullptr;
  sqlite3_prepare_v2(plain, "INSERT INTO members(folder, rec, seq) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  sqlite3_prepare_v2(plain, "DELETE FROM members WHERE folder=?1", -1, &empty, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < references; ++i) {
      sqlite3_bind_int(insert, 1, FUKURO_SEARCHRESULT);
      sqlite3_bind_int(insert, 2, 1 + i * 10);
      sqlite3_bind_int(insert, 3, size + i);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int(empty, 1, FUKURO_SEARCHRESULT);
    sqlite3_step(empty);
    sqlite3_reset(empty);
    if (sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
    state.counters["earlier"] = references;
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(empty);
  sqlite3_close(plain);
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int size : Cache().Sizes())
    for (int keyword : {0, 1}) b->Args({size, keyword});
  b->ArgNames({"records", "missing"})->Unit(benchmark::kMillisecond);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : Cache().Sizes()) b->Arg(size);
  b->ArgNames({"records"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(SearchRun)->Apply(Cases);
BENCHMARK(SearchRunStopped)->Apply(Sizes);
BENCHMARK(SearchStoppedAfterLargeResult)->Apply(Sizes);
BENCHMARK(PlainSqliteEmpty)->Apply(Sizes);
BENCHMARK(KitFilteredRead)->Apply(Cases);
BENCHMARK(PlainSqliteScan)->Apply(Cases);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Cache().Open(FillSchedules); }); }
