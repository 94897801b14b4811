// bench_planning_strip: the planning window's period strip on many
// overlapping period schedules (kind 0x202, folder 0x3004).
//
// Databases holding nothing but period schedules, 10,000, 100,000 and
// 1,000,000 of them, in three shapes:
// - crowded: all in December 2026, each 0 to 2 days long;
// - spread: over the ten years up to December 2026, nine in ten 0 to 2 days
//   long, the tenth lasting one week to four months;
// - user: most (17 in 20) in the three months November 2026 to January 2027,
//   each 0 to 2 days long, written in no order of their days; the rest over
//   the ten years up to 2027, a tenth of them one week to four months long.
// They take minutes to write and are kept between runs (BenchCache.h).
//
// Window/N/shape: the planning window opened from the host on that database
// at 2026-12-15 (1200 x 800, both panes), timed to its first painted frame
// (first_ms) and until the strip's rows are filled and painted (strip_ms);
// longest_gap_ms is the longest the event loop waited meanwhile (what a
// press would have waited), loading_gap_ms the longest after the first
// frame (while the strip is read and filled), scroll_ms one step of the axis by a day with
// the strip repainted, hover_ms one pointer move over the strip's crowded
// days. held_MB is the heap the open window holds, rss_MB the resident size
// with it open, peak_rss_MB the process's peak (VmHWM) so far.
//
// YearJump/N/shape: in the window opened as above, 表示 → １年前へジャンプ
// twice, then １年先へジャンプ twice, each until the strip is filled and
// painted: back1_ms, back2_ms, ahead1_ms, ahead2_ms (the longest of the
// iterations), all_ms the four together; longest_gap_ms the longest the
// event loop waited meanwhile (what a press would have waited, the command
// itself included); looked_k the records the engine looked at in the four,
// in thousands. The first and last jump keep December 2026 in the strip's
// months, the third brings it back. Target: the four within 4.3 s at a
// million, the window answering throughout.
//
// PlanRow/N: N plans (64,000 and 128,000), all in display row 0 as a plain
// CSV import with a position column leaves them, spread over the fifteen
// months around the view, memos of 120 bytes: the plan cache's first read
// as the planning view makes it (the fifteen months, then the two years
// the page keeps). Target: about a second at 128,000.
//
// Row/N/shape: the strip's row alone, 1200 x 25 in the day scale, filled
// with the same schedules as the page fills it (in start order) and painted
// once (timed); layout_MB is the heap the row then holds (its items and the
// layout of their days), repaint_ms a repaint, scroll_ms a step of a day
// with a repaint, hover_ms a pointer move.
#include "BenchCache.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "LoopGaps.h"
#include "PIMPeriodScheduleData.h"
#include "PIMPeriodSchedulePage.h"
#include "PIMPlanData.h"
#include "PIMPlanner.h"
#include "PIMTime.h"
#include "PlanMDIFrame.h"
#include "PlanerCommands.h"
#include "PlanningWindow.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ULDAEngine.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>


