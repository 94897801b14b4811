// The day a host's date event names: only days that exist, in the years
// the suite keeps.
#include "HostDate.h"

#include <gtest/gtest.h>

namespace {

TEST(HostDate, OnlyDaysThatExistInTheKeptYears) {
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
    EXPECT_EQ(day ? day->PIMTimeToLong() : 0, c.day) << c.y << "-" << c.m << "-" << c.d;
    if (day) EXPECT_EQ(day->GetHour(), 0);
  }
}

}  // namespace
