// bench_planning_plans: the planning window's plan rows on many plans
// (kind 0x101, folder 0x3000) with their milestones (kind 0x102, folder
// 0x3002).
//
// Databases holding nothing but plans and milestones, 100,000 and 1,000,000
// plans shaped as a user's: most (17 in 20) starting in the three months
// November 2026 to January 2027, one to three weeks long; the rest over the
// ten years up to 2027, one week to four months long; all written in no
// order of their days (the plan folder keeps the order of writing), in the
// display rows 0 to 9 by turns; one plan in four has two milestones. Each
// plan has its own folder, which lists the plan and its milestones, as every
// writer of a plan makes it. They take minutes to write and are kept
// between runs (BenchCache.h).
//
// PlanYearJump/N: the planning window opened from the host on that database
// at 2026-12-15 (1200 x 800, both panes) and read, then 表示 → １年前へジャンプ
// twice and １年先へジャンプ twice, each until the plan rows are read, laid
// out and painted: back1_ms, back2_ms, ahead1_ms, ahead2_ms (the longest of
// the iterations), all_ms the four together; longest_gap_ms the longest the
// event loop waited meanwhile (the commands included); looked_k the records
// the engine looked at in the four, in thousands (milestones included), and
// back1_looked_k .. ahead2_looked_k in each; open_gap_ms the longest the
// event loop waited while the window opened and read its rows. The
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
#include "SelectTips.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace planningbench;

CPIMTime D(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }

constexpr int kSizes[] = {100000, 1000000};

CPIMTime ViewDay() { return D(2026, 12, 15); }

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
  static CBenchCache cache("planning-plan-folders", {std::begin(kSizes), std::end(kSizes)});
  return cache;
}

// Records of folder written by each, in batches, their ids in ids.
template <class Each>
bool Batches(CULDAObj& obj, int32_t db, int32_t folder, int count, std::vector<int32_t>& ids, Each each) {
  for (int from = 0; from < count; from += 50000) {
    CFukuroScope lock(obj, db, folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    for (int i = from; i < std::min(count, from + 50000); ++i) {
      obj.SetTipID(0);
      each(i);
      int32_t id = 0;
      if (obj.PutTip(db, folder, &id) != KIT_OK) return false;
      ids.push_back(id);
    }
    if (lock.Close() != KIT_OK) return false;
  }
  return true;
}

bool Fill(CULDAObj& obj, int32_t db, int n) {
  // Each plan's own folder first, as a writer of a plan makes it.
  std::vector<int32_t> folders(static_cast<size_t>(n));
  for (int from = 0; from < n; from += 50000) {
    CFukuroScope lock(obj, db, FUKURO_PLAN, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    for (int i = from; i < std::min(n, from + 50000); ++i)
      if (obj.FukuroCreate(db, &folders[static_cast<size_t>(i)], "plan " + std::to_string(i), 0) != KIT_OK)
        return false;
    if (lock.Close() != KIT_OK) return false;
  }
  std::vector<int32_t> plans, milestones;
  const bool planned = Batches(obj, db, FUKURO_PLAN, n, plans, [&](int i) {
    CPIMTime start;
    int days = 0;
    Plan(i, &start, &days);
    obj.SetTipFlag(TIPFLAG_PLAN);
    obj.SetStartTime(start, 1);
    obj.SetEndTime(start.CalculateDate(days), 1);
    obj.SetColor(static_cast<uint32_t>(0x203040 * (i % 7 + 1)) & 0xFFFFFF);
    obj.SetMemo("plan " + std::to_string(i));
    obj.SetDisplayPosition(i % 10);
    obj.SetParentPlanFukuro(folders[static_cast<size_t>(i)]);
  });
  // Two milestones for every fourth plan, within its days.
  const bool marked = planned && Batches(obj, db, FUKURO_MILESTONE, n / 2, milestones, [&](int m) {
    const int i = m / 2 * 4;
    CPIMTime start;
    int days = 0;
    Plan(i, &start, &days);
    obj.SetTipFlag(TIPFLAG_MILESTONE);
    obj.SetLimitDay(start.CalculateDate(m % 2 ? days : days / 2));
    obj.SetMemo("milestone");
    obj.SetParentPlanFukuro(folders[static_cast<size_t>(i)]);
  });
  if (!marked) return false;
  // Each plan's folder lists the plan and its milestones.
  for (int from = 0; from < n; from += 20000) {
    CFukuroScope lock(obj, db, FUKURO_PLAN, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    for (int i = from; i < std::min(n, from + 20000); ++i) {
      CSelectTips own;
      own.Add(static_cast<uint32_t>(plans[static_cast<size_t>(i)]));
      if (i % 4 == 0 && static_cast<size_t>(i / 2 + 1) < milestones.size()) {
        own.Add(static_cast<uint32_t>(milestones[static_cast<size_t>(i / 2)]));
        own.Add(static_cast<uint32_t>(milestones[static_cast<size_t>(i / 2 + 1)]));
      }
      if (obj.PutTipToFukuro(db, folders[static_cast<size_t>(i)], own) != KIT_OK) return false;
    }
    if (lock.Close() != KIT_OK) return false;
  }
  return true;
}

void PlanYearJump(benchmark::State& state) {
  const int32_t db = Cache().Of(static_cast<int>(state.range(0)));
  double openGap = 0;
  const QPointer<CMainFrame> frame = OpenAndRead(state, db, ViewDay(), &openGap);
  if (!frame) return;
  state.counters["open_gap_ms"] = openGap;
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
