// CPIMTime::SetDataString: typed dates with ASCII and full-width characters.
#include <gtest/gtest.h>

#include "Cp932Text.h"
#include "PIMTime.h"
#include "TimeOracle.h"

using timetest::J;
using timetest::LocalCount;

namespace {

struct ParseCase {
  std::string text;
  long target;  // yyyymmdd, at 13:14:15
  long expected;  // yyyymmdd at 00:00:00, or 0 for a failure
};

}  // namespace

TEST(PIMTimeParse, TypedDates) {
  const ParseCase cases[] = {
      {"1998/5/20", 20000101, 19980520},
      {"1998/05/20", 20000101, 19980520},
      {J(u8"１９９８／５／２０"), 20000101, 19980520},
      {J(u8"１９９８／０５／２０"), 20000101, 19980520},
      {J(u8"1998／5/２０"), 20000101, 19980520},
      {J(u8"１９９８"), 20000315, 19980315},  // the year alone: month and day from the target
      {J(u8"１９９８"), 20000229, 0},         // 29 February 1998 does not exist
      {"1998/012", 20000131, 19981231},       // the day from the target
      {"2000/2/29", 20000101, 20000229},
      {"1901/1/1", 20000101, 19010101},
      {"2099/12/31", 20000101, 20991231},
      {"1998/12", 20000101, 0},       // 7 bytes
      {"98/5/20", 20000101, 0},       // 7 bytes
      {"0098/5/20", 20000101, 0},     // year 98
      {"1900/12/31", 20000101, 0},
      {"2100/01/01", 20000101, 0},
      {"1998/5/", 20000101, 0},
      {J(u8"1998/5／"), 20000101, 0},
      {"1998//20", 20000101, 0},      // empty month
      {"/1998/5/20", 20000101, 0},
      {"1998/5/20/1", 20000101, 0},   // third separator
      {"1998/0/20", 20000101, 0},
      {"1998/5/00", 20000101, 0},     // a number of 0 at the end
      {"1998/13/20", 20000101, 0},
      {"1998/2/29", 20000101, 0},
      {"1998/4/31", 20000101, 0},
      {"1998-05-20", 20000101, 0},
      {"1998/5/20 ", 20000101, 0},
      {"19980520", 20000101, 0},      // one number: year 19980520
      {"99999999999999999999/1/1", 20000101, 0},
      {J(u8"１９９８年５月２０日"), 20000101, 0},
      {"1998/5/20\x82", 20000101, 0},  // a lead byte without its second byte
      {"1998/5/2\x82\x59", 20000101, 0},  // 0x82 0x59 is not a digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CPIMTime target(static_cast<int>(c.target / 10000), static_cast<int>(c.target / 100 % 100),
                    static_cast<int>(c.target % 100), 13, 14, 15);
    const int64_t before = target.GetTime();
    const BOOL ok = CPIMTime::SetDataString(c.text.c_str(), &target);
    EXPECT_EQ(ok, c.expected != 0 ? TRUE : FALSE);
    if (c.expected != 0) {
      EXPECT_EQ(target.GetTime(), LocalCount(static_cast<int>(c.expected / 10000),
                                             static_cast<int>(c.expected / 100 % 100),
                                             static_cast<int>(c.expected % 100)));
      EXPECT_EQ(target.PIMTimeToLong(), c.expected);
    } else {
      EXPECT_EQ(target.GetTime(), before);
      EXPECT_EQ(target.GetHour(), 13);
    }
  }
}

TEST(PIMTimeParse, IntoThisValueAndNullArguments) {
  CPIMTime t(1999, 9, 9, 9, 9, 9);
  EXPECT_EQ(t.SetDataString("2001/2/3"), TRUE);
  EXPECT_EQ(t.PIMTimeToLong(), 20010203L);
  EXPECT_EQ(t.GetHour(), 0);
  EXPECT_EQ(t.SetDataString(nullptr), FALSE);
  EXPECT_EQ(CPIMTime::SetDataString("2001/2/3", nullptr), FALSE);
  EXPECT_EQ(t.PIMTimeToLong(), 20010203L);
}
