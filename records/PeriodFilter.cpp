/*
 * Builds the engine's TIME filter strings for period ends and begins: each date becomes year,
 * month and day digits, is quoted, and is set into a one-bound or two-bound comparison.
 */
#include "PeriodFilter.h"

#include "FilterValue.h"

#include <cstdio>

namespace {

std::string Day(const CPIMTime& when) {
  char date[32];
  // Zero-padded month and day keep the digits in date order: 5 March 2024 gives 20240305.
  std::snprintf(date, sizeof date, "%4d%02d%02d", when.GetYear(), when.GetMonth(), when.GetDay());
  return date;
}

std::string Make(const char* op, const CPIMTime& when) {
  return std::string("((TIME ") + op + " ((>= " + QuoteFilterValue(Day(when)) + "))))";
}

// A date-only bound stands for its whole day: ">=" from its first second, "<=" to its last.
std::string MakeDays(const char* op, const CPIMTime& first, const CPIMTime& last) {
  return std::string("((TIME ") + op + " ((>= " + QuoteFilterValue(Day(first)) + ") && (<= " +
         QuoteFilterValue(Day(last)) + "))))";
}

}  // namespace

std::string PeriodEndFilter(const CPIMTime& date) { return Make("ACSPeriodEnd", date); }
std::string PeriodBeginFilter(const CPIMTime& date) { return Make("ACSPeriodBegin", date); }
std::string PeriodEndDaysFilter(const CPIMTime& first, const CPIMTime& last) {
  return MakeDays("ACSPeriodEnd", first, last);
}

std::string DayBeginFilter(const CPIMTime& day) {
  // The upper bound spells out the day's last second, so 5 March 2024 runs from 20240305 to
  // 20240305235959.
  const std::string first = Day(day);
  return std::string("((TIME ACSPeriodBegin ((>= ") + QuoteFilterValue(first) + ") && (<= " +
         QuoteFilterValue(first + "235959") + "))))";
}
