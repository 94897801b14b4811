#pragma once
// The two filters by which the period lists and the plan rows read a
// window: records whose period ends ("ACSPeriodEnd") or begins
// ("ACSPeriodBegin") on or after a date.
#include "PIMTime.h"

#include <string>

std::string PeriodEndFilter(const CPIMTime& date);
std::string PeriodBeginFilter(const CPIMTime& date);
// Records whose period begins on the day (the engine reads just that part
// of a folder kept in start order).
std::string DayBeginFilter(const CPIMTime& day);
