// CPIMTime: calendar fields, construction, day numbers, checks, changers and
// date arithmetic. Expected counts come from the C library (TimeOracle.h), so
// the tests hold under JST-9, UTC and Europe/Berlin alike.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "ClockScope.h"
#include "HostDate.h"
#include "PIMTime.h"
#include "TimeOracle.h"

using timetest::LocalCivil;
using timetest::LocalCount;
using timetest::ZoneOffset;

namespace {

// Checks the six fields and the count separately. The expected count comes from timegm plus the
// zone offset, so a value whose fields look right but whose stored count has drifted still fails.
void ExpectDateTime(const CPIMTime& t, int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  EXPECT_EQ(t.GetYear(), year);
  EXPECT_EQ(t.GetMonth(), month);
  EXPECT_EQ(t.GetDay(), day);
  EXPECT_EQ(t.GetHour(), hour);
  EXPECT_EQ(t.GetMinute(), minute);
  EXPECT_EQ(t.GetSecond(), second);
  EXPECT_EQ(t.GetTime(), LocalCount(year, month, day, hour, minute, second));
}

// Every member, so a failed changer can be shown to have touched nothing.
void ExpectSameValue(const CPIMTime& a, const CPIMTime& b) {
  EXPECT_EQ(a.GetTime(), b.GetTime());
  // Both copies start from zeros, so a member that GetTimeTm leaves alone compares equal in the
  // memcmp below instead of comparing stack garbage.
  tm ta{}, tb{};
  a.GetTimeTm(&ta);
  b.GetTimeTm(&tb);
  EXPECT_EQ(std::memcmp(&ta, &tb, sizeof ta), 0);
}

// The day a host's date event names: only days that exist, in the years
// the suite keeps.
TEST(HostDate, OnlyDaysThatExistInTheKeptYears) {
  // The table brackets the kept range: 1900-12-31 and 2100-01-01 are real days just outside it and
  // must give none, as must impossible days inside it such as 2027-02-29. 2028 is a leap year, so
  // its February 29 is a day.
  struct Case {
    int y, m, d;
    long day;  // yyyymmdd, 0 for none
  };
  const Case cases[] = {{2027, 2, 31, 0},       {2027, 2, 28, 20270228},  {2028, 2, 29, 20280229},
                        {2027, 2, 29, 0},       {2027, 4, 31, 0},         {1900, 12, 31, 0},
                        {1901, 1, 1, 19010101}, {2099, 12, 31, 20991231}, {2100, 1, 1, 0},
                        {2027, 13, 1, 0},       {2027, 0, 1, 0},          {2027, 1, 0, 0}};
  for (const Case& c : cases) {
    const std::optional<CPIMTime> day = HostEventDay(c.y, c.m, c.d);
    // An empty optional is turned into 0, which is no yyyymmdd number, so one comparison covers
    // both the refused days and the accepted ones.
    EXPECT_EQ(day ? day->PIMTimeToLong() : 0, c.day) << c.y << "-" << c.m << "-" << c.d;
    if (day) {
      EXPECT_EQ(day->GetHour(), 0);
    }
  }
}

}  // namespace

TEST(PIMTimeFields, CountZeroIsTheLocalEpoch) {
  const CPIMTime t(int64_t{0});
  EXPECT_EQ(t.GetDayOfWeek(), 5);  // Thursday
  // ZoneOffset counts seconds west of UTC, so nine hours east is -32400 and count zero reads 09:00
  // there. Under a zone with neither offset the field check is skipped and the checks around it
  // still run.
  if (ZoneOffset() == -32400) {
    ExpectDateTime(t, 1970, 1, 1, 9, 0, 0);
  } else if (ZoneOffset() == 0) {
    ExpectDateTime(t, 1970, 1, 1, 0, 0, 0);
  }
  // This tm differs from the C library's: tm_year holds 1970 rather than 70. Handing it to mktime
  // would mean the year 3870, which is why the tests convert it back with MkTimeEx.
  const tm* own = t.GetLocalTm();
  EXPECT_EQ(own->tm_year, 1970);  // the full year
  EXPECT_EQ(own->tm_isdst, 0);
  // Starts at -1 so that reading 0 afterwards proves GetTimeTm wrote the stamp.
  int64_t stamp = -1;
  t.GetTimeTm(&stamp);
  EXPECT_EQ(stamp, 0);
}