namespace {

using namespace planningbench;

CPIMTime D(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }

constexpr int kSizes[] = {10000, 100000, 1000000};
enum EShape { kCrowded = 0, kSpread = 1, kUser = 2 };

CPIMTime ViewDay() { return D(2026, 12, 15); }

// Schedule i of n: its first day and its length in days.
void Schedule(EShape shape, int i, int n, CPIMTime* start, int* days) {
  if (shape == kCrowded) {
    *start = D(2026, 12, 1).CalculateDate(static_cast<long>(static_cast<int64_t>(i) * 31 / n));
    *days = i % 3;
    return;
  }
  if (shape == kUser && i % 20 < 17) {
    *start = D(2026, 11, 1).CalculateDate(static_cast<long>((static_cast<int64_t>(i) * 7919) % 92));
    *days = i % 3;
    return;
  }
  const CPIMTime first = D(2017, 1, 1);
  const int64_t span = D(2026, 12, 31).GetJulianDay() - first.GetJulianDay();
  *start = first.CalculateDate(static_cast<long>(static_cast<int64_t>(i) * span / n));
  *days = i % 10 == 9 ? 7 + (i / 10) % 113 : i % 3;
}

// The kept databases: one a size and shape, by the size times 10 plus the shape.
CBenchCache& Cache() {
  static CBenchCache cache("planning-strip", [] {
    std::vector<int> keys;
    for (int size : kSizes)
      for (int shape : {kCrowded, kSpread, kUser}) keys.push_back(size * 10 + shape);
    return keys;
  }());
  return cache;
}

bool Fill(CULDAObj& obj, int32_t db, int key) {
  const int n = key / 10;
  const EShape shape = static_cast<EShape>(key % 10);
  for (int from = 0; from < n; from += 50000) {
    CFukuroScope lock(obj, db, FUKURO_PERIODSCHEDULE, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    for (int i = from; i < std::min(n, from + 50000); ++i) {
      CPIMTime start;
      int days = 0;
      Schedule(shape, i, n, &start, &days);
      obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE);
      obj.SetStartTime(start, 1);
      obj.SetEndTime(start.CalculateDate(days), 1);
      obj.SetColor(static_cast<uint32_t>(0x203040 * (i % 7 + 1)) & 0xFFFFFF);
      obj.SetMemo("\x8A\xFA\x8A\xD4 " + std::to_string(i));  // 期間, in Shift-JIS as records hold it
      int32_t id = 0;
      if (obj.PutTip(db, FUKURO_PERIODSCHEDULE, &id) != KIT_OK) return false;
    }
    if (lock.Close() != KIT_OK) return false;
  }
  return true;
}

double Ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// A pointer move the way the window system gives one: to the widget under the point.
void MoveOver(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

void Window(benchmark::State& state) {
  const int key = static_cast<int>(state.range(0)) * 10 + static_cast<int>(state.range(1));
  const int32_t db = Cache().Of(key);
  UseBenchHost(db, {.windowWidth = 1200, .windowHeight = 800});
  GetPartsApp()->SetCurrentDate(ViewDay());
  DeleteClosedWindows();
  double first = 0, strip = 0, gap = 0, later = 0, held = 0, resident = 0, scroll = 0, hover = 0;
  for (auto _ : state) {
    CPlanerOpening opening(state);
    const QPointer<CMainFrame>& frame = opening.frame;
    if (!frame) break;
    first = std::max(first, opening.Ms());
    CLoopGaps loading;
    loading.Start();
    while (frame && frame->PlanPane()->Loading()) QApplication::processEvents();
    QApplication::processEvents();
    strip = std::max(strip, opening.Ms());
    opening.gaps.Stop();
    loading.Stop();
    gap = std::max(gap, opening.gaps.LongestMs());
    later = std::max(later, loading.LongestMs());
    state.PauseTiming();
    held = std::max(held, HeapInUseMb() - opening.heapBefore);
    resident = std::max(resident, ProcessMb("VmRSS"));
    CPIMPeriodSchedulePage* page = frame->PlanPane()->PeriodPage();
    if (page->Rows().empty() || !page->Rows()[0] || page->Rows()[0]->Row().ItemCount() == 0) {
      state.SkipWithError("the strip shows no schedules");
      break;
    }
    CPIMPlanner* row = page->Rows()[0];
    // The view a day forth and back, the strip repainted each time; then pointer moves over the strip.
    QElapsedTimer step;
    step.start();
    for (int i = 0; i < 10; ++i) {
      const CPIMTime day = ViewDay().CalculateDate(i % 2 ? 0 : 1);
      frame->PlanPane()->GoToDate(day.GetYear(), day.GetMonth(), day.GetDay(), 0);
      row->repaint();
    }
    scroll = std::max(scroll, Ms(step) / 10);
    step.restart();
    for (int i = 0; i < 100; ++i) MoveOver(row, QPoint(300 + i * 7, 15));
    hover = std::max(hover, Ms(step) / 100);
    frame->CloseFrame();
    QApplication::processEvents();
    DeleteClosedWindows();
    state.ResumeTiming();
  }
  state.counters["first_ms"] = first;
  state.counters["strip_ms"] = strip;
  state.counters["longest_gap_ms"] = gap;
  state.counters["loading_gap_ms"] = later;
  state.counters["held_MB"] = held;
  state.counters["rss_MB"] = resident;
  state.counters["peak_rss_MB"] = ProcessMb("VmHWM");
  state.counters["scroll_ms"] = scroll;
  state.counters["hover_ms"] = hover;
}
BENCHMARK(Window)
    ->Name("Window")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ArgNames({"n", "spread"})
    ->ArgsProduct({{std::begin(kSizes), std::end(kSizes)}, {kCrowded, kSpread}});

void YearJump(benchmark::State& state) {
  const int key = static_cast<int>(state.range(0)) * 10 + static_cast<int>(state.range(1));
  const int32_t db = Cache().Of(key);
  const QPointer<CMainFrame> frame = OpenAndRead(state, db, ViewDay());
  if (!frame) return;
  CPIMPeriodSchedulePage* page = frame->PlanPane()->PeriodPage();
  // Each jump until the strip is painted.
  CYearJumps jumps;
  for (auto _ : state)
    jumps.Run(frame, [page] {
      if (!page->Rows().empty() && page->Rows()[0]) page->Rows()[0]->repaint();
    });
  jumps.Report(state);
  state.counters["held"] = page->Cache().GetSize();
  frame->CloseFrame();
  QApplication::processEvents();
  DeleteClosedWindows();
}
BENCHMARK(YearJump)
    ->Name("YearJump")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ArgNames({"n", "shape"})
    ->ArgsProduct({{100000, 1000000}, {kCrowded, kSpread, kUser}});

constexpr int kPlanRowSizes[] = {64000, 128000};

CBenchCache& PlanRowCache() {
  static CBenchCache cache("planning-plan-row", {std::begin(kPlanRowSizes), std::end(kPlanRowSizes)});
  return cache;
}

bool FillPlanRow(CULDAObj& obj, int32_t db, int n) {
  const std::string text(110, 'p');
  const CPIMTime first = ViewDay().CalculateMonth(-7);
  for (int from = 0; from < n; from += 50000) {
    CFukuroScope lock(obj, db, FUKURO_PLAN, CFukuroScope::kLock);
    if (!lock.IsOpen()) return false;
    for (int i = from; i < std::min(n, from + 50000); ++i) {
      // Listed in an order that is not the start order, as a file may hold them.
      const CPIMTime start = first.CalculateDate(static_cast<long>((static_cast<int64_t>(i) * 7919) % 420));
      obj.SetTipID(0);
      obj.SetTipFlag(TIPFLAG_PLAN);
      obj.SetStartTime(start, 1);
      obj.SetEndTime(start.CalculateDate(5 + i % 40), 1);
      obj.SetMemo("plan " + std::to_string(i) + " " + text);
      obj.SetDisplayPosition(0);
      int32_t id = 0;
      if (obj.PutTip(db, FUKURO_PLAN, &id) != KIT_OK) return false;
    }
    if (lock.Close() != KIT_OK) return false;
  }
  return true;
}

void PlanRow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!PlanRowCache().Open(FillPlanRow)) {
    state.SkipWithError("the plans could not be written");
    return;
  }
  const int32_t db = PlanRowCache().Of(n);
  CULDAObj obj;
  if (!obj.Init(nullptr)) {
    state.SkipWithError("no database object");
    return;
  }
  QObject owner;
  size_t held = 0;
  for (auto _ : state) {
    CPIMPlanData plans;
    plans.Create(&obj, &owner);
    plans.DataInit(db, ViewDay());
    plans.SearchCondition(0, ViewDay().CalculateMonth(-12), ViewDay().CalculateMonth(12));
    held = plans.Row(0).size();
  }
  state.counters["held"] = static_cast<double>(held);
}
BENCHMARK(PlanRow)->Name("PlanRow")->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(64000)->Arg(128000);

