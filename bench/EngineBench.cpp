// The record engine, and the database kit over it, against plain SQLite
// doing the same work, on schedule records as the suite writes them:
//   Write      100,000 records (half one-day 0x201 into 0x3005, half period
//              0x202 into 0x3004), each folder in one lock-open batch;
//   MonthRead  open 0x3005, search one month by start, read every match,
//              with 10,000 to 1,000,000 records in the folder (the same 310
//              records match at every size);
//   WindowRead, DayRead  the fifteen months and the day the caches read, on
//              a folder of 46 schedules a day, 100,000 or 1,000,000 of them;
//   WriteCall  one write outside a batch (a folder made, a member added, a
//              record written new or again) on that folder's database;
//   PlanFill   plans written through the kit as the import writes them,
//              each with its folder, two milestones and a detail plan;
//   GetById    10,000 records read by id from the 100,000-record folder;
//   Seek       open 0x3005 holding 10,000 / 100,000 / 1,000,000 records, seek
//              to its middle, read one record, close (engine only: plain
//              SQLite has no read position); WriteAndSeek writes one record of
//              the folder before each seek.
// Each benchmark has an Engine, a Kit (through CULDAObj, as every window
// reads) and a Raw twin on one SQLite table where that makes sense; the
// reads have a RawShown twin too, which takes from each record what the kit
// hands a window (start and end as dates, the memo as text). The
// process runs with TZ unset, as on most desktops, so that the kit's date
// conversions meet the zone as users' programs do. Everything lives in a
// temporary data folder (KORV_BENCH_DIR or /tmp) removed at the end; the
// user's registry and data are never touched. Run with
// --benchmark_enable_random_interleaving=true and repetitions so that load
// moving between turns spreads over every benchmark alike (bench/README.md).
#include "BenchFolder.h"
#include "Fukuro.h"
#include "PIMTime.h"
#include "RawStore.h"
#include "ReadScope.h"
#include "SelectTips.h"
#include "ScheduleRecords.h"
#include "TipFlag.h"
#include "ULDAEngine.h"
#include "ULDAObj.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDayFolder = 0x3005;
constexpr int32_t kPeriodFolder = 0x3004;
constexpr int64_t kWriteCount = 100000;
constexpr int kReadsById = 10000;
constexpr int64_t kSeekSizes[] = {10000, 100000, 1000000};

// The month that the reads search: its records are the same at every size.
const std::string kMonthFrom = "20020301000000";
const std::string kMonthTo = "20020331235959";
const std::string kMonthFilter = R"(((TIME ACSPeriodBegin ((>= "20020301") && (<= "20020331235959")))))";