TEST(PIMTimeFields, FieldsMatchTheCalendarForCountsOnBothSidesOfTheEpoch) {
  // Negative counts matter because C++ division truncates toward zero, while the calendar has to
  // round down: -1 is the last second of the previous day in UTC, not a second of the epoch day.
  const int64_t counts[] = {
      0,           -1,          86399,        -2177452800 /* 1901-01-01 UTC */,
      -2208988800 /* 1900 */,   951782400 /* 2000-02-29 */, 4102444799 /* 2099-12-31 23:59:59 UTC */,
      4107542400 /* 2100-03-01 */, -62135596800 /* 0001-01-01 */, 253402300799 /* 9999-12-31 */,
      894445503,   -1000000007};
  for (int64_t count : counts) {
    SCOPED_TRACE(count);
    const CPIMTime t(count);
    const auto c = LocalCivil(count);
    EXPECT_EQ(t.GetYear(), c.year);
    EXPECT_EQ(t.GetMonth(), c.month);
    EXPECT_EQ(t.GetDay(), c.day);
    EXPECT_EQ(t.GetHour(), c.hour);
    EXPECT_EQ(t.GetMinute(), c.minute);
    EXPECT_EQ(t.GetSecond(), c.second);
    EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
    // Closes the circle: the fields were checked against the C library above, and here MkTimeEx
    // must turn the same tm, with its full year, back into the exact count.
    EXPECT_EQ(CPIMTime::MkTimeEx(t.GetLocalTm()), count);
  }
}

TEST(PIMTimeFields, ExtremeCountsDoNotOverflow) {
  // No supported operation makes these; building them must still be defined.
  const CPIMTime low(INT64_MIN);
  // The year at this count runs to hundreds of billions, more than an int can hold, so no field
  // but the weekday is checked, and that one merely for staying within 1 to 7.
  const CPIMTime high(INT64_MAX);
  EXPECT_EQ(low.GetTime(), INT64_MIN);
  EXPECT_EQ(high.GetTime(), INT64_MAX);
  EXPECT_GE(high.GetDayOfWeek(), 1);
  EXPECT_LE(high.GetDayOfWeek(), 7);
}

// Months carry into years first, then days and hours run on from there. For 1998-14-29, month 14
// becomes February 1999, and day 29 passes its 28 days to give March 1. Month 0 is December of the
// year before, so month -9 of 1998 is March 1997.
TEST(PIMTimeConstruct, PartsOutOfRangeCarryLinearly) {
  struct Case {
    int y, m, d, h;
    int ey, em, ed, eh;
  } cases[] = {
      {1998, 2, 29, 0, 1998, 3, 1, 0},   {1998, 3, 0, 0, 1998, 2, 28, 0},  {2000, 3, 0, 0, 2000, 2, 29, 0},
      {1998, 1, 32, 0, 1998, 2, 1, 0},   {1998, 5, 6, 24, 1998, 5, 7, 0},  {1998, 13, 1, 0, 1999, 1, 1, 0},
      {1998, 14, 29, 0, 1999, 3, 1, 0},  {1998, 0, 1, 0, 1997, 12, 1, 0},  {1998, -9, 1, 0, 1997, 3, 1, 0},
      {1998, 26, 1, 0, 2000, 2, 1, 0},   {1901, 1, 1, -1, 1900, 12, 31, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d << " " << c.h);
    ExpectDateTime(CPIMTime(c.y, c.m, c.d, c.h, 0, 0, -1), c.ey, c.em, c.ed, c.eh);
  }
  // A negative year is not carried as the other parts are: the whole value falls back to count 0,
  // even though the month, day and hour are in range.
  EXPECT_EQ(CPIMTime(-1, 5, 6, 9, 0, 0, -1).GetTime(), 0);
}

