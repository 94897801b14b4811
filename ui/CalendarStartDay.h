#pragma once
// Every calendar of the suite starts its weeks on the suite's first weekday
// (the application object's setting, 1 Sunday .. 7 Saturday) and follows a
// change of it while it lives. Qt's calendars otherwise take the locale's
// first day, whatever the suite says.
#include <Qt>

class QCalendarWidget;
class QDateTimeEdit;

// The Qt day of a first weekday of the suite (a value outside 1 to 7 reads
// as Sunday).
Qt::DayOfWeek QtDayOfWeek(int startDayOfWeek);

void FollowStartDayOfWeek(QCalendarWidget* calendar);
// A date edit's pop-up calendar, which this turns on.
void FollowStartDayOfWeek(QDateTimeEdit* edit);
