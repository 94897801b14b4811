#pragma once
// Expected values for the date-time tests, computed by the C library rather
// than by the code under test, so that every test holds under any fixed zone.
#include <cstdint>
#include <ctime>

namespace timetest {

// Seconds west of UTC of the zone the test runs in.
inline int64_t ZoneOffset() {
  tzset();
  return timezone;
}

// The count of a local date and time (the C library normalises out-of-range parts).
inline int64_t LocalCount(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return static_cast<int64_t>(timegm(&t)) + ZoneOffset();
}

// The local calendar of a count.
struct Civil {
  int year, month, day, hour, minute, second, dayOfWeek;  // dayOfWeek 1 = Sunday
};
inline Civil LocalCivil(int64_t count) {
  const time_t local = static_cast<time_t>(count - ZoneOffset());
  tm t{};
  gmtime_r(&local, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday + 1};
}

}  // namespace timetest
