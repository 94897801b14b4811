#pragma once
// Calendar arithmetic shared by the date-time sources of the kit: integer
// only, floor division throughout, and wrapping instead of overflow where a
// caller's number could be extreme. Not part of the kit's interface.
#include <cstdint>

namespace pimtime {

inline constexpr int64_t kSecondsPerDay = 86400;
// Day number of 1970-01-01, and the seconds from the start of day number 0 to it.
inline constexpr int64_t kEpochDayNumber = 719528;
inline constexpr int64_t kDay0Offset = kEpochDayNumber * kSecondsPerDay;  // 62,167,219,200

inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
inline int64_t FloorMod(int64_t a, int64_t b) {
  const int64_t r = a % b;
  return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}

inline int64_t WrapAdd(int64_t a, int64_t b) {
  int64_t r;
  __builtin_add_overflow(a, b, &r);
  return r;
}
inline int64_t WrapMul(int64_t a, int64_t b) {
  int64_t r;
  __builtin_mul_overflow(a, b, &r);
  return r;
}

// Seconds west of UTC, fixed (no daylight saving), as the suite's clock read
// the zone (once, and again only when told the zone changed).
int64_t TimeZoneOffset();

// The count whose calendar fields are the wall-clock time of an instant
// (seconds since 1970 UTC): the instant itself while no daylight saving is in
// effect, the daylight shift later while it is.
int64_t WallClockCount(int64_t instant);

bool IsLeapYear(int64_t year);

// Day number of a local date. The month is brought into 1 to 12 by carrying
// whole years first, so month 0 is December of the year before; the day is
// added linearly.
int64_t DayNumber(int64_t year, int64_t month, int64_t day);

// The Gregorian date of a count of days since 1970-01-01.
struct CivilDate {
  int64_t year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};
CivilDate CivilFromDays(int64_t daysSince1970);

// The count of a local date and time; nothing is validated.
int64_t LocalToCount(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                     int64_t second);

}  // namespace pimtime
