#include "HolidayDay.h"

#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cstdio>

std::string WeekdayRuleOf(const CPIMTime& day) {
  char rule[48];  // room for any int the fields could hold
  std::snprintf(rule, sizeof rule, "%2.2d%2.2d%2.2d", day.GetMonth(), (day.GetDay() - 1) / 7 + 1,
                day.GetDayOfWeek());
  return rule;
}

bool FallsOnDay(CULDAObj& obj, const CPIMTime& day) {
  uint16_t kind = 0;
  if (!obj.GetTipFlag(&kind) || (kind != TIPFLAG_HOLIDAY && kind != TIPFLAG_ANNIVERSARY)) return false;
  CPIMTime date;
  if (obj.GetDate(date)) {
    const bool sameDay = date.GetDay() == day.GetDay() && date.GetMonth() == day.GetMonth();
    return sameDay && (kind == TIPFLAG_ANNIVERSARY || date.GetYear() == day.GetYear());
  }
  std::string rule;
  return obj.GetDayofWeek(rule) && rule == WeekdayRuleOf(day);
}
