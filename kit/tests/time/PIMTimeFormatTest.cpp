// CPIMTime::Format, MakeDateString and the weekday names, on CP932 bytes.
#include <gtest/gtest.h>

#include "Cp932Text.h"
#include "PIMTime.h"

using timetest::J;

namespace {

struct FormatCase {
  int hour, minute;  // on Wednesday 6 May 1998, second 3
  std::string format;
  std::string expected;
};

}  // namespace

TEST(PIMTimeFormat, CodesKeywordsAndLiterals) {
  // The # flag does not act alike everywhere: it drops the leading zero of %d, %H, %I, %m and %M,
  // changes nothing for %S, and in the PIMDATE keywords puts a space in its place, so 05 becomes "
  // 5". What forms no code is copied with its percent sign, as in %Q. A %% pair gives one sign
  // that is not read again, so %%d yields %d, and in %%% the third sign stands alone and is kept.
  const FormatCase cases[] = {
      {9, 5, "%a", "Wed"},
      {9, 5, "%A", "Wednesday"},
      {9, 5, "%#A", "Wednesday"},
      {9, 5, "%b", "May"},
      {9, 5, "%B", "May"},
      {9, 5, "%c", "05/06/98 09:05:03"},
      {9, 5, "%#c", "Wednesday, May, 06, 1998, 09, 05, 03"},
      {9, 5, "%d|%#d", "06|6"},
      {9, 5, "%H|%#H", "09|9"},
      {9, 5, "%I|%#I", "09|9"},
      // Each half of the day counts its hours from 0: noon is PM 0.
      {0, 0, "%I:%M|%#I|%p", "00:00|0|AM"},
      {0, 30, "%I:%M|%p", "00:30|AM"},
      {11, 59, "%I:%M|%#I|%p", "11:59|11|AM"},
      {12, 0, "%I:%M|%p", "00:00|PM"},
      {12, 30, "%I:%M|%#I|%p", "00:30|0|PM"},
      {13, 5, "%I:%M|%#I|%p", "01:05|1|PM"},
      {23, 59, "%I:%M|%#I|%p", "11:59|11|PM"},
      {21, 7, "%I|%p", "09|PM"},
      {9, 5, "%m|%#m", "05|5"},
      {9, 5, "%M|%#M", "05|5"},
      {9, 5, "%p", "AM"},
      {9, 5, "%S|%#S", "03|03"},
      {9, 5, "%x", "05/06/98"},
      {9, 5, "%#x", "Wednesday, May, 1998"},
      {9, 5, "%X|%#X", "09:05:03|09:05:03"},
      {9, 5, "%y|%Y|%#Y", "98|1998|1998"},
      {9, 5, "%Y%m%d", "19980506"},
      {9, 5, "%Y%m%d%H%M%S", "19980506090503"},
      {9, 5, "    %m%d", "    0506"},
      {9, 5, "%PIMDATE", J(u8"1998年05月06日(水)")},
      {9, 5, "%#PIMDATE", J(u8"1998年 5月 6日(水)")},
      {9, 5, "%PIMDATEONLY", J(u8"1998年05月06日")},
      {9, 5, "%#PIMDATEONLY", J(u8"1998年 5月 6日")},
      {9, 5, "%PIMDATELONG|%#PIMDATELONG", "1998/05/06|1998/ 5/ 6"},
      {9, 5, "%PIMDATESHORT|%#PIMDATESHORT", "98/05/06|98/ 5/ 6"},
      {9, 5, "%PIMMONTH", J(u8"5月")},
      {9, 5, "%PIMDAYOFWEEK", J(u8"水")},
      {9, 5, "%PIMYEAR|%#PIMYEAR", J(u8"1998年|1998年")},
      {9, 5, "%PIMDATELONGER", "1998/05/06ER"},          // the longest keyword that fits wins
      {9, 5, "%PIMDATEshort", J(u8"1998年05月06日(水)short")},  // keywords are case-sensitive
      {9, 5, "%PIMD", "%PIMD"},                          // a keyword must fit inside the format
      {9, 5, "%YEAR", "1998EAR"},
      {9, 5, "100%%", "100%"},
      {9, 5, "%%d", "%d"},
      {9, 5, "%%%", "%%"},
      {9, 5, "%Q", "%Q"},
      {9, 5, "%", "%"},
      {9, 5, "%#", "%#"},
      {9, 5, "%#Q", "%#Q"},
      {9, 5, "%PIMTIME|%#PIMTIME", "%PIMTIME|%#PIMTIME"},
      {9, 5, "", ""},
      {9, 5, J(u8"%y年%#m月%#d日"), J(u8"98年5月6日")},
      {9, 5, J(u8"表%d ソ%m"), J(u8"表06 ソ05")},  // second bytes 0x5C
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(CPIMTime(1998, 5, 6, c.hour, c.minute, 3).Format(c.format.c_str()), c.expected);
  }
  // A null format gives an empty string, the same as an empty format.
  EXPECT_EQ(CPIMTime(1998, 5, 6, 9, 5, 3).Format(nullptr), "");
}

