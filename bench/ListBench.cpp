// bench_list: the schedule list's reading at 100,000 and 1,000,000 entries,
// beside a plain read of the same records through the kit in the same run.
//
// FirstScreen: from asking for the list (a new database object, as a new
// window makes, and the list control given the schedule module's row
// source) until its first screen is drawn. WholeRead: from asking until the
// last row is in, with the event loop running between slices as in the
// window. PlainRead: a new database object reads the schedule folder from
// first to last (ReadTip) and takes from each record the fields a row shows
// (kind, secret, check, start, end, list memo, pending), without making any
// text or row of them.
//
// Keys/...: the schedule list window, right after its first screen, while
// its rows still arrive: End, Ctrl+End, and Ctrl+A then the export of the
// selection, each with the event loop's longest gap until the last row is
// in; ReadRestAtOnce is what End did before (every row still to come read
// in one call), for comparison (BenchList.h).
//
// The entries are as a user's (ListSchedules.h): ten a day, memos, alarms
// on about 24,000 of a million; written once into the benchmarks' cache
// folder and reused by later runs. WholeRead also gives the
// process's resident memory with every row in (counter rss_mb) and what the
// heap holds for the list (held_mb).
#include "BenchHost.h"
#include "BenchList.h"
#include "BenchMain.h"
#include "CodePage.h"
#include "ExportPages.h"
#include "ExportSheet.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ListSchedules.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "ReadScope.h"
#include "RecordFill.h"
#include "TamrelCommands.h"
#include "TamrelFrames.h"
#include "TamrelListData.h"
#include "TamrelListView.h"
#include "TamrelRowSource.h"
#include "ULDAObj.h"
#include "WindowStyles.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <string>

namespace {

using listschedules::Databases;
using listschedules::HeapMb;
using listschedules::ResidentMb;

// The list as the schedule window makes it.
struct CScheduleList {
  CScheduleList() {
    list.Create(QRect(0, 0, 366, 213), &window, 111, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE);
    list.InsertColumn(0, "", 18);
    list.InsertColumn(1, "", 18);
    list.InsertColumn(2, "date", 130);
    list.InsertColumn(3, "memo", 200);
    window.resize(370, 260);
    window.show();
  }
  QWidget window;
  CPIMListCtrl list{117};
};

void FirstScreen(benchmark::State& state) {
  const int32_t db = Databases().Of(static_cast<int>(state.range(0)));
  CScheduleList shown;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    CULDAObj obj;
    obj.Init(nullptr);
    CTamrelListData data(obj, db);
    shown.list.SetRowSource(std::make_shared<CTamrelRowSource>(data, 2, 0, 1));
    benchmark::DoNotOptimize(shown.window.grab());
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["rows"] = shown.list.GetItemCount();
    shown.list.DeleteAllData();
  }
}

void WholeRead(benchmark::State& state) {
  const int32_t db = Databases().Of(static_cast<int>(state.range(0)));
  CScheduleList shown;
  for (auto _ : state) {
    const double heapBefore = HeapMb();
    QElapsedTimer clock;
    clock.start();
    CULDAObj obj;
    obj.Init(nullptr);
    CTamrelListData data(obj, db);
    QEventLoop loop;
    QObject::connect(&shown.list, &CPIMListCtrl::readingFinished, &loop, &QEventLoop::quit);
    shown.list.SetRowSource(std::make_shared<CTamrelRowSource>(data, 2, 0, 1));
    if (shown.list.IsReading()) loop.exec();
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["rows"] = shown.list.GetItemCount();
    state.counters["rss_mb"] = ResidentMb();  // every row in
    state.counters["held_mb"] = HeapMb() - heapBefore;
    shown.list.DeleteAllData();
  }
}

void PlainRead(benchmark::State& state) {
  const int32_t db = Databases().Of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    CULDAObj obj;
    obj.Init(nullptr);
    int read = 0;
    {
      CFukuroScope open(obj, db, FUKURO_SCHEDULE);
      for (;;) {
        if (obj.ReadTip(db, FUKURO_SCHEDULE, 1) != KIT_OK) break;
        int32_t id = 0;
        if (!obj.GetTipID(&id) || id == 0) break;
        uint16_t kind = 0;
        int secret = 0, check = 0, pending = 0, startMode = 0, endMode = 0;
        CPIMTime start, end;
        std::string memo;
        obj.GetTipFlag(&kind);
        obj.GetSecret(&secret);
        obj.GetCheck(&check);
        obj.GetStartTime(start, &startMode);
        obj.GetEndTime(end, &endMode);
        obj.GetListMemo(memo);
        obj.GetPending(&pending);
        benchmark::DoNotOptimize(memo.data());
        ++read;
      }
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["rows"] = read;
  }
}

void Keys(benchmark::State& state, EListAction action) {
  UseBenchHost(Databases().Of(static_cast<int>(state.range(0))));
  // The export wizard stays up until its first page knows the selection's
  // kinds (read between events).
  TimeListAction(state, NewTamrelListFrame, [](CCommandFrame* frame) { return ListViewOf(frame)->List(); }, action,
                 {ListCmd_SelectAll, ListCmd_ExportSelection}, [](QWizard* wizard) {
                   auto* page = dynamic_cast<CExportWaySelectPage*>(wizard->page(IExportSheet::kWayPage));
                   return page && page->WaysKnown();
                 });
}

// The plain kit doing the first page's work on the same selection: every
// record of the list's folder, in its order, read by id in one read scope
// for its kind, until one of another kind (what the page read before it
// read between events).
void KitSelectionKinds(benchmark::State& state) {
  const int32_t db = Databases().Of(static_cast<int>(state.range(0)));
  CULDAObj obj;
  obj.Init(nullptr);
  CSelectTips ids;
  {
    CFukuroScope open(obj, db, FUKURO_SCHEDULE);
    obj.GetTipList(db, FUKURO_SCHEDULE, ids);
  }
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    CReadScope scope(obj, db);
    uint16_t first = 0;
    int read = 0;
    for (; read < ids.GetSize(); ++read) {
      uint16_t kind = 0;
      if (obj.GetTip(db, 0, static_cast<int32_t>(ids.GetAt(read))) != KIT_OK || !obj.GetTipFlag(&kind)) break;
      if (read == 0) first = kind;
      if (kind != first) break;
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["read"] = read;
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : Databases().Sizes()) b->Arg(size);
  b->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(FirstScreen)->Apply(Sizes)->Iterations(3);
BENCHMARK(WholeRead)->Apply(Sizes)->Iterations(1);
BENCHMARK(PlainRead)->Apply(Sizes)->Iterations(1);
BENCHMARK(KitSelectionKinds)->Apply(Sizes)->Iterations(1);
BENCHMARK_CAPTURE(Keys, End, EListAction::End)->Apply(Sizes)->Iterations(1);
BENCHMARK_CAPTURE(Keys, CtrlEnd, EListAction::CtrlEnd)->Apply(Sizes)->Iterations(1);
BENCHMARK_CAPTURE(Keys, SelectAllExport, EListAction::SelectAllExport)->Apply(Sizes)->Iterations(1);
BENCHMARK_CAPTURE(Keys, ReadRestAtOnce, EListAction::ReadRestAtOnce)->Apply(Sizes)->Iterations(1);
BENCHMARK_CAPTURE(Keys, Nothing, EListAction::Nothing)->Apply(Sizes)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Databases().Open(listschedules::FillSchedules); }); }
