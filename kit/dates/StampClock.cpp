/*
 * Both stamps are formatted as UTC; the local one first shifts the count by the zone offset.
 */
#include "StampClock.h"

#include <cstdio>
#include <ctime>

namespace {

std::string Digits(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

std::string UtcStampNow() { return Digits(std::time(nullptr)); }

std::string LocalStampNow() {
  // Sets timezone, which the subtraction below reads.
  tzset();
  return Digits(std::time(nullptr) - timezone);
}
