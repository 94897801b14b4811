// bench_planning_plans: the planning window's plan rows on many plans
// (kind 0x101, folder 0x3000) with their milestones (kind 0x102, folder
// 0x3002).
//
// Databases holding nothing but plans and milestones, 100,000 and 1,000,000
// plans shaped as a user's: most (17 in 20) starting in the three months
// November 2026 to January 2027, one to three weeks long; the rest over the
// ten years up to 2027, one week to four months long; all written in no
// order of their days (the plan folder keeps the order of writing), in the
// display rows 0 to 9 by turns; one plan in four has two milestones. They
// take minutes to write and are kept between runs (BenchCache.h).
//
// PlanYearJump/N: the planning window opened from the host on that database
// at 2026-12-15 (1200 x 800, both panes) and read, then 表示 → １年前へジャンプ
// twice and １年先へジャンプ twice, each until the plan rows are read, laid
// out and painted: back1_ms, back2_ms, ahead1_ms, ahead2_ms (the longest of
// the iterations), all_ms the four together; longest_gap_ms the longest the
// event loop waited meanwhile (the commands included); looked_k the records
// the engine looked at in the four, in thousands (milestones included). The
// first and last jump keep November and December 2026 in the rows' months,
// the third brings them back. held is the plans the rows' cache holds after
// the last.
#include "BenchCache.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMPlanData.h"
#include "PIMPlanPage.h"
#include "PIMPlanner.h"
#include "PIMTime.h"
#include "PlanMDIFrame.h"
#include "PlanningWindow.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace planningbench;

CPIMTime D(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }

constexpr int kSizes[] = {100000, 1000000};

CPIMTime ViewDay() { return D(2026, 12, 15); }

// The folder number plan i names as its own (no such folder is made: the plan rows find the milestones by it).
int32_t PlanFolder(int i) { return 0x200000 + i; }

// Plan i: its first day and its length in days.
void Plan(int i, CPIMTime* start, int* days) {
  if (i % 20 < 17) {
    *start = D(2026, 11, 1).CalculateDate(static_cast<long>((static_cast<int64_t>(i) * 7919) % 92));
    *days = 7 + i % 15;
    return;
  }
  const CPIMTime first = D(2017, 1, 1);
  const int64_t span = D(2027, 12, 31).GetJulianDay() - first.GetJulianDay();
  *start = first.CalculateDate(static_cast<long>((static_cast<int64_t>(i) * 104729) % span));
  *days = 7 + (i / 20) % 113;
}

CBenchCache& Cache() {
  static CBenchCache cache("planning-plans", {std::begin(kSizes), std::end(kSizes)});
  return cache;
}

template <class Each>
bool Batches(CULDAObj& obj, int32_t db, int32_t folder, int count, Each each) {
  for (int from = 0; from < count; from += 50000) {
    CFukuroScope lock(obj, db, folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    for (int i = from; i < std::min(count, from + 50000); ++i) {
      obj.SetTipID(0);
      each(i);
      int32_t id = 0;
      if (obj.PutTip(db, folder, &id) != KIT_OK) return false;
    }
    if (lock.Close() != KIT_OK) return false;
  }
  return true;
}

bool Fill(CULDAObj& obj, int32_t db, int n) {
  const bool plans = Batches(obj, db, FUKURO_PLAN, n, [&](int i) {
    CPIMTime start;
    int days = 0;
    Plan(i, &start, &days);
    obj.SetTipFlag(TIPFLAG_PLAN);
    obj.SetStartTime(start, 1);
    obj.SetEndTime(start.CalculateDate(days), 1);
    obj.SetColor(static_cast<uint32_t>(0x203040 * (i % 7 + 1)) & 0xFFFFFF);
    obj.SetMemo("plan " + std::to_string(i));
    obj.SetDisplayPosition(i % 10);
    obj.SetParentPlanFukuro(PlanFolder(i));
  });
  // Two milestones for every fourth plan, within its days.
  return plans && Batches(obj, db, FUKURO_MILESTONE, n / 2, [&](int m) {
    const int i = m / 2 * 4;
    CPIMTime start;
    int days = 0;
    Plan(i, &start, &days);
    obj.SetTipFlag(TIPFLAG_MILESTONE);
    obj.SetLimitDay(start.CalculateDate(m % 2 ? days : days / 2));
    obj.SetMemo("milestone");
    obj.SetParentPlanFukuro(PlanFolder(i));
  });
}

void PlanYearJump(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  const QPointer<CMainFrame> frame = OpenAndRead(state, db, ViewDay());
  if (!frame) return;
  CPIMPlanPage* page = frame->PlanPane()->PlanPage();
  // Each jump until the plan rows are painted.
  CYearJumps jumps;
  for (auto _ : state)
    jumps.Run(frame, [page] {
      for (CPIMPlanner* row : page->Rows())
        if (row) row->repaint();
    });
  jumps.Report(state);
  size_t held = 0;
  for (int row = 0; row < CPIMPlanData::kRows; ++row) held += page->Plans().Row(row).size();
  state.counters["held"] = static_cast<double>(held);
  frame->CloseFrame();
  QApplication::processEvents();
  DeleteClosedWindows();
}
BENCHMARK(PlanYearJump)
    ->Name("PlanYearJump")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ArgNames({"n"})
    ->Arg(100000)
    ->Arg(1000000);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Cache().Open(Fill); });
}
