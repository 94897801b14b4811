#pragma once
// The one-day window tests' database and host: the shared module test host,
// with schedules and action items written as another program would write
// them.
#include "CodePage.h"
#include "Fukuro.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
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
    korvfill::CScheduleFields f;
    f.start = day;
    f.end = day;
    f.timeMode = 1;
    f.links = ids;
    return Written(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYREMARK, 1, korvfill::Same(f), &m_written));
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
    korvfill::CActionFields f;
    f.memo = Utf8ToCp932(memo);
    f.doneDate = CPIMTime(2099, 12, 31, 0, 0, 0);
    f.start = start;
    if (due) f.due = *due;
    return Written(korvfill::FillActions(m_obj, m_db, 1, korvfill::Same(f), &m_written));
  }

 private:
  int32_t PutSchedule(int32_t folder, uint16_t kind, const CPIMTime& start, const CPIMTime& end,
                      const std::string& memo, int secret, int mode) {
    korvfill::CScheduleFields f;
    f.kind = kind;
    f.start = start;
    f.end = end;
    f.timeMode = mode;
    f.memo = Utf8ToCp932(memo);
    f.secret = secret;
    return Written(korvfill::FillSchedules(m_obj, m_db, folder, 1, korvfill::Same(f), &m_written));
  }
  // The id a filler of one record wrote.
  int32_t Written(int32_t status) {
    EXPECT_EQ(status, KIT_OK);
    const int32_t id = korvfill::Only(m_written);
    m_written.clear();
    return id;
  }

  std::vector<int32_t> m_written;
};

}  // namespace tolventest
