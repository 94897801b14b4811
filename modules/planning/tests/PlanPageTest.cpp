// The plan page's rows on a real database: how many rows a height holds,
// which display rows they show, and what secret mode and the detail view
// leave out.
#include "PIMPlanPage.h"
#include "PIMPlanData.h"
#include "PIMPlanner.h"
#include "PlanerData.h"
#include "ULDAEngine.h"
#include "WindowRange.h"
#include "PlanningTestDb.h"
#include "WaitFor.h"

#include <gmock/gmock.h>

namespace planningtest {
namespace {

class PlanPage : public PlanningDb {
 protected:
  // A page of the all-plans view (or the detail view of folder) over May 2026.
  std::unique_ptr<CPIMPlanPage> Make(int height, int secretMode, int view = 1, int32_t folder = 0) {
    auto page = std::make_unique<CPIMPlanPage>(nullptr, m_db, &m_obj, nullptr, view, folder, 32, secretMode, 3,
                                               &m_parent);
    EXPECT_TRUE(page->Create());
    page->resize(400, height);
    page->SetRange({0x10001, 20, 0, D(2026, 5, 1), D(2026, 5, 20), view}, 32);
    page->Reload(view, folder, m_db);
    // The plans and their milestones come between events.
    EXPECT_TRUE(korvtest::WaitFor([&] { return !page->ReadingPlans() && !page->MilestonesDue(); }));
    return page;
  }
  static std::vector<int32_t> Ids(CPIMPlanner* row) {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < row->Row().ItemCount(); ++i) ids.push_back(row->Row().Item(i).id);
    return ids;
  }
  void MakeSecret(int32_t id) {
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PLAN, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetSecret(1));
    CFukuroScope lock(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PLAN, &same), KIT_OK);
  }

  QWidget m_parent;
};

TEST_F(PlanPage, RowsFillByDisplayRowAndSecretMode) {
  int32_t f0 = 0, f1 = 0, f3 = 0, f4 = 0, fs = 0;
  const int32_t row0 = PutPlan(D(2026, 5, 3), D(2026, 5, 9), 0, &f0);
  const int32_t mile = PutMilestone(f0, D(2026, 5, 5));
  const int32_t row1 = PutPlan(D(2026, 5, 4), D(2026, 5, 8), 1, &f1);
  const int32_t row3 = PutPlan(D(2026, 5, 2), D(2026, 5, 6), 3, &f3);
  const int32_t row4 = PutPlan(D(2026, 5, 2), D(2026, 5, 6), 4, &f4);
  const int32_t secret = PutPlan(D(2026, 5, 10), D(2026, 5, 12), 0, &fs);
  MakeSecret(secret);
  {
    SCOPED_TRACE("95 pixels hold two whole rows");
    auto page = Make(95, 1);
    ASSERT_EQ(page->Rows().size(), 2u);
    EXPECT_THAT(Ids(page->Rows()[0]), ::testing::ElementsAre(row0, mile));
    EXPECT_THAT(Ids(page->Rows()[1]), ::testing::ElementsAre(row1));
    // Scrolled to row 3: the rows show display rows 3 and 4.
    page->SetRows(3, 32);
    EXPECT_EQ(page->Rows()[0]->Row().DisplayRow(), 3);
    EXPECT_THAT(Ids(page->Rows()[0]), ::testing::ElementsAre(row3));
    EXPECT_THAT(Ids(page->Rows()[1]), ::testing::ElementsAre(row4));
  }
  {
    SCOPED_TRACE("outside secret mode the secret plan shares row 0");
    auto page = Make(64, 0);
    EXPECT_THAT(Ids(page->Rows()[0]), ::testing::UnorderedElementsAre(row0, mile, secret));
  }
}

TEST_F(PlanPage, TheDetailViewShowsOnePlanAndItsDetailPlansWithinItsDates) {
  int32_t folder = 0;
  const int32_t plan = PutPlan(D(2026, 5, 3), D(2026, 5, 15), 0, &folder);
  const int32_t first = PutDetail(folder, D(2026, 5, 4), D(2026, 5, 6), 0);
  const int32_t second = PutDetail(folder, D(2026, 5, 8), D(2026, 5, 9), 1);
  auto page = Make(4 * 32, 0, 2, folder);
  ASSERT_EQ(page->Rows().size(), 4u);
  EXPECT_THAT(Ids(page->Rows()[0]), ::testing::ElementsAre(plan));
  EXPECT_THAT(Ids(page->Rows()[1]), ::testing::ElementsAre(first));
  EXPECT_THAT(Ids(page->Rows()[2]), ::testing::ElementsAre(second));
  EXPECT_EQ(L(page->Lower()), 20260503);
  EXPECT_EQ(L(page->Upper()), 20260515);

  SCOPED_TRACE("a hidden plan hides its detail plans and takes no drop");
  MakeSecret(plan);
  auto hidden = Make(4 * 32, 1, 2, folder);
  EXPECT_TRUE(Ids(hidden->Rows()[0]).empty());
  EXPECT_TRUE(Ids(hidden->Rows()[1]).empty());
  EXPECT_TRUE(hidden->Rows()[1]->Row().Lower() > hidden->Rows()[1]->Row().Upper());

  SCOPED_TRACE("a plan gone: the bounds are inverted");
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.RemoveTip(m_db, FUKURO_PLAN, CSelectTips{static_cast<uint32_t>(plan)}), KIT_OK);
  auto gone = Make(4 * 32, 0, 2, folder);
  EXPECT_TRUE(gone->Lower() > gone->Upper());
}

// The detail view of a plan outside the months the rows keep asks whether that one plan is still there of its
// own folder: it used to read every plan of 1901 to 2099 into the rows (the whole plan folder) for it.
TEST_F(PlanPage, ADetailViewedPlanOutsideTheMonthsHeldIsLookedUpAlone) {
  constexpr int kPlans = 4000;
  ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, kPlans, 2020, 1, 12));
  int32_t folder = 0;
  PutPlan(D(2031, 3, 1), D(2031, 3, 20), 0, &folder);
  auto page = Make(4 * 32, 0, 2, folder);
  const uint64_t before = CULDAEngine::MembersLooked();
  page->SetPlanView(2, folder);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, 100u);
  EXPECT_FALSE(page->Lower() > page->Upper());
  EXPECT_EQ(L(page->Plans().GetWindowStart()), L(windowrange::MonthStart(page->DataFrom())));

  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int32_t plan = 0;
  ASSERT_EQ(planer::FindPlanOfFolder(other, m_db, folder, &plan), KIT_OK);
  ASSERT_EQ(other.RemoveTip(m_db, FUKURO_PLAN, CSelectTips{static_cast<uint32_t>(plan)}), KIT_OK);
  page->SetPlanView(2, folder);
  EXPECT_TRUE(page->Lower() > page->Upper());
}

}  // namespace
}  // namespace planningtest