void Row(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const EShape shape = static_cast<EShape>(state.range(1));
  struct CSchedule {
    CPIMTime start, end;
    std::string name;
  };
  // The fifteen months the page shows around the view, as its cache hands them: in start order.
  std::vector<CSchedule> schedules;
  const CPIMTime from = D(2025, 12, 1), to = D(2027, 12, 31);
  for (int i = 0; i < n; ++i) {
    CPIMTime start;
    int days = 0;
    Schedule(shape, i, n, &start, &days);
    const CPIMTime end = start.CalculateDate(days) + CPIMTimeSpan(0, 23, 59, 59);
    if (end < from || start > to) continue;
    schedules.push_back({start, end, "\x8A\xFA\x8A\xD4 " + std::to_string(i)});
  }
  const PlannerScale scale{0x10001, 60, -20, ViewDay().CalculateDate(-10), ViewDay().CalculateDate(10), 0};
  QWidget page;
  page.resize(1200, 25);
  QImage image(1200, 25, QImage::Format_RGB32);
  double held = 0, repaint = 0, scroll = 0, hover = 0;
  for (auto _ : state) {
    const double before = HeapInUseMb();
    auto row = std::make_unique<CPIMPlanner>(nullptr, 0, nullptr, FUKURO_PERIODSCHEDULE, 18, 0, nullptr, &page);
    row->setGeometry(0, 0, 1200, 25);
    row->SetScale(scale);
    int32_t id = 1;
    row->Row().ReserveItems(schedules.size());
    for (const CSchedule& s : schedules) row->AddItem({5, s.start, s.end, s.name, 0x3040C0, id++, 0});
    row->Row().FitItems();
    {
      QPainter p(&image);
      row->Draw(&p, QRect(0, 0, 1200, 25), 0);
    }
    state.PauseTiming();
    held = std::max(held, HeapInUseMb() - before);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i) {
      QPainter p(&image);
      row->Draw(&p, QRect(0, 0, 1200, 25), 0);
    }
    repaint = std::max(repaint, Ms(clock) / 10);
    clock.restart();
    for (int i = 0; i < 10; ++i) {
      PlannerScale moved = scale;
      moved.rangeStart = scale.rangeStart.CalculateDate(i % 2 ? 0 : 1);
      moved.rangeEnd = scale.rangeEnd.CalculateDate(i % 2 ? 0 : 1);
      row->SetScale(moved);
      QPainter p(&image);
      row->Draw(&p, QRect(0, 0, 1200, 25), 0);
    }
    scroll = std::max(scroll, Ms(clock) / 10);
    clock.restart();
    for (int i = 0; i < 100; ++i) row->UpdateHover(300 + i * 7, 15);
    hover = std::max(hover, Ms(clock) / 100);
    row.reset();
    state.ResumeTiming();
  }
  state.counters["schedules"] = static_cast<double>(schedules.size());
  state.counters["layout_MB"] = held;
  state.counters["repaint_ms"] = repaint;
  state.counters["scroll_ms"] = scroll;
  state.counters["hover_ms"] = hover;
}
BENCHMARK(Row)
    ->Name("Row")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ArgNames({"n", "spread"})
    ->ArgsProduct({{std::begin(kSizes), std::end(kSizes)}, {kCrowded, kSpread}});

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, [] { return Cache().Open(Fill); });
}
