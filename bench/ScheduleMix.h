#pragma once
// The schedule mix the list, host and search benchmarks open: record n of a
// run starts on day n / 10 after 2000-01-01, at 8 + n % 10 o'clock; every
// tenth record (n % 10 == 9) is a two-day period over whole days, the rest
// are half-hour one-day entries; each has the memo "Meeting n", and with
// checks every fifth is checked. Written through the kit's fillers, the
// one-day entries first.
//
// With alarmEvery > 0, every alarmEvery-th schedule that starts after the
// fill's own moment (counted in start order) carries an alarm, as the
// schedule window sets one: a minute before a timed start, a day before a
// date-only one; its reference goes into the alarm folder after the
// records, as the window writes it after the record.
#include "Fukuro.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "SelectTips.h"
#include "FukuroScope.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cstdint>
#include <string>
#include <vector>

inline bool FillScheduleMix(CULDAObj& obj, int32_t db, int size, bool checks, int alarmEvery = 0) {
  const CPIMTime first(2000, 1, 1, 0, 0, 0);
  const int64_t now = CPIMTime::GetTickCount().GetTime();
  // The first record that starts after now (records start in their order).
  int firstFuture = size;
  for (int lo = 0, hi = size; lo < hi;) {
    const int mid = lo + (hi - lo) / 2;
    const int64_t start = first.GetTime() + static_cast<int64_t>(mid / 10) * 86400 + (8 + mid % 10) * 3600;
    if (start > now) hi = firstFuture = mid;
    else lo = mid + 1;
  }
  const auto record = [&first, checks, alarmEvery, firstFuture](int n) {
    const bool isPeriod = n % 10 == 9;
    korvfill::CScheduleFields f;
    f.kind = isPeriod ? TIPFLAG_PERIODSCHEDULE : TIPFLAG_DAYSCHEDULE;
    f.timeMode = isPeriod ? 1 : 2;
    f.start = CPIMTime(first.GetTime() + static_cast<int64_t>(n / 10) * 86400 + (8 + n % 10) * 3600);
    f.end = isPeriod ? f.start + CPIMTimeSpan(2, 0, 0, 0) : f.start + CPIMTimeSpan(0, 0, 30, 0);
    f.memo = "Meeting " + std::to_string(n);
    if (checks) f.check = n % 5 == 0 ? 1 : 0;
    if (alarmEvery > 0 && n >= firstFuture && (n - firstFuture) % alarmEvery == 0)
      f.alarmTime = isPeriod ? f.start - CPIMTimeSpan(1, 0, 0, 0) : f.start - CPIMTimeSpan(0, 0, 1, 0);
    return f;
  };
  // The k-th one-day entry is record k / 9 * 10 + k % 9; the k-th period, record k * 10 + 9.
  const int periods = size / 10;
  const int days = size - periods;
  const auto day = [&record](int k) { return record(k / 9 * 10 + k % 9); };
  const auto period = [&record](int k) { return record(k * 10 + 9); };
  std::vector<int32_t> ids;
  if (korvfill::FillSchedules(obj, db, FUKURO_DAYSCHEDULE, days, day, &ids) != KIT_OK ||
      korvfill::FillSchedules(obj, db, FUKURO_PERIODSCHEDULE, periods, period, &ids) != KIT_OK)
    return false;
  if (alarmEvery <= 0) return true;
  // ids[k] is the one-day entry k for k < days, then the period k - days.
  CSelectTips alarmed;
  const auto numberOf = [days](int k) { return k < days ? k / 9 * 10 + k % 9 : (k - days) * 10 + 9; };
  for (int k = 0; k < static_cast<int>(ids.size()); ++k) {
    const int n = numberOf(k);
    if (n >= firstFuture && (n - firstFuture) % alarmEvery == 0) alarmed.Add(static_cast<uint32_t>(ids[k]));
  }
  for (int from = 0; from < alarmed.GetSize(); from += korvfill::kBatch) {
    CSelectTips part;
    for (int i = from; i < alarmed.GetSize() && i < from + korvfill::kBatch; ++i) part.Add(alarmed.GetAt(i));
    CFukuroScope lock(obj, db, FUKURO_ALARM, CFukuroScope::kLock);
    if (!lock.IsOpen() || obj.PutTipToFukuro(db, FUKURO_ALARM, part) != KIT_OK || lock.Close() != KIT_OK) return false;
  }
  return true;
}
