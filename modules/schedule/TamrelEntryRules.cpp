/*
 * Turns the texts and dates of an entry form into checked values, without touching a window or the
 * database. Hour and minute texts become a CTimePair, the pairs and dates travel in a CEntryInput,
 * and ValidateEntry judges them on the times GatherEntryTimes works out, so the check and the
 * store see the same start and end. The alarm functions convert between an offset and an amount
 * with a unit, and RepeatStarts lists the dates of copies. The functions share no state and can be
 * called in any order.
 */
#include "TamrelEntryRules.h"

#include "PIMTimeFormat.h"

#include <algorithm>
#include <cstdio>

namespace {

// -1 for an empty text, -2 for a character other than a digit or a space.
int ReadNumber(const std::string& text) {
  int value = 0;
  bool any = false;
  for (const char c : text) {
    // Spaces are skipped because ShowTimePair pads hours with one: " 9" must read back as 9.
    if (c == ' ') continue;
    if (c < '0' || c > '9') return -2;
    // Digits stop counting once the value reaches 10000, so the result stays at or below 99999 and
    // a long text cannot overflow: "123456" gives 12345.
    if (value < 10000) value = value * 10 + (c - '0');
    any = true;
  }
  return any ? value : -1;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

CTimePair ParseTimePair(const std::string& hourText, const std::string& minuteText, int hourMode, bool pm) {
  CTimePair pair;
  const int h = ReadNumber(hourText), m = ReadNumber(minuteText);
  // A bad character in either field leaves both numbers at -1, as if the fields were empty.
  if (h == -2 || m == -2) return pair;
  pair.hour = h;
  pair.minute = m;
  // The numbers are already stored here, so hour 9 with an empty minute returns hour 9 but not
  // valid; ValidateEntry relies on that to notice a half-filled time.
  if (h < 0 || m < 0 || m >= 60) return pair;
  if (hourMode == 12) {
    if (h > 12) return pair;
    // The remainder folds 12 onto 0 before the half is added: 3 PM gives 3 + 12 = 15.
    pair.hour = h % 12 + (pm ? 12 : 0);
  } else if (h >= 24) {
    return pair;
  }
  pair.valid = true;
  return pair;
}

void ShowTimePair(int hour, int minute, int hourMode, std::string* hourText, std::string* minuteText, bool* pm) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%2d", PIMDialHour(hour, hourMode == 12 ? 2 : 1));
  *hourText = buffer;
  std::snprintf(buffer, sizeof buffer, "%02d", minute < 0 ? 0 : minute);
  *minuteText = buffer;
  *pm = hourMode == 12 && hour > 11;
}

std::vector<int> AlarmUnits(bool timed) {
  if (timed) return {kUnitMinutes, kUnitHours, kUnitOnTime};
  return {kUnitDays, kUnitOnTime};
}

std::string AlarmUnitText(int unit) {
  switch (unit) {
    case kUnitMinutes:
      return "分前";
    case kUnitHours:
      return "時間前";
    case kUnitDays:
      return "日前";
    default:
      return "";
  }
}

CAlarmShown ShowAlarmOffset(const CPIMTimeSpan& offset, bool timed) {
  CAlarmShown shown;
  const int64_t seconds = offset.GetTotalSeconds();
  if (!timed) {
    // Whole days only: 36 hours show as 1 day, and less than a day shows as kUnitOnTime with no
    // amount.
    const int64_t days = seconds / 86400;
    if (days > 0) shown = {std::to_string(days), kUnitDays};
    return shown;
  }
  const int64_t minutes = seconds / 60;
  if (minutes <= 0) return shown;
  // 120 minutes show as 2 hours, 90 stay 90 minutes.
  if (minutes % 60 == 0)
    shown = {std::to_string(minutes / 60), kUnitHours};
  else
    shown = {std::to_string(minutes), kUnitMinutes};
  return shown;
}

bool ReadAlarmOffset(const std::string& amount, int unit, CPIMTimeSpan* offset) {
  const std::string text = Trim(amount);
  // Stricter than ReadNumber: after trimming, an inner space or a sign is refused. This runs
  // before the unit is looked at, so it applies to kUnitOnTime too.
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  if (unit == kUnitOnTime) {
    *offset = CPIMTimeSpan(0, 0, 0, 0);
    return true;
  }
  const int n = text.empty() ? 0 : ReadNumber(text);
  if (n <= 0) return false;
  switch (unit) {
    case kUnitMinutes:
      *offset = CPIMTimeSpan(0, 0, n, 0);
      return true;
    case kUnitHours:
      *offset = CPIMTimeSpan(0, n, 0, 0);
      return true;
    case kUnitDays:
      *offset = CPIMTimeSpan(n, 0, 0, 0);
      return true;
    default:
      return false;
  }
}

CEntryTimes GatherEntryTimes(const CEntryInput& in) {
  CEntryTimes t;
  const CPIMTime startDay = in.startDate;
  const CPIMTime endDay = in.period ? in.endDate : in.startDate;
  if (in.startTime.valid) {
    t.start = startDay + CPIMTimeSpan(0, in.startTime.hour, in.startTime.minute, 0);
    t.startKind = 2;
  } else {
    t.start = startDay;
  }
  if (in.endTime.valid) {
    t.end = endDay + CPIMTimeSpan(0, in.endTime.hour, in.endTime.minute, 0);
    t.endKind = 2;
  } else {
    // Without an end time the end is the last second of its day, while endKind stays 1 to mark it
    // as date only.
    t.end = endDay + CPIMTimeSpan(0, 23, 59, 59);
  }
  t.hasEnd = in.period ? in.hasEndDate : in.endTime.valid;
  return t;
}

int ValidateEntry(const CEntryInput& in, const CPIMTimeSpan& alarmOffset, const CPIMTime& now) {
  (void)alarmOffset;
  // Must come first, since the checks below compare dates that are meaningless when not set.
  if (!in.hasStartDate || (in.period && !in.hasEndDate)) return 808;
  const CEntryTimes t = GatherEntryTimes(in);
  if (in.period) {
    if (in.endDate < in.startDate) return 100;
    // Looks at the hour rather than at valid, so an hour typed without a minute still counts as
    // given.
    const bool startHour = in.startTime.hour >= 0, endHour = in.endTime.hour >= 0;
    // A period within one day needs both hours or neither.
    if (in.endDate == in.startDate && startHour != endHour) return 109;
  } else if (in.endTime.valid && in.startTime.hour < 0) {
    return 101;
  }
  // Compared only when both ends have a time; equal start and end pass.
  if (t.startKind == 2 && t.endKind == 2 && t.end < t.start) return 102;
  if (in.alarm && !in.period && t.startKind != 2) return 103;
  // A start without a time counts as 00:00, so for a period beginning today it is already past.
  if (in.alarm && t.start < now && !in.pending) return 108;
  if (in.memo.empty()) return 802;
  return 0;
}

std::vector<CPIMTime> RepeatStarts(const CPIMTime& start, const CPIMTime& last, int interval, int unit) {
  std::vector<CPIMTime> starts;
  // A step of zero or less would never get past last.
  if (interval <= 0) return starts;
  if (unit == kRepeatDays || unit == kRepeatWeeks) {
    const CPIMTimeSpan step(unit == kRepeatWeeks ? 7 * interval : interval, 0, 0, 0);
    CPIMTime s = start;
    // The walk runs on midnights, so the start's time of day cannot push a copy past the day last;
    // the time is put back for each copy.
    CPIMTime d = CPIMTime(start.GetYear(), start.GetMonth(), start.GetDay(), 0, 0, 0) + step;
    while (!(last < d) && d.GetYear() <= 2099) {
      s = CPIMTime(d.GetYear(), d.GetMonth(), d.GetDay(), start.GetHour(), start.GetMinute(), start.GetSecond());
      starts.push_back(s);
      d = d + step;
    }
    return starts;
  }
  const int day = start.GetDay();
  int y = start.GetYear(), m = start.GetMonth();
  for (;;) {
    m += interval;
    if (m > 12) {
      // Carries whole years: month 11 plus 3 is 14, giving the next year and month 2; 24 gives one
      // year and month 12.
      y += (m - 1) / 12;
      m = (m - 1) % 12 + 1;
    }
    if (y < 1901 || y > 2099 || !CPIMTime::CheckDate(y, m, 1)) break;
    const int length = CPIMTime::GetDaysInMonth(y, m);
    // The day is cut to the month's length only to have a real date to compare with last. From 31
    // January monthly, February is compared as its last day but skipped, and March 31 is still
    // added because the walk keeps the original day.
    const CPIMTime c(y, m, std::min(day, length), start.GetHour(), start.GetMinute(), start.GetSecond());
    if (last < c) break;
    if (day <= length) starts.push_back(c);
  }
  return starts;
}
