#pragma once
// Days at 00:00:00 and their long form, as the planning tests write them.
#include "PIMTime.h"

namespace plantest {

inline CPIMTime D(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }
inline long L(const CPIMTime& t) { return t.PIMTimeToLong(); }

}  // namespace plantest
