// Plan rows with their milestones, and detail plan rows, against a real
// engine.
#include "OtherPlansChildren.h"
#include "PIMDetailPlanData.h"
#include "PIMPlanData.h"
#include "RecordsTestDb.h"
#include "ULDAEngine.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using namespace rectest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Plans : public RecordsDb {
 protected:
  int32_t PutPlanLike(uint16_t kind, int32_t folder, const std::string& memo, CPIMTime start, CPIMTime end, int row,
                      int32_t planFolder) {
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    EXPECT_TRUE(m_obj.SetDisplayPosition(row));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(planFolder));
    return Filed(planFolder, Write(folder));
  }
  // The record filed in its plan folder when the test made that folder.
  int32_t Filed(int32_t planFolder, int32_t id) {
    if (m_ownFolders.count(planFolder)) List(planFolder, {static_cast<uint32_t>(id)});
    return id;
  }
  // A plan folder of the database, which lists the records put for it from now on, as the writers list a
  // plan's children (the plan numbers used elsewhere name no folder: the plan rows never open them).
  int32_t NewPlanFolder() {
    int32_t folder = 0;
    EXPECT_EQ(m_obj.FukuroCreate(m_db, &folder, "plan", 0), KIT_OK);
    m_ownFolders.insert(folder);
    return folder;
  }
  void List(int32_t planFolder, const CSelectTips& ids) {
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, planFolder), KIT_OK);
    EXPECT_EQ(m_obj.PutTipToFukuro(m_db, planFolder, ids), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, planFolder), KIT_OK);
  }
  std::set<int32_t> m_ownFolders;
  int32_t PutPlan(const std::string& memo, CPIMTime start, CPIMTime end, int row, int32_t planFolder) {
    return PutPlanLike(TIPFLAG_PLAN, FUKURO_PLAN, memo, start, end, row, planFolder);
  }
  int32_t PutDetail(const std::string& memo, CPIMTime start, CPIMTime end, int row, int32_t planFolder) {
    return PutPlanLike(TIPFLAG_DETAILPLAN, FUKURO_DETAILPLAN, memo, start, end, row, planFolder);
  }
  int32_t PutMilestone(const std::string& memo, CPIMTime day, int32_t planFolder) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_MILESTONE));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    EXPECT_TRUE(m_obj.SetLimitDay(day));
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(planFolder));
    return Filed(planFolder, Write(FUKURO_MILESTONE));
  }
};

std::vector<int32_t> RowPlans(CPIMPlanData& plans, std::vector<std::vector<int32_t>>* miles = nullptr) {
  std::vector<int32_t> ids;
  CPIMPlanData::T_planData* p = nullptr;
  while (plans.GetData(&p)) {
    ids.push_back(p->tipID);
    if (!miles) continue;
    miles->emplace_back();
    CPIMPlanData::T_mileData* m = nullptr;
    while (plans.GetMilstonData(&m)) miles->back().push_back(m->tipID);
  }
  return ids;
}