// Parts that name a real date and time: the value is the one its count
// gives, every field and the weekday alike, on every day the suite keeps
// and at the far ends of the calendar.
TEST(PIMTimeConstruct, PartsOfARealDateAreTheFieldsOfTheirCount) {
  // Builds the same moment twice, from parts and from its count. ExpectSameValue reports which
  // member differs, while the returned bool lets the caller stop and print the date.
  auto check = [](int y, int m, int d, int h, int mi, int s) {
    const CPIMTime made(y, m, d, h, mi, s);
    const CPIMTime fromCount(LocalCount(y, m, d, h, mi, s));
    ExpectSameValue(made, fromCount);
    // The two stamps start out different, so if GetTimeTm wrote neither of them, the comparison
    // below would fail rather than pass by accident.
    int64_t madeStamp = 0, countStamp = 1;
    made.GetTimeTm(&madeStamp);
    fromCount.GetTimeTm(&countStamp);
    // The weekday is held against the C library as well, since the two constructions could agree
    // with each other and both be wrong.
    return made.GetTime() == fromCount.GetTime() && madeStamp == countStamp &&
           made.GetDayOfWeek() == LocalCivil(fromCount.GetTime()).dayOfWeek;
  };
  // The day counter n also picks the time of day, so the 72,684 days are spread over many times
  // without a loop for each. 7 and 13 share no factor with 60, so minutes and seconds run through
  // each value. For n = 9 the time is 09:03:57.
  int n = 0;
  for (int year = 1901; year <= 2099; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= CPIMTime::GetDaysInMonth(year, month); ++day, ++n)
        ASSERT_TRUE(check(year, month, day, n % 24, n * 7 % 60, n * 13 % 60)) << year << "-" << month << "-" << day;
  // These dates sit at leap-year and epoch edges: 1600 and 2400 divide by 400 and have a February
  // 29, 1900 and 2100 do not, and the last row is one second before the local epoch.
  const int far[][6] = {{1, 1, 1, 0, 0, 0},       {1600, 2, 29, 12, 0, 0}, {1900, 2, 28, 23, 59, 59},
                        {2100, 2, 28, 0, 0, 1},   {2400, 2, 29, 6, 30, 0}, {9999, 12, 31, 23, 59, 59},
                        {1970, 1, 1, 0, 0, 0},    {1969, 12, 31, 23, 59, 59}};
  for (const auto& t : far) EXPECT_TRUE(check(t[0], t[1], t[2], t[3], t[4], t[5])) << t[0] << "-" << t[1] << "-" << t[2];
}

TEST(PIMTimeConstruct, FromStoredText) {
  // The length of the text decides how it is read: eight digits give midnight of that day and
  // fourteen add the time. Seven digits fit neither form and give count 0.
  ExpectDateTime(CPIMTime(std::string("19980506")), 1998, 5, 6);
  ExpectDateTime(CPIMTime(std::string("19980506090503")), 1998, 5, 6, 9, 5, 3);
  ExpectDateTime(CPIMTime(std::string("20991231235959")), 2099, 12, 31, 23, 59, 59);
  EXPECT_EQ(CPIMTime(std::string("1998050")).GetTime(), 0);
  EXPECT_EQ(CPIMTime(std::string("")).GetTime(), 0);
}

TEST(PIMTimeConstruct, FromPlatformValues) {
  const int64_t local = LocalCount(1998, 5, 6, 9, 5, 3);

  EXPECT_EQ(CPIMTime(CTime(-1)).GetTime(), -1);  // sign-extended
  EXPECT_EQ(CPIMTime(CTime(894445503)).GetTime(), 894445503);

  // SYSTEMTIME puts the weekday between month and day, hence the 3 before the 6. The 999
  // milliseconds must be dropped, not rounded up to the next second.
  SYSTEMTIME st{1998, 5, 3 /* ignored */, 6, 9, 5, 3, 999};
  EXPECT_EQ(CPIMTime(st).GetTime(), local);
  // Changes nothing but the year, so the 0 that follows comes from 1900 lying before the supported
  // years.
  st.wYear = 1900;
  EXPECT_EQ(CPIMTime(st).GetTime(), 0);

  const FILETIME tooEarly{0, 0};  // 1601
  EXPECT_EQ(CPIMTime(tooEarly).GetTime(), 0);
  // The top bit makes the 64-bit tick count negative when read as signed. Such a value is no valid
  // file time and gives count 0, just as the 1601 one does.
  const FILETIME notAFileTime{0, 0x80000000u};
  EXPECT_EQ(CPIMTime(notAFileTime).GetTime(), 0);

  // A DOS date packs the years since 1980 from bit 9 up, the month from bit 5 and the day in the
  // low five bits.
  const WORD dosDate = static_cast<WORD>(((1998 - 1980) << 9) | (5 << 5) | 6);
  // DOS time keeps seconds in steps of two. 3 / 2 is stored as 1 and reads back as 2, which is why
  // the expected time ends in 2 and not 3.
  const WORD dosTime = static_cast<WORD>((9 << 11) | (5 << 5) | (3 / 2));
  EXPECT_EQ(CPIMTime(dosDate, dosTime, -1).GetTime(), LocalCount(1998, 5, 6, 9, 5, 2));
}

