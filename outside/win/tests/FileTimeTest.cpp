/*
 * Checks the conversions between SYSTEMTIME, FILETIME and the packed DOS date and time words, in
 * both directions and at the edges of their ranges. Ticks and FromTicks join and split the two
 * halves of a FILETIME, so that a time can be written as one 64-bit count of 100 ns units since
 * the start of 1601. SameTime compares the broken-down side, weekday included, after a trip there
 * and back.
 */
#include "FileTime.h"

#include <gtest/gtest.h>

namespace {

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Ticks(const FILETIME& ft) {
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wDayOfWeek == b.wDayOfWeek &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

TEST(FileTimeTest, SystemTimeRoundTrips) {
  struct Case {
    SYSTEMTIME st;  // year, month, day of week, day, hour, minute, second, ms
    uint64_t ticks;
  };
  // One second is 10,000,000 ticks and one millisecond 10,000. 1970 lies 11,644,473,600 s after
  // 1601, which gives 116444736000000000; the 1 ms in the 1900 row is the 10000 at the end of its
  // count.
  const Case cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{1900, 3, 4, 1, 0, 0, 0, 1}, 94405824000010000ull},   // after a year that is not leap
      {{2000, 2, 2, 29, 23, 59, 59, 999}, 125963423999990000ull},
      {{2026, 12, 1, 14, 8, 55, 11, 0}, 134417121110000000ull},
      {{30827, 12, 5, 31, 23, 59, 59, 999}, 0x7FFF35F4F06C58F0ull},
  };
  for (const Case& c : cases) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << c.st.wYear;
    EXPECT_EQ(Ticks(ft), c.ticks) << c.st.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_TRUE(SameTime(back, c.st)) << c.st.wYear << "-" << back.wMonth << "-" << back.wDay << " dow "
                                      << back.wDayOfWeek;
  }
}

TEST(FileTimeTest, ImpossibleTimesAreRefused) {
  const SYSTEMTIME bad[] = {
      {1600, 12, 0, 31, 0, 0, 0, 0}, {30828, 1, 0, 1, 0, 0, 0, 0}, {2000, 0, 0, 1, 0, 0, 0, 0},
      {2000, 13, 0, 1, 0, 0, 0, 0},  {2000, 1, 0, 0, 0, 0, 0, 0},  {1900, 2, 0, 29, 0, 0, 0, 0},
      {2001, 4, 0, 31, 0, 0, 0, 0},  {2000, 1, 0, 1, 24, 0, 0, 0}, {2000, 1, 0, 1, 0, 60, 0, 0},
      {2000, 1, 0, 1, 0, 0, 60, 0},  {2000, 1, 0, 1, 0, 0, 0, 1000},
  };
  for (const SYSTEMTIME& st : bad) {
    // Both halves start at 7, so the second check shows that a refused time leaves the output
    // untouched.
    FILETIME ft{7, 7};
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(Ticks(ft), (7ull << 32) | 7);
  }
  // The lowest count with the top bit set, just above the last row of the round trip test.
  const FILETIME tooLate = FromTicks(0x8000000000000000ull);
  SYSTEMTIME st{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &st));
  EXPECT_FALSE(FileTimeToSystemTime(nullptr, &st));
}

TEST(FileTimeTest, DosWords) {
  struct Case {
    WORD date, time;
    SYSTEMTIME st;
  };
  // The date packs year minus 1980, month and day in 7, 4 and 5 bits; the time packs hour, minute
  // and half seconds in 5, 6 and 5. 0x5D8E is 46, 12, 14, so 2026-12-14, and 0x46E5 is 8, 55, 5,
  // so 08:55:10.
  const Case cases[] = {
      {0x0021, 0x0000, {1980, 1, 2, 1, 0, 0, 0, 0}},
      {0x5D8E, 0x46E5, {2026, 12, 1, 14, 8, 55, 10, 0}},
      {0xFF9F, 0xBF7D, {2107, 12, 6, 31, 23, 59, 58, 0}},
  };
  for (const Case& c : cases) {
    FILETIME ft{};
    ASSERT_TRUE(DosDateTimeToFileTime(c.date, c.time, &ft)) << c.st.wYear;
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_TRUE(SameTime(st, c.st)) << c.st.wYear;
    WORD date = 0, time = 0;
    ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
  }

  // Odd seconds and fractions fall to the even second below.
  FILETIME odd{};
  const SYSTEMTIME oddSt{2026, 12, 1, 14, 8, 55, 11, 500};
  ASSERT_TRUE(SystemTimeToFileTime(&oddSt, &odd));
  WORD date = 0, time = 0;
  ASSERT_TRUE(FileTimeToDosDateTime(&odd, &date, &time));
  EXPECT_EQ(time, 0x46E5);

  // Outside the DOS years, and words that name no time.
  for (const SYSTEMTIME& st : {SYSTEMTIME{1979, 12, 1, 31, 23, 59, 59, 0}, SYSTEMTIME{2108, 1, 0, 1, 0, 0, 0, 0}}) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    EXPECT_FALSE(FileTimeToDosDateTime(&ft, &date, &time)) << st.wYear;
  }
  FILETIME ft{};
  // In order: month 0, day 0, month 13, second 60 (30 doubled), minute 60, hour 24, and 29
  // February 1981, which is not a leap year.
  for (auto [d, t] : {std::pair<WORD, WORD>{0x0000, 0}, {0x0020, 0}, {0x01A1, 0}, {0x0021, 0x001E},
                      {0x0021, 0x0780}, {0x0021, 0xC000}, {0x025D, 0}}) {
    EXPECT_FALSE(DosDateTimeToFileTime(d, t, &ft)) << std::hex << d << " " << t;
  }
}

}  // namespace