TEST_F(Plans, RowsByDisplayPositionEachWithItsMilestones) {
  const int32_t longer = PutPlan("longer", T(2026, 3, 1), T(2026, 6, 30), 2, 0x100101);
  const int32_t shorter = PutPlan("shorter", T(2026, 3, 1), T(2026, 4, 30), 2, 0x100102);
  const int32_t row0 = PutPlan("row 0", T(2026, 5, 1), T(2026, 5, 31), 0, 0x100103);
  PutPlan("row 10", T(2026, 5, 1), T(2026, 5, 31), 10, 0x100104);
  const int32_t m1 = PutMilestone("m1", T(2026, 3, 15), 0x100101);
  const int32_t m2 = PutMilestone("m2", T(2026, 4, 15), 0x100101);
  const int32_t m3 = PutMilestone("m3", T(2026, 4, 1), 0x100102);

  CPIMPlanData plans;
  EXPECT_EQ(plans.Create(nullptr, nullptr), 0);
  ASSERT_EQ(plans.Create(&m_obj, nullptr), 1);
  ASSERT_EQ(plans.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_THAT(RowPlans(plans), IsEmpty());  // no row chosen yet
  for (int r = 3; r < 10; ++r) EXPECT_THAT(plans.Row(r), IsEmpty());

  std::vector<std::vector<int32_t>> miles;
  plans.SearchCondition(2, T(2026, 1, 1), T(2026, 12, 31));
  EXPECT_THAT(RowPlans(plans, &miles), ElementsAre(shorter, longer));
  EXPECT_THAT(miles, ElementsAre(ElementsAre(m3), ElementsAre(m1, m2)));
  plans.SearchCondition(0, T(2026, 1, 1), T(2026, 12, 31));
  EXPECT_THAT(RowPlans(plans), ElementsAre(row0));
  plans.SearchCondition(10, T(2020, 1, 1), T(2020, 12, 31));  // changes nothing
  EXPECT_EQ(plans.GetWindowStart(), T(2026, 1, 1));
  EXPECT_EQ(plans.SearchData(0x1FFFFF), -1);
  EXPECT_EQ(plans.SearchData(0x100101), 1);

  // A plan moved from row 2 to row 5 takes its milestones along; one moved
  // to row 12 stays where it was; a new milestone of a listed plan joins it
  // once; one of an unlisted plan is ignored.
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PLAN, longer), KIT_OK);
  ASSERT_TRUE(m_obj.SetDisplayPosition(5));
  Write(FUKURO_PLAN);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PLAN, shorter), KIT_OK);
  ASSERT_TRUE(m_obj.SetDisplayPosition(12));
  Write(FUKURO_PLAN);
  const int32_t m4 = PutMilestone("m4", T(2026, 4, 20), 0x100102);
  const int32_t stray = PutMilestone("stray", T(2026, 4, 20), 0x1FFFFF);
  std::vector<CChkItem> changed{{m_db, FUKURO_PLAN, longer}, {m_db, FUKURO_PLAN, shorter}};
  std::vector<CChkItem> added{{m_db, FUKURO_MILESTONE, m4}, {m_db, FUKURO_MILESTONE, m4},
                              {m_db, FUKURO_MILESTONE, stray}};
  CTipIDList c = ListOf(changed), a = ListOf(added);
  EXPECT_EQ(plans.UpDate(&c), 0);
  EXPECT_EQ(plans.Insert(&a), 0);
  miles.clear();
  plans.SearchCondition(5, T(2026, 1, 1), T(2026, 12, 31));
  EXPECT_THAT(RowPlans(plans, &miles), ElementsAre(longer));
  EXPECT_THAT(miles, ElementsAre(ElementsAre(m1, m2)));
  miles.clear();
  plans.SearchCondition(2, T(2026, 1, 1), T(2026, 12, 31));
  EXPECT_THAT(RowPlans(plans, &miles), ElementsAre(shorter));
  EXPECT_THAT(miles, ElementsAre(ElementsAre(m3, m4)));

  std::vector<CChkItem> gone{{m_db, FUKURO_MILESTONE, m3}, {m_db, FUKURO_PLAN, longer}};
  CTipIDList g = ListOf(gone);
  EXPECT_EQ(plans.Delete(&g), 0);
  EXPECT_THAT(plans.Row(5), IsEmpty());
  miles.clear();
  plans.SearchCondition(2, T(2026, 1, 1), T(2026, 12, 31));
  RowPlans(plans, &miles);
  EXPECT_THAT(miles, ElementsAre(ElementsAre(m4)));
}

TEST_F(Plans, TheWindowGrowsByTheMonthsThatComeIn) {
  // Made out of start order: the plan folder keeps the order of making.
  const int32_t after = PutPlan("after", T(2027, 6, 1), T(2027, 6, 30), 1, 0x100203);
  const int32_t inside = PutPlan("inside", T(2026, 5, 1), T(2026, 5, 31), 1, 0x100201);
  const int32_t before = PutPlan("before", T(2025, 6, 1), T(2025, 6, 30), 1, 0x100202);
  CPIMPlanData plans;
  plans.Create(&m_obj, nullptr);
  ASSERT_EQ(plans.DataInit(m_db, T(2026, 7, 15)), 1);
  EXPECT_EQ(plans.Row(1).size(), 1u);
  plans.SearchCondition(1, T(2025, 6, 10), T(2027, 6, 10));
  EXPECT_THAT(RowPlans(plans), ElementsAre(before, inside, after));
  plans.SearchCondition(1, T(2026, 5, 1), T(2026, 5, 1));
  EXPECT_THAT(RowPlans(plans), ElementsAre(inside));
  EXPECT_EQ(plans.Row(1).size(), 1u);  // the window shrank to that month
}

