#pragma once
// The schedule tests' database and host: the shared module test host with
// schedule entries written as the entry window writes them.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "WaitFor.h"

namespace tamreltest {

using korvtest::WaitFor;

class TamrelDb : public korvtest::ModuleTest {
 protected:
  TamrelDb() : ModuleTest("sched") {}

  // A one-day entry at start (with a time), checked or not, with an alarm.
  int32_t PutDay(const CPIMTime& start, const std::string& memo, int check = 0, int alarm = 0) {
    korvfill::CScheduleFields f;
    f.start = start;
    f.end = start + CPIMTimeSpan(0, 1, 0, 0);
    f.memo = Utf8ToCp932(memo);
    f.check = check;
    if (alarm) f.alarmTime = start - CPIMTimeSpan(0, 0, 5, 0);
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, 1, korvfill::Same(f), &ids), KIT_OK);
    const int32_t id = korvfill::Only(ids);
    if (alarm) {
      CFukuroScope alarms(m_obj, m_db, FUKURO_ALARM, CFukuroScope::kLock);
      EXPECT_EQ(m_obj.PutTipToFukuro(m_db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
    }
    return id;
  }
};

}  // namespace tamreltest
