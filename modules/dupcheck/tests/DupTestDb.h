#pragma once
// The shared module test host with schedules, action items and addresses
// written through the kit.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "TipFlag.h"

#include <string>

namespace duptest {

class DupDb : public korvtest::ModuleTest {
 protected:
  DupDb() : ModuleTest("dup") {}

  int32_t Write(int32_t folder) {
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    EXPECT_TRUE(lock.IsOpen());
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }

  int32_t PutSchedule(const CPIMTime& start, const std::string& memo, int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(start, 2));
    EXPECT_TRUE(m_obj.SetEndTime(start + CPIMTimeSpan(0, 1, 0, 0), 2));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    if (secret) {
      EXPECT_TRUE(m_obj.SetSecret(1));
    }
    return Write(FUKURO_DAYSCHEDULE);
  }

  int32_t PutAction(const std::string& memo, int priority) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    EXPECT_TRUE(m_obj.SetPriority(priority));
    return Write(FUKURO_ACTION);
  }

  int32_t PutAddress(const std::string& name, const std::string& reading, int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
    EXPECT_TRUE(m_obj.SetName(name));
    EXPECT_TRUE(m_obj.SetNameYomi(reading));
    if (secret) {
      EXPECT_TRUE(m_obj.SetSecret(1));
    }
    return Write(FUKURO_ADDRESS);
  }
};

}  // namespace duptest
