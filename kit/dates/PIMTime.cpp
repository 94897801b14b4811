// Construction, conversion, arithmetic and the checked changers of CPIMTime.
// The design notes are at the top of PIMTime.h.
#include "PIMTime.h"

#include "HostDate.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "LocalClock.h"
#include "PIMTimeCalendar.h"

using namespace pimtime;

const int CPIMTime::monthTable[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2099;

// A fixed-width part of a stored date text, read as the C library's atoi
// would: leading blanks, a sign, then digits up to the first other byte.
int ReadNumber(std::string_view part) {
  size_t i = 0;
  while (i < part.size() && (part[i] == ' ' || part[i] == '\t')) ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
  int value = 0;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) value = value * 10 + (part[i] - '0');
  return negative ? -value : value;
}

// 100-nanosecond ticks per second, and the seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTicksPerSecond = 10000000;
constexpr int64_t kFileTimeEpochSeconds = 11644473600;

}  // namespace

void CPIMTime::SetCount(int64_t count) {
  m_time = count;
  GetDateInf();
}

void CPIMTime::GetDateInf() {
  const int64_t offset = TimeZoneOffset();
  // Local seconds = count - offset, split into whole days and the second of
  // the day without forming the difference, which could overflow at the ends.
  int64_t days = FloorDiv(m_time, kSecondsPerDay);
  int64_t secondOfDay = FloorMod(m_time, kSecondsPerDay) - offset;
  days += FloorDiv(secondOfDay, kSecondsPerDay);
  secondOfDay = FloorMod(secondOfDay, kSecondsPerDay);

  const CivilDate date = CivilFromDays(days);
  const int64_t weekday = FloorMod(days + kEpochDayNumber, 7);
  m_date0 = kDay0Offset;
  m_tm.tm_sec = static_cast<int>(secondOfDay % 60);
  m_tm.tm_min = static_cast<int>(secondOfDay % 3600 / 60);
  m_tm.tm_hour = static_cast<int>(secondOfDay / 3600);
  m_tm.tm_mday = date.day;
  m_tm.tm_mon = date.month - 1;
  m_tm.tm_year = static_cast<int>(date.year);
  m_tm.tm_wday = weekday == 0 ? 7 : static_cast<int>(weekday);
  m_tm.tm_isdst = 0;
  m_calcTime = m_time;
}

CPIMTime::CPIMTime(int64_t seconds) { SetCount(seconds); }

CPIMTime::CPIMTime(const CTime& time) { SetCount(time.GetTime()); }

CPIMTime::CPIMTime(int year, int month, int day, int hour, int minute, int second, int /*dst*/) {
  // Parts that name a real date and time are the fields of their own count
  // (local time is the count less a fixed offset), so they are taken as
  // they stand instead of being worked out again from the count: every
  // record a list shows passes here twice. Other parts carry through the
  // count.
  if (year < 0 || month < 1 || month > 12 || day < 1 || (day > 28 && day > GetDaysInMonth(year, month)) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    SetCount(year < 0 ? 0 : LocalToCount(year, month, day, hour, minute, second));
    return;
  }
  const int64_t dayNumber = DayNumber(year, month, day);
  m_time = (dayNumber - kEpochDayNumber) * kSecondsPerDay + hour * 3600 + minute * 60 + second + TimeZoneOffset();
  m_calcTime = m_time;
  m_date0 = kDay0Offset;
  // Day numbers that divide by 7 fall on a Saturday (7); 1970-01-01, day
  // 719528, on a Thursday (5).
  const int64_t weekday = FloorMod(dayNumber, 7);
  m_tm.tm_sec = second;
  m_tm.tm_min = minute;
  m_tm.tm_hour = hour;
  m_tm.tm_mday = day;
  m_tm.tm_mon = month - 1;
  m_tm.tm_year = year;
  m_tm.tm_wday = weekday == 0 ? 7 : static_cast<int>(weekday);
  m_tm.tm_isdst = 0;
}

CPIMTime::CPIMTime(const std::string& text) {
  const std::string_view s(text);
  if (s.size() != 8 && s.size() != 14) {
    SetCount(0);
    return;
  }
  const int year = ReadNumber(s.substr(0, 4));
  const int month = ReadNumber(s.substr(4, 2));
  const int day = ReadNumber(s.substr(6, 2));
  int hour = 0, minute = 0, second = 0;
  if (s.size() == 14) {
    hour = ReadNumber(s.substr(8, 2));
    minute = ReadNumber(s.substr(10, 2));
    second = ReadNumber(s.substr(12, 2));
  }
  *this = CPIMTime(year, month, day, hour, minute, second, -1);
}

