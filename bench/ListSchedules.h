#pragma once
// The schedules of the list benchmarks (bench_list, bench_delete), as a
// user's: record n starts on day n / 10 after 2000-01-01 at 8 + n % 10
// o'clock; every tenth (n % 10 == 9) is a two-day period over whole days,
// the rest half-hour one-day entries; every fifth is checked; memos like
// "打ち合わせ 第123456回"; every 37th from kAlarmsFrom on rings ten minutes
// ahead (about 24,000 of a million), referenced from the alarm folder as
// the entry window writes them. The one-day entries are written first, as
// the mix of the other benchmarks is. The databases of 100,000 and
// 1,000,000 entries are written once into the benchmarks' cache folder
// (BenchCache.h, "list-alarms") and shared by the programs that read them.
//
// What the process holds, for the memory counters: ResidentMb (resident
// pages) and HeapMb (what the heap has handed out).
#include "BenchCache.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace listschedules {

inline const CPIMTime& AlarmsFrom() {
  static const CPIMTime from(2026, 12, 15, 0, 0, 0);
  return from;
}

inline korvfill::CScheduleFields Entry(int n) {
  const bool isPeriod = n % 10 == 9;
  korvfill::CScheduleFields f;
  f.kind = isPeriod ? TIPFLAG_PERIODSCHEDULE : TIPFLAG_DAYSCHEDULE;
  f.timeMode = isPeriod ? 1 : 2;
  f.start = CPIMTime(CPIMTime(2000, 1, 1, 0, 0, 0).GetTime() + static_cast<int64_t>(n / 10) * 86400 + (8 + n % 10) * 3600);
  f.end = isPeriod ? f.start + CPIMTimeSpan(2, 0, 0, 0) : f.start + CPIMTimeSpan(0, 0, 30, 0);
  f.memo = Utf8ToCp932("打ち合わせ 第" + std::to_string(n) + "回");
  f.check = n % 5 == 0 ? 1 : 0;
  if (n % 37 == 0 && f.start >= AlarmsFrom()) f.alarmTime = f.start - CPIMTimeSpan(0, 0, 10, 0);
  return f;
}

// The k-th one-day entry is record k / 9 * 10 + k % 9; the k-th period, record k * 10 + 9.
inline int DayRecord(int k) { return k / 9 * 10 + k % 9; }
inline int PeriodRecord(int k) { return k * 10 + 9; }

inline bool FillSchedules(CULDAObj& obj, int32_t db, int size) {
  const int periods = size / 10;
  const int days = size - periods;
  std::vector<int32_t> dayIds, periodIds;
  if (korvfill::FillSchedules(obj, db, FUKURO_DAYSCHEDULE, days, [](int k) { return Entry(DayRecord(k)); },
                              &dayIds) != KIT_OK ||
      korvfill::FillSchedules(obj, db, FUKURO_PERIODSCHEDULE, periods, [](int k) { return Entry(PeriodRecord(k)); },
                              &periodIds) != KIT_OK)
    return false;
  CSelectTips alarmed;
  for (int k = 0; k < days; ++k)
    if (Entry(DayRecord(k)).alarmTime) alarmed.Add(static_cast<uint32_t>(dayIds[static_cast<size_t>(k)]));
  for (int k = 0; k < periods; ++k)
    if (Entry(PeriodRecord(k)).alarmTime) alarmed.Add(static_cast<uint32_t>(periodIds[static_cast<size_t>(k)]));
  CFukuroScope alarms(obj, db, FUKURO_ALARM, CFukuroScope::kLock);
  return alarms.IsOpen() && (alarmed.IsEmpty() || obj.PutTipToFukuro(db, FUKURO_ALARM, alarmed) == KIT_OK) &&
         alarms.Close() == KIT_OK;
}

inline CBenchCache& Databases() {
  static CBenchCache cache("list-alarms", {100000, 1000000});
  return cache;
}

inline double HeapMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

inline double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace listschedules
