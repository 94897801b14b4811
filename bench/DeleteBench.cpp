// bench_delete: deleting every entry from the schedule list at 100,000 and
// 1,000,000 entries (ListSchedules.h: long texts, alarms on about 24,000 of
// a million), beside plain SQLite deleting as many records with their
// references, in the same run.
//
// List/Selection: the schedule list window, read whole; Ctrl+A (the frame's
// select-all), then the delete of the selection, answered はい. List/All:
// the delete of all (全データ), answered はい. Each is timed from the command
// until it has returned, the list empty; counters: the event loop's longest
// gap meanwhile (longest_gap_ms, LoopGaps.h, looked at every 5 ms), the
// process's resident memory before the command and once it has returned and
// the window's events (the notices it sent among them) have run out
// (rss_before_mb, rss_after_mb), the records left in the schedule folder
// (left: 0 when the delete was whole).
// Kit: the list's delete of every entry without a window
// (CTamrelListData::DeleteEntries of every id, on the user's thread), for
// what the window adds.
// Raw: plain SQLite (RawStore.h) holding as many schedule records with the
// same share of alarm references, deleting them all with their references
// in one transaction.
//
// Every iteration deletes from a fresh copy of the database: the cached
// databases (ListSchedules.h) are copied into the benchmark's own folder
// once, and the file of the one deleted from is copied again before each
// iteration, outside the timing.
#include "BenchFolder.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "BoxRequest.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "ListSchedules.h"
#include "LoopGaps.h"
#include "PIMListCtrl.h"
#include "RawStore.h"
#include "ScheduleRecords.h"
#include "SelectTips.h"
#include "TamrelCommands.h"
#include "TamrelFrames.h"
#include "TamrelListData.h"
#include "TamrelListView.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The benchmark's own data folder, and where each size's database lies in
// the cache (the pristine copy) and here.
struct CCopies {
  std::unique_ptr<CBenchFolder> folder;
  std::map<int, fs::path> cached, working;
  std::map<int, fs::path> raw;  // the baseline's pristine file by size
};

CCopies& Copies() {
  static CCopies copies;
  return copies;
}

// No engine instance may be alive: the file is replaced under the engine.
bool RestoreDatabase(int size) {
  const fs::path& to = Copies().working.at(size);
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(to.string() + suffix, error);
  return fs::copy_file(Copies().cached.at(size), to, error);
}

int32_t Database(int size) { return listschedules::Databases().Of(size); }

int32_t Count(int32_t db, int32_t folder) {
  CULDAObj obj;
  obj.Init(nullptr);
  int32_t n = -1;
  obj.GetFukuroSize(db, folder, &n);
  return n;
}

// The schedule list on the database, read whole.
CTamrelListView* OpenReadList(int32_t db) {
  UseBenchHost(db);
  CCommandFrame* frame = NewTamrelListFrame();
  if (!frame) return nullptr;
  frame->show();
  CTamrelListView* view = ListViewOf(frame);
  CPIMListCtrl* list = view->List();
  QEventLoop loop;
  QObject::connect(list, &CPIMListCtrl::readingFinished, &loop, &QEventLoop::quit);
  if (list->IsReading()) loop.exec();
  return view;
}

enum class EListDelete { Selection, All };

void List(benchmark::State& state, EListDelete how) {
  const int size = static_cast<int>(state.range(0));
  const int32_t db = Database(size);
  const BoxAnswerer before = SetBoxAnswerer([](const CBoxRequest& r) { return r.type & MB_YESNO ? IDYES : r.defaultButton; });
  for (auto _ : state) {
    if (!RestoreDatabase(size)) {
      state.SkipWithError("the database could not be copied");
      break;
    }
    CTamrelListView* view = OpenReadList(db);
    if (!view) {
      state.SkipWithError("the list did not open");
      break;
    }
    CCommandFrame* frame = view->Frame();
    if (how == EListDelete::Selection) frame->RunCommand(ListCmd_SelectAll);
    QApplication::processEvents();
    const double rssBefore = listschedules::ResidentMb();
    // Every 5 ms: the removal's thread keeps its processor.
    CLoopGaps gaps(5);
    QElapsedTimer clock;
    gaps.Start();
    clock.start();
    frame->RunCommand(how == EListDelete::Selection ? ListCmd_DeleteSelection : ListCmd_DeleteAll);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    gaps.Stop();
    // The notices the delete sent reach the windows, and what the window
    // frees between events is freed.
    for (int turn = 0; turn < 200; ++turn) QApplication::processEvents();
    state.SetIterationTime(seconds);
    state.counters["longest_gap_ms"] = gaps.LongestMs();
    state.counters["rows"] = view->List()->GetItemCount();
    state.counters["rss_before_mb"] = rssBefore;
    state.counters["rss_after_mb"] = listschedules::ResidentMb();
    delete frame;
    QApplication::processEvents();
    state.counters["left"] = Count(db, FUKURO_SCHEDULE);
  }
  SetBoxAnswerer(before);
}

