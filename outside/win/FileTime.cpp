// Calendar arithmetic for FILETIME: 100-nanosecond ticks since 1601-01-01,
// proleptic Gregorian calendar, no leap seconds.
#include "FileTime.h"

#include <cstdint>

namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kTicksPerDay = kTicksPerSecond * 86'400;
// The largest value with the top bit clear, so an accepted tick count also fits a signed 64-bit
// integer.
constexpr uint64_t kMaxTicks = 0x7FFFFFFFFFFFFFFFull;

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must already be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the given civil date (negative before), after
// Howard Hinnant's days_from_civil.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Rounds towards minus infinity: year -1 gives -400 / 400 = -1, where plain division would give
  // 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. The 153 / 5 term counts the days in the months before:
  // for April, (153 * 1 + 2) / 5 = 31, the length of March.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. Day 1460, the first leap day, gives 1459 / 365
  // = year 3; undivided by this correction it would land in year 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

const int64_t kDaysTo1601 = DaysFromCivil(1601, 1, 1);  // from 1970, negative

uint64_t Ticks(const FILETIME& ft) {
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  if (!st || !ft) return false;
  // The month is tested before DaysInMonth runs, so the table is not indexed out of range.
  // Stopping at year 30827 keeps the result below kMaxTicks.
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    return false;
  }
  const auto days = static_cast<uint64_t>(DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kDaysTo1601);
  const uint64_t seconds = st->wHour * 3600u + st->wMinute * 60u + st->wSecond;
  *ft = FromTicks(days * kTicksPerDay + seconds * kTicksPerSecond + st->wMilliseconds * 10'000ull);
  return true;
}

bool FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st) return false;
  const uint64_t ticks = Ticks(*ft);
  if (ticks > kMaxTicks) return false;
  const uint64_t days = ticks / kTicksPerDay;
  const uint64_t inDay = ticks % kTicksPerDay;
  int64_t year;
  unsigned month, day;
  CivilFromDays(static_cast<int64_t>(days) + kDaysTo1601, year, month, day);
  const uint64_t seconds = inDay / kTicksPerSecond;
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(day);
  // Sunday is 0, so day 0 gives 1 and day 6 gives 0.
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  st->wHour = static_cast<WORD>(seconds / 3600);
  st->wMinute = static_cast<WORD>(seconds / 60 % 60);
  st->wSecond = static_cast<WORD>(seconds % 60);
  st->wMilliseconds = static_cast<WORD>(inDay % kTicksPerSecond / 10'000);
  return true;
}

bool DosDateTimeToFileTime(WORD fatDate, WORD fatTime, FILETIME* ft) {
  SYSTEMTIME st{};
  // For example, 0x5345 splits into 41, 10 and 5, which is 2021-10-05. A zero date has month 0 and
  // is refused by SystemTimeToFileTime.
  st.wYear = static_cast<WORD>(1980 + (fatDate >> 9));
  st.wMonth = static_cast<WORD>((fatDate >> 5) & 0x0F);
  st.wDay = static_cast<WORD>(fatDate & 0x1F);
  st.wHour = static_cast<WORD>(fatTime >> 11);
  st.wMinute = static_cast<WORD>((fatTime >> 5) & 0x3F);
  // Stored values 30 and 31 become 60 and 62, which the range check then refuses.
  st.wSecond = static_cast<WORD>((fatTime & 0x1F) * 2);
  return SystemTimeToFileTime(&st, ft);
}

bool FileTimeToDosDateTime(const FILETIME* ft, WORD* fatDate, WORD* fatTime) {
  SYSTEMTIME st{};
  // A null ft is caught inside FileTimeToSystemTime.
  if (!fatDate || !fatTime || !FileTimeToSystemTime(ft, &st)) return false;
  // The year has seven bits, so 1980 + 127 = 2107 is the last that fits.
  if (st.wYear < 1980 || st.wYear > 2107) return false;
  *fatDate = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
  *fatTime = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
  return true;
}