TEST(PIMTimeConstruct, ToPlatformValuesAndNumbers) {
  // The conversion to CTime covers 1991 to 2036, narrower than the years CheckDate accepts. The
  // four lines stand on both sides of each edge, and a date outside comes back as 0, so a caller
  // cannot tell it from the epoch.
  EXPECT_EQ(CPIMTime(1990, 12, 31, 12, 0, 0).PIMTimeToTime().GetTime(), 0);
  EXPECT_EQ(CPIMTime(1991, 1, 1, 12, 0, 0).PIMTimeToTime().GetTime(), LocalCount(1991, 1, 1, 12));
  EXPECT_EQ(CPIMTime(2036, 12, 31, 0, 0, 0).PIMTimeToTime().GetTime(), LocalCount(2036, 12, 31));
  EXPECT_EQ(CPIMTime(2037, 1, 1, 0, 0, 0).PIMTimeToTime().GetTime(), 0);
  EXPECT_EQ(CPIMTime(1998, 5, 6, 23, 59, 59).PIMTimeToLong(), 19980506L);
}

TEST(PIMTimeDayNumber, RoundTripsEverySupportedDay) {
  // Despite the name, this is not the astronomical Julian day, which is 2440588 for the same date.
  // The fixed value pins the origin; the loop below checks that the numbers run on without gaps.
  EXPECT_EQ(CPIMTime::GetJulianDay(1970, 1, 1), 719528);
  CPIMTime t;
  // n rises by one for each calendar day in the loop, so a number skipped or repeated at a month
  // end or leap day fails at the very day where it happens.
  int64_t n = CPIMTime::GetJulianDay(1901, 1, 1);
  for (int year = 1901; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= CPIMTime::GetDaysInMonth(year, month); ++day, ++n) {
        ASSERT_EQ(CPIMTime::GetJulianDay(year, month, day), n) << year << "-" << month << "-" << day;
        // The same object is reused for each day, so SetJulianDay has to replace the whole value
        // and leave midnight.
        ASSERT_EQ(t.SetJulianDay(n), TRUE);
        ASSERT_TRUE(t.GetYear() == year && t.GetMonth() == month && t.GetDay() == day && t.GetHour() == 0 &&
                    t.GetMinute() == 0 && t.GetSecond() == 0)
            << n;
        ASSERT_EQ(t.GetJulianDay(), n);
        // The weekday follows from the number itself, with 1 for Sunday. 719528 leaves remainder
        // 5, a Thursday, and remainder 0 stands for Saturday, which is 7.
        ASSERT_EQ(t.GetDayOfWeek(), (n % 7 == 0) ? 7 : n % 7);
      }
    }
  }
}

