#pragma once
// On which days a holiday or anniversary record falls, read from the record
// in a database object's buffer: a holiday record (kind 0x203) on its fixed
// date, an anniversary (0x204) on its month and day in every year; either,
// without a date, on the day its weekday rule names ("MMWWDD": month, week
// of the month as (day - 1) / 7 + 1, day of the week 1 Sunday .. 7
// Saturday), as the date colours read them.
#include <string>

class CPIMTime;
class CULDAObj;

// The weekday rule that names day.
std::string WeekdayRuleOf(const CPIMTime& day);

// Whether the record in obj's buffer is a holiday or anniversary that falls
// on day (any time of it); false for every other kind.
bool FallsOnDay(CULDAObj& obj, const CPIMTime& day);
