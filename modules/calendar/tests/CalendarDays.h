#pragma once
// A day at 00:00:00, as the calendar's tests name them.
#include "PIMTime.h"

namespace calendartest {

inline CPIMTime Day(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }

}  // namespace calendartest
