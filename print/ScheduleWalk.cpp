#include "ScheduleWalk.h"

#include "DayScheduleSeek.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "PeriodFilter.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowRange.h"

#include <algorithm>

bool WalkPeriods(CULDAObj& obj, int32_t db, const CPIMTime& from, const CPIMTime& to,
                 const std::function<bool()>& goOn, const ScheduleVisit& visit) {
  const CPIMTime first = windowrange::DayStart(from);
  const CPIMTime last = windowrange::DayEnd(to);
  CFolderRead read(obj, db, FUKURO_PERIODSCHEDULE);
  if (!read.IsOpen()) return true;
  // The filter (ends on or after the first day) runs over a folder kept by
  // start: before the first period that reaches the days it may pass most
  // of the folder, so the walk asks as it passes (NextAsking).
  obj.TipSearch(db, FUKURO_PERIODSCHEDULE, PeriodEndFilter(first).c_str(), 1);
  while (read.NextAsking(goOn) != 0) {
    if (!IsRecordKind(obj, TIPFLAG_PERIODSCHEDULE)) continue;
    CScheduleEntry e;
    if (!scheduleentry::ReadStart(obj, e)) continue;
    if (e.start > last) break;  // the folder runs by start
    scheduleentry::ReadEnd(obj, e);
    if (e.end < first) continue;
    scheduleentry::ReadMarks(obj, e);
    visit(e);
  }
  return !read.Stopped();
}

bool WalkDaySchedules(CULDAObj& obj, int32_t db, const CPIMTime& from, const CPIMTime& to,
                      const std::function<bool()>& goOn, const ScheduleVisit& visit) {
  const CPIMTime first = windowrange::DayStart(from);
  const CPIMTime last = windowrange::DayEnd(to);
  CFolderRead read(obj, db, FUKURO_DAYSCHEDULE);
  if (!read.IsOpen()) return true;
  // A synchronised folder cannot be searched: it is stepped back to the
  // first day from its end, as the day list does.
  if (obj.IsSyncFukuro(db)) {
    if (!dayschedule::StepToFirstPos(obj, db, first, goOn)) return false;
  } else if (obj.TipSearch(db, FUKURO_DAYSCHEDULE, PeriodBeginFilter(first).c_str(), 1) != KIT_OK) {
    return true;
  }
  while (read.NextAsking(goOn) != 0) {
    if (!dayschedule::IsDaySchedule(obj)) continue;
    CScheduleEntry e;
    if (!scheduleentry::ReadStart(obj, e)) continue;
    if (e.start > last) break;  // the folder runs by start
    if (e.start < first) continue;
    scheduleentry::ReadEnd(obj, e);
    scheduleentry::ReadMarks(obj, e);
    visit(e);
  }
  return !read.Stopped();
}

std::string ScheduleMemo(CULDAObj& obj) {
  std::string memo;
  obj.GetMemo(memo);
  return memo;
}

std::string PeriodMemo(CULDAObj& obj) {
  std::string memo = ScheduleMemo(obj);
  memo.resize(std::min(memo.size(), memo.find('\r')));
  return memo;
}

int DaysFrom(const CPIMTime& first, const CPIMTime& t) {
  const int64_t seconds = (windowrange::DayStart(t) - first).GetTotalSeconds();
  // Whole days apart: exact, as the calendar has no daylight saving here.
  return static_cast<int>(seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400));
}
