/*
 * Range-checks a calendar date, then builds its local midnight.
 */
#include "HostDate.h"

std::optional<CPIMTime> HostEventDay(int year, int month, int day) {
  if (year < 1901 || year > 2099 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > CPIMTime::GetDaysInMonth(year, month)) return std::nullopt;
  // The zeros are needed: the three-int constructor is deleted.
  return CPIMTime(year, month, day, 0, 0, 0);
}
