#pragma once
// CPIMTime: the suite's date-time value, passed by value everywhere.
//
// Design:
// - The value is one instant, a signed 64-bit count of seconds since
//   1970-01-01 00:00 UTC. The local calendar fields of that instant are cached
//   beside it so that the readers (called for every record and day that a list
//   or view shows) are plain field reads.
// - Local time is the count minus the zone's fixed standard offset (seconds
//   west of UTC, -32400 in Japan), as the suite's clock (CLocalClock) read it
//   once. Daylight saving is never applied here, and the conversion from
//   calendar fields back to a count adds the same offset, so both directions
//   agree for every count and calendar arithmetic has no gaps or repeats.
// - Time base: local dates are the wall-clock fields a person saw or typed.
//   Where an instant comes in (now, a file's UTC time) it becomes the count
//   whose fields are the wall clock at that instant, daylight saving included:
//   so the fields of "now" equal the stamps the suite writes (TCDY, LMTM, from
//   the same clock), and a stamp read back shows its own digits. The count is
//   the true UTC instant whenever daylight saving is not in effect (always in
//   Japan); while it is, the count runs ahead by the daylight shift.
// - Invariant: after every constructor but the default one, both assignments,
//   += and -=, and every changer that succeeds, the calendar stamp equals the
//   count and the fields describe it. A changer that fails touches nothing.
// - The calendar fields follow the C library's broken-down time in order, with
//   three differences that every reader relies on: tm_year holds the full
//   year, tm_wday runs from 1 = Sunday to 7 = Saturday, tm_isdst is always 0.
//   tm_mon is 0 to 11; tm_yday is never computed.
// - The day number counts days with 1970-01-01 = 719528 (proleptic Gregorian).
// - Checked operations accept exactly the years 1901 to 2099; the count itself
//   has no such limit. Building a count from calendar parts validates nothing:
//   the arithmetic is linear, so day 0 is the last day of the month before,
//   hour 24 is midnight of the next day and month 13 is January of the next year.
// - Texts (Format, MakeDateString, weekday names) are CP932 bytes.
#include <cstdint>
#include <ctime>
#include <string>

#include "PIMTimeCTime.h"
#include "PIMTimeSpan.h"
#include "WinTypes.h"

class CPIMTime {
 public:
  // Month lengths, entry 0 unused; February's real length comes from the leap
  // rule (GetDaysInMonth), never from this table.
  static const int monthTable[13];

  // Leaves the value unset (count and fields zero); assign before use.
  CPIMTime() = default;
  CPIMTime(int64_t seconds);
  // The class library's 32-bit time, sign-extended.
  CPIMTime(const CTime& time);
  // Local date and time; month 1 to 12. A negative year gives count 0. The
  // daylight flag is accepted for the callers' sake and has no effect.
  CPIMTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  // "YYYYMMDD" (that day at 00:00:00) or "YYYYMMDDhhmmss"; any other length
  // gives count 0.
  explicit CPIMTime(const std::string& text);
  // Packed date and time words (2-second resolution, years from 1980): the
  // local fields as they stand; the daylight flag has no effect.
  CPIMTime(WORD dosDate, WORD dosTime, int dst);
  // Year, month and day would otherwise land silently in the packed-word form.
  CPIMTime(int, int, int) = delete;
  // A year below 1901 gives count 0; day of week and milliseconds are ignored.
  CPIMTime(const SYSTEMTIME& time, int dst = -1);
  // A UTC file time, through the wall-clock local time of that instant and a
  // system time; a failed conversion gives count 0.
  CPIMTime(const FILETIME& time, int dst = -1);

  CPIMTime(const CPIMTime&) = default;
  CPIMTime& operator=(const CPIMTime& other);
  CPIMTime& operator=(long seconds);

  CPIMTimeSpan operator-(const CPIMTime& other) const;
  CPIMTime operator+(CPIMTimeSpan span) const;
  CPIMTime operator-(CPIMTimeSpan span) const;
  CPIMTime& operator+=(CPIMTimeSpan span);
  CPIMTime& operator-=(CPIMTimeSpan span);

  bool operator==(const CPIMTime& other) const { return m_time == other.m_time; }
  auto operator<=>(const CPIMTime& other) const { return m_time <=> other.m_time; }