// A read at once (DataInit, where no load between events can begin) and a widening of the window
// (SearchCondition) over many plans of one row, made out of start order: each looks at a plan held a few
// times, counted where the rows hold them; a scan of the row for each plan read, or an insert of each in its
// place, looked at hundreds each.
TEST_F(Plans, AReadAtOnceAndAWideningPutManyPlansOfOneRowInOnce) {
  constexpr int kEach = 300;
  {
    CFukuroScope batch(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
    for (int i = 0; i < kEach; ++i) {
      // In the months of the window, and in the months before it that the widening brings.
      const CPIMTime inside = T(2026, 3, 1).CalculateDate((i * 37) % 120);
      PutPlan("inside", inside, inside.CalculateDate(20), 0, 0x100600 + i);
      const CPIMTime before = T(2025, 1, 1).CalculateDate((i * 37) % 240);
      PutPlan("before", before, before.CalculateDate(20), 0, 0x100600 + kEach + i);
    }
  }
  CPIMPlanData plans;
  plans.Create(&m_obj, nullptr);
  size_t looked = plans.EntryLooks();
  ASSERT_EQ(plans.DataInit(m_db, T(2026, 7, 15)), 1);
  ASSERT_EQ(plans.Row(0).size(), static_cast<size_t>(kEach));
  EXPECT_LE(plans.EntryLooks() - looked, 4u * kEach) << "each plan read was put in its row on its own";

  looked = plans.EntryLooks();
  plans.SearchCondition(0, T(2025, 1, 1), T(2027, 2, 10));
  const auto& row = plans.Row(0);
  ASSERT_EQ(row.size(), static_cast<size_t>(2 * kEach));
  EXPECT_LE(plans.EntryLooks() - looked, 8u * row.size()) << "each plan read was looked for or put in its row";
  for (size_t i = 1; i < row.size(); ++i)
    EXPECT_FALSE(row[i]->start < row[i - 1]->start ||
                 (row[i]->start == row[i - 1]->start && row[i]->end < row[i - 1]->end))
        << i;
}

TEST_F(Plans, OneMilestoneReadServesALoadAndItsWidening) {
  // Only "inside" is in the fifteen months of the load: the plans the
  // widening brings in take their milestones from the load's read too.
  const int32_t inside = PutPlan("inside", T(2026, 5, 1), T(2026, 5, 31), 1, 0x100301);
  const int32_t before = PutPlan("before", T(2025, 6, 1), T(2025, 6, 30), 1, 0x100302);
  const int32_t after = PutPlan("after", T(2027, 6, 1), T(2027, 6, 30), 1, 0x100303);
  const int32_t mi = PutMilestone("mi", T(2026, 5, 10), 0x100301);
  const int32_t mb = PutMilestone("mb", T(2025, 6, 10), 0x100302);
  const int32_t ma1 = PutMilestone("ma1", T(2027, 6, 10), 0x100303);
  const int32_t ma2 = PutMilestone("ma2", T(2027, 6, 20), 0x100303);
  CPIMPlanData plans;
  plans.Create(&m_obj, nullptr);
  std::vector<std::vector<int32_t>> miles;
  {
    CPIMPlanData::CBulkMilestones load(plans);
    ASSERT_EQ(plans.DataInit(m_db, T(2026, 7, 15)), 1);
    ASSERT_EQ(plans.Row(1).size(), 1u);
    CPIMPlanData::CBulkMilestones inner(plans);  // leaves the load's read in use
    plans.SearchCondition(1, T(2025, 6, 10), T(2027, 6, 10));
    EXPECT_THAT(RowPlans(plans, &miles), ElementsAre(before, inside, after));
    EXPECT_THAT(miles, ElementsAre(ElementsAre(mb), ElementsAre(mi), ElementsAre(ma1, ma2)));
  }
  // The read ends with its scope: the next load sees what was written since.
  const int32_t mb2 = PutMilestone("mb2", T(2025, 6, 20), 0x100302);
  CPIMPlanData::CBulkMilestones again(plans);
  ASSERT_EQ(plans.DataInit(m_db, T(2026, 7, 15)), 1);
  plans.SearchCondition(1, T(2025, 6, 10), T(2027, 6, 10));
  miles.clear();
  EXPECT_THAT(RowPlans(plans, &miles), ElementsAre(before, inside, after));
  EXPECT_THAT(miles, ElementsAre(ElementsAre(mb, mb2), ElementsAre(mi), ElementsAre(ma1, ma2)));
}

// The plans at once, their milestones by a walk between events: a plan the window widens to meanwhile gets
// them too, and a change list while it walks (a milestone added) starts it again, so that each plan ends
// with what is stored, in the stored order.
TEST_F(Plans, MilestonesWalkedBetweenEventsEndWithEveryPlanHoldingItsOwn) {
  const int32_t inside = PutPlan("inside", T(2026, 5, 1), T(2026, 5, 31), 1, 0x100401);
  const int32_t before = PutPlan("before", T(2025, 6, 1), T(2025, 6, 30), 1, 0x100402);
  const int32_t mi1 = PutMilestone("mi1", T(2026, 5, 10), 0x100401);
  const int32_t mb = PutMilestone("mb", T(2025, 6, 10), 0x100402);
  const int32_t mi2 = PutMilestone("mi2", T(2026, 5, 20), 0x100401);
  CPIMPlanData plans;
  plans.Create(&m_obj, nullptr);
  ASSERT_TRUE(plans.DeferMilestones(m_db));
  ASSERT_EQ(plans.DataInit(m_db, T(2026, 7, 15)), 1);
  std::vector<std::vector<int32_t>> miles;
  plans.SearchCondition(1, T(2025, 6, 10), T(2026, 7, 15));
  EXPECT_THAT(RowPlans(plans, &miles), ElementsAre(before, inside));
  EXPECT_THAT(miles, ElementsAre(IsEmpty(), IsEmpty()));  // not read yet
  ASSERT_EQ(plans.ReadMilestonesOn(0), 1);                // one record a turn
  const int32_t mb2 = PutMilestone("mb2", T(2025, 6, 20), 0x100402);
  std::vector<CChkItem> added{{m_db, FUKURO_MILESTONE, mb2}};
  CTipIDList list = ListOf(added);
  plans.Insert(&list);
  int turns = 0;
  while (plans.ReadMilestonesOn(0) == 1) ASSERT_LT(++turns, 100);
  EXPECT_FALSE(plans.MilestonesDue());
  plans.SearchCondition(1, T(2025, 6, 10), T(2026, 7, 15));
  miles.clear();
  EXPECT_THAT(RowPlans(plans, &miles), ElementsAre(before, inside));
  EXPECT_THAT(miles, ElementsAre(ElementsAre(mb, mb2), ElementsAre(mi1, mi2)));
}

// A delete of many plans, milestones and detail plans takes them out in one
// pass over what is held, keeping the rest in their rows and order.
TEST_F(Plans, ADeleteOfManyGoesInOnePassOverTheRows) {
  constexpr int kPlans = 600;
  std::vector<int32_t> plans, miles, details;
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_PLAN), KIT_OK);
  for (int i = 0; i < kPlans; ++i) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_PLAN));
    ASSERT_TRUE(m_obj.SetMemo("plan"));
    ASSERT_TRUE(m_obj.SetStartTime(T(2026, 3, 1 + i % 28), 1));
    ASSERT_TRUE(m_obj.SetEndTime(T(2026, 6, 30), 1));
    ASSERT_TRUE(m_obj.SetDisplayPosition(i % 10));
    ASSERT_TRUE(m_obj.SetParentPlanFukuro(0x100000 + i));
    int32_t id = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PLAN, &id), KIT_OK);
    plans.push_back(id);
  }
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_PLAN), KIT_OK);
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MILESTONE), KIT_OK);
  for (int i = 0; i < 2 * kPlans; ++i) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MILESTONE));
    ASSERT_TRUE(m_obj.SetMemo("milestone"));
    ASSERT_TRUE(m_obj.SetLimitDay(T(2026, 4, 1 + i % 28)));
    ASSERT_TRUE(m_obj.SetParentPlanFukuro(0x100000 + i / 2));
    int32_t id = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MILESTONE, &id), KIT_OK);
    miles.push_back(id);
  }
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_MILESTONE), KIT_OK);
  const int32_t detailFolder = NewPlanFolder();
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DETAILPLAN), KIT_OK);
  for (int i = 0; i < kPlans; ++i) {
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DETAILPLAN));
    ASSERT_TRUE(m_obj.SetMemo("detail"));
    ASSERT_TRUE(m_obj.SetStartTime(T(2026, 3, 1 + i % 28), 1));
    ASSERT_TRUE(m_obj.SetEndTime(T(2026, 3, 30), 1));
    ASSERT_TRUE(m_obj.SetDisplayPosition(i % 10));
    ASSERT_TRUE(m_obj.SetParentPlanFukuro(detailFolder));
    int32_t id = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DETAILPLAN, &id), KIT_OK);
    details.push_back(id);
  }
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_DETAILPLAN), KIT_OK);
  CSelectTips listed;
  for (int32_t id : details) listed.Add(static_cast<uint32_t>(id));
  List(detailFolder, listed);

  CPIMPlanData held;
  ASSERT_EQ(held.Create(&m_obj, nullptr), 1);
  ASSERT_EQ(held.DataInit(m_db, T(2026, 7, 15)), 1);
  CPIMDetailPlanData heldDetails;
  ASSERT_EQ(heldDetails.Create(m_db, &m_obj), 1);
  ASSERT_EQ(heldDetails.DataInit(detailFolder), 1);
  auto rowsOf = [](const auto& data, auto idsOf) {
    std::vector<std::vector<int32_t>> rows;
    for (int r = 0; r < 10; ++r) {
      rows.emplace_back();
      for (const auto& e : data.Row(r)) idsOf(*e, rows.back());
    }
    return rows;
  };
  auto planIds = [](const CPIMPlanData::T_planData& p, std::vector<int32_t>& out) {
    out.push_back(p.tipID);
    for (const auto& m : p.milestones) out.push_back(-m->tipID);
  };
  auto detailIds = [](const CPIMDetailPlanData::T_detailPlanData& d, std::vector<int32_t>& out) {
    out.push_back(d.tipID);
  };
  std::vector<std::vector<int32_t>> plansLeft = rowsOf(held, planIds), detailsLeft = rowsOf(heldDetails, detailIds);

  // Every third plan with its milestones, and every other milestone and
  // detail plan.
  std::vector<CChkItem> items;
  std::set<int32_t> gone;
  for (size_t i = 0; i < miles.size(); i += 2) {
    items.emplace_back(m_db, FUKURO_MILESTONE, miles[i]);
    gone.insert(-miles[i]);
  }
  for (size_t i = 0; i < details.size(); i += 2) {
    items.emplace_back(m_db, FUKURO_DETAILPLAN, details[i]);
    gone.insert(details[i]);
  }
  for (size_t i = 6; i < plans.size(); i += 3) {
    items.emplace_back(m_db, FUKURO_PLAN, plans[i]);
    gone.insert(plans[i]);
  }
  items.emplace_back(m_db, FUKURO_PLAN, plans[3]);
  gone.insert(plans[3]);
  CTipIDList list = ListOf(items);
  const size_t planLooks = held.EntryLooks(), detailLooks = heldDetails.EntryLooks();
  EXPECT_EQ(held.Delete(&list), 0);
  EXPECT_EQ(heldDetails.Delete(&list), 0);
  const size_t plansLooked = held.EntryLooks() - planLooks, detailsLooked = heldDetails.EntryLooks() - detailLooks;
  for (auto* rows : {&plansLeft, &detailsLeft})
    for (auto& r : *rows) {
      // A plan that goes takes its milestones out of the rows with it.
      std::vector<int32_t> kept;
      bool planGone = false;
      for (int32_t id : r) {
        if (id > 0) planGone = gone.count(id) != 0;
        if (!planGone && gone.count(id) == 0) kept.push_back(id);
      }
      r = kept;
    }
  EXPECT_EQ(rowsOf(held, planIds), plansLeft);
  EXPECT_EQ(rowsOf(heldDetails, detailIds), detailsLeft);
  // Each plan and detail plan held looked at a few times (its milestones taken out, its id read, moved when
  // it stays), not once per record listed: counted where the rows hold them, however the removal walks.
  EXPECT_LE(plansLooked, 6 * plans.size());
  EXPECT_LE(detailsLooked, 2 * details.size());
}

