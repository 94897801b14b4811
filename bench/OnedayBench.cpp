// bench_oneday: the one-day window's "next day" on a database of 100,000
// one-day schedules (30 a day), 5,000 period schedules, 2,000 action items
// and 1,000 remarks records, offscreen, beside a plain kit pass over the same
// records in the same run.
//
// NextDay moves the open window one day on (and back on the next
// iteration, so every step lands on a day as full as the first): every pane
// and the time bar reload, and the frame is painted once into an image.
// KitDayPass is what that step must read at least: the day's one-day
// schedules through a search of 0x3005 (start on that day), the period
// schedules covering the day through a search of 0x3004, the day's remarks
// record through a search of 0x3006, and one pass over 0x300C reading the
// fields that decide whether an item shows (kind, secret, done mark,
// display start, due date, priority). ActionPanePass is the action pane's
// own reload of a day (its full pass of 0x300C), reported apart.
//
// ScrollOneRow scrolls the entry list of a day of 500 entries by one row
// and paints the list; PlainRepaint paints the same list without a scroll.
//
// NextDayScale repeats NextDay on a second database that holds 1,000,000
// one-day schedules beside the same other records (written on first use,
// untimed).
//
// OpenWindow opens the window on the shown day and paints it once (closing
// untimed), on each database. DayCache loads a day into the one-day cache
// (CPIMDayScheduleData::DataInit), beside KitDayRead, the plain kit read of
// that day's one-day schedules; target: within 2x of it at either size.
//
// OpenCrowdedDay opens the window on a day that about 7,140 period schedules
// cover (100,000 of them over the fortnight around it, long texts, every
// tenth with an alarm), beside the 100,000 one-day schedules.
//
// OpenFullDay/n opens the window on a day of n one-day schedules (100,000 and 1,000,000)
// (07:00 to 21:00, half an hour each, two lines of text, every tenth with an
// alarm) and paints it once; BackOntoFullDay moves the open window from that
// day to the next and back, each move painted (back_ms: the move back).
//
// OpenPeriodDay opens the window on a day that 71,427 period schedules
// cover (starting over the 60 days before it, ending on it or up to three
// days after; long texts, every tenth with an alarm): first_ms its first
// painted frame, all_ms until the strip has read the whole day,
// longest_gap_ms the longest the event loop waited meanwhile.
// PeriodYearJump has the window open on a day of a month of 1,000,000 period
// schedules (each 0 to 2 days long) and jumps it a year ahead and back, as
// the calendar's year jump tells it: answer_ms until the jump back returns,
// all_ms until the strip holds the day again, longest_gap_ms as above.
//
// The databases are written once per run through the kit, into a temporary
// data folder (KORV_BENCH_DIR or /tmp) removed at the end.
#include "BenchFolder.h"
#include "BenchHost.h"
#include "BenchMain.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "LoopGaps.h"
#include "Ostra.h"
#include "PIMPeriodWindow.h"
#include "PIMTimeBarWindow.h"
#include "PIMActWindow.h"
#include "PIMButton.h"
#include "PIMDayScheduleData.h"
#include "PIMDailyWindow.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PeriodFilter.h"
#include "QuenbyApp.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "TolvenFrame.h"
#include "TolvenRules.h"
#include "TolvenView.h"
#include "ULDAObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kPerDay = 30;
constexpr int kDaySchedules = 100000;
constexpr int kScaleSchedules = 1000000;
constexpr int kPeriods = 5000;
constexpr int kActions = 2000;
constexpr int kRemarks = 1000;
constexpr int kCrowdedPeriods = 100000;
constexpr int kFullDaySchedules = 100000;
constexpr int kDayPeriods = 71427;
constexpr int kMonthPeriods = 1000000;

const CPIMTime kFirstDay(2020, 1, 1, 0, 0, 0);
// A day in the middle of the 100,000 schedules' span.
const CPIMTime kShownDay(2024, 7, 1, 0, 0, 0);
// A day of 500 entries, before the others.
const CPIMTime kBusyDay(2019, 12, 31, 0, 0, 0);
constexpr int kBusyEntries = 500;
// The day of 100,000 one-day schedules, the day of 71,427 period schedules,
// and a day in the month of a million period schedules.
const CPIMTime kFullDay(2030, 3, 11, 0, 0, 0);
const CPIMTime kPeriodDay(2030, 5, 15, 0, 0, 0);
const CPIMTime kMonthDay(2031, 12, 16, 0, 0, 0);

