// The plan list's option 1: each selected plan's detail plans, month by
// month over the plan's own period, read from the plans folder.
#include "MemoDb.h"
#include "PrintJobFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

class PlanPages : public MemoDb {
 protected:
  int32_t AddPlan(const CPIMTime& start, const CPIMTime& end) {
    EXPECT_TRUE(m_obj.SetTipFlag(0x101));
    m_obj.SetFilename("plan");
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, 0x3000), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, 0x3000, &id), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, 0x3000), KIT_OK);
    return id;
  }
};

TEST_F(PlanPages, EachPlanOverItsOwnMonthsAndUnreadablePlansSkipped) {
  const int32_t a = AddPlan(CPIMTime(2026, 1, 10, 0, 0, 0), CPIMTime(2026, 3, 5, 0, 0, 0));
  const int32_t b = AddPlan(CPIMTime(2026, 6, 1, 0, 0, 0), CPIMTime(2026, 6, 20, 0, 0, 0));
  RecordingPrint r({9}, &m_obj, m_db);
  const CSelectTips plans{static_cast<uint32_t>(a), 999999, static_cast<uint32_t>(b)};
  ASSERT_EQ(r.print.PrintPlanList(&plans, 1), 0);
  const auto& pages = r.Layout(CKRVSPrint::Layout::Plan).pages;
  std::vector<std::pair<int32_t, int>> seen;
  for (const auto& p : pages) {
    EXPECT_EQ(p.kind, 20);
    seen.push_back({p.id, p.from.GetMonth()});
  }
  // A month is added while the page's date is before the plan's end: plan a
  // gives 10 January, 10 February and 10 March; plan b 1 June and 1 July.
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int>>{{a, 1}, {a, 2}, {a, 3}, {b, 6}, {b, 7}}));
  EXPECT_EQ(r.log.pages, 5);
  EXPECT_TRUE(r.Layout(CKRVSPrint::Layout::Plan).loads.empty());
}

}  // namespace