// A change list of many plans, milestones and detail plans finds them in one
// pass over what is held, moves the plans that change rows in one merge a
// row, and reads the milestone folder once: doubling the list about doubles
// its work.
TEST_F(Plans, AChangeListOfManyCostsInProportionToIt) {
  int made = 0;
  // In a database of its own: n plans in row 0 with two milestones each and
  // n detail plans of one plan in row 0; every plan and detail plan then
  // moved to row 1 and every milestone renamed; then n plans more, in row 2,
  // with their milestones. The work of the three change lists.
  auto changeWork = [&](int n) -> size_t {
    std::string name = "plans" + std::to_string(made++);
    int32_t db = 0;
    EXPECT_EQ(m_obj.Create(name, &db), KIT_OK);
    auto put = [&](int32_t folder, uint16_t kind, int i, int row, int32_t planFolder) {
      EXPECT_TRUE(m_obj.SetTipFlag(kind));
      EXPECT_TRUE(m_obj.SetMemo(kind == TIPFLAG_MILESTONE ? "milestone" : "plan"));
      if (kind == TIPFLAG_MILESTONE) {
        EXPECT_TRUE(m_obj.SetLimitDay(T(2026, 4, 1 + i % 28)));
      } else {
        EXPECT_TRUE(m_obj.SetStartTime(T(2026, 3, 1 + i % 28), 1));
        EXPECT_TRUE(m_obj.SetEndTime(T(2026, 6, 1 + i % 7), 1));
        EXPECT_TRUE(m_obj.SetDisplayPosition(row));
      }
      EXPECT_TRUE(m_obj.SetParentPlanFukuro(planFolder));
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(db, folder, &id), KIT_OK);
      return id;
    };
    std::vector<CChkItem> planItems, detailItems, addedItems;
    auto putPlans = [&](int first, int row, std::vector<CChkItem>& items) {
      EXPECT_EQ(m_obj.FukuroLockOpen(db, FUKURO_PLAN), KIT_OK);
      for (int i = first; i < first + n; ++i)
        items.emplace_back(db, FUKURO_PLAN, put(FUKURO_PLAN, TIPFLAG_PLAN, i, row, 0x100000 + i));
      EXPECT_EQ(m_obj.FukuroClose(db, FUKURO_PLAN), KIT_OK);
      EXPECT_EQ(m_obj.FukuroLockOpen(db, FUKURO_MILESTONE), KIT_OK);
      for (int i = first; i < first + n; ++i)
        for (int k = 0; k < 2; ++k)
          items.emplace_back(db, FUKURO_MILESTONE, put(FUKURO_MILESTONE, TIPFLAG_MILESTONE, i, 0, 0x100000 + i));
      EXPECT_EQ(m_obj.FukuroClose(db, FUKURO_MILESTONE), KIT_OK);
    };
    putPlans(0, 0, planItems);
    int32_t detailFolder = 0;
    EXPECT_EQ(m_obj.FukuroCreate(db, &detailFolder, "plan", 0), KIT_OK);
    EXPECT_EQ(m_obj.FukuroLockOpen(db, FUKURO_DETAILPLAN), KIT_OK);
    for (int i = 0; i < n; ++i)
      detailItems.emplace_back(db, FUKURO_DETAILPLAN, put(FUKURO_DETAILPLAN, TIPFLAG_DETAILPLAN, i, 0, detailFolder));
    EXPECT_EQ(m_obj.FukuroClose(db, FUKURO_DETAILPLAN), KIT_OK);
    CSelectTips listed;
    for (const CChkItem& item : detailItems) listed.Add(static_cast<uint32_t>(item.m_tipId));
    EXPECT_EQ(m_obj.FukuroLockOpen(db, detailFolder), KIT_OK);
    EXPECT_EQ(m_obj.PutTipToFukuro(db, detailFolder, listed), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(db, detailFolder), KIT_OK);

    CPIMPlanData plans;
    EXPECT_EQ(plans.Create(&m_obj, nullptr), 1);
    EXPECT_EQ(plans.DataInit(db, T(2026, 7, 15)), 1);
    CPIMDetailPlanData details;
    EXPECT_EQ(details.Create(db, &m_obj), 1);
    EXPECT_EQ(details.DataInit(detailFolder), 1);

    for (const auto& [items, folder] : {std::pair(&planItems, FUKURO_PLAN), std::pair(&detailItems, FUKURO_DETAILPLAN)}) {
      EXPECT_EQ(m_obj.FukuroLockOpen(db, folder), KIT_OK);
      EXPECT_EQ(m_obj.FukuroLockOpen(db, FUKURO_MILESTONE), KIT_OK);
      for (const CChkItem& item : *items) {
        int32_t id = item.m_tipId;
        EXPECT_EQ(m_obj.GetTip(db, item.m_folderId, id), KIT_OK);
        if (item.m_folderId == FUKURO_MILESTONE) {
          EXPECT_TRUE(m_obj.SetMemo("renamed"));
        } else {
          EXPECT_TRUE(m_obj.SetDisplayPosition(1));
        }
        EXPECT_EQ(m_obj.PutTip(db, item.m_folderId, &id), KIT_OK);
      }
      EXPECT_EQ(m_obj.FukuroClose(db, FUKURO_MILESTONE), KIT_OK);
      EXPECT_EQ(m_obj.FukuroClose(db, folder), KIT_OK);
    }
    // The looks at what is held, counted where the rows hold it, and the milestone records read.
    auto held = [&] { return plans.EntryLooks() + plans.MilestonesRead() + details.EntryLooks(); };
    size_t before = held();
    CTipIDList changed = ListOf(planItems), changedDetails = ListOf(detailItems);
    EXPECT_EQ(plans.UpDate(&changed), 0);
    EXPECT_EQ(details.UpDate(&changedDetails), 0);
    size_t work = held() - before;
    EXPECT_THAT(plans.Row(0), IsEmpty());
    EXPECT_EQ(plans.Row(1).size(), static_cast<size_t>(n));
    for (const auto& p : plans.Row(1)) {
      EXPECT_EQ(p->milestones.size(), 2u);
      for (const auto& m : p->milestones) EXPECT_EQ(m->memo, "renamed");
    }
    EXPECT_TRUE(std::is_sorted(plans.Row(1).begin(), plans.Row(1).end(), [](const auto& a, const auto& b) {
      return a->start < b->start || (a->start == b->start && a->end < b->end);
    }));
    EXPECT_THAT(details.Row(0), IsEmpty());
    EXPECT_EQ(details.Row(1).size(), static_cast<size_t>(n));

    putPlans(n, 2, addedItems);
    before = held();
    CTipIDList added = ListOf(addedItems);
    EXPECT_EQ(plans.Insert(&added), 0);
    work += held() - before;
    EXPECT_EQ(plans.Row(2).size(), static_cast<size_t>(n));
    for (const auto& p : plans.Row(2)) EXPECT_EQ(p->milestones.size(), 2u);  // each once
    return work;
  };
  const size_t single = changeWork(150);
  const size_t twice = changeWork(300);
  ASSERT_GT(single, 0u);
  EXPECT_LT(twice, 3 * single) << "doubling the list more than doubled the work: " << single << " then " << twice;
}