CPIMTime::CPIMTime(WORD dosDate, WORD dosTime, int /*dst*/) {
  // The words hold the local wall-clock fields the file's writer saw; they
  // are taken as they stand, as every local date is.
  SetCount(LocalToCount(1980 + (dosDate >> 9), (dosDate >> 5) & 15, dosDate & 31, dosTime >> 11,
                        (dosTime >> 5) & 63, 2 * (dosTime & 31)));
}

CPIMTime::CPIMTime(const SYSTEMTIME& time, int /*dst*/) {
  SetCount(time.wYear < kFirstYear
               ? 0
               : LocalToCount(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond));
}

CPIMTime::CPIMTime(const FILETIME& time, int dst) {
  // The file time is UTC; as a local file time (the wall clock at that
  // instant, daylight saving included) it is then read as a system time,
  // which the system-time constructor takes as local again.
  const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  if (ticks > static_cast<uint64_t>(INT64_MAX)) {  // not a file time
    SetCount(0);
    return;
  }
  const int64_t instant =
      static_cast<int64_t>(ticks / kFileTicksPerSecond) - kFileTimeEpochSeconds;
  const int64_t offsetTicks = CLocalClock::OffsetAt(instant) * kFileTicksPerSecond;
  int64_t local;
  if (__builtin_sub_overflow(static_cast<int64_t>(ticks), offsetTicks, &local) || local < 0) {
    SetCount(0);
    return;
  }
  const int64_t seconds = local / kFileTicksPerSecond;
  const CivilDate date = CivilFromDays(FloorDiv(seconds - kFileTimeEpochSeconds, kSecondsPerDay));
  const int64_t secondOfDay = FloorMod(seconds, kSecondsPerDay);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(date.year);
  st.wMonth = static_cast<WORD>(date.month);
  st.wDay = static_cast<WORD>(date.day);
  st.wHour = static_cast<WORD>(secondOfDay / 3600);
  st.wMinute = static_cast<WORD>(secondOfDay % 3600 / 60);
  st.wSecond = static_cast<WORD>(secondOfDay % 60);
  *this = CPIMTime(st, dst);
}

CPIMTime& CPIMTime::operator=(const CPIMTime& other) {
  // A value whose fields describe its count (all but an unset one: no day
  // is 0) is copied as it is; the fields would come out the same.
  if (other.m_tm.tm_mday != 0 && other.m_calcTime == other.m_time) {
    m_time = other.m_time;
    m_calcTime = other.m_calcTime;
    m_date0 = other.m_date0;
    m_tm = other.m_tm;
  } else {
    SetCount(other.m_time);
  }
  return *this;
}

CPIMTime& CPIMTime::operator=(long seconds) {
  SetCount(seconds);
  return *this;
}

CPIMTimeSpan CPIMTime::operator-(const CPIMTime& other) const {
  int64_t r;
  __builtin_sub_overflow(m_time, other.m_time, &r);
  return CPIMTimeSpan(r);
}

CPIMTime CPIMTime::operator+(CPIMTimeSpan span) const {
  return CPIMTime(WrapAdd(m_time, span.GetTotalSeconds()));
}

CPIMTime CPIMTime::operator-(CPIMTimeSpan span) const {
  int64_t r;
  __builtin_sub_overflow(m_time, span.GetTotalSeconds(), &r);
  return CPIMTime(r);
}

CPIMTime& CPIMTime::operator+=(CPIMTimeSpan span) {
  *this = *this + span;
  return *this;
}

CPIMTime& CPIMTime::operator-=(CPIMTimeSpan span) {
  *this = *this - span;
  return *this;
}

const tm* CPIMTime::GetLocalTm(tm* p) const {
  if (!p) return &m_tm;
  *p = m_tm;
  return p;
}

const tm* CPIMTime::GetGmtTm(tm* p) const { return GetLocalTm(p); }

void CPIMTime::GetTimeTm(tm* p) const {
  if (p) *p = m_tm;
}

void CPIMTime::GetTimeTm(int64_t* stamp) const {
  if (stamp) *stamp = m_calcTime;
}

long CPIMTime::PIMTimeToLong() const {
  return static_cast<long>(GetYear()) * 10000 + GetMonth() * 100 + GetDay();
}

CTime CPIMTime::PIMTimeToTime() const {
  // 1991 to 2036 lies well inside the 32-bit range in every time zone.
  if (GetYear() < 1991 || GetYear() > 2036) return CTime(0);
  return CTime(static_cast<int32_t>(m_time));
}

BOOL CPIMTime::SetYear(int year) {
  if (!CheckDate(year, GetMonth(), GetDay())) return FALSE;
  SetCount(LocalToCount(year, GetMonth(), GetDay(), GetHour(), GetMinute(), GetSecond()));
  return TRUE;
}