CPIMTime DayAfter(const CPIMTime& day, int n) {
  return CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay() + n, 0, 0, 0);
}

class CBenchDb {
 public:
  CBenchDb() : m_folder("onedaybench") {
    if (!m_obj.Init(nullptr)) return;
    std::string name = "bench", scale = "scale";
    if (m_obj.Create(name, &m_db) != KIT_OK || m_obj.Create(scale, &m_scale) != KIT_OK) {
      m_db = 0;
      return;
    }
    Fill(m_db, kDaySchedules);
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    for (int i = 0; i < kBusyEntries; ++i) {
      const CPIMTime start(2019, 12, 31, i * 24 / kBusyEntries, i % 60, 0);
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
      m_obj.SetStartTime(start, 2);
      m_obj.SetEndTime(start, 2);
      m_obj.SetMemo("busy " + std::to_string(i));
      CSelectTips links;
      links.Add(static_cast<uint32_t>(1 + i % 50));
      m_obj.SetLinkData(links);
      int32_t id = 0;
      m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id);
    }
  }
  ~CBenchDb() {
    m_obj.End();
  }
  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  int32_t Crowded() {
    if (!m_crowdedFilled) {
      m_crowdedFilled = true;
      std::string name = "crowded";
      if (m_obj.Create(name, &m_crowded) != KIT_OK) return 0;
      Fill(m_crowded, kDaySchedules);
      CFukuroScope lock(m_obj, m_crowded, FUKURO_PERIODSCHEDULE, CFukuroScope::kLock);
      const std::string text(180, 'x');
      for (int i = 0; i < kCrowdedPeriods; ++i) {
        const CPIMTime start = DayAfter(kShownDay, static_cast<int>(int64_t{i} * 14 / kCrowdedPeriods) - 7);
        m_obj.SetTipID(0);
        m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE);
        m_obj.SetStartTime(start, 1);
        m_obj.SetEndTime(start, 1);
        m_obj.SetMemo("crowd " + std::to_string(i) + "\r\n" + text);
        if (i % 10 == 0) {
          m_obj.SetAlarm(1);
          m_obj.SetAlarmTime(start);
        } else {
          m_obj.SetAlarm(0);
        }
        int32_t id = 0;
        m_obj.PutTip(m_crowded, FUKURO_PERIODSCHEDULE, &id);
      }
    }
    return m_crowded;
  }
  // The day of n one-day schedules, its own database (n: 100,000 or 1,000,000).
  int32_t FullDay(int n = kFullDaySchedules) {
    int32_t& db = m_fullDays[n];
    if (db != 0 || m_fullDayTried.count(n)) return db;
    m_fullDayTried.insert(n);
    std::string name = "fullday" + std::to_string(n);
    if (m_obj.Create(name, &db) != KIT_OK) return db = 0;
    CFukuroScope lock(m_obj, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    const std::string text = UserText();
    for (int i = 0; i < n; ++i) {
      const int minute = 7 * 60 + i % (14 * 60);
      const CPIMTime start(kFullDay.GetYear(), kFullDay.GetMonth(), kFullDay.GetDay(), minute / 60, minute % 60, 0);
      PutSchedule(db, TIPFLAG_DAYSCHEDULE, start, start + CPIMTimeSpan(0, 0, 30, 0), "full", i, text);
    }
    return db;
  }
  int32_t PeriodDay() {
    if (m_periodDay != 0 || m_periodDayTried) return m_periodDay;
    m_periodDayTried = true;
    std::string name = "periodday";
    if (m_obj.Create(name, &m_periodDay) != KIT_OK) return m_periodDay = 0;
    CFukuroScope lock(m_obj, m_periodDay, FUKURO_PERIODSCHEDULE, CFukuroScope::kLock);
    const std::string text = UserText();
    for (int i = 0; i < kDayPeriods; ++i) {
      const CPIMTime start = DayAfter(kPeriodDay, -static_cast<int>(int64_t{i} * 60 / kDayPeriods));
      PutSchedule(m_periodDay, TIPFLAG_PERIODSCHEDULE, start, DayAfter(kPeriodDay, i % 4), "period", i, text);
    }
    return m_periodDay;
  }
  int32_t PeriodMonth() {
    if (m_periodMonth != 0 || m_periodMonthTried) return m_periodMonth;
    m_periodMonthTried = true;
    std::string name = "periodmonth";
    if (m_obj.Create(name, &m_periodMonth) != KIT_OK) return m_periodMonth = 0;
    CFukuroScope lock(m_obj, m_periodMonth, FUKURO_PERIODSCHEDULE, CFukuroScope::kLock);
    const std::string text = UserText();
    const CPIMTime first(kMonthDay.GetYear(), kMonthDay.GetMonth(), 1, 0, 0, 0);
    for (int i = 0; i < kMonthPeriods; ++i) {
      const CPIMTime start = DayAfter(first, static_cast<int>(int64_t{i} * 29 / kMonthPeriods));
      PutSchedule(m_periodMonth, TIPFLAG_PERIODSCHEDULE, start, DayAfter(start, i % 3), "month", i, text);
    }
    return m_periodMonth;
  }
  int32_t Scale() {
    if (!m_scaleFilled) {
      m_scaleFilled = true;
      Fill(m_scale, kScaleSchedules);
    }
    return m_scale;
  }

 private:
  void Fill(int32_t db, int daySchedules) {
    // The million spreads over more days, ending where the 100,000 end.
    const int days = daySchedules / kPerDay;
    const CPIMTime first = DayAfter(kFirstDay, kDaySchedules / kPerDay - days);
    std::vector<uint32_t> someDays;
    {
      CFukuroScope lock(m_obj, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
      for (int i = 0; i < daySchedules; ++i) {
        const CPIMTime day = DayAfter(first, i / kPerDay);
        const int slot = i % kPerDay;
        const CPIMTime start(day.GetYear(), day.GetMonth(), day.GetDay(), 7 + slot / 2, slot % 2 * 30, 0);
        m_obj.SetTipID(0);
        m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
        m_obj.SetStartTime(start, 2);
        m_obj.SetEndTime(start + CPIMTimeSpan(0, 0, 30, 0), 2);
        m_obj.SetMemo("schedule " + std::to_string(i));
        m_obj.SetSecret(i % 17 == 0);
        int32_t id = 0;
        m_obj.PutTip(db, FUKURO_DAYSCHEDULE, &id);
        if (slot == 0) someDays.push_back(static_cast<uint32_t>(id));
      }
    }
    const int spanDays = kDaySchedules / kPerDay;
    {
      CFukuroScope lock(m_obj, db, FUKURO_PERIODSCHEDULE, CFukuroScope::kLock);
      for (int i = 0; i < kPeriods; ++i) {
        const CPIMTime start = DayAfter(kFirstDay, static_cast<int>(int64_t{i} * spanDays / kPeriods));
        m_obj.SetTipID(0);
        m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE);
        m_obj.SetStartTime(start, 1);
        m_obj.SetEndTime(DayAfter(start, 2), 1);
        m_obj.SetMemo("period " + std::to_string(i));
        int32_t id = 0;
        m_obj.PutTip(db, FUKURO_PERIODSCHEDULE, &id);
      }
    }
    {
      CFukuroScope lock(m_obj, db, FUKURO_ACTION, CFukuroScope::kLock);
      for (int i = 0; i < kActions; ++i) {
        const CPIMTime start = DayAfter(kFirstDay, static_cast<int>(int64_t{i} * spanDays / kActions));
        m_obj.SetTipID(0);
        m_obj.SetTipFlag(TIPFLAG_ACTION);
        m_obj.SetMemo("action " + std::to_string(i));
        m_obj.SetPriority(1 + i % 4);
        m_obj.SetCheck(i % 3 == 0);
        m_obj.SetCheckDate(i % 3 == 0 ? DayAfter(start, 5) : CPIMTime(2099, 12, 31, 0, 0, 0));
        m_obj.SetDisplayStart(start);
        if (i % 2 == 0) m_obj.SetLimitDay(DayAfter(start, 10));
        int32_t id = 0;
        m_obj.PutTip(db, FUKURO_ACTION, &id);
      }
    }
    {
      CFukuroScope lock(m_obj, db, FUKURO_DAYREMARK, CFukuroScope::kLock);
      for (int i = 0; i < kRemarks; ++i) {
        const CPIMTime day = DayAfter(kFirstDay, static_cast<int>(int64_t{i} * spanDays / kRemarks));
        m_obj.SetTipID(0);
        m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE);
        m_obj.SetStartTime(day, 1);
        m_obj.SetEndTime(day, 1);
        CSelectTips links;
        if (!someDays.empty()) links.Add(someDays[static_cast<size_t>(i) % someDays.size()]);
        m_obj.SetLinkData(links);
        int32_t id = 0;
        m_obj.PutTip(db, FUKURO_DAYREMARK, &id);
      }
    }
  }

  // Two lines of a user's note, 180 bytes.
  static std::string UserText() { return std::string(90, 'x') + "\r\n" + std::string(88, 'y'); }
  // Schedule i of a filled database, into its kind's folder (locked by the
  // caller): a one-day one with its times, a period one by its days; its
  // memo the name, its number and the user's note; every tenth alarmed.
  void PutSchedule(int32_t db, uint16_t kind, const CPIMTime& start, const CPIMTime& end, const char* name, int i,
                   const std::string& text) {
    const int mode = kind == TIPFLAG_DAYSCHEDULE ? 2 : 1;
    m_obj.SetTipID(0);
    m_obj.SetTipFlag(kind);
    m_obj.SetStartTime(start, mode);
    m_obj.SetEndTime(end, mode);
    m_obj.SetMemo(name + (" " + std::to_string(i)) + "\r\n" + text);
    SetAlarmEveryTenth(i, start);
    int32_t id = 0;
    m_obj.PutTip(db, kind == TIPFLAG_DAYSCHEDULE ? FUKURO_DAYSCHEDULE : FUKURO_PERIODSCHEDULE, &id);
  }
  void SetAlarmEveryTenth(int i, const CPIMTime& at) {
    if (i % 10 == 0) {
      m_obj.SetAlarm(1);
      m_obj.SetAlarmTime(at);
    } else {
      m_obj.SetAlarm(0);
    }
  }

  CBenchFolder m_folder;
  CULDAObj m_obj;
  std::map<int, int32_t> m_fullDays;
  std::set<int> m_fullDayTried;
  int32_t m_periodDay = 0, m_periodMonth = 0;
  bool m_periodDayTried = false, m_periodMonthTried = false;
  int32_t m_db = 0;
  int32_t m_scale = 0;
  bool m_scaleFilled = false;
  int32_t m_crowded = 0;
  bool m_crowdedFilled = false;
};

