#include "PIMTimeCalendar.h"

#include "LocalClock.h"

namespace pimtime {

int64_t TimeZoneOffset() { return CLocalClock::StandardOffset(); }

int64_t WallClockCount(int64_t instant) {
  // Counted back with the standard offset, these seconds give the fields of
  // the wall clock: the daylight shift in effect is added to the instant.
  return WrapAdd(instant, TimeZoneOffset() - CLocalClock::OffsetAt(instant));
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t DayNumber(int64_t year, int64_t month, int64_t day) {
  if (month < 1 || month > 12) {
    year += FloorDiv(month - 1, 12);
    month = FloorMod(month - 1, 12) + 1;
  }
  // March-based year: January and February count as months 13 and 14 of the
  // year before, so the leap day falls at the end.
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  // Years from 0 on (every date a record holds) divide without the floor's
  // corrections.
  const int64_t leapDays = year >= 0 ? year / 4 - year / 100 + year / 400
                                     : FloorDiv(year, 4) - FloorDiv(year, 100) + FloorDiv(year, 400);
  return 365 * year + leapDays + (month - 2) * 3059 / 100 + day + 29;
}

CivilDate CivilFromDays(int64_t daysSince1970) {
  // Eras of 400 years (146097 days) starting on 1 March of year 0.
  const int64_t z = daysSince1970 + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t dayOfEra = z - era * 146097;                                               // 0..146096
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0..399
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // 0..365
  const int64_t mp = (5 * dayOfYear + 2) / 153;                                              // 0 = March
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

int64_t LocalToCount(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                     int64_t second) {
  const int64_t days = WrapAdd(DayNumber(year, month, day), -kEpochDayNumber);
  int64_t count = WrapMul(days, kSecondsPerDay);
  count = WrapAdd(count, WrapMul(hour, 3600));
  count = WrapAdd(count, WrapMul(minute, 60));
  count = WrapAdd(count, second);
  return WrapAdd(count, TimeZoneOffset());
}

}  // namespace pimtime
