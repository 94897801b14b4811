#include "NationalHolidays.h"

namespace {

// The day an equinox falls on: base (the 1980 day in millionths) plus the
// tropical year's excess over 365 days for each year since 1980, less the
// leap days since the reference year. C++ division truncates towards zero,
// as the published form takes the whole part of a negative quotient.
int EquinoxDay(int year, long long base1900, long long base1980) {
  if (year < 1900 || year > 2099) return 0;
  const bool early = year < 1980;
  const long long base = early ? base1900 : base1980;
  const long long leapDays = early ? (year - 1983) / 4 : (year - 1980) / 4;
  const long long millionths = base + 242194LL * (year - 1980) - 1000000LL * leapDays;
  return static_cast<int>(millionths / 1000000LL);
}

constexpr int kFirstVernalHoliday = 1949;
constexpr int kFirstAutumnalHoliday = 1948;
constexpr int kLastYearShown = 2099;

}  // namespace

const std::vector<CNationalHoliday>& YearlyNationalHolidays() {
  static const std::vector<CNationalHoliday> holidays = {
      {1, 1, "", "元日"},
      {1, 0, "010202", "成人の日"},       // the second Monday of January
      {2, 11, "", "建国記念の日"},
      {2, 23, "", "天皇誕生日"},
      {4, 29, "", "昭和の日"},
      {5, 3, "", "憲法記念日"},
      {5, 4, "", "みどりの日"},
      {5, 5, "", "こどもの日"},
      {7, 0, "070302", "海の日"},         // the third Monday of July
      {8, 11, "", "山の日"},
      {9, 0, "090302", "敬老の日"},       // the third Monday of September
      {10, 0, "100202", "スポーツの日"},  // the second Monday of October
      {11, 3, "", "文化の日"},
      {11, 23, "", "勤労感謝の日"},
  };
  return holidays;
}

int VernalEquinoxDay(int year) { return EquinoxDay(year, 20835700, 20843100); }

int AutumnalEquinoxDay(int year) { return EquinoxDay(year, 23258800, 23248800); }

std::vector<CDatedHoliday> EquinoxHolidays() {
  std::vector<CDatedHoliday> days;
  for (int year = kFirstAutumnalHoliday; year <= kLastYearShown; ++year) {
    if (year >= kFirstVernalHoliday) days.push_back({year, 3, VernalEquinoxDay(year), "春分の日"});
    days.push_back({year, 9, AutumnalEquinoxDay(year), "秋分の日"});
  }
  return days;
}
