#pragma once
// The title of a pane on the date axis: the pane's own prefix followed by
// the visible range in the words of the date scale (days with their
// weekdays, weeks of the month, months), shortened when both ends share
// the month or the year. The plan pane and the picture pane use the same
// rule with their own prefixes.
#include "PIMDateAxis.h"

#include <string>

// The week of the month of a date: ((day - 1 + k) / 7) + 1, where k is how
// many days the month's first day lies after the first weekday (1 Sunday ..
// 7 Saturday).
int WeekOfMonth(const CPIMTime& date, int firstWeekday);
// prefix and result in UTF-8.
std::string AxisTitle(const std::string& prefix, int dateScale, const CPIMTime& start, const CPIMTime& end,
                      int firstWeekday);
