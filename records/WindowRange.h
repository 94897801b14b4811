#pragma once
// Date windows of the caches: whole months around an anchor, days as
// 00:00:00 and 23:59:59.
#include "PIMTime.h"

namespace windowrange {

// 00:00:00 of the first day of the month that lies months after when's month
// (negative: before).
CPIMTime MonthStart(const CPIMTime& when, int months = 0);
// 23:59:59 of the last day of the month that lies months after when's month.
CPIMTime MonthEnd(const CPIMTime& when, int months = 0);
CPIMTime DayStart(const CPIMTime& when);
CPIMTime DayEnd(const CPIMTime& when);
// The same calendar day (year, month, day).
bool SameDay(const CPIMTime& a, const CPIMTime& b);

// Fifteen whole months: seven before the anchor's month to seven after.
struct CWindow {
  CPIMTime start;
  CPIMTime end;
};
CWindow FifteenMonths(const CPIMTime& anchor);
// The months a window moved to from .. to holds, and those of them it held
// before (held.end before held.start when it held none): a move keeps the
// months held and reads the others.
struct CMove {
  CWindow months;
  CWindow held;
  bool HeldNone() const { return held.end < held.start; }
};
CMove MoveTo(const CWindow& before, const CPIMTime& from, const CPIMTime& to);

}  // namespace windowrange
