// bench_calendar: the calendar's painting on a database of 2,000
// anniversaries and holidays, beside a plain read of the same folder through
// the kit. Open paints the six month boxes of the first page and then three
// pages after three-month steps (24 box paints); the baseline reads folder
// 0x3008 once per shown month (24 reads), taking from each record what the
// date colours use (kind, date, weekday rule, holiday mark). One folder
// pass per box and paint, and no read per day cell, keeps the two close.
//
// Scale paints the same pages on a database that holds 1,000,000 one-day
// schedules beside the same dates (written on first use, untimed).
//
// Drag runs 500 pointer moves over the days of the shown months, without an
// edge scroll, through the pick rules and the boxes' inversion: picking reads
// nothing, so it costs the same on an empty database.
//
// The database is written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end; the boxes paint
// on the offscreen platform.
#include "BenchFolder.h"
#include "BenchMain.h"
#include "CalendarMonthCtrl.h"
#include "CalendarRules.h"
#include "DragPick.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRecords = 2000;
constexpr int kSchedules = 1000000;

class CBenchDb {
 public:
  explicit CBenchDb(int records) : m_folder("calbench") {
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench", empty = "empty", scale = "scale";
    if (m_obj.Create(name, &m_db) != KIT_OK) return;
    if (m_obj.Create(empty, &m_empty) != KIT_OK) return;
    if (m_obj.Create(scale, &m_scale) != KIT_OK) return;
    WriteDates(m_db, records);
    WriteDates(m_scale, records);
  }
  ~CBenchDb() {
    m_obj.End();
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  int32_t Empty() const { return m_empty; }
  // The same dates beside 1,000,000 one-day schedules, written on first use.
  int32_t Scale() {
    if (!m_scaleFilled) {
      m_scaleFilled = true;
      CFukuroScope lock(m_obj, m_scale, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
      const CPIMTime start(1995, 1, 1, 9, 0, 0);
      for (int i = 0; i < kSchedules; ++i) {
        const CPIMTime at = start + CPIMTimeSpan(i / 100, 0, 0, 0);
        m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
        m_obj.SetStartTime(at, 2);
        m_obj.SetEndTime(at + CPIMTimeSpan(0, 1, 0, 0), 2);
        int32_t id = 0;
        m_obj.PutTip(m_scale, FUKURO_DAYSCHEDULE, &id);
      }
    }
    return m_scale;
  }

 private:
  // A holiday every fourth record, anniversaries between.
  void WriteDates(int32_t db, int records) {
    CFukuroScope lock(m_obj, db, FUKURO_ANNIVERSARY, CFukuroScope::kLock);
    for (int i = 0; i < records; ++i) {
      int32_t id = 0;
      if (i % 4 == 0) {
        m_obj.SetTipFlag(TIPFLAG_HOLIDAY);
        m_obj.SetDate(CPIMTime(1998 + i % 3, 1 + i % 12, 1 + i % 28, 0, 0, 0));
      } else {
        m_obj.SetTipFlag(TIPFLAG_ANNIVERSARY);
        m_obj.SetDate(CPIMTime(1980, 1 + i % 12, 1 + i % 28, 0, 0, 0));
      }
      m_obj.PutTip(db, FUKURO_ANNIVERSARY, &id);
    }
  }

  CBenchFolder m_folder;
  CULDAObj m_obj;
  int32_t m_db = 0;
  int32_t m_empty = 0;
  int32_t m_scale = 0;
  bool m_scaleFilled = false;
};

CBenchDb& Db() {
  static CBenchDb db(kRecords);
  return db;
}

struct CBoxes {
  std::array<std::unique_ptr<CCalendarMonthCtrl>, 6> boxes;
  QImage image{136, 126, QImage::Format_RGB32};
  CBoxes(CULDAObj& obj, int32_t db) {
    for (auto& b : boxes) {
      b = std::make_unique<CCalendarMonthCtrl>();
      b->InitCalendar(db, &obj);
      b->resize(136, 126);
      b->setAttribute(Qt::WA_DontShowOnScreen);
      b->show();
    }
  }
  void Page(const CPIMTime& first) {
    for (int k = 0; k < 6; ++k) {
      boxes[k]->SetCurrentMonth(CalendarRules::AddMonths(first, k));
      boxes[k]->render(&image);
    }
  }
};

void OpenAndThreeSteps(benchmark::State& state, int32_t db) {
  CBoxes boxes(Db().Obj(), db);
  for (auto _ : state) {
    CPIMTime first(1998, 4, 1, 0, 0, 0);
    for (int page = 0; page < 4; ++page) {
      boxes.Page(first);
      first = CalendarRules::AddMonths(first, 3);
    }
  }
}
void BM_CalendarOpenAndThreeSteps(benchmark::State& state) { OpenAndThreeSteps(state, Db().Db()); }
// The scale case: the calendar reads no schedule folder, so a million
// schedules beside the dates change nothing.
void BM_CalendarOpenAndThreeStepsScale(benchmark::State& state) { OpenAndThreeSteps(state, Db().Scale()); }
BENCHMARK(BM_CalendarOpenAndThreeSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarOpenAndThreeStepsScale)->Unit(benchmark::kMillisecond);

void BM_FolderReadPerShownMonth(benchmark::State& state) {
  CULDAObj& obj = Db().Obj();
  for (auto _ : state) {
    int64_t seen = 0;
    for (int month = 0; month < 24; ++month) {
      CFukuroScope open(obj, Db().Db(), FUKURO_ANNIVERSARY);
      while (obj.ReadTip(Db().Db(), FUKURO_ANNIVERSARY, 1) == KIT_OK) {
        int32_t id = 0;
        if (!obj.GetTipID(&id) || id == 0) break;
        uint16_t kind = 0;
        obj.GetTipFlag(&kind);
        CPIMTime date;
        std::string rule;
        int holiday = 0;
        if (obj.GetDate(date)) seen += date.GetDay();
        obj.GetDayofWeek(rule);
        obj.GetHoliday(&holiday);
        seen += kind + holiday;
      }
    }
    benchmark::DoNotOptimize(seen);
  }
}
BENCHMARK(BM_FolderReadPerShownMonth)->Unit(benchmark::kMillisecond);

// 500 moves back and forth over April..September 1998 from 1998-05-10.
void Drag(benchmark::State& state, int32_t db) {
  CBoxes boxes(Db().Obj(), db);
  const CPIMTime first(1998, 4, 1, 0, 0, 0);
  boxes.Page(first);
  const CPIMTime anchor(1998, 5, 10, 0, 0, 0);
  for (auto _ : state) {
    CPIMTime end = anchor;
    for (int i = 0; i < 500; ++i) {
      const CPIMTime t = DragPick::ClampHit(anchor, first + CPIMTimeSpan((i * 37) % 180, 0, 0, 0));
      for (const DragPick::CRun& run : DragPick::HighlightRuns(first, anchor, end, t))
        boxes.boxes[run.box]->InvertDayToDay(run.from, run.to);
      end = t;
    }
    for (auto& b : boxes.boxes) b->ClearHighlight();
  }
}
void BM_Drag(benchmark::State& state) { Drag(state, Db().Db()); }
void BM_DragEmpty(benchmark::State& state) { Drag(state, Db().Empty()); }
BENCHMARK(BM_Drag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragEmpty)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
