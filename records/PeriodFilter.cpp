#include "PeriodFilter.h"

#include <cstdio>

namespace {

std::string Make(const char* op, const CPIMTime& when) {
  char text[96];
  std::snprintf(text, sizeof text, "((TIME %s ((>= \"%4d%02d%02d\"))))", op, when.GetYear(), when.GetMonth(),
                when.GetDay());
  return text;
}

}  // namespace

std::string PeriodEndFilter(const CPIMTime& date) { return Make("ACSPeriodEnd", date); }
std::string PeriodBeginFilter(const CPIMTime& date) { return Make("ACSPeriodBegin", date); }