CBenchFolder& Root() {
  static CBenchFolder root("bench");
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

bool RawWrite(CRawStore& raw, int32_t folder, uint16_t kind, int64_t count, std::vector<int64_t>* ids,
              CScheduleRecord* shape = nullptr) {
  if (!raw.BeginBatch()) return false;
  CScheduleRecord plain;
  CScheduleRecord& record = shape ? *shape : plain;
  bool ok = true;
  for (int64_t n = 0; n < count && ok; ++n) {
    record.Fill(n, kind);
    const int64_t id = raw.Insert(folder, record.Begin14(), record.End14(), record.Encode());
    ok = id != 0;
    if (ids) ids->push_back(id);
  }
  return raw.CommitBatch() && ok;
}

// Bytes on disk of a SQLite file with its write-ahead log.
double FileBytes(const std::string& path) {
  std::error_code ec;
  double total = 0;
  for (const char* suffix : {"", "-wal"}) {
    const auto size = std::filesystem::file_size(path + suffix, ec);
    if (!ec) total += static_cast<double>(size);
  }
  return total;
}

// The kit's view of a schedule record as ScheduleRecords fills it: the same
// kind, memo and period, set through the kit's field setters.
struct CKitRecord {
  uint16_t kind;
  std::string memo;
  CPIMTime start, end;
  int mode;  // 2 date and time, 1 date only
};
CKitRecord KitRecordOf(CScheduleRecord& r, int64_t n, uint16_t kind) {
  r.Fill(n, kind);
  CKitRecord k{kind, "", CPIMTime(r.Begin14()), CPIMTime(r.End14()), kind == 0x201 ? 2 : 1};
  for (size_t i = 0; r.Slots()[i]; ++i)
    if (std::string_view(r.Slots()[i]->code, 4) == "MEMO")
      k.memo.assign(reinterpret_cast<const char*>(r.Slots()[i]->data), r.Slots()[i]->length - 1u);
  return k;
}

// Records of the default density unless shape is given (ScheduleRecords.h).
bool KitWrite(CULDAObj& kit, int32_t db, int32_t folder, uint16_t kind, int64_t count, std::vector<int32_t>* ids,
              CScheduleRecord* shape = nullptr) {
  if (kit.FukuroLockOpen(db, folder) != 0) return false;
  CScheduleRecord plain;  // as the engine's and the baseline's writers, one record filled again
  CScheduleRecord& record = shape ? *shape : plain;
  bool ok = true;
  for (int64_t n = 0; n < count && ok; ++n) {
    const CKitRecord r = KitRecordOf(record, n, kind);
    int32_t id = 0;
    ok = kit.SetTipFlag(kind) && kit.SetMemo(r.memo) && kit.SetStartTime(r.start, r.mode) &&
         kit.SetEndTime(r.end, r.mode) && kit.PutTip(db, folder, &id) == 0 && id != 0;
    if (ids) ids->push_back(id);
  }
  return kit.FukuroClose(db, folder) == 0 && ok;
}

// What a list window takes from each record it shows.
bool KitShowRecord(CULDAObj& kit) {
  CPIMTime start, end;
  int startMode = 0, endMode = 0;
  std::string memo;
  const bool ok = kit.GetStartTime(start, &startMode) && kit.GetEndTime(end, &endMode) && kit.GetMemo(memo);
  benchmark::DoNotOptimize(start.GetHour() + end.GetHour() + memo.size());
  return ok;
}

// The same values taken from a record the baseline decoded: start and end
// as dates (a date-only bound filled out as the kit does), the memo as text.
std::string BoundOver(std::string_view bound, const char* pattern) {
  std::string text(pattern);
  text.replace(0, std::min<size_t>(bound.size(), 14), bound.substr(0, 14));
  return text;
}

bool RawShowRecord(const std::vector<TIPFIELD>& fields) {
  std::string_view time, memoValue;
  for (const TIPFIELD& slot : fields) {
    const std::string_view code(slot.code, 4);
    const std::string_view value(reinterpret_cast<const char*>(slot.data), slot.length);
    if (code == "TIME") time = value;
    if (code == "MEMO") memoValue = value;
  }
  const size_t nul = time.find('\0');
  if (time.empty() || nul == std::string_view::npos) return false;
  const std::string_view startText = time.substr(0, nul);
  std::string_view endText = time.substr(nul + 1);
  endText = endText.substr(0, endText.find('\0'));
  const CPIMTime start(BoundOver(startText, "00000000000000"));
  const CPIMTime end(BoundOver(endText, "00000000235959"));
  const std::string memo(memoValue.substr(0, memoValue.find('\0')));
  benchmark::DoNotOptimize(start.GetHour() + end.GetHour() + memo.size());
  return true;
}

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_engine";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

int32_t NewKitDatabase(CULDAObj& kit, const std::string& name) {
  std::string text = name;
  int32_t db = 0;
  if (kit.Create(text, &db) != 0 || db == 0) return 0;
  return kit.Open(db) == 0 ? db : 0;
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

// The same records written through the kit into a database of its own.
struct CKitFilled {
  std::unique_ptr<CULDAObj> kit;
  int32_t db = 0;
  std::vector<int32_t> ids;
  bool ok = false;
};

CKitFilled& KitFilled(int64_t size) {
  Root();
  static std::map<int64_t, CKitFilled> filled;
  auto [it, added] = filled.try_emplace(size);
  CKitFilled& f = it->second;
  if (!added) return f;
  EnsureApplication();
  f.kit = std::make_unique<CULDAObj>();
  f.ok = f.kit->Init(nullptr) && (f.db = NewKitDatabase(*f.kit, "kitread" + std::to_string(size))) != 0 &&
         KitWrite(*f.kit, f.db, kDayFolder, 0x201, size, &f.ids);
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
    std::string file;
    if (engine->GetDBLocation(db, 1, file)) state.counters["bytes_per_record"] = FileBytes(file) / kWriteCount;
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
    state.counters["bytes_per_record"] = FileBytes(path) / kWriteCount;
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

void KitWriteBench(benchmark::State& state) {
  Root();
  EnsureApplication();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto kit = std::make_unique<CULDAObj>();
    const int32_t db = kit->Init(nullptr) ? NewKitDatabase(*kit, "kitwrite" + std::to_string(round++)) : 0;
    if (db == 0) {
      state.SkipWithError("cannot create a database");
      break;
    }
    state.ResumeTiming();
    const bool ok = KitWrite(*kit, db, kDayFolder, 0x201, kWriteCount / 2, nullptr) &&
                    KitWrite(*kit, db, kPeriodFolder, 0x202, kWriteCount / 2, nullptr);
    state.PauseTiming();
    std::string file;
    if (kit->GetDBLocation(db, 1, file)) state.counters["bytes_per_record"] = FileBytes(file) / kWriteCount;
    kit->Close(db);
    kit->Delete(db, 0);
    kit.reset();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("a write failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWriteCount);
}

// The kit's plain read of what filter picks in folder, as a window reads:
// open, search, every record read and shown, close. The count, -1 on failure.
int64_t KitRead(CULDAObj& kit, int32_t db, int32_t folder, const std::string& filter) {
  int64_t read = 0;
  bool ok = kit.FukuroOpen(db, folder) == 0 && kit.TipSearch(db, folder, filter.c_str(), 1) == 0;
  while (ok) {
    int32_t id = 0;
    ok = kit.ReadTip(db, folder, 1) == 0 && kit.GetTipID(&id);
    if (!ok || id == 0) break;
    ok = KitShowRecord(kit);
    ++read;
  }
  return kit.FukuroClose(db, folder) == 0 && ok ? read : -1;
}

void KitMonthRead(benchmark::State& state) {
  CKitFilled& f = KitFilled(state.range(0));
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  int64_t read = 0;
  for (auto _ : state) {
    read = KitRead(*f.kit, f.db, kDayFolder, kMonthFilter);
    if (read < 0) {
      state.SkipWithError("the read failed");
      return;
    }
  }
  state.counters["records"] = static_cast<double>(read);
}

// Schedules as dense as a busy user's, 46 a day, around the fifteen months
// the month caches read (2024-12-01 to 2026-02-28: 20,930 schedules) and
// the day in their middle (2025-07-15: 46), written through the kit in one
// batch; the baseline holds the same records. The folder reaches as far
// back and forth as its size takes it.
constexpr int kWindowPerDay = 46;
const std::string kWindowFrom = "20241201000000";
const std::string kWindowTo = "20260228235959";
const std::string kWindowFilter = R"(((TIME ACSPeriodBegin ((>= "20241201") && (<= "20260228235959")))))";
const std::string kDayFrom = "20250715000000";
const std::string kDayTo = "20250715235959";
const std::string kDayFilter = R"(((TIME ACSPeriodBegin ((>= "20250715") && (<= "20250715235959")))))";

CScheduleRecord WindowShape(int64_t size) {
  CScheduleRecord r;
  r.SetDays(kWindowPerDay, DaysFromCivil(2025, 7, 15) - size / kWindowPerDay / 2);
  return r;
}

struct CWindowFilled {
  std::unique_ptr<CULDAObj> kit;
  int32_t db = 0;
  std::vector<int32_t> ids;
  std::unique_ptr<CRawStore> raw;
  bool ok = false;
};

CWindowFilled& WindowFilled(int64_t size) {
  Root();
  static std::map<int64_t, CWindowFilled> filled;
  auto [it, added] = filled.try_emplace(size);
  CWindowFilled& f = it->second;
  if (!added) return f;
  EnsureApplication();
  f.kit = std::make_unique<CULDAObj>();
  f.raw = std::make_unique<CRawStore>(Root().Path() + "/raw-window" + std::to_string(size) + ".db");
  CScheduleRecord kitShape = WindowShape(size), rawShape = WindowShape(size);
  f.ok = f.kit->Init(nullptr) && (f.db = NewKitDatabase(*f.kit, "window" + std::to_string(size))) != 0 &&
         KitWrite(*f.kit, f.db, kDayFolder, 0x201, size, &f.ids, &kitShape) && f.raw->Ok() &&
         RawWrite(*f.raw, kDayFolder, 0x201, size, nullptr, &rawShape);
  return f;
}

// The fifteen months (Window) or the day (Day) through the kit, as a
// window reads them; KitScoped the same inside one read scope.
void WindowOrDayRead(benchmark::State& state, bool day, bool scoped) {
  CWindowFilled& f = WindowFilled(state.range(0));
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  int64_t read = 0;
  for (auto _ : state) {
    std::optional<CReadScope> scope;
    if (scoped) scope.emplace(*f.kit, f.db);
    read = KitRead(*f.kit, f.db, kDayFolder, day ? kDayFilter : kWindowFilter);
    if (read < 0) {
      state.SkipWithError("the read failed");
      return;
    }
  }
  state.counters["records"] = static_cast<double>(read);
}

void RawShownWindowOrDayRead(benchmark::State& state, bool day) {
  CWindowFilled& f = WindowFilled(state.range(0));
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  int64_t read = 0;
  for (auto _ : state) {
    read = f.raw->ReadRange(kDayFolder, day ? kDayFrom : kWindowFrom, day ? kDayTo : kWindowTo, RawShowRecord);
    if (read < 0) {
      state.SkipWithError("the read failed");
      return;
    }
  }
  state.counters["records"] = static_cast<double>(read);
}

void KitWindowRead(benchmark::State& state) { WindowOrDayRead(state, false, false); }
void KitScopedWindowRead(benchmark::State& state) { WindowOrDayRead(state, false, true); }
void RawShownWindowRead(benchmark::State& state) { RawShownWindowOrDayRead(state, false); }
void KitDayRead(benchmark::State& state) { WindowOrDayRead(state, true, false); }
void RawShownDayRead(benchmark::State& state) { RawShownWindowOrDayRead(state, true); }

// One write through the kit outside any batch, as a window makes it, on the
// database of N records: a folder made (a plan's, a box's), one record put
// into a folder (a member added), a new schedule written in its folder's
// lock-open and one written again. Each commits on its own (its wall time
// holds the disk's sync; the CPU time is the engine's and the kit's work).
enum class CWriteCall { FolderCreate, MemberAdd, NewRecord, ChangeRecord };

void WriteCall(benchmark::State& state, CWriteCall call) {
  CWindowFilled& f = WindowFilled(state.range(0));
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  CULDAObj& kit = *f.kit;
  static std::map<int64_t, int32_t> boxes;  // the folder the members go to, per database
  int32_t& box = boxes[state.range(0)];
  if (box == 0 && kit.FukuroCreate(f.db, &box, "box", 0) != 0) {
    state.SkipWithError("cannot make the folder");
    return;
  }
  CScheduleRecord shape;  // new records in 1990, outside every read above
  shape.SetDays(1, DaysFromCivil(1990, 1, 1));
  static int64_t turn = 0;
  for (auto _ : state) {
    const int64_t n = turn++;
    const int32_t some = f.ids[static_cast<size_t>((n * 7919) % static_cast<int64_t>(f.ids.size()))];
    bool ok = true;
    switch (call) {
      case CWriteCall::FolderCreate: {
        int32_t folder = 0;
        ok = kit.FukuroCreate(f.db, &folder, "plan", 0) == 0 && folder != 0;
        break;
      }
      case CWriteCall::MemberAdd:
        ok = kit.FukuroLockOpen(f.db, box) == 0 &&
             kit.PutTipToFukuro(f.db, box, CSelectTips{static_cast<uint32_t>(some)}) == 0;
        ok = kit.FukuroClose(f.db, box) == 0 && ok;
        break;
      case CWriteCall::NewRecord: {
        const CKitRecord r = KitRecordOf(shape, n % 100000, 0x201);
        int32_t id = 0;
        ok = kit.FukuroLockOpen(f.db, kDayFolder) == 0 && kit.SetTipID(0) && kit.SetTipFlag(r.kind) &&
             kit.SetMemo(r.memo) && kit.SetStartTime(r.start, r.mode) && kit.SetEndTime(r.end, r.mode) &&
             kit.PutTip(f.db, kDayFolder, &id) == 0 && id != 0;
        ok = kit.FukuroClose(f.db, kDayFolder) == 0 && ok;
        break;
      }
      case CWriteCall::ChangeRecord: {
        int32_t id = 0;
        ok = kit.FukuroLockOpen(f.db, kDayFolder) == 0 && kit.GetTip(f.db, kDayFolder, some) == 0 &&
             kit.SetMemo("changed " + std::to_string(n)) && kit.PutTip(f.db, kDayFolder, &id) == 0;
        ok = kit.FukuroClose(f.db, kDayFolder) == 0 && ok;
        break;
      }
    }
    if (!ok) {
      state.SkipWithError("the write failed");
      return;
    }
  }
}

void FolderCreateCall(benchmark::State& state) { WriteCall(state, CWriteCall::FolderCreate); }
void MemberAddCall(benchmark::State& state) { WriteCall(state, CWriteCall::MemberAdd); }
void NewRecordCall(benchmark::State& state) { WriteCall(state, CWriteCall::NewRecord); }
void ChangeRecordCall(benchmark::State& state) { WriteCall(state, CWriteCall::ChangeRecord); }

// Plans written through the kit as the import writes each (a plan with its
// own folder, two milestones and a detail plan): the folder made, the plan
// written in 0x3000 and put into its folder, the milestones and the detail
// plan written in theirs and put into the plan's folder; every step its own
// lock-open, so a commit each. Into a new database each turn (made untimed).
// Counters: folder_ms, the mean of one folder made; members_ms, of one
// lock-open putting records into a plan's folder.
bool PutKitRecord(CULDAObj& kit, int32_t db, int32_t folder, const std::function<bool()>& set, int32_t* id) {
  *id = 0;
  const bool ok = kit.FukuroLockOpen(db, folder) == 0 && kit.SetTipID(0) && set() && kit.PutTip(db, folder, id) == 0;
  return kit.FukuroClose(db, folder) == 0 && ok && *id != 0;
}

void PlanFill(benchmark::State& state) {
  Root();
  EnsureApplication();
  const int plans = static_cast<int>(state.range(0));
  int round = 0;
  double folderSeconds = 0, memberSeconds = 0;
  int64_t folders = 0, memberCalls = 0;
  using CClock = std::chrono::steady_clock;
  for (auto _ : state) {
    state.PauseTiming();
    auto kit = std::make_unique<CULDAObj>();
    const int32_t db = kit->Init(nullptr) ? NewKitDatabase(*kit, "plans" + std::to_string(round++)) : 0;
    if (db == 0) {
      state.SkipWithError("cannot create a database");
      break;
    }
    state.ResumeTiming();
    bool ok = true;
    const CPIMTime first(2020, 1, 1, 0, 0, 0);
    auto members = [&](int32_t folder, const CSelectTips& ids) {
      const auto from = CClock::now();
      const bool put = kit->FukuroLockOpen(db, folder) == 0 && kit->PutTipToFukuro(db, folder, ids) == 0;
      const bool closed = kit->FukuroClose(db, folder) == 0;
      memberSeconds += std::chrono::duration<double>(CClock::now() - from).count();
      ++memberCalls;
      return put && closed;
    };
    for (int i = 0; i < plans && ok; ++i) {
      const CPIMTime start = first.CalculateDate(i % 2000);
      const CPIMTime end = start.CalculateDate(20);
      int32_t folder = 0;
      const auto from = CClock::now();
      ok = kit->FukuroCreate(db, &folder, "plan " + std::to_string(i), 0) == 0 && folder != 0;
      folderSeconds += std::chrono::duration<double>(CClock::now() - from).count();
      ++folders;
      int32_t plan = 0, m1 = 0, m2 = 0, detail = 0;
      ok = ok && PutKitRecord(*kit, db, 0x3000, [&] {
        return kit->SetTipFlag(TIPFLAG_PLAN) && kit->SetMemo("plan " + std::to_string(i)) &&
               kit->SetStartTime(start, 1) && kit->SetEndTime(end, 1) && kit->SetDisplayPosition(i % 10) &&
               kit->SetColor(0xFF0000) && kit->SetParentPlanFukuro(folder);
      }, &plan);
      ok = ok && members(folder, CSelectTips{static_cast<uint32_t>(plan)});
      for (int32_t* milestone : {&m1, &m2}) {
        const int k = milestone == &m1 ? 5 : 15;
        ok = ok && PutKitRecord(*kit, db, 0x3002, [&] {
          return kit->SetTipFlag(TIPFLAG_MILESTONE) && kit->SetMemo("milestone") &&
                 kit->SetLimitDay(start.CalculateDate(k)) && kit->SetColor(255) && kit->SetParentPlanFukuro(folder);
        }, milestone);
      }
      ok = ok && PutKitRecord(*kit, db, 0x3001, [&] {
        return kit->SetTipFlag(TIPFLAG_DETAILPLAN) && kit->SetMemo("detail") &&
               kit->SetStartTime(start.CalculateDate(2), 1) && kit->SetEndTime(start.CalculateDate(9), 1) &&
               kit->SetColor(0xFFFF00) && kit->SetDisplayPosition(0) && kit->SetParentPlanFukuro(folder);
      }, &detail);
      ok = ok && members(folder, CSelectTips{static_cast<uint32_t>(m1), static_cast<uint32_t>(m2),
                                             static_cast<uint32_t>(detail)});
    }
    state.PauseTiming();
    kit->Close(db);
    kit->Delete(db, 0);
    kit.reset();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("a write failed");
      break;
    }
  }
  if (folders > 0) state.counters["folder_ms"] = folderSeconds * 1000 / static_cast<double>(folders);
  if (memberCalls > 0) state.counters["members_ms"] = memberSeconds * 1000 / static_cast<double>(memberCalls);
}

// Reads kReadsById records by id, picked at random from all with the same
// seed in every form, with read(id); a read that fails ends the run.
// around(true) and around(false), when given, come before and after each
// turn's reads (timed).
template <class Id, class Read>
void ReadByRandomIds(benchmark::State& state, const std::vector<Id>& all, Read read,
                     const std::function<void(bool)>& around = {}) {
  std::mt19937 rng(1);
  std::vector<Id> ids(kReadsById);
  for (auto& id : ids) id = all[rng() % all.size()];
  for (auto _ : state) {
    if (around) around(true);
    for (Id id : ids) {
      if (!read(id)) {
        state.SkipWithError("a read failed");
        return;
      }
    }
    if (around) around(false);
  }
  state.SetItemsProcessed(state.iterations() * kReadsById);
}

// The same reads as one piece of work (a list's rows, a day's records):
// one read scope around the loop.
void KitScopedGetById(benchmark::State& state) {
  CKitFilled& f = KitFilled(kWriteCount);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  std::optional<CReadScope> scope;
  ReadByRandomIds(
      state, f.ids,
      [&f](int32_t id) { return f.kit->GetTip(f.db, kDayFolder, id) == 0 && KitShowRecord(*f.kit); },
      [&](bool begin) {
        if (begin)
          scope.emplace(*f.kit, f.db);
        else
          scope.reset();
      });
}

void KitGetById(benchmark::State& state) {
  CKitFilled& f = KitFilled(kWriteCount);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  ReadByRandomIds(state, f.ids, [&f](int32_t id) {
    return f.kit->GetTip(f.db, kDayFolder, id) == 0 && KitShowRecord(*f.kit);
  });
}

// Folders for positioning: one engine database per size, filled once.
struct CSeekFolder {
  std::unique_ptr<CULDAEngine> engine;
  int32_t db = 0;
  std::vector<int32_t> ids;
  double firstMs = 0;
  bool ok = false;
};

CSeekFolder& SeekFolder(int64_t size) {
  Root();
  static std::map<int64_t, CSeekFolder> folders;
  auto [it, added] = folders.try_emplace(size);
  CSeekFolder& f = it->second;
  if (!added) return f;
  f.engine = std::make_unique<CULDAEngine>();
  f.db = NewDatabase(*f.engine, "seek" + std::to_string(size));
  f.ok = f.db != 0 && EngineWrite(*f.engine, f.db, kDayFolder, 0x201, size, &f.ids);
  // The first positioning of the folder builds its order: once, untimed, as
  // a window's first open does; its time goes out as the counter first_ms.
  const auto start = std::chrono::steady_clock::now();
  int32_t reached = 0;
  f.ok = f.ok && f.engine->FukuroOpen(f.db, kDayFolder) == 0 &&
         f.engine->FukuroSeek(f.db, kDayFolder, static_cast<int32_t>(size / 2), 0, &reached) == 0 &&
         f.engine->FukuroClose(f.db, kDayFolder) == 0;
  f.firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return f;
}

// Open, seek to the middle, read one record, close: what a list does to show
// the page around a record. With rewrite, each turn first writes one record
// of the folder again (timed with the seek), as after an edit in a window:
// the seek then meets a folder changed since the last one.
void SeekMiddle(benchmark::State& state, bool rewrite) {
  const int64_t size = state.range(0);
  CSeekFolder& f = SeekFolder(size);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  state.counters["first_ms"] = f.firstMs;
  CScheduleRecord record;
  int64_t n = 0;
  for (auto _ : state) {
    if (rewrite) {
      // Records spread over the folder, each written back with its own values.
      const int64_t k = (n++ * 7919) % size;
      record.Fill(k, 0x201);
      int32_t id = f.ids[static_cast<size_t>(k)];
      if (f.engine->PutTip(f.db, kDayFolder, &id, record.Slots()) != 0) {
        state.SkipWithError("the write failed");
        return;
      }
    }
    int32_t reached = 0, id = 0;
    TIPRECORD tip = nullptr;
    const bool ok = f.engine->FukuroOpen(f.db, kDayFolder) == 0 &&
                    f.engine->FukuroSeek(f.db, kDayFolder, static_cast<int32_t>(size / 2), 0, &reached) == 0 &&
                    f.engine->ReadTip(f.db, kDayFolder, 1, &id, &tip) == 0 && id != 0;
    if (tip) f.engine->ReleaseTip(f.db, tip);
    if (f.engine->FukuroClose(f.db, kDayFolder) != 0 || !ok || reached != size / 2) {
      state.SkipWithError("the seek failed");
      return;
    }
  }
}

// The first positioning of an instance: a fresh instance each turn (made
// outside the timing) opens the folder, seeks to its middle, reads one
// record and closes; with otherWrite, the turn's instance kept the folder's
// order from a seek before, and another instance then wrote one record of
// it (outside the timing), as another window or program would.
void FirstSeek(benchmark::State& state, bool otherWrite) {
  const int64_t size = state.range(0);
  CSeekFolder& f = SeekFolder(size);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  CScheduleRecord record;
  int64_t n = 0;
  auto seek = [&](CULDAEngine& engine) {
    int32_t reached = 0, id = 0;
    TIPRECORD tip = nullptr;
    const bool ok = engine.FukuroOpen(f.db, kDayFolder) == 0 &&
                    engine.FukuroSeek(f.db, kDayFolder, static_cast<int32_t>(size / 2), 0, &reached) == 0 &&
                    engine.ReadTip(f.db, kDayFolder, 1, &id, &tip) == 0 && id != 0;
    if (tip) engine.ReleaseTip(f.db, tip);
    return engine.FukuroClose(f.db, kDayFolder) == 0 && ok && reached == size / 2;
  };
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<CULDAEngine>();
    bool ok = true;
    if (otherWrite) {
      const int64_t k = (n++ * 7919) % size;
      record.Fill(k, 0x201);
      int32_t id = f.ids[static_cast<size_t>(k)];
      ok = seek(*engine) && f.engine->PutTip(f.db, kDayFolder, &id, record.Slots()) == 0;
    }
    state.ResumeTiming();
    ok = ok && seek(*engine);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the seek failed");
      return;
    }
  }
}

void EngineFirstSeek(benchmark::State& state) { FirstSeek(state, false); }
void EngineOtherWriteAndSeek(benchmark::State& state) { FirstSeek(state, true); }

void EngineSeek(benchmark::State& state) { SeekMiddle(state, false); }
void EngineSeekAfterWrite(benchmark::State& state) { SeekMiddle(state, true); }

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

// The baseline doing what the kit's reads do: decode, then take the values a
// list shows (RawShowRecord).
void RawShownMonthRead(benchmark::State& state) {
  CFilled& f = Filled(state.range(0));
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  int64_t read = 0;
  for (auto _ : state) {
    read = f.raw->ReadRange(kDayFolder, kMonthFrom, kMonthTo, RawShowRecord);
    if (read < 0) {
      state.SkipWithError("the read failed");
      return;
    }
  }
  state.counters["records"] = static_cast<double>(read);
}

void RawShownGetById(benchmark::State& state) {
  CFilled& f = Filled(kWriteCount);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  ReadByRandomIds(state, f.rawIds, [&f](int64_t id) { return f.raw->ReadById(id, RawShowRecord); });
}

void EngineGetById(benchmark::State& state) {
  CFilled& f = Filled(kWriteCount);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  ReadByRandomIds(state, f.ids, [&f](int32_t id) {
    TIPRECORD record = nullptr;
    return f.engine->GetTip(f.db, kDayFolder, id, &record) == 0 && f.engine->ReleaseTip(f.db, record) == 0;
  });
}

void RawGetById(benchmark::State& state) {
  CFilled& f = Filled(kWriteCount);
  if (!f.ok) {
    state.SkipWithError("cannot fill the folder");
    return;
  }
  ReadByRandomIds(state, f.rawIds, [&f](int64_t id) { return f.raw->ReadById(id); });
}

BENCHMARK(EngineWriteBench)->Name("Write/Engine")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(KitWriteBench)->Name("Write/Kit")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RawWriteBench)->Name("Write/Raw")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The month's 310 starts among 10,000 to 1,000,000 (50,000 and 150,000: the
// sizes of the calendar programs' own month query benchmarks).
constexpr int64_t kMonthSizes[] = {10000, 50000, kWriteCount, 150000, 1000000};
void MonthSizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : kMonthSizes) b->Arg(size);
}
BENCHMARK(EngineMonthRead)->Name("MonthRead/Engine")->Apply(MonthSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(KitMonthRead)->Name("MonthRead/Kit")->Apply(MonthSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawMonthRead)->Name("MonthRead/Raw")->Apply(MonthSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawShownMonthRead)->Name("MonthRead/RawShown")->Apply(MonthSizes)->Unit(benchmark::kMicrosecond);
constexpr int64_t kWindowSizes[] = {100000, 1000000};
void WindowSizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : kWindowSizes) b->Arg(size);
}
BENCHMARK(KitWindowRead)->Name("WindowRead/Kit")->Apply(WindowSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(KitScopedWindowRead)->Name("WindowRead/KitScoped")->Apply(WindowSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(RawShownWindowRead)->Name("WindowRead/RawShown")->Apply(WindowSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(KitDayRead)->Name("DayRead/Kit")->Apply(WindowSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawShownDayRead)->Name("DayRead/RawShown")->Apply(WindowSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(FolderCreateCall)->Name("WriteCall/FolderCreate")->Apply(WindowSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemberAddCall)->Name("WriteCall/MemberAdd")->Apply(WindowSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewRecordCall)->Name("WriteCall/NewRecord")->Apply(WindowSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChangeRecordCall)->Name("WriteCall/ChangeRecord")->Apply(WindowSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlanFill)->Name("PlanFill")->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(EngineGetById)->Name("GetById/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK(KitGetById)->Name("GetById/Kit")->Unit(benchmark::kMillisecond);
BENCHMARK(KitScopedGetById)->Name("GetById/KitScoped")->Unit(benchmark::kMillisecond);
BENCHMARK(RawGetById)->Name("GetById/Raw")->Unit(benchmark::kMillisecond);
BENCHMARK(RawShownGetById)->Name("GetById/RawShown")->Unit(benchmark::kMillisecond);
BENCHMARK(EngineSeek)
    ->Name("Seek/Engine")
    ->Arg(kSeekSizes[0])
    ->Arg(kSeekSizes[1])
    ->Arg(kSeekSizes[2])
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFirstSeek)
    ->Name("FirstSeek/Engine")
    ->Arg(kSeekSizes[0])
    ->Arg(kSeekSizes[1])
    ->Arg(kSeekSizes[2])
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineOtherWriteAndSeek)
    ->Name("OtherWriteAndSeek/Engine")
    ->Arg(kSeekSizes[0])
    ->Arg(kSeekSizes[1])
    ->Arg(kSeekSizes[2])
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineSeekAfterWrite)
    ->Name("WriteAndSeek/Engine")
    ->Arg(kSeekSizes[0])
    ->Arg(kSeekSizes[1])
    ->Arg(kSeekSizes[2])
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // As on most desktops: no TZ, the zone comes from /etc/localtime.
  unsetenv("TZ");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
