#pragma once
// The calendar tests' database and host: the shared module test host, and
// what the calendar hands it (the picked day, the ids sent, the settings
// asked for), with anniversaries written as another window writes them.
#include "CalendarFrame.h"
#include "CalendarView.h"
#include "ClockScope.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "ModuleWindows.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "WaitFor.h"

namespace calendartest {

using korvtest::WaitFor;

struct CCalendarSeen {
  std::vector<std::array<int32_t, 3>> selectedDates;
  std::vector<std::vector<uint32_t>> sent;
  std::vector<int32_t> settings;
};

class CCalendarTestHost : public korvtest::CModuleTestHost {
 public:
  CCalendarTestHost(korvtest::CHostLog& log, CCalendarSeen& seen) : CModuleTestHost(log), m_seen(seen) {}
  BOOL SelectDate(int32_t y, int32_t m, int32_t d) override {
    m_seen.selectedDates.push_back({y, m, d});
    return CModuleTestHost::SelectDate(y, m, d);
  }
  int32_t SendToOrganizer(int32_t db, intptr_t p) override {
    std::vector<uint32_t> ids;
    if (p)
      for (uint32_t id : *reinterpret_cast<const CSelectTips*>(p)) ids.push_back(id);
    m_seen.sent.push_back(ids);
    return CModuleTestHost::SendToOrganizer(db, p);
  }
  int32_t ShowCalendarSettings(int32_t which) override {
    m_seen.settings.push_back(which);
    return CModuleTestHost::ShowCalendarSettings(which);
  }

 private:
  CCalendarSeen& m_seen;
};

// 1998-05-17 12:00 in Japan.
inline constexpr int64_t kPinnedNow = 895374000;

class CalendarDb : public korvtest::ModuleTest {
 protected:
  CalendarDb() : ModuleTest("cal") {}
  void SetUp() override {
    ModuleTest::SetUp();
    SetHostControlFactory([this](IHostEventTarget*) { return std::make_unique<CCalendarTestHost>(m_log, m_seen); });
    // A new database comes with the year's holidays; the tests start from
    // an empty anniversary folder.
    CSelectTips seeded;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_ANNIVERSARY, seeded), KIT_OK);
    CFukuroScope lock(m_obj, m_db, FUKURO_ANNIVERSARY, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_ANNIVERSARY, seeded), KIT_OK);
  }

  // An anniversary on a yearly date (or, without one, on a weekday rule).
  int32_t PutAnniversary(const CPIMTime* date, int secret, CULDAObj* obj = nullptr) {
    CULDAObj& o = obj ? *obj : m_obj;
    CFukuroScope lock(o, m_db, FUKURO_ANNIVERSARY, CFukuroScope::kLock);
    EXPECT_TRUE(o.SetTipFlag(TIPFLAG_ANNIVERSARY));
    if (date)
      EXPECT_TRUE(o.SetDate(*date));
    else
      EXPECT_TRUE(o.SetDate() && o.SetDayofWeek("010202"));
    EXPECT_TRUE(o.SetSecret(secret));
    int32_t id = 0;
    EXPECT_EQ(o.PutTip(m_db, FUKURO_ANNIVERSARY, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }

  CCalendarSeen m_seen;
};

// The calendar window as the window tests open it: 330 by 480, shown and
// exposed, on a clock pinned to kPinnedNow; closed through its view at the
// end of the test.
class CalendarWindowDb : public korvtest::ModuleWindows<CalendarDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    m_clock = std::make_unique<korvtest::CClockScope>("JST-9", kPinnedNow);
  }
  void TearDown() override {
    if (m_frame) CalendarViewOf(m_frame)->Close();
    ModuleWindows::TearDown();
    m_clock.reset();
  }
  CCalendarView* OpenCalendar() {
    CCommandFrame* frame = NewCalendarFrame();
    if (!frame) return nullptr;
    frame->resize(330, 480);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame)) return nullptr;
    m_frame = frame;
    return CalendarViewOf(frame);
  }

  std::unique_ptr<korvtest::CClockScope> m_clock;
  QPointer<CCommandFrame> m_frame;
};

}  // namespace calendartest