TEST_F(Plans, DetailPlansOfOnePlanInTheirRows) {
  const int32_t own = NewPlanFolder(), other = NewPlanFolder(), empty = NewPlanFolder();
  const int32_t a = PutDetail("A", T(2026, 3, 1), T(2026, 3, 10), 1, own);
  const int32_t b = PutDetail("B", T(2026, 5, 1), T(2026, 5, 10), 1, own);
  const int32_t c = PutDetail("C", T(2026, 3, 5), T(2026, 3, 20), 1, own);
  const int32_t moving = PutDetail("moving", T(2026, 3, 5), T(2026, 3, 20), 3, own);
  const int32_t stranger = PutDetail("other plan", T(2026, 3, 5), T(2026, 3, 20), 1, other);
  List(own, {static_cast<uint32_t>(stranger)});  // filed here by hand: not the plan's own
  PutDetail("row 10", T(2026, 3, 5), T(2026, 3, 20), 10, own);

  CPIMDetailPlanData details;
  ASSERT_EQ(details.Create(m_db, &m_obj), 1);
  EXPECT_EQ(details.DataInit(0), 0);
  ASSERT_EQ(details.DataInit(empty), 1);
  for (int r = 0; r < 10; ++r) EXPECT_THAT(details.Row(r), IsEmpty());
  EXPECT_EQ(details.DataInit(0x7FFF0000), 0) << "a plan folder that cannot be opened is no empty plan";
  ASSERT_EQ(details.DataInit(own), 1);
  details.SearchCondition(1, T(2026, 3, 1), T(2026, 3, 31));
  CPIMDetailPlanData::T_detailPlanData* d = nullptr;
  EXPECT_EQ(details.GetData(&d), 1);
  EXPECT_EQ(d->tipID, a);
  EXPECT_EQ(details.GetData(&d), 0);
  EXPECT_EQ(d->tipID, b);
  EXPECT_EQ(details.GetData(&d), 1);
  EXPECT_EQ(d->tipID, c);
  EXPECT_EQ(details.GetData(&d), 0);

  // Moved from row 3 to row 1: appended there.
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DETAILPLAN, moving), KIT_OK);
  ASSERT_TRUE(m_obj.SetDisplayPosition(1));
  Write(FUKURO_DETAILPLAN);
  const int32_t foreign = PutDetail("foreign", T(2026, 3, 5), T(2026, 3, 20), 1, other);
  std::vector<CChkItem> changed{{m_db, FUKURO_DETAILPLAN, moving}};
  std::vector<CChkItem> added{{m_db, FUKURO_DETAILPLAN, foreign}};
  CTipIDList ch = ListOf(changed), ad = ListOf(added);
  details.UpDate(&ch);
  details.Insert(&ad);
  ASSERT_EQ(details.Row(1).size(), 4u);
  EXPECT_EQ(details.Row(1).back()->tipID, moving);
  EXPECT_THAT(details.Row(3), IsEmpty());

  // Added with a row no window has: held nowhere, as the read leaves it.
  std::vector<CChkItem> outOfRows{{m_db, FUKURO_DETAILPLAN, PutDetail("row 10", T(2026, 3, 5), T(2026, 3, 20), 10, own)}};
  CTipIDList out = ListOf(outOfRows);
  auto heldInRows = [&] {
    size_t held = 0;
    for (int r = 0; r < 10; ++r) held += details.Row(r).size();
    return held;
  };
  const size_t before = heldInRows();
  details.Insert(&out);
  EXPECT_EQ(heldInRows(), before);
}

