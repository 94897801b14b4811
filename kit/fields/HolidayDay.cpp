/*
 * Reads a record's day once into a CHolidayDay, then tests days against it: a date by its parts, a
 * rule as text equal to WeekdayRuleOf.
 */
#include "HolidayDay.h"

#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cstdio>

std::string WeekdayRuleOf(const CPIMTime& day) {
  char rule[48];  // room for any int the fields could hold
  // Monday 15 January gives week (15 - 1) / 7 + 1 = 3 and so "010302".
  std::snprintf(rule, sizeof rule, "%2.2d%2.2d%2.2d", day.GetMonth(), (day.GetDay() - 1) / 7 + 1,
                day.GetDayOfWeek());
  return rule;
}

bool ReadHolidayDay(CULDAObj& obj, CHolidayDay* out) {
  uint16_t kind = 0;
  if (!obj.GetTipFlag(&kind) || (kind != TIPFLAG_HOLIDAY && kind != TIPFLAG_ANNIVERSARY)) return false;
  CHolidayDay h;
  h.kind = kind;
  h.dated = obj.GetDate(h.date);
  // A rule that cannot be read names no day, as an empty one names none.
  if (!h.dated && !obj.GetDayofWeek(h.rule)) h.rule.clear();
  *out = std::move(h);
  return true;
}

bool FallsOnDay(const CHolidayDay& holiday, const CPIMTime& day) {
  if (holiday.dated) {
    const CPIMTime& date = holiday.date;
    const bool sameDay = date.GetDay() == day.GetDay() && date.GetMonth() == day.GetMonth();
    // GetDate sets an anniversary's year to 1980, so comparing years would lose it.
    return sameDay && (holiday.kind == TIPFLAG_ANNIVERSARY || date.GetYear() == day.GetYear());
  }
  return !holiday.rule.empty() && holiday.rule == WeekdayRuleOf(day);
}

bool FallsOnDay(CULDAObj& obj, const CPIMTime& day) {
  CHolidayDay holiday;
  return ReadHolidayDay(obj, &holiday) && FallsOnDay(holiday, day);
}
