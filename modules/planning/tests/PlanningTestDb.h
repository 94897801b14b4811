#pragma once
// The planning tests' database: plans with their own folders holding their
// milestones and detail plans, period and one-day schedules, and reading
// them back through a second database object.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMMoveNotice.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"

namespace planningtest {

inline CPIMTime D(int y, int m, int d, int hour = 0, int minute = 0) { return CPIMTime(y, m, d, hour, minute, 0); }
inline long L(const CPIMTime& t) { return t.PIMTimeToLong(); }

struct CNotice {
  int32_t folder;
  std::vector<uint32_t> ids;
};

// n plans of up to three days starting on the 1st to the 28th of `months` months from year's firstMonth,
// written as a batch (no plan folders of their own: the plan rows read the plan folder alone).
inline void FillPlans(CULDAObj& obj, int32_t db, int n, int year, int firstMonth, int months,
               std::vector<int32_t>* ids = nullptr) {
  ASSERT_EQ(korvfill::FillSchedules(obj, db, FUKURO_PLAN, n, [=](int i) {
              korvfill::CScheduleFields f;
              f.kind = TIPFLAG_PLAN;
              f.timeMode = 1;
              f.start = D(year, firstMonth + i % months, 1 + i % 28);
              f.end = f.start.CalculateDate(i % 3);
              return f;
            }, ids),
            KIT_OK);
}

class PlanningDb : public korvtest::ModuleTest {
 protected:
  PlanningDb() : ModuleTest("plans") {}

  // A plan with its own folder (which holds the plan itself); answers the
  // id. A colour of 0 leaves the plan without one (it shows blue).
  int32_t PutPlan(const CPIMTime& start, const CPIMTime& end, int row, int32_t* folder, const char* title = "plan",
                  uint32_t colour = 0) {
    EXPECT_EQ(m_obj.FukuroCreate(m_db, folder, "plan", 0), KIT_OK);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_PLAN));
    EXPECT_TRUE(m_obj.SetMemo(title));
    if (colour) {
      EXPECT_TRUE(m_obj.SetColor(colour));
    }
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    EXPECT_TRUE(m_obj.SetDisplayPosition(row));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(*folder));
    return Put(FUKURO_PLAN, *folder);
  }
  int32_t PutDetail(int32_t folder, const CPIMTime& start, const CPIMTime& end, int row) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DETAILPLAN));
    EXPECT_TRUE(m_obj.SetMemo("detail"));
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    EXPECT_TRUE(m_obj.SetDisplayPosition(row));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(folder));
    return Put(FUKURO_DETAILPLAN, folder);
  }
  int32_t PutMilestone(int32_t folder, const CPIMTime& day) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_MILESTONE));
    EXPECT_TRUE(m_obj.SetMemo("milestone"));
    EXPECT_TRUE(m_obj.SetLimitDay(day));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(folder));
    return Put(FUKURO_MILESTONE, folder);
  }
  // A period (end set) or one-day schedule with times; alarm minutes before the start when >= 0.
  int32_t PutSchedule(const CPIMTime& start, const CPIMTime* end, int alarmLead = -1, int pending = 0) {
    const bool period = end != nullptr;
    EXPECT_TRUE(m_obj.SetTipFlag(period ? TIPFLAG_PERIODSCHEDULE : TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetMemo("schedule"));
    EXPECT_TRUE(m_obj.SetStartTime(start, 2));
    if (period) {
      EXPECT_TRUE(m_obj.SetEndTime(*end, 2));
    } else {
      EXPECT_TRUE(m_obj.SetEndTime());
    }
    if (pending) {
      EXPECT_TRUE(m_obj.SetPending(1));
    }
    if (alarmLead >= 0) {
      EXPECT_TRUE(m_obj.SetAlarm(1));
      EXPECT_TRUE(m_obj.SetAlarmTime(start - CPIMTimeSpan(0, 0, alarmLead, 0)));
    }
    return Put(period ? FUKURO_PERIODSCHEDULE : FUKURO_DAYSCHEDULE, 0);
  }

  // Seen from another database object: start and end (dates and times),
  // or a milestone's day, or the row.
  struct CSeen {
    CPIMTime start, end;
    int startMode = 0, endMode = 0;
    bool hasEnd = false;
    int row = -1;
    int alarm = 0;
    CPIMTime alarmTime;
  };
  CSeen Seen(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSeen s;
    EXPECT_EQ(other.GetTip(m_db, 0, id), KIT_OK);
    if (!other.GetStartTime(s.start, &s.startMode)) other.GetLimitDay(s.start);
    s.hasEnd = other.GetEndTime(s.end, &s.endMode);
    other.GetDisplayPosition(&s.row);
    other.GetAlarm(&s.alarm);
    other.GetAlarmTime(s.alarmTime);
    return s;
  }

  CPIMMoveNotice Notices() {
    return [this](int32_t folder, const CSelectTips& ids) {
      m_notices.push_back({folder, std::vector<uint32_t>(ids.begin(), ids.end())});
    };
  }

  std::vector<CNotice> m_notices;

 private:
  int32_t Put(int32_t folder, int32_t planFolder) {
    int32_t id = 0;
    {
      CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
      EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), KIT_OK);
      EXPECT_EQ(lock.Close(), KIT_OK);
    }
    if (planFolder) {
      CFukuroScope lock(m_obj, m_db, planFolder, CFukuroScope::kLock);
      EXPECT_EQ(m_obj.PutTipToFukuro(m_db, planFolder, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
      EXPECT_EQ(lock.Close(), KIT_OK);
    }
    return id;
  }
};

}  // namespace planningtest
