#pragma once
// A database of the test's own with schedules, action items and addresses
// written through the kit, and a look at what it holds from a second
// database object.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <string>

namespace duptest {

class DupDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "dup";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
  }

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

  // Whether the record still reads, seen from another database object.
  bool Exists(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    return other.GetTip(m_db, 0, id) == KIT_OK;
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
};

}  // namespace duptest
