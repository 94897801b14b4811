#pragma once
// The schedule tests' database and host: the shared module test host with
// schedule entries written as the entry window writes them.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "WaitFor.h"

namespace tamreltest {

using korvtest::WaitFor;

class TamrelDb : public korvtest::ModuleTest {
 protected:
  TamrelDb() : ModuleTest("sched") {}

  // A one-day entry at start (with a time), checked or not, with an alarm.
  int32_t PutDay(const CPIMTime& start, const std::string& memo, int check = 0, int alarm = 0) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(start, 2));
    EXPECT_TRUE(m_obj.SetEndTime(start + CPIMTimeSpan(0, 1, 0, 0), 2));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    m_obj.SetCheck(check);
    if (alarm) {
      m_obj.SetAlarm(1);
      m_obj.SetAlarmTime(start - CPIMTimeSpan(0, 0, 5, 0));
    }
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    if (alarm) {
      CFukuroScope alarms(m_obj, m_db, FUKURO_ALARM, CFukuroScope::kLock);
      EXPECT_EQ(m_obj.PutTipToFukuro(m_db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
    }
    return id;
  }
};

}  // namespace tamreltest
