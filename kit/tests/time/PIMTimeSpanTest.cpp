// CPIMTimeSpan: parts truncated toward zero, carrying construction, Format.
#include <gtest/gtest.h>

#include "Cp932Text.h"
#include "PIMTimeSpan.h"

using timetest::J;

// Every part carries the sign of the span, so the parts add up to it again: -90061 is -86400 -
// 3600 - 60 - 1. The totals count the whole span, while hours, minutes and seconds are what
// remains below the next larger unit. Rounding down would give -59 seconds a minute of -1 instead
// of 0.
TEST(PIMTimeSpan, PartsOfPositiveAndNegativeSpans) {
  struct Case {
    int64_t seconds;
    int64_t days, totalHours, totalMinutes;
    int hours, minutes, secs;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0},
      {-90000, -1, -25, -1500, -1, 0, 0},
      {90061, 1, 25, 1501, 1, 1, 1},
      {-90061, -1, -25, -1501, -1, -1, -1},
      {86399, 0, 23, 1439, 23, 59, 59},
      {-59, 0, 0, 0, 0, 0, -59},
      {int64_t{400} * 366 * 86400 + 3723, 400 * 366, int64_t{400} * 366 * 24 + 1, int64_t{400} * 366 * 1440 + 62, 1, 2, 3},
  };
  // The last case is far beyond 32 bits in seconds, so its products start from int64_t. Its extra
  // 3723 seconds are 1 hour, 2 minutes and 3 seconds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const CPIMTimeSpan s(c.seconds);
    EXPECT_EQ(s.GetTotalSeconds(), c.seconds);
    EXPECT_EQ(s.GetDays(), c.days);
    EXPECT_EQ(s.GetTotalHours(), c.totalHours);
    EXPECT_EQ(s.GetTotalMinutes(), c.totalMinutes);
    EXPECT_EQ(s.GetHours(), c.hours);
    EXPECT_EQ(s.GetMinutes(), c.minutes);
    EXPECT_EQ(s.GetSeconds(), c.secs);
  }
}

TEST(PIMTimeSpan, ConstructionCarriesAndArithmetic) {
  EXPECT_EQ(CPIMTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784);
  // Parts beyond their usual range are simply added up, here 90000 + 3660 + 61 = 93721. Mixed
  // signs work the same way below: 86400 - 3600 = 82800.
  EXPECT_EQ(CPIMTimeSpan(0, 25, 61, 61).GetTotalSeconds(), 25 * 3600 + 61 * 60 + 61);
  EXPECT_EQ(CPIMTimeSpan(-1, 0, 0, 0).GetTotalSeconds(), -86400);
  EXPECT_EQ(CPIMTimeSpan(1, -1, 0, 0).GetTotalSeconds(), 82800);

  CPIMTimeSpan a(100), b(30);
  EXPECT_EQ((a + b).GetTotalSeconds(), 130);
  EXPECT_EQ((b - a).GetTotalSeconds(), -70);
  a += b;
  EXPECT_EQ(a.GetTotalSeconds(), 130);
  a -= CPIMTimeSpan(200);
  EXPECT_EQ(a.GetTotalSeconds(), -70);
  EXPECT_TRUE(a < b && b > a && a != b && a == CPIMTimeSpan(-70) && a <= a && b >= a);
  EXPECT_EQ(CPIMTimeSpan().GetTotalSeconds(), 0);
}

// Hours, minutes and seconds are padded to two places, days are not. An unknown code loses its
// percent sign here, so %x gives x, whereas CPIMTime::Format keeps it; a single sign at the end
// stays in both.
TEST(PIMTimeSpan, Format) {
  struct Case {
    int64_t seconds;
    std::string format, expected;
  } cases[] = {
      {93784, "%D days %H:%M:%S", "1 days 02:03:04"},
      {-90061, "%D %H %M %S", "-1 -1 -1 -1"},
      {int64_t{10000000} * 86400, "%D", "10000000"},
      {59, "100%% %S%x", "100% 59x"},
      {59, "%", "%"},
      {59, "", ""},
      {3600, J(u8"%H時間%M分"), J(u8"01時間00分")},
      {3600, J(u8"%表%H"), J(u8"表01")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(CPIMTimeSpan(c.seconds).Format(c.format.c_str()), c.expected);
  }
}
