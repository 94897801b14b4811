/*
 * Pins the calendar's rules with tables and worked values: which six months are shown, how far
 * they may move, the geometry of the boxes, the title, the send states and the date dialog's
 * typing rules. The functions under test take plain values, so no window or database is opened.
 * Table loops put the input in the failure text, so a new case needs only a new row.
 */
#include "CalendarDays.h"
#include "CalendarRules.h"
#include "DateEntryRules.h"

#include <gtest/gtest.h>

using namespace CalendarRules;

namespace {

using calendartest::Day;

TEST(CalendarRules, QuarterFirstMonths) {
  // Index 0 is a filler so that the month number itself is the index.
  const int expected[13] = {0, 1, 1, 1, 4, 4, 4, 7, 7, 7, 10, 10, 10};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(QuarterFirstMonth(m), expected[m]) << m;
  EXPECT_EQ(FirstMonthFor(Day(1998, 5, 17)), Day(1998, 4, 1));
  // November's quarter would start in October and run to March 2100, so the last start is July
  // 2099.
  EXPECT_EQ(FirstMonthFor(Day(2099, 11, 5)), Day(2099, 7, 1));
  EXPECT_EQ(FirstMonthFor(Day(2099, 8, 5)), Day(2099, 7, 1));
}

TEST(CalendarRules, MonthCellsAreWholeMultiplesOfTheGrid) {
  const QRect area = MonthArea(QSize(306, 400));
  EXPECT_EQ(area, QRect(10, 19, 286, 380));
  // Half of 286 is 143 and a third of 380 is 126; cut to multiples of 8 and 7 the box is 136 x
  // 126. The next box follows directly, at 10 + 136 = 146.
  EXPECT_EQ(GetMonthRect(area, 0, 0), QRect(10, 19, 136, 126));
  EXPECT_EQ(GetMonthRect(area, 1, 2), QRect(146, 271, 136, 126));
  const QRect odd = GetMonthRect(MonthArea(QSize(150, 175)), 0, 0);
  EXPECT_EQ(odd.width() % 8, 0);
  EXPECT_EQ(odd.height() % 7, 0);
}

TEST(CalendarRules, ShiftMonthsKeepsTheBounds) {
  // months is the step really taken. From 2098-10 a step of 12 stops after 9 at 2099-07, the last
  // start whose six months fit, and from 2099-01 a step of 3 is expected to go 6, to July.
  struct Case {
    int y, m, n;
    int months;
    bool flash;
  } cases[] = {
      {1901, 1, -3, 0, true},   {1901, 1, -12, 0, true}, {1901, 4, -12, -3, false}, {1901, 4, -3, -3, false},
      {1901, 1, 3, 3, false},   {2098, 10, 12, 9, false}, {2098, 10, 3, 3, false},  {2098, 7, 12, 12, false},
      {2099, 1, 3, 6, false},   {2099, 1, 12, 6, false}, {2099, 4, 3, 3, false},    {2099, 7, 3, 0, true},
      {2099, 7, 12, 0, true},   {2099, 7, -3, -3, false}, {1998, 4, -12, -12, false},
      {1900, 10, -3, 0, false},  // already outside the years: refused without a flash
      {2100, 1, 3, 0, false},
  };
  for (const Case& c : cases) {
    const CShift s = ShiftMonths(Day(c.y, c.m, 1), c.n);
    EXPECT_EQ(s.months, c.months) << c.y << "-" << c.m << " by " << c.n;
    EXPECT_EQ(s.flash, c.flash) << c.y << "-" << c.m << " by " << c.n;
  }
}

TEST(CalendarRules, GoToAndEntryShownTests) {
  const CPIMTime first = Day(1998, 4, 1);
  EXPECT_TRUE(IsShownForGoTo(first, Day(1998, 4, 1)));
  EXPECT_TRUE(IsShownForGoTo(first, Day(1998, 9, 1)));    // day 1 of the sixth month
  EXPECT_FALSE(IsShownForGoTo(first, Day(1998, 9, 15)));  // after it: not shown
  EXPECT_FALSE(IsShownForGoTo(first, Day(1998, 3, 31)));
  EXPECT_EQ(FirstMonthFor(Day(1998, 9, 15)), Day(1998, 7, 1));
  // The entry test ends sooner than the go-to test: September 1, in the sixth month, counts as not
  // shown.
  EXPECT_TRUE(IsShownForEntry(first, Day(1998, 8, 31)));
  EXPECT_FALSE(IsShownForEntry(first, Day(1998, 9, 1)));
  EXPECT_FALSE(IsShownForEntry(first, Day(1998, 3, 31)));
}

TEST(CalendarRules, HostDatesOutsideTheYearsOrImpossibleAreUnusable) {
  EXPECT_TRUE(IsUsableDate(1901, 1, 1));
  EXPECT_TRUE(IsUsableDate(2099, 12, 31));
  EXPECT_TRUE(IsUsableDate(2000, 2, 29));
  EXPECT_FALSE(IsUsableDate(1900, 12, 31));
  EXPECT_FALSE(IsUsableDate(2100, 1, 1));
  EXPECT_FALSE(IsUsableDate(1998, 13, 1));
  EXPECT_FALSE(IsUsableDate(1998, 2, 30));
  EXPECT_FALSE(IsUsableDate(1998, 5, 0));
}

// The second year is written only when the sixth month falls in another year: October 1998 plus 5
// is March 1999.
TEST(CalendarRules, TitleInBothForms) {
  EXPECT_EQ(Title(Day(1998, 4, 1), "個人"), "ｶﾚﾝﾀﾞｰ 1998年4月～9月 - 個人");
  EXPECT_EQ(Title(Day(1998, 10, 1), "個人"), "ｶﾚﾝﾀﾞｰ 1998年10月～1999年3月 - 個人");
}

TEST(CalendarRules, SendStatesFollowTheLine) {
  // Rows with info 0 expect no send at all, even for target 3 with type 1, which offers both once
  // info is 1.
  struct Case {
    int info, target, type;
    int dated;
    bool all;
  } cases[] = {
      {0, 3, 1, 0, false}, {1, 5, 1, 0, false}, {1, 0, 1, 1, false}, {1, 0, 2, 0, false}, {1, 0, 3, 1, false},
      {1, 2, 1, 1, false}, {1, 2, 2, 0, false}, {1, 4, 2, 1, false}, {1, 4, 1, 0, false}, {1, 1, 3, 1, false},
      {1, 3, 1, 1, true},  {1, 3, 3, 1, true},  {1, 3, 4, 0, false}, {1, 1, 4, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanSendDated({c.info, c.target, c.type}), c.dated) << c.info << c.target << c.type;
    EXPECT_EQ(CanSendAll({c.info, c.target, c.type}), c.all) << c.info << c.target << c.type;
  }
}

TEST(CalendarRules, BoxGeometry) {
  // The box is a grid of 8 columns by 7 rows, here 17 x 18 each: the caption takes the first
  // column, the header the first row, and 7 x 6 cells are left for days.
  const CBoxGeometry g = BoxGeometry(QSize(136, 126));
  EXPECT_EQ(g.caption, QRect(0, 0, 17, 126));
  EXPECT_EQ(g.header, QRect(17, 0, 119, 18));
  EXPECT_EQ(g.days, QRect(17, 18, 119, 108));
  EXPECT_EQ(g.captionFont, QSize(17, 17));
  // A day cell of 17 x 18 less 2 pixels each side for the number.
  EXPECT_EQ(g.dayFont, QSize(13, 18));
  // A larger box keeps a sixth of the cell free each side.
  const CBoxGeometry large = BoxGeometry(QSize(400, 350));
  EXPECT_EQ(large.days.width() / 7, 50);
  EXPECT_EQ(large.dayFont, QSize(34, 50));
}

TEST(DateEntryRules, Keys) {
  EXPECT_TRUE(DateEntryRules::KeyPasses(U'5', 9));
  EXPECT_TRUE(DateEntryRules::KeyPasses(U'/', 0));
  EXPECT_FALSE(DateEntryRules::KeyPasses(U'5', 10));  // ten characters already
  EXPECT_TRUE(DateEntryRules::KeyPasses(U'5', 0));    // all ten selected: replaced
  EXPECT_TRUE(DateEntryRules::KeyPasses(U'\b', 10));
  EXPECT_FALSE(DateEntryRules::KeyPasses(U'a', 0));
  EXPECT_FALSE(DateEntryRules::KeyPasses(U'-', 0));
  // A full-width digit is a different code point and is refused.
  EXPECT_FALSE(DateEntryRules::KeyPasses(U'５', 0));
}

TEST(DateEntryRules, OkTexts) {
  // Only the shape is judged, so 1998/13/1 passes unchanged. 1998/05/017 fails on its 11
  // characters, and 1998/5/1/ on its last slash.
  struct Case {
    const char* typed;
    bool beep;
    const char* text;
  } cases[] = {
      {"1998", false, "1998/1/1"},      {"1998/5", false, "1998/5/1"},   {"1998/05/17", false, "1998/05/17"},
      {"12345/1/1", true, ""},          {"1998/123", true, ""},          {"1998/", true, ""},
      {"", true, ""},                   {"1998/5/1/", true, ""},         {"1998/13/1", false, "1998/13/1"},
      {"98", false, "98/1/1"},          {"1998/05/017", true, ""},       {"1998/5/1/1", true, ""},
  };
  for (const Case& c : cases) {
    const DateEntryRules::COk ok = DateEntryRules::CheckOk(c.typed);
    EXPECT_EQ(ok.beep, c.beep) << c.typed;
    EXPECT_EQ(ok.text, c.text) << c.typed;
  }
}

}  // namespace
