/*
 * Sets a calendar's first weekday from the application object and again on each change signal.
 */
#include "CalendarStartDay.h"

#include "QuenbyApp.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>

Qt::DayOfWeek QtDayOfWeek(int startDayOfWeek) {
  // The suite counts from Sunday (1), Qt from Monday (1) to Sunday (7).
  if (startDayOfWeek < 2 || startDayOfWeek > 7) return Qt::Sunday;
  return static_cast<Qt::DayOfWeek>(startDayOfWeek - 1);
}

void FollowStartDayOfWeek(QCalendarWidget* calendar) {
  if (!calendar) return;
  CQuenbyApp* app = GetPartsApp();
  calendar->setFirstDayOfWeek(QtDayOfWeek(app->GetStartDayOfWeek()));
  // The calendar is the connection's context, so its destruction disconnects the lambda before the
  // captured pointer could dangle.
  QObject::connect(app, &CQuenbyApp::startDayOfWeekChanged, calendar,
                   [calendar](int day) { calendar->setFirstDayOfWeek(QtDayOfWeek(day)); });
}

void FollowStartDayOfWeek(QDateTimeEdit* edit) {
  if (!edit) return;
  // Must come first: without the pop-up, calendarWidget() gives null.
  edit->setCalendarPopup(true);
  FollowStartDayOfWeek(edit->calendarWidget());
}