BOOL CPIMTime::SetMonth(int month) {
  if (!CheckDate(GetYear(), month, GetDay())) return FALSE;
  SetCount(LocalToCount(GetYear(), month, GetDay(), GetHour(), GetMinute(), GetSecond()));
  return TRUE;
}

BOOL CPIMTime::SetDay(int day) {
  if (!CheckDate(GetYear(), GetMonth(), day)) return FALSE;
  SetCount(LocalToCount(GetYear(), GetMonth(), day, GetHour(), GetMinute(), GetSecond()));
  return TRUE;
}

BOOL CPIMTime::LongToPIMTime(long yyyymmdd) {
  const long year = yyyymmdd / 10000;
  if (year < kFirstYear || year > kLastYear) return FALSE;
  const int month = static_cast<int>(yyyymmdd % 10000 / 100);
  const int day = static_cast<int>(yyyymmdd % 100);
  if (!CheckDate(static_cast<int>(year), month, day)) return FALSE;
  SetCount(LocalToCount(year, month, day, 0, 0, 0));
  return TRUE;
}

BOOL CPIMTime::SetJulianDay(int64_t dayNumber) {
  const int64_t days = WrapAdd(dayNumber, -kEpochDayNumber);
  SetCount(WrapAdd(WrapMul(days, kSecondsPerDay), TimeZoneOffset()));
  return TRUE;
}

void CPIMTime::GetCenterDate(const CPIMTime* a, const CPIMTime* b) {
  if (!a || !b) return;
  const __int128 sum = static_cast<__int128>(a->m_time) + b->m_time;
  SetCount(static_cast<int64_t>(sum / 2));
}

void CPIMTime::GetDate0Yer() { m_date0 = kDay0Offset; }

CPIMTime CPIMTime::CalculateMonth(long n) const {
  const int64_t oldYear = GetYear();
  const int oldMonth = GetMonth();
  // Carry whole years at once; a loop of twelve-month steps would crawl for a large n.
  const int64_t months = WrapAdd(oldMonth - 1, n);
  const int newYear = static_cast<int>(oldYear + FloorDiv(months, 12));
  const int newMonth = static_cast<int>(FloorMod(months, 12)) + 1;
  int day = GetDay();
  const int newLength = GetDaysInMonth(newYear, newMonth);
  if (day >= 28 && GetDaysInMonth(static_cast<int>(oldYear), oldMonth) > newLength) day = newLength;
  return CPIMTime(newYear, newMonth, day, GetHour(), GetMinute(), GetSecond(), -1);
}

CPIMTime CPIMTime::CalculateDate(long n) const {
  CPIMTime result;
  result.SetJulianDay(WrapAdd(GetJulianDay(), n));
  return result + CPIMTimeSpan(0, GetHour(), GetMinute(), GetSecond());
}

CPIMTime CPIMTime::GetCalculateTime(long n, int unit) const {
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  int minutes = 0;
  if (unit == 2) {
    minutes = static_cast<int>(magnitude % 60);
    magnitude /= 60;
  }
  const int hours = static_cast<int>(magnitude % 24);
  const CPIMTimeSpan span(static_cast<int64_t>(magnitude / 24), hours, minutes, 0);
  if (n >= 0) {
    const CPIMTime result = *this + span;
    return result.GetYear() >= 2100 ? *this : result;
  }
  const CPIMTime result = *this - span;
  return result.GetYear() <= kFirstYear ? *this : result;
}

int CPIMTime::GetDaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return monthTable[month];
}

int CPIMTime::GetDaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

BOOL CPIMTime::CheckDate(int year, int month, int day) {
  if (year < kFirstYear || year > kLastYear) return FALSE;
  if (month < 1 || month > 12) return FALSE;
  return day >= 1 && day <= GetDaysInMonth(year, month) ? TRUE : FALSE;
}

BOOL CPIMTime::CheckTime(int hour, int minute, int second) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 ? TRUE
                                                                                                 : FALSE;
}

int64_t CPIMTime::GetJulianDay(int year, int month, int day) { return DayNumber(year, month, day); }

int64_t CPIMTime::MkTimeEx(const tm* p) {
  if (!p) return 0;
  return LocalToCount(p->tm_year, static_cast<int64_t>(p->tm_mon) + 1, p->tm_mday, p->tm_hour, p->tm_min,
                      p->tm_sec);
}

CPIMTime CPIMTime::GetTickCount() { return CPIMTime(WallClockCount(CLocalClock::Now())); }

// ---- the day a host's date event names (HostDate.h)

std::optional<CPIMTime> HostEventDay(int year, int month, int day) {
  if (year < 1901 || year > 2099 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > CPIMTime::GetDaysInMonth(year, month)) return std::nullopt;
  return CPIMTime(year, month, day, 0, 0, 0);
}
