#pragma once
// The one-day window tests' database and host: the shared module test host,
// with schedules and action items written as another program would write
// them.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "WaitFor.h"

namespace tolventest {

using korvtest::WaitFor;

class TolvenDb : public korvtest::ModuleTest {
 protected:
  TolvenDb() : ModuleTest("oneday") {}

  // A one-day schedule from start to end (times shown).
  int32_t PutDay(const CPIMTime& start, const CPIMTime& end, const std::string& memo, int secret = 0) {
    return PutSchedule(FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, start, end, memo, secret, 2);
  }
  // A period schedule over whole days.
  int32_t PutPeriod(const CPIMTime& start, const CPIMTime& end, const std::string& memo, int secret = 0) {
    return PutSchedule(FUKURO_PERIODSCHEDULE, TIPFLAG_PERIODSCHEDULE, start, end, memo, secret, 1);
  }
  // The day's remarks record, linking ids.
  int32_t PutRemarks(const CPIMTime& day, const CSelectTips& ids) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYREMARK, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipID(0));
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(day, 1));
    EXPECT_TRUE(m_obj.SetEndTime(day, 1));
    EXPECT_TRUE(m_obj.SetLinkData(ids));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYREMARK, &id), KIT_OK);
    return id;
  }
  std::vector<uint32_t> LinksOf(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips links;
    if (other.GetTip(m_db, 0, id) == KIT_OK) other.GetLinkData(links);
    return std::vector<uint32_t>(links.begin(), links.end());
  }
  // An item shown since start, due on due (when given).
  int32_t PutAction(const std::string& memo, const CPIMTime& start, const CPIMTime* due = nullptr) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ACTION, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipID(0));
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ACTION));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    EXPECT_TRUE(m_obj.SetPriority(2));
    EXPECT_TRUE(m_obj.SetCheck(0));
    EXPECT_TRUE(m_obj.SetCheckDate(CPIMTime(2099, 12, 31, 0, 0, 0)));
    EXPECT_TRUE(m_obj.SetDisplayStart(start));
    if (due) {
      EXPECT_TRUE(m_obj.SetLimitDay(*due));
    }
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ACTION, &id), KIT_OK);
    return id;
  }

 private:
  int32_t PutSchedule(int32_t folder, uint16_t kind, const CPIMTime& start, const CPIMTime& end,
                      const std::string& memo, int secret, int mode) {
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipID(0));
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    EXPECT_TRUE(m_obj.SetStartTime(start, mode));
    EXPECT_TRUE(m_obj.SetEndTime(end, mode));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    EXPECT_TRUE(m_obj.SetSecret(secret));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), KIT_OK);
    return id;
  }
};

}  // namespace tolventest
