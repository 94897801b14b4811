/*
 * Calendar arithmetic on whole months: MonthStart and MonthEnd shift a date's month through
 * MoveMonth, and FifteenMonths and MoveTo build their windows from these two. A window's end is
 * its last second, not the start of the next month.
 */
#include "WindowRange.h"

#include <algorithm>

namespace windowrange {

namespace {

// Year and month (1 to 12) of when's month moved by months.
void MoveMonth(const CPIMTime& when, int months, int* year, int* month) {
  // Months counted from year 0, so a shift carries across years: July 2026 moved by -7 is 24318 -
  // 7 = 24311, which gives year 2025, month 12.
  const int index = when.GetYear() * 12 + (when.GetMonth() - 1) + months;
  *year = index / 12;
  *month = index % 12 + 1;
}

}  // namespace

CPIMTime MonthStart(const CPIMTime& when, int months) {
  int y = 0, m = 0;
  MoveMonth(when, months, &y, &m);
  return CPIMTime(y, m, 1, 0, 0, 0);
}

CPIMTime MonthEnd(const CPIMTime& when, int months) {
  int y = 0, m = 0;
  MoveMonth(when, months, &y, &m);
  return CPIMTime(y, m, CPIMTime::GetDaysInMonth(y, m), 23, 59, 59);
}

CPIMTime DayStart(const CPIMTime& when) { return CPIMTime(when.GetYear(), when.GetMonth(), when.GetDay(), 0, 0, 0); }

CPIMTime DayEnd(const CPIMTime& when) { return CPIMTime(when.GetYear(), when.GetMonth(), when.GetDay(), 23, 59, 59); }

bool SameDay(const CPIMTime& a, const CPIMTime& b) {
  return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

CWindow FifteenMonths(const CPIMTime& anchor) { return {MonthStart(anchor, -7), MonthEnd(anchor, 7)}; }

CMove MoveTo(const CWindow& before, const CPIMTime& from, const CPIMTime& to) {
  CMove move;
  move.months = {MonthStart(from), MonthEnd(to)};
  // Ranges that do not meet give an end before the start, which HeldNone tests.
  move.held = {std::max(before.start, move.months.start), std::min(before.end, move.months.end)};
  return move;
}

}  // namespace windowrange
