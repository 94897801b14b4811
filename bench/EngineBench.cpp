// The record engine against plain SQLite doing the same work, on schedule
// records as the suite writes them:
//   Write      100,000 records (half one-day 0x201 into 0x3005, half period
//              0x202 into 0x3004), each folder in one lock-open batch;
//   MonthRead  open 0x3005, search one month by start, read every match,
//              with 10,000 and 100,000 records in the folder (the same 300
//              records match at both sizes);
//   GetById    10,000 records read by id from the 100,000-record folder.
// Each engine benchmark has a Raw twin on one SQLite table. Everything lives
// in a temporary data folder (KORV_BENCH_DIR or /tmp) removed at the end;
// the user's registry and data are never touched.
#include "RawStore.h"
#include "ScheduleRecords.h"
#include "ULDAEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDayFolder = 0x3005;
constexpr int32_t kPeriodFolder = 0x3004;
constexpr int64_t kWriteCount = 100000;
constexpr int kReadsById = 10000;

// The month that the reads search: its records are the same at every size.
const std::string kMonthFrom = "20020301000000";
const std::string kMonthTo = "20020331235959";
const std::string kMonthFilter = R"(((TIME ACSPeriodBegin ((>= "20020301") && (<= "20020331235959")))))";

class CBenchRoot {
 public:
  CBenchRoot() {
    const char* base = std::getenv("KORV_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/korv-bench-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) m_path = made;
    setenv("KORVASTEL_DATA_DIR", (m_path + "/data").c_str(), 1);
    setenv("KORVASTEL_REGISTRY", (m_path + "/registry.ini").c_str(), 1);
    std::filesystem::create_directories(m_path + "/data");
  }
  ~CBenchRoot() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

CBenchRoot& Root() {
  static CBenchRoot root;
  return root;
}

int32_t NewDatabase(CULDAEngine& engine, const std::string& name) {
  int32_t db = 0;
  if (engine.Create(name.c_str(), &db) != 0) return 0;
  int16_t scratch = 0;
  if (engine.Open(db, &scratch) != 0) return 0;
  return db;
}

// Writes count records of one kind into folder in one lock-open batch; the ids
// written go to ids when given. False on any failure.
bool EngineWrite(CULDAEngine& engine, int32_t db, int32_t folder, uint16_t kind, int64_t count,
                 std::vector<int32_t>* ids) {
  if (engine.FukuroLockOpen(db, folder) != 0) return false;
  CScheduleRecord record;
  bool ok = true;
  for (int64_t n = 0; n < count && ok; ++n) {
    record.Fill(n, kind);
    int32_t id = 0;
    ok = engine.PutTip(db, folder, &id, record.Slots()) == 0 && id != 0;
    if (ids) ids->push_back(id);
  }
  return engine.FukuroClose(db, folder) == 0 && ok;
}

bool RawWrite(CRawStore& raw, int32_t folder, uint16_t kind, int64_t count, std::vector<int64_t>* ids) {
  if (!raw.BeginBatch()) return false;
  CScheduleRecord record;
  bool ok = true;
  for (int64_t n = 0; n < count && ok; ++n) {
    record.Fill(n, kind);
    const int64_t id = raw.Insert(folder, record.Begin14(), record.End14(), record.Encode());
    ok = id != 0;
    if (ids) ids->push_back(id);
  }
  return raw.CommitBatch() && ok;
}

// One filled folder per size, engine and raw, built on first use.
struct CFilled {
  std::unique_ptr<CULDAEngine> engine;
  int32_t db = 0;
  std::vector<int32_t> ids;
  std::unique_ptr<CRawStore> raw;
  std::vector<int64_t> rawIds;
  bool ok = false;
};

CFilled& Filled(int64_t size) {
  Root();  // made first, so it is removed after the engines that use it
  static std::map<int64_t, CFilled> filled;
  auto [it, added] = filled.try_emplace(size);
  CFilled& f = it->second;
  if (!added) return f;
  f.engine = std::make_unique<CULDAEngine>();
  f.db = NewDatabase(*f.engine, "read" + std::to_string(size));
  f.raw = std::make_unique<CRawStore>(Root().Path() + "/raw-read" + std::to_string(size) + ".db");
  f.ok = f.db != 0 && f.raw->Ok() && EngineWrite(*f.engine, f.db, kDayFolder, 0x201, size, &f.ids) &&
         RawWrite(*f.raw, kDayFolder, 0x201, size, &f.rawIds);
  return f;
}

void EngineWriteBench(benchmark::State& state) {
  Root();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<CULDAEngine>();
    const int32_t db = NewDatabase(*engine, "write" + std::to_string(round++));
    if (db == 0) {
      state.SkipWithError("cannot create a database");
      break;
    }
    state.ResumeTiming();
    const bool ok = EngineWrite(*engine, db, kDayFolder, 0x201, kWriteCount / 2, nullptr) &&
                    EngineWrite(*engine, db, kPeriodFolder, 0x202, kWriteCount / 2, nullptr);
    state.PauseTiming();
    engine->Close(db);
    engine->Delete(db);
    engine.reset();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("a write failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWriteCount);
}

void RawWriteBench(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = Root().Path() + "/raw-write" + std::to_string(round++) + ".db";
    auto raw = std::make_unique<CRawStore>(path);
    state.ResumeTiming();
    const bool ok = raw->Ok() && RawWrite(*raw, kDayFolder, 0x201, kWriteCount / 2, nullptr) &&
                    RawWrite(*raw, kPeriodFolder, 0x202, kWriteCount / 2, nullptr);
    state.PauseTiming();
    raw.reset();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("a write failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWriteCount);
}

void EngineMonthRead(benchmark::State& state) {
  CFilled& f = Filled(state.range(0));
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  int64_t read = 0;
  for (auto _ : state) {
    read = 0;
    bool ok = f.engine->FukuroOpen(f.db, kDayFolder) == 0 &&
              f.engine->TipSearch(f.db, kDayFolder, kMonthFilter.c_str(), 1) == 0;
    while (ok) {
      int32_t id = 0;
      TIPRECORD record = nullptr;
      ok = f.engine->ReadTip(f.db, kDayFolder, 1, &id, &record) == 0;
      if (!ok || id == 0) break;
      benchmark::DoNotOptimize(record[0]->data);
      ok = f.engine->ReleaseTip(f.db, record) == 0;
      ++read;
    }
    if (f.engine->FukuroClose(f.db, kDayFolder) != 0 || !ok) {
      state.SkipWithError("the read failed");
      return;
    }
  }
  state.counters["records"] = static_cast<double>(read);
}

void RawMonthRead(benchmark::State& state) {
  CFilled& f = Filled(state.range(0));
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  int64_t read = 0;
  for (auto _ : state) {
    read = f.raw->ReadRange(kDayFolder, kMonthFrom, kMonthTo);
    if (read < 0) {
      state.SkipWithError("the read failed");
      return;
    }
  }
  state.counters["records"] = static_cast<double>(read);
}

void EngineGetById(benchmark::State& state) {
  CFilled& f = Filled(kWriteCount);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  std::mt19937 rng(1);
  std::vector<int32_t> ids(kReadsById);
  for (auto& id : ids) id = f.ids[rng() % f.ids.size()];
  for (auto _ : state) {
    for (int32_t id : ids) {
      TIPRECORD record = nullptr;
      if (f.engine->GetTip(f.db, kDayFolder, id, &record) != 0 || f.engine->ReleaseTip(f.db, record) != 0) {
        state.SkipWithError("a read failed");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kReadsById);
}

void RawGetById(benchmark::State& state) {
  CFilled& f = Filled(kWriteCount);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  std::mt19937 rng(1);
  std::vector<int64_t> ids(kReadsById);
  for (auto& id : ids) id = f.rawIds[rng() % f.rawIds.size()];
  for (auto _ : state) {
    for (int64_t id : ids) {
      if (!f.raw->ReadById(id)) {
        state.SkipWithError("a read failed");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kReadsById);
}

BENCHMARK(EngineWriteBench)->Name("Write/Engine")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RawWriteBench)->Name("Write/Raw")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(EngineMonthRead)->Name("MonthRead/Engine")->Arg(10000)->Arg(kWriteCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawMonthRead)->Name("MonthRead/Raw")->Arg(10000)->Arg(kWriteCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineGetById)->Name("GetById/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK(RawGetById)->Name("GetById/Raw")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
