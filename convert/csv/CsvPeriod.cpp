/*
 * Tests a record's dates against an inclusive period; undated records and unbounded periods pass.
 */
#include "CsvPeriod.h"

#include <utility>

#include "PIMTime.h"

BOOL InPeriod(CPIMTime first, CPIMTime second, const CPIMTime& from, const CPIMTime& to) {
  auto none = [](const CPIMTime& t) { return t.GetTime() == 0; };
  if (none(from) && none(to)) return TRUE;
  if (none(first) && none(second)) return TRUE;
  // A lone second date moves into first, so the code below can rely on first.
  if (none(first)) {
    first = second;
    second = CPIMTime();
  } else if (!none(second) && first > second) {
    std::swap(first, second);
  }
  const CPIMTime& last = none(second) ? first : second;
  return (none(from) || !(first < from)) && (none(to) || !(last > to)) ? TRUE : FALSE;
}