// One plan's milestones and detail plans come from its own folder: among the children of 4,000 other plans
// the read looks at the few records its folder lists, and gives what the kind's folder holds for it, in
// that order (a child filed there that names another plan is not its own).
TEST_F(Plans, OnePlansChildrenAreReadFromItsOwnFolderAlone) {
  constexpr int kCrowd = 4000;
  const int32_t own = NewPlanFolder();
  PutPlan("the plan", T(2026, 3, 1), T(2026, 6, 30), 0, own);
  std::vector<int32_t> miles, details;
  miles.push_back(PutMilestone("first", T(2026, 3, 20), own));
  ASSERT_NO_FATAL_FAILURE(korvtest::PutOtherPlansChildren(m_obj, m_db, TIPFLAG_MILESTONE, kCrowd, own + 1, T(2026, 4, 1)));
  miles.push_back(PutMilestone("second", T(2026, 3, 10), own));
  details.push_back(PutDetail("row 2", T(2026, 3, 1), T(2026, 3, 9), 2, own));
  ASSERT_NO_FATAL_FAILURE(korvtest::PutOtherPlansChildren(m_obj, m_db, TIPFLAG_DETAILPLAN, kCrowd, own + 1, T(2026, 4, 1)));
  details.push_back(PutDetail("row 0", T(2026, 4, 1), T(2026, 4, 9), 0, own));
  const int32_t strangeMile = PutMilestone("stranger", T(2026, 3, 12), own + 1);
  const int32_t strangeDetail = PutDetail("stranger", T(2026, 3, 12), T(2026, 3, 14), 2, own + 1);
  List(own, {static_cast<uint32_t>(strangeMile), static_cast<uint32_t>(strangeDetail)});

  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  std::vector<std::unique_ptr<CPIMPlanData::T_mileData>> read;
  uint64_t before = CULDAEngine::MembersLooked();
  CPIMPlanData::ReadMilestonesOf(reader, m_db, own, read);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, 20u);
  std::vector<int32_t> readIds;
  for (const auto& m : read) readIds.push_back(m->tipID);
  EXPECT_EQ(readIds, miles);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1]->memo, "second");
  EXPECT_EQ(read[1]->date, T(2026, 3, 10));

  CPIMDetailPlanData held;
  ASSERT_EQ(held.Create(m_db, &reader), 1);
  before = CULDAEngine::MembersLooked();
  ASSERT_EQ(held.DataInit(own), 1);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, 20u);
  std::vector<int32_t> rows;
  for (int r = 0; r < CPIMDetailPlanData::kRows; ++r)
    for (const auto& d : held.Row(r)) rows.push_back(d->tipID);
  EXPECT_EQ(rows, (std::vector<int32_t>{details[1], details[0]}));
  reader.End();
}

