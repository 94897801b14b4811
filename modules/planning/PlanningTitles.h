#pragma once
// The title a pane shows for its visible range, and the week-of-month rule
// it counts weeks by. Both panes use the same table with their own prefix
// ("長期の予定表示", "画像の時系列表示"): day scales name the days with
// their weekdays, the week scale names weeks of the month, the month
// scales name months; a second part appears only for what differs.
#include "PIMTime.h"

#include <QString>

// Week of the month of date, counted from the week holding the 1st;
// firstWeekday 1 Sunday .. 7 Saturday.
int WeekOfMonth(const CPIMTime& date, int firstWeekday);

// "<prefix> - <range>" for the range start..end in dateScale (0x10001 day,
// 0x10002 week, 0x20001 / 0x20002 month).
QString RangeTitle(const QString& prefix, int dateScale, const CPIMTime& start, const CPIMTime& end,
                   int firstWeekday);