TEST(PIMTimeFormat, EveryWeekdayAndMonthName) {
  const char* english[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const char8_t* japanese[] = {u8"日", u8"月", u8"火", u8"水", u8"木", u8"金", u8"土"};
  const char* full[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int i = 0; i < 7; ++i) {
    // The days run from 3 to 9 May, one full week from Sunday to Saturday.
    const CPIMTime t(1998, 5, 3 + i, 0, 0, 0);  // 3 May 1998 is a Sunday
    // Weekdays count from 1 for Sunday, while the name arrays count from 0. The test stops here on
    // a mismatch, since the name checks below would then compare the wrong days.
    ASSERT_EQ(t.GetDayOfWeek(), i + 1);
    EXPECT_EQ(t.GetDayOfWeekStringEnglish(), english[i]);
    EXPECT_EQ(t.GetDayOfWeekString(), J(japanese[i]));
    EXPECT_EQ(t.Format("%A|%a|%PIMDAYOFWEEK"), std::string(full[i]) + "|" + english[i] + "|" + J(japanese[i]));
  }
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  for (int m = 1; m <= 12; ++m) {
    const CPIMTime t(1998, m, 1, 0, 0, 0);
    // The short name is the first three letters of the long one. The count works this way because
    // months holds char pointers; with a std::string as first argument, 3 would be a start
    // position and give "uary" for January.
    EXPECT_EQ(t.Format("%B|%b"), std::string(months[m - 1]) + "|" + std::string(months[m - 1], 3));
  }
  // A month of two digits, next to the one-digit month in the table above.
  EXPECT_EQ(CPIMTime(1998, 12, 1, 0, 0, 0).Format("%PIMMONTH"), J(u8"12月"));
}

TEST(PIMTimeFormat, DateStringAndYearsOutsideThisCentury) {
  // The old text shows that the result replaces the string and is not appended to it.
  std::string out = "old";
  EXPECT_EQ(CPIMTime(1998, 5, 6, 9, 5, 3).MakeDateString(out), TRUE);
  EXPECT_EQ(out, J(u8"1998年 5月 6日(水)"));
  // Month 11 and day 23 fill both places, so no padding space appears, unlike 5 and 6 above.
  CPIMTime(2012, 11, 23, 0, 0, 0).MakeDateString(out);
  EXPECT_EQ(out, J(u8"2012年11月23日(金)"));

  const CPIMTime t(2005, 1, 2, 0, 0, 0);
  // %c and %x put the month first and PIMDATESHORT the year, so 2 January 2005 reads 01/02/05 in
  // one and 05/01/02 in the other.
  EXPECT_EQ(t.Format("%y|%c|%x|%PIMDATESHORT"), "05|01/02/05 00:00:00|01/02/05|05/01/02");
  // The short year drops the century: 1901 gives 01, just as 2001 would.
  EXPECT_EQ(CPIMTime(1901, 1, 1, 0, 0, 0).Format("%Y %y"), "1901 01");
}