// A window read between events over a plan folder of which most plans end before the window (the folder is
// not kept by start, so the engine's filter passes them all): each turn looks at a few hundred records at
// most, whatever the folder's size; a plan added meanwhile is read too, the load beginning again; once in, the
// rows hold what DataInit and SearchCondition to the same months give, and the milestones come by a walk.
TEST_F(Plans, AWindowReadBetweenEventsLooksAtAFewHundredRecordsATurnAndEndsAsAReadAtOnce) {
  constexpr int kBefore = 20000;
  // More than the engine reads as the candidates of a date filter (a few thousand), so that it walks the
  // folder's order and its filter decides.
  constexpr int kInside = 4500;
  int32_t withMilestone = 0;
  {
    CFukuroScope batch(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
    for (int i = 0; i < kBefore + kInside; ++i) {
      const CPIMTime start = i < kBefore ? T(2020, 1 + i % 12, 1 + i % 28) : T(2026, 1 + i % 12, 1 + i % 28);
      const int32_t id = PutPlan("p", start, start.CalculateDate(i % 5), i % 10, 0x100500 + i);
      if (i == kBefore) withMilestone = id;
    }
    PutPlan("after", T(2027, 3, 1), T(2027, 3, 9), 1, 0x100400);
  }
  PutMilestone("m", T(2026, 1, 1), 0x100500 + kBefore);

  CPIMPlanData atOnce;
  atOnce.Create(&m_obj, nullptr);
  ASSERT_EQ(atOnce.DataInit(m_db, T(2026, 7, 15)), 1);
  atOnce.SearchCondition(0, T(2026, 1, 10), T(2026, 12, 10));

  CPIMPlanData plans;
  plans.Create(&m_obj, nullptr);
  ASSERT_TRUE(plans.DeferMilestones(m_db));  // as a window does: the milestones by a walk
  ASSERT_TRUE(plans.BeginLoad(m_db, T(2026, 1, 10), T(2026, 12, 10)));
  uint64_t last = CULDAEngine::MembersLooked(), longest = 0, all = 0;
  int turns = 0;
  int32_t added = 0;
  while (plans.LoadOn(0) == 1) {
    const uint64_t now = CULDAEngine::MembersLooked();
    longest = std::max(longest, now - last);
    all += now - last;
    last = now;
    if (++turns == 20) {
      added = PutPlan("added", T(2026, 6, 1), T(2026, 6, 2), 4, 0x100401);
      std::vector<CChkItem> items{{m_db, FUKURO_PLAN, added}};
      CTipIDList list = ListOf(items);
      plans.Insert(&list);
    }
  }
  EXPECT_GE(all, static_cast<uint64_t>(kBefore)) << "the load passed the plans before the window";
  EXPECT_LE(longest, 1000u) << longest << " records looked at in one turn, of " << all;
  EXPECT_EQ(plans.GetWindowStart(), T(2026, 1, 1));
  EXPECT_EQ(plans.GetWindowEnd(), T(2026, 12, 31, 23, 59, 59));
  for (int row = 0; row < CPIMPlanData::kRows; ++row) {
    std::vector<int32_t> expected, held;
    for (const auto& p : atOnce.Row(row)) expected.push_back(p->tipID);
    for (const auto& p : plans.Row(row)) held.push_back(p->tipID);
    if (row == 4) {
      // Read before it was written, the read at once lacks the plan added meanwhile.
      const auto at = std::find(held.begin(), held.end(), added);
      ASSERT_NE(at, held.end()) << "the plan added meanwhile";
      held.erase(at);
    }
    EXPECT_EQ(held, expected) << "row " << row;
  }
  // The milestones come by a walk.
  EXPECT_TRUE(plans.MilestonesDue());
  while (plans.ReadMilestonesOn(0) == 1) {
  }
  plans.SearchCondition(0, T(2026, 1, 10), T(2026, 12, 10));
  std::vector<std::vector<int32_t>> miles;
  const std::vector<int32_t> row0 = RowPlans(plans, &miles);
  const auto at = std::find(row0.begin(), row0.end(), withMilestone);
  ASSERT_NE(at, row0.end());
  EXPECT_EQ(miles[static_cast<size_t>(at - row0.begin())].size(), 1u);

  // A reader that walks no milestones (a print) has them at the load's end.
  CPIMPlanData printed;
  printed.Create(&m_obj, nullptr);
  ASSERT_TRUE(printed.BeginLoad(m_db, T(2026, 1, 10), T(2026, 12, 10)));
  while (printed.LoadOn(0) == 1) {
  }
  EXPECT_FALSE(printed.MilestonesDue());
  printed.SearchCondition(0, T(2026, 1, 10), T(2026, 12, 10));
  miles.clear();
  const std::vector<int32_t> printedRow0 = RowPlans(printed, &miles);
  const auto there = std::find(printedRow0.begin(), printedRow0.end(), withMilestone);
  ASSERT_NE(there, printedRow0.end());
  EXPECT_EQ(miles[static_cast<size_t>(there - printedRow0.begin())].size(), 1u);
}

}  // namespace