  // Readers: plain field reads.
  int64_t GetTime() const { return m_time; }
  int GetYear() const { return m_tm.tm_year; }
  int GetMonth() const { return m_tm.tm_mon + 1; }
  int GetDay() const { return m_tm.tm_mday; }
  int GetHour() const { return m_tm.tm_hour; }
  int GetMinute() const { return m_tm.tm_min; }
  int GetSecond() const { return m_tm.tm_sec; }
  int GetDayOfWeek() const { return m_tm.tm_wday; }  // 1 = Sunday to 7 = Saturday
  // Copy the calendar fields into p and return p; with p null, the value's
  // own fields. Both give local fields.
  const tm* GetLocalTm(tm* p = nullptr) const;
  const tm* GetGmtTm(tm* p = nullptr) const;
  void GetTimeTm(tm* p) const;
  void GetTimeTm(int64_t* stamp) const;  // the count the fields were computed for
  std::string GetDayOfWeekString() const;         // "日" to "土"
  std::string GetDayOfWeekStringEnglish() const;  // "Sun" to "Sat"
  // "%4d年%2d月%2d日(%s)" with the Japanese weekday; returns TRUE.
  BOOL MakeDateString(std::string& out) const;
  long PIMTimeToLong() const;  // year x 10000 + month x 100 + day
  // The class library time of the count for the years 1991 to 2036, else time 0.
  CTime PIMTimeToTime() const;

  // Changers: TRUE when done; FALSE with the value unchanged otherwise.
  BOOL SetYear(int year);
  BOOL SetMonth(int month);
  BOOL SetDay(int day);
  BOOL LongToPIMTime(long yyyymmdd);
  BOOL SetJulianDay(int64_t dayNumber);  // that day at 00:00:00; always TRUE
  // A typed date: year/month/day, "/" or "／" as separators, ASCII or
  // full-width digits; a missing month or day is taken from the target.
  BOOL SetDataString(const char* text);
  static BOOL SetDataString(const char* text, CPIMTime* target);
  // This value becomes the count (a + b) / 2, truncated.
  void GetCenterDate(const CPIMTime* a, const CPIMTime* b);
  void GetDate0Yer();  // rewrites the day-0 offset member

  // New values; this one stays as it is.
  CPIMTime CalculateMonth(long n) const;  // day clamped to the new month's end
  CPIMTime CalculateDate(long n) const;
  CPIMTime CalculateHour(long n) const { return GetCalculateTime(n, 1); }
  CPIMTime CalculateMinute(long n) const { return GetCalculateTime(n, 2); }
  // unit 2 minutes, anything else hours; a result that would leave the years
  // 1902 to 2099 in the direction of travel gives this value unchanged.
  CPIMTime GetCalculateTime(long n, int unit) const;

  // Calendar functions; the forms with arguments use no object state.
  int GetDaysInMonth() const { return GetDaysInMonth(GetYear(), GetMonth()); }
  static int GetDaysInMonth(int year, int month);  // 0 for a month outside 1 to 12
  int GetDaysInYear() const { return GetDaysInYear(GetYear()); }
  static int GetDaysInYear(int year);
  static BOOL CheckDate(int year, int month, int day);
  static BOOL CheckTime(int hour, int minute, int second);
  int64_t GetJulianDay() const { return GetJulianDay(GetYear(), GetMonth(), GetDay()); }
  static int64_t GetJulianDay(int year, int month, int day);
  // The count of the local time in p (tm_year the full year, tm_mon 0 to 11);
  // 0 for a null p.
  static int64_t MkTimeEx(const tm* p);
  void GetDateInf();  // recomputes the calendar fields from the count

  // Now, in whole seconds, with the wall clock's fields (see the time base above).
  static CPIMTime GetTickCount();

  // Codes a A b B c d H I m M p S x X y Y and the keywords PIMDATE,
  // PIMDATEONLY, PIMDATELONG, PIMDATESHORT, PIMMONTH, PIMDAYOFWEEK, PIMYEAR,
  // each after "%" with an optional "#" for the alternate form.
  std::string Format(const char* format) const;

 private:
  void SetCount(int64_t count);

  int64_t m_time = 0;      // seconds since 1970-01-01 00:00 UTC
  int64_t m_calcTime = 0;  // the count the fields below were computed for
  int64_t m_date0 = 0;     // seconds from the start of day number 0 to 1970-01-01
  tm m_tm{};               // local calendar fields (see the notes above)
};