CBenchDb& Db() {
  static CBenchDb db;
  return db;
}

void NextDay(benchmark::State& state, int32_t db) {
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  GetPartsApp()->SetCurrentDate(kShownDay);
  std::unique_ptr<CCommandFrame> frame(NewOneDayFrame());
  if (!frame) {
    state.SkipWithError("the one-day window did not open");
    return;
  }
  frame->resize(800, 600);
  frame->show();
  QApplication::processEvents();
  CTolvenView* view = OneDayViewOf(frame.get());
  QImage image(frame->size(), QImage::Format_RGB32);
  bool forward = true;
  for (auto _ : state) {
    view->MoveDay(forward ? TolvenMove_Next : TolvenMove_Previous);
    forward = !forward;
    frame->render(&image);
  }
  frame->hide();
  view->CloseWindow();
  frame.release();  // the window deletes itself once closed
  QApplication::processEvents();
  SetHostControlFactory({});
}

void BM_NextDay(benchmark::State& state) { NextDay(state, Db().Db()); }
void BM_NextDayScale(benchmark::State& state) { NextDay(state, Db().Scale()); }

// The records that start on day.
std::string DayFilter(const CPIMTime& day) {
  char text[64];
  std::snprintf(text, sizeof text, "((TIME ACSPeriodBegin ((== \"%4d%02d%02d\"))))", day.GetYear(), day.GetMonth(),
                day.GetDay());
  return text;
}

