#pragma once
// On which days a holiday or anniversary record falls, read from the record
// in a database object's buffer: a holiday record (kind 0x203) on its fixed
// date, an anniversary (0x204) on its month and day in every year; either,
// without a date, on the day its weekday rule names ("MMWWDD": month, week
// of the month as (day - 1) / 7 + 1, day of the week 1 Sunday .. 7
// Saturday), as the date colours read them.
#include "PIMTime.h"

#include <cstdint>
#include <string>

class CULDAObj;

// The weekday rule that names day.
std::string WeekdayRuleOf(const CPIMTime& day);

// Whether the record in obj's buffer is a holiday or anniversary that falls
// on day (any time of it); false for every other kind.
bool FallsOnDay(CULDAObj& obj, const CPIMTime& day);

// A holiday or anniversary's day as FallsOnDay reads it from the buffer,
// kept to answer for any number of days without the record read again.
struct CHolidayDay {
  uint16_t kind = 0;
  bool dated = false;  // by its date; else by its weekday rule
  CPIMTime date{int64_t{0}};
  std::string rule;
};

// The day of the holiday or anniversary in obj's buffer; false (out
// untouched) for every other kind.
bool ReadHolidayDay(CULDAObj& obj, CHolidayDay* out);
bool FallsOnDay(const CHolidayDay& holiday, const CPIMTime& day);
