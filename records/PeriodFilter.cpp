#include "PeriodFilter.h"

#include "FilterValue.h"

#include <cstdio>

namespace {

std::string Make(const char* op, const CPIMTime& when) {
  char date[32];
  std::snprintf(date, sizeof date, "%4d%02d%02d", when.GetYear(), when.GetMonth(), when.GetDay());
  return std::string("((TIME ") + op + " ((>= " + QuoteFilterValue(date) + "))))";
}

}  // namespace

std::string PeriodEndFilter(const CPIMTime& date) { return Make("ACSPeriodEnd", date); }
std::string PeriodBeginFilter(const CPIMTime& date) { return Make("ACSPeriodBegin", date); }

std::string DayBeginFilter(const CPIMTime& day) {
  char date[32];
  std::snprintf(date, sizeof date, "%4d%02d%02d", day.GetYear(), day.GetMonth(), day.GetDay());
  const std::string first = date;
  return std::string("((TIME ACSPeriodBegin ((>= ") + QuoteFilterValue(first) + ") && (<= " +
         QuoteFilterValue(first + "235959") + "))))";
}
