#pragma once
// The national holidays of Japan as the holiday law has them now, in the
// forms a holiday or anniversary record can hold:
//  - a day of the year (元日 on 1 January): a yearly anniversary;
//  - the n-th weekday of a month (成人の日 on the second Monday of
//    January): a yearly anniversary with a weekday rule "MMWWDD" (month,
//    week of the month, day of the week 1 Sunday .. 7 Saturday);
//  - the equinox days (春分の日, 秋分の日), which move with the sun: one
//    dated holiday record a year, its day from the approximation that the
//    national observatory publishes, for the years since the law named them
//    up to the last year the windows show.
// Substitute holidays and the days between two holidays are not listed.
// Names are UTF-8.
#include <string>
#include <vector>

struct CNationalHoliday {
  int month = 0;
  int day = 0;         // a day of the year; 0 for a weekday rule
  std::string rule;    // "MMWWDD" when day is 0
  const char* name = "";
};

// The holidays that come back every year, in the order of the year.
const std::vector<CNationalHoliday>& YearlyNationalHolidays();

// The day of March (vernal) and of September (autumnal) on which the
// equinox falls in Japan in year (1900 to 2099); 0 outside those years.
int VernalEquinoxDay(int year);
int AutumnalEquinoxDay(int year);

struct CDatedHoliday {
  int year = 0, month = 0, day = 0;
  const char* name = "";
};

// The equinox days as dated holidays: 秋分の日 from 1948 and 春分の日 from
// 1949 (the law came into force in July 1948) up to 2099, by date.
std::vector<CDatedHoliday> EquinoxHolidays();
