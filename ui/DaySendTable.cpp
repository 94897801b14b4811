#include "DaySendTable.h"

#include "QuenbyApp.h"

bool DaySendRange(int period, const CPIMTime& day, int startDayOfWeek, CPIMTime* from, CPIMTime* to) {
  if (!from || !to) return false;
  const int y = day.GetYear();
  const int m = day.GetMonth();
  const int d = day.GetDay();
  // Calendar parts are linear (day 0 is the last of the month before), so a
  // week that crosses a month or year end needs no case of its own.
  switch (period) {
    case DaySendPeriod_Day:
      *from = CPIMTime(y, m, d, 0, 0, 0);
      *to = CPIMTime(y, m, d, 23, 59, 59);
      return true;
    case DaySendPeriod_Week: {
      if (startDayOfWeek < 1 || startDayOfWeek > 7) return false;
      int offset = day.GetDayOfWeek() - startDayOfWeek;
      if (offset < 0) offset += 7;
      const CPIMTime first(y, m, d - offset, 0, 0, 0);
      *from = first;
      *to = CPIMTime(first.GetYear(), first.GetMonth(), first.GetDay() + 6, 23, 59, 59);
      return true;
    }
    case DaySendPeriod_Month:
      *from = CPIMTime(y, m, 1, 0, 0, 0);
      *to = CPIMTime(y, m, CPIMTime::GetDaysInMonth(y, m), 23, 59, 59);
      return true;
    default:
      return false;
  }
}

SDaySendSettings ReadDaySendSettings(const CQuenbyApp& app) {
  SDaySendSettings s;
  s.lineInfo = app.GetLineInfo();
  s.target = app.GetTarget();
  s.lineType = app.GetLineType();
  s.sendMode = app.GetSendMode();
  s.lineMode = app.GetLineMode(s.sendMode != 0 ? 2 : 1);
  return s;
}

SDaySendEnabling DaySendEnabling(const SDaySendSettings& s) {
  constexpr auto on = EDaySendItem::Enabled;
  constexpr auto off = EDaySendItem::Greyed;
  if (s.lineInfo != 1) return {off, off, off};
  if (s.target > 4) return {EDaySendItem::Unchanged, EDaySendItem::Unchanged, EDaySendItem::Unchanged};
  // The two line set-ups the organizer link can send schedules over.
  const bool infrared = s.lineType == 3 && s.sendMode == 1 && s.lineMode == 1;
  const bool cableOrIr = (s.lineType == 1 || s.lineType == 2) && s.sendMode == 0 && s.lineMode == 1;
  bool single = false;
  switch (s.target) {
    case 0:
      return {on, off, off};
    case 1:
    case 3:
      single = infrared || cableOrIr;
      break;
    case 2:
      single = s.lineType == 1 && s.sendMode == 0 && s.lineMode == 1;
      break;
    case 4:
      single = infrared || (s.lineType == 2 && s.sendMode == 0 && s.lineMode == 1);
      break;
    default:  // a negative target: nothing can be sent
      break;
  }
  const EDaySendItem state = single ? on : off;
  return {state, state, off};
}