TEST(PIMTimeChecks, DatesTimesAndMonthLengths) {
  // CheckDate asks for a supported year as well as a real day, so 1900-06-01 and 2100-01-01 are
  // refused although both exist.
  struct Case {
    int y, m, d;
    BOOL ok;
  } dates[] = {
      {1998, 2, 29, FALSE}, {2000, 2, 29, TRUE}, {1996, 2, 29, TRUE},  {1900, 6, 1, FALSE},
      {2100, 1, 1, FALSE},  {1901, 1, 1, TRUE},  {2099, 12, 31, TRUE}, {1998, 4, 31, FALSE},
      {1998, 0, 1, FALSE},  {1998, 13, 1, FALSE}, {1998, 1, 0, FALSE}, {1998, 12, 31, TRUE},
  };
  for (const auto& c : dates) EXPECT_EQ(CPIMTime::CheckDate(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;

  EXPECT_EQ(CPIMTime::CheckTime(0, 0, 0), TRUE);
  EXPECT_EQ(CPIMTime::CheckTime(23, 59, 59), TRUE);
  EXPECT_EQ(CPIMTime::CheckTime(24, 0, 0), FALSE);
  EXPECT_EQ(CPIMTime::CheckTime(12, 60, 0), FALSE);
  EXPECT_EQ(CPIMTime::CheckTime(12, 0, -1), FALSE);

  // The length helpers are not tied to the supported years: 1900 gets its proper 28 and 365. A
  // month outside 1 to 12 yields 0 rather than reading past the table.
  EXPECT_EQ(CPIMTime::GetDaysInMonth(1900, 2), 28);
  EXPECT_EQ(CPIMTime::GetDaysInMonth(2000, 2), 29);
  EXPECT_EQ(CPIMTime::GetDaysInMonth(1998, 13), 0);
  EXPECT_EQ(CPIMTime::GetDaysInYear(1900), 365);
  EXPECT_EQ(CPIMTime::GetDaysInYear(2000), 366);
  EXPECT_EQ(CPIMTime(1996, 2, 10, 0, 0, 0).GetDaysInMonth(), 29);
  // The table is indexed by the month number itself, so entry 2 is February. It holds the ordinary
  // length, and the leap day has to be added on top.
  EXPECT_EQ(CPIMTime::monthTable[2], 28);
}

TEST(PIMTimeChange, ChangersSucceedOrTouchNothing) {
  // Long stands for LongToPIMTime, whose argument is a yyyymmdd number; for the others the
  // argument is the new year, month or day.
  enum Op { Year, Month, Day, Long };
  struct Case {
    int y, m, d;  // start, at 10:20:30
    Op op;
    long arg;
    BOOL ok;
    // Expected date after a success. The rows that must fail leave it at zeros, and the loop does
    // not read it for them.
    int ey, em, ed;
  } cases[] = {
      {1996, 2, 29, Year, 1999, FALSE, 0, 0, 0}, {1996, 2, 29, Year, 2000, TRUE, 2000, 2, 29},
      {1998, 5, 6, Year, 1900, FALSE, 0, 0, 0},  {1998, 5, 6, Year, 2100, FALSE, 0, 0, 0},
      {1998, 1, 31, Month, 2, FALSE, 0, 0, 0},   {1998, 1, 31, Month, 3, TRUE, 1998, 3, 31},
      {1998, 1, 15, Month, 13, FALSE, 0, 0, 0},  {1900, 1, 15, Month, 2, FALSE, 0, 0, 0},
      {1998, 2, 1, Day, 28, TRUE, 1998, 2, 28},  {1998, 2, 1, Day, 29, FALSE, 0, 0, 0},
      {1998, 2, 1, Day, 0, FALSE, 0, 0, 0},      {2100, 1, 1, Day, 2, FALSE, 0, 0, 0},
      {1998, 2, 1, Long, 20000229, TRUE, 2000, 2, 29}, {1998, 2, 1, Long, 19990229, FALSE, 0, 0, 0},
      {1998, 2, 1, Long, 21000101, FALSE, 0, 0, 0},    {1998, 2, 1, Long, 19981301, FALSE, 0, 0, 0},
      {1998, 2, 1, Long, -19980101, FALSE, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d << " op " << c.op << " " << c.arg);
    // The constructor takes years the changers refuse, so rows can start in 1900 or 2100. There
    // even a change to an existing day, such as February 15, 1900, must fail because of the year.
    CPIMTime t(c.y, c.m, c.d, 10, 20, 30);
    const CPIMTime before = t;
    BOOL ok = FALSE;
    switch (c.op) {
      case Year: ok = t.SetYear(static_cast<int>(c.arg)); break;
      case Month: ok = t.SetMonth(static_cast<int>(c.arg)); break;
      case Day: ok = t.SetDay(static_cast<int>(c.arg)); break;
      case Long: ok = t.LongToPIMTime(c.arg); break;
    }
    EXPECT_EQ(ok, c.ok);
    // A refused change must leave the value as it was, with no clamping: January 31 cannot be set
    // to February. CalculateMonth, by contrast, moves the day to fit.
    if (!c.ok) {
      ExpectSameValue(t, before);
    } else if (c.op == Long) {
      // LongToPIMTime replaces the time as well and leaves midnight, whereas the three field
      // setters keep 10:20:30.
      ExpectDateTime(t, c.ey, c.em, c.ed);
    } else {
      ExpectDateTime(t, c.ey, c.em, c.ed, 10, 20, 30);
    }
  }
}

TEST(PIMTimeArithmetic, CalculateMonthClampsLateDays) {
  // The rows pin more than a plain cut to the month's length: March 27 plus one month is April 27,
  // but March 28 gives April 30, while February 28 gives March 28. The result may also leave the
  // supported years, as -1200 months from 1998 gives 1898.
  struct Case {
    int y, m, d;
    long n;
    int ey, em, ed;
  } cases[] = {
      {1998, 3, 28, 1, 1998, 4, 30},    {1998, 3, 27, 1, 1998, 4, 27},   {1998, 1, 31, 1, 1998, 2, 28},
      {2000, 1, 31, 1, 2000, 2, 29},    {1998, 1, 15, -13, 1996, 12, 15}, {1998, 2, 28, 1, 1998, 3, 28},
      {2000, 2, 29, 12, 2001, 2, 28},   {1998, 5, 31, 1, 1998, 6, 30},   {1998, 12, 31, 2, 1999, 2, 28},
      {1998, 5, 6, 0, 1998, 5, 6},      {1998, 5, 6, -1200, 1898, 5, 6}, {1998, 3, 31, -1, 1998, 2, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d << " + " << c.n);
    const CPIMTime t(c.y, c.m, c.d, 7, 8, 9);
    ExpectDateTime(t.CalculateMonth(c.n), c.ey, c.em, c.ed, 7, 8, 9);
    ExpectDateTime(t, c.y, c.m, c.d, 7, 8, 9);  // unchanged
  }
}

TEST(PIMTimeArithmetic, CalculateDateKeepsTheTimeOfDay) {
  const CPIMTime t(1998, 12, 31, 23, 59, 58);
  ExpectDateTime(t.CalculateDate(1), 1999, 1, 1, 23, 59, 58);
  ExpectDateTime(t.CalculateDate(-365), 1997, 12, 31, 23, 59, 58);
  // 31 days of January and 28 of February make 59, so the sixtieth day after December 31, 1998 is
  // March 1.
  ExpectDateTime(t.CalculateDate(60), 1999, 3, 1, 23, 59, 58);
  ExpectDateTime(t.CalculateDate(0), 1998, 12, 31, 23, 59, 58);
}

TEST(PIMTimeArithmetic, CalculateHourAndMinuteStopAtTheSupportedYears) {
  // The lower edge here is the start of 1902, a year later than the one CheckDate accepts. A step
  // over either edge returns the starting time whole instead of stopping at the edge.
  struct Case {
    int y, m, d, h, mi;
    long n;
    int unit;
    int ey, em, ed, eh, emi;
  } cases[] = {
      {2099, 12, 31, 23, 30, 1, 1, 2099, 12, 31, 23, 30},  // would reach 2100: unchanged
      {1902, 1, 1, 0, 30, -1, 1, 1902, 1, 1, 0, 30},       // would fall into 1901: unchanged
      {2099, 12, 31, 23, 30, 29, 2, 2099, 12, 31, 23, 59},
      {1998, 5, 6, 9, 5, 49, 1, 1998, 5, 8, 10, 5},
      {1998, 5, 6, 9, 5, -49, 1, 1998, 5, 4, 8, 5},
      {1998, 5, 6, 9, 5, -1505, 2, 1998, 5, 5, 8, 0},
      {1998, 5, 6, 9, 5, 1, 7, 1998, 5, 6, 10, 5},  // any unit but 2 means hours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d << " " << c.n << " unit " << c.unit);
    const CPIMTime t(c.y, c.m, c.d, c.h, c.mi, 0);
    ExpectDateTime(t.GetCalculateTime(c.n, c.unit), c.ey, c.em, c.ed, c.eh, c.emi);
  }
  const CPIMTime t(1998, 5, 6, 9, 5, 0);
  EXPECT_EQ(t.CalculateHour(2), t.GetCalculateTime(2, 1));
  EXPECT_EQ(t.CalculateMinute(-2), t.GetCalculateTime(-2, 2));
}

TEST(PIMTimeArithmetic, OperatorsAndCentre) {
  const CPIMTime a(1998, 5, 6, 0, 0, 0);
  const CPIMTime b(1998, 5, 8, 12, 0, 1);
  const CPIMTimeSpan d = b - a;
  // The difference is 216001 seconds, an odd number chosen so that the midpoint further down falls
  // on half a second.
  EXPECT_EQ(d.GetTotalSeconds(), 2 * 86400 + 12 * 3600 + 1);
  EXPECT_EQ(a + d, b);
  EXPECT_EQ(b - d, a);
  EXPECT_TRUE(a < b && b > a && a <= a && a >= a && a != b);

  CPIMTime c = a;
  c += CPIMTimeSpan(1, 0, 0, 0);
  ExpectDateTime(c, 1998, 5, 7);
  c -= CPIMTimeSpan(2, 0, 0, 0);
  ExpectDateTime(c, 1998, 5, 5);
  // Assigning a plain number must refresh the calendar fields along with the count, hence the
  // check of the year as well.
  c = 894445503L;
  EXPECT_EQ(c.GetTime(), 894445503);
  EXPECT_EQ(c.GetYear(), 1998);

  CPIMTime centre;
  // Half of 216001 seconds is 108000 after dropping the half, or 30 hours, which from midnight on
  // May 6 leads to 06:00 on May 7.
  centre.GetCenterDate(&a, &b);
  ExpectDateTime(centre, 1998, 5, 7, 6, 0, 0);  // (a + b) / 2, truncated
  const CPIMTime m1(int64_t{-1}), zero(int64_t{0});
  centre.GetCenterDate(&m1, &zero);
  EXPECT_EQ(centre.GetTime(), 0);  // -1 / 2 truncates toward zero
}

// Where an instant comes in (now, a file's UTC time), the fields are the wall
// clock of the zone at that instant, daylight saving included, as the suite's
// stamps are; the DOS words are local fields and stay as they are.
TEST(PIMTimeWallClock, NowAndFileTimesShowTheWallClock) {
  constexpr int64_t kSummerNoon = 894445503;  // 1998-05-06 09:05:03 UTC
  constexpr int64_t kWinterNoon = 884077503;  // 1998-01-06 09:05:03 UTC
  const struct {
    const char* zone;
    int64_t instant;
    const char* fields;
  } cases[] = {
      {"Europe/Berlin", kSummerNoon, "19980506110503"}, {"Europe/Berlin", kWinterNoon, "19980106100503"},
      {"JST-9", kSummerNoon, "19980506180503"},         {"UTC0", kSummerNoon, "19980506090503"},
      {"Australia/Sydney", kWinterNoon, "19980106200503"},
  };
  // Berlin is two hours ahead in May and one in January, while Sydney has its summer time in
  // January and is eleven ahead. The rows thus catch both a missing daylight shift and one tied to
  // northern months.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.fields);
    korvtest::CClockScope clock(c.zone, c.instant);
    // The stored count is not the raw instant while daylight saving runs. Berlin's 11:05:03 in May
    // is counted with the zone's standard hour, as a stamp with those digits is, so it lies 3600
    // seconds past the instant.
    EXPECT_EQ(CPIMTime::GetTickCount().Format("%Y%m%d%H%M%S"), c.fields);
    // The same instant as a file time: ticks of 100 ns since 1601, plus half a second.
    const uint64_t ticks = static_cast<uint64_t>(c.instant + 11644473600) * 10000000ull + 5000000ull;
    // The first cast keeps the low 32 bits and the shift supplies the high half, in the order
    // FILETIME stores them. The extra half second must vanish from the formatted text.
    const FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_EQ(CPIMTime(ft).Format("%Y%m%d%H%M%S"), c.fields);
    // A stamp with those digits reads back as the same time as now.
    EXPECT_EQ(CPIMTime(std::string(c.fields)), CPIMTime::GetTickCount());
  }
  korvtest::CClockScope clock("Europe/Berlin", kSummerNoon);
  const WORD dosDate = static_cast<WORD>(((1998 - 1980) << 9) | (5 << 5) | 6);
  const WORD dosTime = static_cast<WORD>((9 << 11) | (5 << 5) | (3 / 2));
  // Whatever the daylight flag says, the DOS fields must come out unshifted. Berlin in May is used
  // because a conversion by zone would show there as a changed hour.
  for (int dst : {-1, 0, 1}) EXPECT_EQ(CPIMTime(dosDate, dosTime, dst).Format("%Y%m%d%H%M%S"), "19980506090502");
}

TEST(PIMTimeMisc, TmCopies) {

  const CPIMTime t(1998, 5, 6, 9, 5, 3);
  tm out{};
  EXPECT_EQ(t.GetGmtTm(&out), &out);
  // This tm follows its own conventions: the year is full, the month counts from 0 as in C, and
  // the weekday counts from 1 for Sunday where C has 0.
  EXPECT_EQ(out.tm_year, 1998);
  EXPECT_EQ(out.tm_mon, 4);
  EXPECT_EQ(out.tm_wday, 4);  // Wednesday
  EXPECT_EQ(t.GetLocalTm()->tm_mday, 6);
}