// Reads the records of folder matching filter, from the first match on,
// until one starts after last; the count read.
int ReadFrom(CULDAObj& obj, int32_t db, int32_t folder, const std::string& filter, const CPIMTime& last) {
  CFukuroScope open(obj, db, folder);
  obj.TipSearch(db, folder, filter.c_str(), 1);
  int read = 0;
  for (;;) {
    obj.SetTipID(0);
    if (obj.ReadTip(db, folder, 1) != KIT_OK) break;
    int32_t id = 0;
    if (!obj.GetTipID(&id) || id == 0) break;
    CPIMTime start, end;
    int mode = 0;
    obj.GetStartTime(start, &mode);
    if (start > last) break;
    obj.GetEndTime(end, &mode);
    std::string memo;
    obj.GetMemo(memo);
    CSelectTips links;
    obj.GetLinkData(links);
    ++read;
  }
  return read;
}

void KitDayPass(benchmark::State& state, int32_t db) {
  CULDAObj& obj = Db().Obj();
  bool forward = true;
  CPIMTime day = kShownDay;
  for (auto _ : state) {
    day = DayAfter(day, forward ? 1 : -1);
    forward = !forward;
    const CPIMTime last(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
    auto t0 = std::chrono::steady_clock::now();
    int read = ReadFrom(obj, db, FUKURO_DAYSCHEDULE, DayFilter(day), last);
    auto t1 = std::chrono::steady_clock::now();
    read += ReadFrom(obj, db, FUKURO_PERIODSCHEDULE, PeriodEndFilter(day), last);
    auto t2 = std::chrono::steady_clock::now();
    read += ReadFrom(obj, db, FUKURO_DAYREMARK, DayFilter(day), last);
    auto t3 = std::chrono::steady_clock::now();
    state.counters["dayMs"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.counters["periodMs"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.counters["remarksMs"] = std::chrono::duration<double, std::milli>(t3 - t2).count();
    CFukuroScope actions(obj, db, FUKURO_ACTION);
    for (;;) {
      obj.SetTipID(0);
      if (obj.ReadTip(db, FUKURO_ACTION, 1) != KIT_OK) break;
      int32_t id = 0;
      if (!obj.GetTipID(&id) || id == 0) break;
      uint16_t kind = 0;
      int secret = 0, check = 0, priority = 0;
      CPIMTime start, due;
      obj.GetTipFlag(&kind);
      obj.GetSecret(&secret);
      obj.GetCheck(&check);
      obj.GetPriority(&priority);
      obj.GetDisplayStart(start);
      obj.GetLimitDay(due);
      ++read;
    }
    state.counters["read"] = read;
  }
}

// One row of scrolling in the entry list of a day of 500 entries (down and
// up in turn), the list painted once; beside a plain repaint of the same
// list.
void Scroll(benchmark::State& state, bool scroll) {
  const int32_t db = Db().Db();
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  GetPartsApp()->SetCurrentDate(kBusyDay);
  std::unique_ptr<CCommandFrame> frame(NewOneDayFrame());
  if (!frame) {
    state.SkipWithError("the one-day window did not open");
    return;
  }
  frame->resize(800, 600);
  frame->show();
  QApplication::processEvents();
  CTolvenView* view = OneDayViewOf(frame.get());
  QWidget* list = view->EntryList();
  QImage image(list->size(), QImage::Format_RGB32);
  bool down = true;
  for (auto _ : state) {
    if (scroll) {
      (down ? view->EntryList()->DownButton() : view->EntryList()->UpButton())->click();
      down = !down;
    }
    list->render(&image);
  }
  view->CloseWindow();
  frame.release();
  QApplication::processEvents();
  SetHostControlFactory({});
}
void BM_ScrollOneRow(benchmark::State& state) { Scroll(state, true); }
void BM_PlainRepaint(benchmark::State& state) { Scroll(state, false); }

// The action pane's own pass over 0x300C for a day (its qualification
// rule reads every item), reported apart.
void BM_ActionPanePass(benchmark::State& state) {
  const int32_t db = Db().Db();
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  GetPartsApp()->SetCurrentDate(kShownDay);
  std::unique_ptr<CCommandFrame> frame(NewOneDayFrame());
  if (!frame) {
    state.SkipWithError("the one-day window did not open");
    return;
  }
  CTolvenView* view = OneDayViewOf(frame.get());
  bool forward = true;
  CPIMTime day = kShownDay;
  for (auto _ : state) {
    day = DayAfter(day, forward ? 1 : -1);
    forward = !forward;
    view->ActionPane()->ChangeDate(day);
  }
  state.counters["shown"] = static_cast<double>(view->ActionPane()->Items().size());
  view->CloseWindow();
  frame.release();
  QApplication::processEvents();
  SetHostControlFactory({});
}

// The one-day window opened on the shown day and painted once, on the
// 100,000 schedules and on the million (closing untimed).
void OpenWindow(benchmark::State& state, int32_t db) {
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  GetPartsApp()->SetCurrentDate(kShownDay);
  for (auto _ : state) {
    std::unique_ptr<CCommandFrame> frame(NewOneDayFrame());
    if (!frame) {
      state.SkipWithError("the one-day window did not open");
      return;
    }
    frame->resize(800, 600);
    frame->show();
    QImage image(frame->size(), QImage::Format_RGB32);
    frame->render(&image);
    state.PauseTiming();
    frame->hide();
    OneDayViewOf(frame.get())->CloseWindow();
    frame.release();  // the window deletes itself once closed
    QApplication::processEvents();
    state.ResumeTiming();
  }
  SetHostControlFactory({});
}
void BM_OpenWindow(benchmark::State& state) { OpenWindow(state, Db().Db()); }
void BM_OpenWindowScale(benchmark::State& state) { OpenWindow(state, Db().Scale()); }
void BM_OpenCrowdedDay(benchmark::State& state) { OpenWindow(state, Db().Crowded()); }

// The one-day cache (CPIMDayScheduleData) loading a day, a day before and
// after the shown one in turn, beside the plain kit read of the same day's
// one-day schedules (their start, end, memo and links).
void DayCache(benchmark::State& state, int32_t db) {
  CULDAObj& obj = Db().Obj();
  CPIMDayScheduleData cache;
  cache.Create(&obj);
  bool forward = true;
  for (auto _ : state) {
    const CPIMTime day = DayAfter(kShownDay, forward ? 1 : -1);
    forward = !forward;
    cache.DataInit(db, day);
    state.counters["entries"] = cache.GetSize();
  }
}
void KitDayRead(benchmark::State& state, int32_t db) {
  CULDAObj& obj = Db().Obj();
  bool forward = true;
  for (auto _ : state) {
    const CPIMTime day = DayAfter(kShownDay, forward ? 1 : -1);
    forward = !forward;
    const CPIMTime last(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
    state.counters["entries"] = ReadFrom(obj, db, FUKURO_DAYSCHEDULE, DayFilter(day), last);
  }
}
void BM_DayCache(benchmark::State& state) { DayCache(state, Db().Db()); }
void BM_DayCacheScale(benchmark::State& state) { DayCache(state, Db().Scale()); }
void BM_KitDayRead(benchmark::State& state) { KitDayRead(state, Db().Db()); }
void BM_KitDayReadScale(benchmark::State& state) { KitDayRead(state, Db().Scale()); }

// The one-day window opened on day of db, shown at 800 x 600 (null when it did not open).
std::unique_ptr<CCommandFrame> OpenOn(int32_t db, const CPIMTime& day) {
  SetHostControlFactory([db](IHostEventTarget*) { return std::make_unique<CBenchHost>(db); });
  GetPartsApp()->SetCurrentDate(day);
  std::unique_ptr<CCommandFrame> frame(NewOneDayFrame());
  if (!frame) return nullptr;
  frame->resize(800, 600);
  frame->show();
  return frame;
}
void CloseFrame(std::unique_ptr<CCommandFrame> frame) {
  frame->hide();
  OneDayViewOf(frame.get())->CloseWindow();
  frame.release();  // the window deletes itself once closed
  QApplication::processEvents();
  SetHostControlFactory({});
}
double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
// Lets the loop turn until the strip has read its day; the longest wait of the loop meanwhile (gaps started).
double WaitForStrip(CTolvenView* view, CLoopGaps& gaps) {
  while (view->PeriodStrip()->Loading()) QApplication::processEvents(QEventLoop::AllEvents, 5);
  gaps.Stop();
  return gaps.LongestMs();
}

void BM_OpenFullDay(benchmark::State& state) {
  const int32_t db = Db().FullDay(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<CCommandFrame> frame = OpenOn(db, kFullDay);
    if (!frame) {
      state.SkipWithError("the one-day window did not open");
      return;
    }
    QImage image(frame->size(), QImage::Format_RGB32);
    frame->render(&image);
    state.PauseTiming();
    state.counters["entries"] = static_cast<double>(OneDayViewOf(frame.get())->TimeBar()->Blocks().size());
    CloseFrame(std::move(frame));
    state.ResumeTiming();
  }
}

void BM_BackOntoFullDay(benchmark::State& state) {
  std::unique_ptr<CCommandFrame> frame = OpenOn(Db().FullDay(static_cast<int>(state.range(0))), kFullDay);
  if (!frame) {
    state.SkipWithError("the one-day window did not open");
    return;
  }
  CTolvenView* view = OneDayViewOf(frame.get());
  QImage image(frame->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    view->MoveDay(TolvenMove_Next);
    frame->render(&image);
    const auto t0 = std::chrono::steady_clock::now();
    view->MoveDay(TolvenMove_Previous);
    frame->render(&image);
    state.counters["back_ms"] = MsSince(t0);
  }
  CloseFrame(std::move(frame));
}

void BM_OpenPeriodDay(benchmark::State& state) {
  const int32_t db = Db().PeriodDay();
  for (auto _ : state) {
    CLoopGaps gaps;
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<CCommandFrame> frame = OpenOn(db, kPeriodDay);
    if (!frame) {
      state.SkipWithError("the one-day window did not open");
      return;
    }
    QImage image(frame->size(), QImage::Format_RGB32);
    frame->render(&image);
    state.PauseTiming();
    state.counters["first_ms"] = MsSince(t0);
    gaps.Start();  // the opening itself is first_ms
    state.counters["longest_gap_ms"] = WaitForStrip(OneDayViewOf(frame.get()), gaps);
    state.counters["all_ms"] = MsSince(t0);
    CloseFrame(std::move(frame));
    state.ResumeTiming();
  }
}

void BM_PeriodYearJump(benchmark::State& state) {
  std::unique_ptr<CCommandFrame> frame = OpenOn(Db().PeriodMonth(), kMonthDay);
  if (!frame) {
    state.SkipWithError("the one-day window did not open");
    return;
  }
  CTolvenView* view = OneDayViewOf(frame.get());
  CLoopGaps untimed;
  untimed.Start();
  WaitForStrip(view, untimed);
  QImage image(frame->size(), QImage::Format_RGB32);
  const auto jump = [view](const CPIMTime& day) {
    CHostEvent e;
    e.id = HostEvent_DateChange;
    e.args[0] = day.GetYear();
    e.args[1] = day.GetMonth();
    e.args[2] = day.GetDay();
    view->Ostra()->FireHostEvent(e);
  };
  for (auto _ : state) {
    jump(CPIMTime(kMonthDay.GetYear() + 1, kMonthDay.GetMonth(), kMonthDay.GetDay(), 0, 0, 0));
    frame->render(&image);
    CLoopGaps gaps;
    const auto t0 = std::chrono::steady_clock::now();
    gaps.Start();
    jump(kMonthDay);
    frame->render(&image);
    state.counters["answer_ms"] = MsSince(t0);
    state.counters["longest_gap_ms"] = WaitForStrip(view, gaps);
    state.counters["all_ms"] = MsSince(t0);
  }
  CloseFrame(std::move(frame));
}

void BM_KitDayPass(benchmark::State& state) { KitDayPass(state, Db().Db()); }
void BM_KitDayPassScale(benchmark::State& state) { KitDayPass(state, Db().Scale()); }

BENCHMARK(BM_NextDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitDayPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActionPanePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextDayScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitDayPassScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindowScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCrowdedDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullDay)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kFullDaySchedules)->Arg(kScaleSchedules);
BENCHMARK(BM_BackOntoFullDay)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(kFullDaySchedules)->Arg(kScaleSchedules);
BENCHMARK(BM_OpenPeriodDay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeriodYearJump)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DayCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitDayRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayCacheScale)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitDayReadScale)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, [] { return Db().Db() != 0; }); }
