/*
 * Builds a pane's title from its prefix and the visible range, leaving out of the second date the
 * year or month it shares with the first. The text is put together in UTF-8, so what
 * CPIMTime::Format returns is converted from code page 932 first.
 */
#include "PIMAxisTitle.h"

#include "CodePage.h"

#include <cstdarg>
#include <cstdio>

namespace {

// A result longer than 255 bytes is cut.
__attribute__((format(printf, 1, 2))) std::string Printf(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Weekday(const CPIMTime& t) { return Cp932ToUtf8(t.Format("%PIMDAYOFWEEK")); }

}  // namespace

int WeekOfMonth(const CPIMTime& date, int firstWeekday) {
  const CPIMTime first(date.GetYear(), date.GetMonth(), 1, 0, 0, 0);
  // The added 7 keeps k in 0..6 when the subtraction is negative: a month starting on Sunday (1)
  // with weeks from Monday (2) gives -1, then 6, so the 1st is in week 1 and the 2nd in week 2.
  const int k = ((first.GetDayOfWeek() - firstWeekday) % 7 + 7) % 7;
  return (date.GetDay() - 1 + k) / 7 + 1;
}

std::string AxisTitle(const std::string& prefix, int dateScale, const CPIMTime& s, const CPIMTime& e,
                      int firstWeekday) {
  const bool sameYear = s.GetYear() == e.GetYear();
  // Needs the year too: March 2024 to March 2025 is not one month.
  const bool sameMonth = sameYear && s.GetMonth() == e.GetMonth();
  std::string range;
  if (dateScale == CPIMDateAxis::kDay) {
    if (sameMonth) {
      range = Printf("%d年%d月%d日(%s)～%d日(%s)", s.GetYear(), s.GetMonth(), s.GetDay(), Weekday(s).c_str(),
                     e.GetDay(), Weekday(e).c_str());
    } else if (sameYear) {
      range = Printf("%d年%d月%d日(%s)～%d月%d日(%s)", s.GetYear(), s.GetMonth(), s.GetDay(), Weekday(s).c_str(),
                     e.GetMonth(), e.GetDay(), Weekday(e).c_str());
    } else {
      range = Cp932ToUtf8(s.Format("%#PIMDATE")) + "～" + Cp932ToUtf8(e.Format("%#PIMDATE"));
    }
  } else if (dateScale == CPIMDateAxis::kWeek) {
    const int ws = WeekOfMonth(s, firstWeekday), we = WeekOfMonth(e, firstWeekday);
    if (sameMonth && ws == we) {
      range = Printf("%d年%d月第%d週", s.GetYear(), s.GetMonth(), ws);
    } else if (sameMonth) {
      range = Printf("%d年%d月第%d週～第%d週", s.GetYear(), s.GetMonth(), ws, we);
    } else if (sameYear) {
      range = Printf("%d年%d月第%d週～%d月第%d週", s.GetYear(), s.GetMonth(), ws, e.GetMonth(), we);
    } else {
      range = Printf("%d年%d月第%d週～%d年%d月第%d週", s.GetYear(), s.GetMonth(), ws, e.GetYear(), e.GetMonth(), we);
    }
  } else if (sameMonth) {
    // The month scales, like any scale not tested above, name months only; a range inside one
    // month names it once.
    range = Printf("%d年%d月", s.GetYear(), s.GetMonth());
  } else if (sameYear) {
    range = Printf("%d年%d月～%d月", s.GetYear(), s.GetMonth(), e.GetMonth());
  } else {
    range = Printf("%d年%d月～%d年%d月", s.GetYear(), s.GetMonth(), e.GetYear(), e.GetMonth());
  }
  return prefix + range;
}
