#pragma once
// The two filters by which the period lists and the plan rows read a
// window: records whose period ends ("ACSPeriodEnd") or begins
// ("ACSPeriodBegin") on or after a date.
#include "PIMTime.h"

#include <string>

std::string PeriodEndFilter(const CPIMTime& date);
std::string PeriodBeginFilter(const CPIMTime& date);
// Records whose period ends on a day from first to last (both whole days):
// where few do, the engine takes them from the records' index of ends
// instead of walking a folder not kept by the date.
std::string PeriodEndDaysFilter(const CPIMTime& first, const CPIMTime& last);
// Records whose period begins on the day (the engine reads just that part
// of a folder kept in start order).
std::string DayBeginFilter(const CPIMTime& day);