void Kit(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int32_t db = Database(size);
  for (auto _ : state) {
    if (!RestoreDatabase(size)) {
      state.SkipWithError("the database could not be copied");
      break;
    }
    CSelectTips ids;
    {
      CULDAObj obj;
      obj.Init(nullptr);
      obj.GetTipList(db, FUKURO_SCHEDULE, ids);
    }
    QElapsedTimer clock;
    clock.start();
    {
      CULDAObj obj;
      obj.Init(nullptr);
      CTamrelListData data(obj, db);
      if (!data.DeleteEntries(ids)) state.SkipWithError("the delete failed");
      obj.BeginAdviseData();
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["left"] = Count(db, FUKURO_SCHEDULE);
  }
}

void Raw(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const fs::path& pristine = Copies().raw.at(size);
  const fs::path working = Copies().folder->Path() + "/raw-working.db";
  for (auto _ : state) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(working.string() + suffix, error);
    if (!fs::copy_file(pristine, working, error)) {
      state.SkipWithError("the baseline could not be copied");
      break;
    }
    std::vector<int64_t> ids(static_cast<size_t>(size));
    for (int n = 0; n < size; ++n) ids[static_cast<size_t>(n)] = n + 1;
    QElapsedTimer clock;
    clock.start();
    int64_t removed = -1;
    {
      CRawStore store(working.string());
      removed = store.RemoveRecords(ids);
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (removed != size) state.SkipWithError("the baseline did not remove every record");
  }
}

// The baseline's records: as many schedules of the same density, the same
// share of them referenced from the alarm folder.
bool WriteRaw(int size, const fs::path& path) {
  CRawStore store(path.string());
  if (!store.Ok() || !store.BeginBatch()) return false;
  CScheduleRecord record;
  for (int n = 0; n < size; ++n) {
    record.Fill(n, n % 10 == 9 ? TIPFLAG_PERIODSCHEDULE : TIPFLAG_DAYSCHEDULE);
    const int64_t id = store.Insert(n % 10 == 9 ? FUKURO_PERIODSCHEDULE : FUKURO_DAYSCHEDULE, record.Begin14(),
                                    record.End14(), record.Encode());
    if (id == 0) return false;
    if (listschedules::Entry(n).alarmTime && !store.AddReference(FUKURO_ALARM, id)) return false;
  }
  return store.CommitBatch();
}

bool Prepare() {
  if (!listschedules::Databases().Open(listschedules::FillSchedules)) return false;
  CCopies& copies = Copies();
  const fs::path cacheData = std::getenv("KORVASTEL_DATA_DIR");
  for (int size : listschedules::Databases().Sizes()) {
    CULDAObj obj;
    if (!obj.Init(nullptr)) return false;
    std::string path;
    if (!obj.GetDBLocation(Database(size), 1, path)) return false;
    copies.cached[size] = Cp932ToUtf8(path);
  }
  // From here on the engine works in the benchmark's own folder, on copies.
  copies.folder = std::make_unique<CBenchFolder>("delete");
  const fs::path data = copies.folder->Path() + "/data";
  std::error_code error;
  fs::copy(cacheData, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  if (error) return false;
  for (int size : listschedules::Databases().Sizes()) {
    copies.working[size] = data / fs::relative(copies.cached[size], cacheData);
    copies.raw[size] = copies.folder->Path() + "/raw" + std::to_string(size) + ".db";
    if (!WriteRaw(size, copies.raw[size])) return false;
  }
  return true;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : listschedules::Databases().Sizes()) b->Arg(size);
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK_CAPTURE(List, Selection, EListDelete::Selection)->Apply(Sizes);
BENCHMARK_CAPTURE(List, All, EListDelete::All)->Apply(Sizes);
BENCHMARK(Kit)->Apply(Sizes);
BENCHMARK(Raw)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Prepare); }
