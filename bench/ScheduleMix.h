#pragma once
// The schedule mix the list, host and search benchmarks open: record n of a
// run starts on day n / 10 after 2000-01-01, at 8 + n % 10 o'clock; every
// tenth record (n % 10 == 9) is a two-day period over whole days, the rest
// are half-hour one-day entries; each has the memo "Meeting n", and with
// checks every fifth is checked. Written through the kit's fillers, the
// one-day entries first.
#include "Fukuro.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cstdint>
#include <string>

inline bool FillScheduleMix(CULDAObj& obj, int32_t db, int size, bool checks) {
  const CPIMTime first(2000, 1, 1, 0, 0, 0);
  const auto record = [&first, checks](int n) {
    const bool isPeriod = n % 10 == 9;
    korvfill::CScheduleFields f;
    f.kind = isPeriod ? TIPFLAG_PERIODSCHEDULE : TIPFLAG_DAYSCHEDULE;
    f.timeMode = isPeriod ? 1 : 2;
    f.start = CPIMTime(first.GetTime() + static_cast<int64_t>(n / 10) * 86400 + (8 + n % 10) * 3600);
    f.end = isPeriod ? f.start + CPIMTimeSpan(2, 0, 0, 0) : f.start + CPIMTimeSpan(0, 0, 30, 0);
    f.memo = "Meeting " + std::to_string(n);
    if (checks) f.check = n % 5 == 0 ? 1 : 0;
    return f;
  };
  // The k-th one-day entry is record k / 9 * 10 + k % 9; the k-th period, record k * 10 + 9.
  const int periods = size / 10;
  const int days = size - periods;
  const auto day = [&record](int k) { return record(k / 9 * 10 + k % 9); };
  const auto period = [&record](int k) { return record(k * 10 + 9); };
  return korvfill::FillSchedules(obj, db, FUKURO_DAYSCHEDULE, days, day) == KIT_OK &&
         korvfill::FillSchedules(obj, db, FUKURO_PERIODSCHEDULE, periods, period) == KIT_OK;
}
