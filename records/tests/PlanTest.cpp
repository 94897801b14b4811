// Plan rows with their milestones, and detail plan rows, against a real
// engine.
#include "OtherPlansChildren.h"
#include "PIMDetailPlanData.h"
#include "PIMPlanData.h"
#include "RecordsTestDb.h"
#include "Sql.h"
#include "ULDAEngine.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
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

// A year's move reads the plans of the months that come in from the records' index of ends, and the
// milestones of those plans from their own folders: what it looks at grows with what comes in, not with
// the plan and milestone folders (a million plans and half a million milestones passed at every jump). A
// plan that came in holds its milestones as its folder lists them. Rows: a few plans coming in among many
// more milestones; more plans coming in than the engine otherwise takes from the index, among more held.
TEST_F(Plans, AYearsMoveLooksAtThePlansThatComeInAndTheirOwnFoldersAlone) {
  struct Case {
    int held, heldMiles, coming, comingMiles;
  };
  int n = 0;
  for (const Case c : {Case{200, 2, 20, 2}, Case{16000, 0, 4500, 0}}) {
    SCOPED_TRACE(testing::Message() << c.held << " held, " << c.coming << " coming");
    // Each case on a database of its own.
    std::string name = "move" + std::to_string(++n);
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    m_ownFolders.clear();
    std::vector<int32_t> coming;
    std::vector<std::vector<int32_t>> comingMiles;
    {
      CFukuroScope batch(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
      // The months held: plans of their own folders (one shared where they have no milestones).
      const int32_t shared = c.heldMiles == 0 ? NewPlanFolder() : 0;
      for (int i = 0; i < c.held; ++i) {
        const int32_t folder = shared != 0 ? shared : NewPlanFolder();
        const CPIMTime start = T(2026, 2 + i % 3, 1 + i % 27);
        PutPlan("held", start, start.CalculateDate(5), i % 10, folder);
        for (int m = 0; m < c.heldMiles; ++m) PutMilestone("a", start.CalculateDate(1 + m), folder);
      }
      // The months that come in.
      for (int i = 0; i < c.coming; ++i) {
        const int32_t folder = NewPlanFolder();
        const CPIMTime start = T(2025, 7 + i % 5, 1 + i % 27);
        coming.push_back(PutPlan("coming", start, start.CalculateDate(3), 1, folder));
        std::vector<int32_t> miles;
        for (int m = 0; m < c.comingMiles; ++m) miles.push_back(PutMilestone("c", start.CalculateDate(1 + m), folder));
        comingMiles.push_back(std::move(miles));
      }
    }
    CPIMPlanData plans;
    plans.Create(&m_obj, nullptr);
    ASSERT_TRUE(plans.DeferMilestones(m_db));
    ASSERT_TRUE(plans.BeginLoad(m_db, T(2026, 1, 10), T(2026, 12, 10)));
    while (plans.LoadOn(25) == 1) {
    }
    while (plans.ReadMilestonesOn(25) == 1) {
    }
    const uint64_t before = CULDAEngine::MembersLooked();
    ASSERT_TRUE(plans.BeginMove(m_db, T(2025, 6, 10), T(2026, 5, 10)));
    ASSERT_TRUE(plans.Moving());
    while (plans.LoadOn(25) == 1) {
    }
    while (plans.ReadMilestonesOn(25) == 1) {
    }
    const uint64_t looked = CULDAEngine::MembersLooked() - before;
    // Each plan that came in, and its folder (the plan and its milestones), and a few more.
    EXPECT_LE(looked, static_cast<uint64_t>(c.coming * (2 + c.comingMiles) + 16)) << "the move passed the folders";
    // The row holds them by start: by month, then by day.
    std::vector<int> order(static_cast<size_t>(c.coming));
    for (int i = 0; i < c.coming; ++i) order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return std::pair(a % 5, a % 27) < std::pair(b % 5, b % 27); });
    std::vector<int32_t> wantPlans;
    std::vector<std::vector<int32_t>> wantMiles;
    for (const int i : order) {
      wantPlans.push_back(coming[static_cast<size_t>(i)]);
      wantMiles.push_back(comingMiles[static_cast<size_t>(i)]);
    }
    plans.SearchCondition(1, T(2025, 6, 10), T(2025, 12, 31));
    std::vector<std::vector<int32_t>> miles;
    EXPECT_EQ(RowPlans(plans, &miles), wantPlans);
    EXPECT_EQ(miles, wantMiles);
  }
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

// A plan's detail plans read with each statement failing in turn: the five are held, or the read answers failed,
// is told once and leaves the rows not whole, so that the next read (the window's next move, F5 or notice) reads
// them; a change whose record cannot be read keeps what is held of it and is told the same way. (The read's
// answer was dropped: two of five shown as the plan's all.)
TEST_F(Plans, DetailPlansThatCannotBeReadAreToldAndNotTakenForWhole) {
  const int32_t own = NewPlanFolder();
  std::vector<int32_t> ids;
  for (int row = 0; row < 5; ++row) ids.push_back(PutDetail("d", T(2026, 3, 1), T(2026, 3, 10), row, own));
  const auto held = [](const CPIMDetailPlanData& d) {
    size_t n = 0;
    for (int r = 0; r < CPIMDetailPlanData::kRows; ++r) n += d.Row(r).size();
    return n;
  };
  bool told = false;
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200) << "no end to the statements";
    CPIMDetailPlanData details;
    ASSERT_EQ(details.Create(m_db, &m_obj), 1);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int done = details.DataInit(own);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    if (done == 1) {
      EXPECT_EQ(held(details), 5u);
      EXPECT_TRUE(details.Whole());
      EXPECT_FALSE(details.TakeReadFailure());
    } else {
      told = true;
      EXPECT_FALSE(details.Whole());
      EXPECT_TRUE(details.TakeReadFailure());
      EXPECT_FALSE(details.TakeReadFailure()) << "told once";
      ASSERT_EQ(details.DataInit(own), 1);
      EXPECT_EQ(held(details), 5u);
    }
    if (ran < n) break;
  }
  EXPECT_TRUE(told);

  CPIMDetailPlanData details;
  ASSERT_EQ(details.Create(m_db, &m_obj), 1);
  ASSERT_EQ(details.DataInit(own), 1);
  std::vector<CChkItem> changed{{m_db, FUKURO_DETAILPLAN, ids[2]}};
  CTipIDList list = ListOf(changed);
  SqlFaults::FailStatement(1);
  details.UpDate(&list);
  SqlFaults::Clear();
  EXPECT_EQ(held(details), 5u) << "kept as held";
  EXPECT_FALSE(details.Whole());
  EXPECT_TRUE(details.TakeReadFailure());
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

// What the rows hold, plan by plan in each row's order: row, id, days, text and its milestones' ids.
using HeldPlan = std::tuple<int, int32_t, int64_t, int64_t, std::string, std::vector<int32_t>>;
std::vector<HeldPlan> Contents(const CPIMPlanData& plans) {
  std::vector<HeldPlan> out;
  for (int row = 0; row < CPIMPlanData::kRows; ++row)
    for (const auto& p : plans.Row(row)) {
      std::vector<int32_t> miles;
      for (const auto& m : p->milestones) miles.push_back(m->tipID);
      out.emplace_back(row, p->tipID, p->start.GetTime(), p->end.GetTime(), p->memo, miles);
    }
  return out;
}

// The plans of 25 months around April 2026 (a month crowded with plans among them), moved as a year's jump
// moves them, back and ahead, and further.
class PlanMoves : public Plans {
 protected:
  // More than the engine takes as the candidates of a date filter (a few thousand), so that a read of the
  // months holding them passes the folder's order.
  static constexpr int kCrowd = 6000;

  void SetUp() override {
    Plans::SetUp();
    {
      CFukuroScope batch(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
      for (int i = 0; i < kCrowd; ++i)
        PutPlan("crowd", T(2026, 3, 1 + i % 28), T(2026, 3, 1 + i % 28).CalculateDate(i % 3), i % 10, 0x300000 + i);
      // Around the edges of every window below: the first and last days of the months, and across them.
      int n = 0;
      for (const CPIMTime& day : {T(2024, 3, 31), T(2024, 4, 1), T(2025, 3, 31), T(2025, 4, 1), T(2026, 4, 30),
                                  T(2026, 5, 1), T(2027, 4, 30), T(2027, 5, 1), T(2028, 4, 30), T(2028, 5, 1)}) {
        PutPlan("day", day, day, n % 10, 0x310000 + n);
        ++n;
        PutPlan("two", day, day.CalculateDate(1), n % 10, 0x310000 + n);
        ++n;
      }
      PutPlan("across all", T(2023, 1, 1), T(2029, 1, 1), 1, 0x320001);
      PutPlan("into the held", T(2024, 6, 1), T(2025, 6, 1), 2, 0x320002);
      PutPlan("out of the held", T(2027, 2, 1), T(2027, 9, 1), 3, 0x320003);
      PutPlan("long before", T(2020, 1, 1), T(2020, 2, 1), 4, 0x320004);
      PutPlan("in the row past the last", T(2026, 6, 1), T(2026, 6, 2), 10, 0x320005);
    }
    // Milestones of a plan held, of plans coming in on either side, and of a plan of the crowd.
    m_coming = PutPlan("coming back", T(2024, 8, 1), T(2024, 8, 20), 5, 0x330001);
    PutMilestone("held", T(2026, 5, 10), 0x310006);
    PutMilestone("back 1", T(2024, 8, 5), 0x330001);
    PutMilestone("back 2", T(2024, 8, 3), 0x330001);
    PutPlan("coming ahead", T(2028, 2, 1), T(2028, 2, 3), 5, 0x330002);
    PutMilestone("ahead", T(2028, 2, 2), 0x330002);
    PutMilestone("crowd", T(2026, 3, 9), 0x300007);
  }

  // The plans of April 2025 to April 2027 (or from .. to), read whole between events; walks: their milestones
  // by a walk, as a window has them.
  void ReadOld(CPIMPlanData& plans, bool walks = false, CPIMTime from = T(2025, 4, 1), CPIMTime to = T(2027, 4, 30)) {
    ASSERT_EQ(plans.Create(&m_obj, nullptr), 1);
    if (walks) {
      ASSERT_TRUE(plans.DeferMilestones(m_db));
    }
    Load(plans, from, to);
    while (plans.ReadMilestonesOn(0) == 1) {
    }
  }
  void Load(CPIMPlanData& plans, CPIMTime from, CPIMTime to) {
    ASSERT_TRUE(plans.BeginLoad(m_db, from, to));
    while (plans.LoadOn(0) == 1) {
    }
  }
  // The window of plans read afresh from the database, to hold another one against.
  std::vector<HeldPlan> Fresh(CPIMTime from, CPIMTime to) {
    CPIMPlanData fresh;
    fresh.Create(&m_obj, nullptr);
    Load(fresh, from, to);
    return Contents(fresh);
  }
  // Moves plans between events, one record a turn, then walks their milestones; what the engine looked at
  // meanwhile.
  uint64_t Move(CPIMPlanData& plans, CPIMTime from, CPIMTime to) {
    const uint64_t before = CULDAEngine::MembersLooked();
    EXPECT_TRUE(plans.BeginMove(m_db, from, to));
    while (plans.LoadOn(0) == 1) {
    }
    while (plans.ReadMilestonesOn(0) == 1) {
    }
    return CULDAEngine::MembersLooked() - before;
  }
  void Redate(int32_t id, CPIMTime start, CPIMTime end, int row, const std::string& memo) {
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PLAN, id), KIT_OK);
    EXPECT_TRUE(m_obj.SetMemo(memo));
    EXPECT_TRUE(m_obj.SetStartTime(start, 1));
    EXPECT_TRUE(m_obj.SetEndTime(end, 1));
    EXPECT_TRUE(m_obj.SetDisplayPosition(row));
    Write(FUKURO_PLAN);
  }

  int32_t m_coming = 0;
};

// A move reads the plans of the months that come in, with their milestones (at once, or by a walk of the
// client's), and keeps those both windows share as they are: the rows then hold what a fresh read of the new
// window holds, in the same order, and where the months that come in hold a few plans the engine looked at
// none of the crowded month the move keeps (a fresh read passes all of it). A window with no month in common
// is read whole; months that come in holding many plans are found by passing the whole folder.
TEST_F(PlanMoves, AMoveReadsOnlyThePlansOfTheMonthsThatComeIn) {
  struct CCase {
    const char* name;
    CPIMTime oldFrom, oldTo, from, to;
    bool keepsCrowd;
  };
  const CPIMTime oldFrom = T(2025, 4, 1), oldTo = T(2027, 4, 30);
  const CCase cases[] = {
      {"a year back", oldFrom, oldTo, T(2024, 4, 1), T(2026, 4, 30), true},
      {"a year ahead", oldFrom, oldTo, T(2026, 4, 1), T(2028, 4, 30), false},
      {"a year each side", oldFrom, oldTo, T(2024, 4, 1), T(2028, 4, 30), true},
      {"narrower", oldFrom, oldTo, T(2025, 10, 1), T(2026, 10, 31), true},
      {"nothing in common", oldFrom, oldTo, T(2029, 4, 1), T(2031, 4, 30), false},
      {"seven months ahead, the crowd kept", oldFrom, oldTo, T(2025, 11, 1), T(2027, 11, 30), true},
      {"the crowd comes in", T(2026, 4, 1), T(2028, 4, 30), oldFrom, oldTo, false},
  };
  for (const CCase& c : cases)
    for (const bool walks : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (walks ? ", milestones walked" : ", milestones at once"));
      CPIMPlanData plans;
      ASSERT_NO_FATAL_FAILURE(ReadOld(plans, walks, c.oldFrom, c.oldTo));
      const uint64_t looked = Move(plans, c.from, c.to);
      EXPECT_FALSE(plans.Loading());
      EXPECT_FALSE(plans.MilestonesDue());
      EXPECT_EQ(plans.GetWindowStart(), T(c.from.GetYear(), c.from.GetMonth(), 1));
      EXPECT_EQ(plans.GetWindowEnd(), T(c.to.GetYear(), c.to.GetMonth(), c.to.GetDay(), 23, 59, 59));
      EXPECT_EQ(Contents(plans), Fresh(c.from, c.to));
      if (c.keepsCrowd) {
        EXPECT_LT(looked, static_cast<uint64_t>(kCrowd) / 20);
      }
    }
}

// Change lists that come while a move reads: those of the months held reach them (a new text, new days
// within them, out of the window or into the months that come in, a plan coming into them, one added or
// deleted), and the move reads the months that come in again from there, so that nothing is missed or held
// twice; a move set aside keeps the months it held, and begins again from them. None of it reads the crowd.
TEST_F(PlanMoves, ChangeListsDuringAMoveReachTheMonthsHeld) {
  const int32_t renamed = PutPlan("renamed", T(2026, 1, 5), T(2026, 1, 6), 0, 0x340001);
  const int32_t later = PutPlan("moved later", T(2025, 8, 5), T(2025, 8, 6), 1, 0x340002);
  const int32_t leaving = PutPlan("leaving", T(2025, 9, 5), T(2025, 9, 6), 2, 0x340003);
  const int32_t ahead = PutPlan("into the new months", T(2025, 10, 5), T(2025, 10, 6), 3, 0x340004);
  const int32_t gone = PutPlan("gone", T(2025, 11, 5), T(2025, 11, 6), 4, 0x340005);
  const int32_t coming = PutPlan("coming into the held", T(2030, 1, 5), T(2030, 1, 6), 5, 0x340006);
  CPIMPlanData plans;
  ASSERT_NO_FATAL_FAILURE(ReadOld(plans));
  const CPIMTime from = T(2024, 4, 1), to = T(2028, 4, 30);

  const uint64_t before = CULDAEngine::MembersLooked();
  ASSERT_TRUE(plans.BeginMove(m_db, from, to));
  ASSERT_TRUE(plans.Moving());
  ASSERT_EQ(plans.LoadOn(0), 1);
  ASSERT_EQ(plans.LoadOn(0), 1);
  Redate(renamed, T(2026, 1, 5), T(2026, 1, 6), 0, "new text");
  Redate(later, T(2026, 12, 24), T(2026, 12, 26), 1, "moved later");
  Redate(leaving, T(2032, 9, 5), T(2032, 9, 6), 2, "leaving");
  Redate(ahead, T(2027, 10, 5), T(2027, 10, 6), 3, "into the new months");
  Redate(coming, T(2026, 6, 5), T(2026, 6, 6), 5, "coming into the held");
  const int32_t addedHeld = PutPlan("added, held", T(2026, 2, 2), T(2026, 2, 3), 6, 0x340007);
  const int32_t addedNew = PutPlan("added, new", T(2024, 8, 2), T(2024, 8, 3), 7, 0x340008);
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_PLAN, CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
  std::vector<CChkItem> changedItems{{m_db, FUKURO_PLAN, renamed}, {m_db, FUKURO_PLAN, later},
                                     {m_db, FUKURO_PLAN, leaving}, {m_db, FUKURO_PLAN, ahead},
                                     {m_db, FUKURO_PLAN, coming}};
  std::vector<CChkItem> addedItems{{m_db, FUKURO_PLAN, addedHeld}, {m_db, FUKURO_PLAN, addedNew}};
  std::vector<CChkItem> goneItems{{m_db, FUKURO_PLAN, gone}};
  CTipIDList c = ListOf(changedItems), a = ListOf(addedItems), g = ListOf(goneItems);
  EXPECT_EQ(plans.UpDate(&c), 0);
  EXPECT_TRUE(plans.Moving()) << "the move goes on";
  ASSERT_EQ(plans.LoadOn(0), 1);
  EXPECT_EQ(plans.Insert(&a), 0);
  EXPECT_EQ(plans.Delete(&g), 0);
  ASSERT_EQ(plans.LoadOn(0), 1);
  // Set aside: the months held stay, whole.
  plans.EndLoad();
  const uint64_t looked = CULDAEngine::MembersLooked() - before;
  EXPECT_EQ(plans.GetWindowStart(), T(2025, 4, 1));
  EXPECT_EQ(plans.GetWindowEnd(), T(2027, 4, 30, 23, 59, 59));
  EXPECT_EQ(Contents(plans), Fresh(T(2025, 4, 1), T(2027, 4, 30)));
  EXPECT_LT(looked + Move(plans, from, to), static_cast<uint64_t>(kCrowd) / 20);
  EXPECT_EQ(Contents(plans), Fresh(from, to));
  EXPECT_EQ(plans.SearchData(0, renamed), 0);
  EXPECT_EQ(plans.Row(0)[0]->memo, "new text");
}

// A plan changed elsewhere takes its new days and row in a window at rest: it leaves the window, comes into
// it, moves within its row or to another; its milestones go with it. (It kept its old days when they left the
// window, was not taken in when they came into it, and kept its old place in its row.)
TEST_F(PlanMoves, AChangedPlanTakesItsNewDays) {
  const int32_t within = PutPlan("within", T(2025, 8, 5), T(2025, 8, 6), 1, 0x350001);
  const int32_t leaving = PutPlan("leaving", T(2025, 9, 5), T(2025, 9, 6), 2, 0x350002);
  const int32_t leavingBefore = PutPlan("leaving before", T(2025, 9, 7), T(2025, 9, 8), 2, 0x350003);
  const int32_t coming = PutPlan("coming", T(2030, 1, 5), T(2030, 1, 6), 3, 0x350004);
  const int32_t rowAndDays = PutPlan("row and days", T(2026, 7, 1), T(2026, 7, 9), 4, 0x350005);
  PutMilestone("of coming", T(2030, 1, 5), 0x350004);
  PutMilestone("of row and days", T(2026, 7, 2), 0x350005);
  CPIMPlanData plans;
  ASSERT_NO_FATAL_FAILURE(ReadOld(plans));
  Redate(within, T(2026, 12, 24), T(2026, 12, 26), 1, "within");
  Redate(leaving, T(2032, 9, 5), T(2032, 9, 6), 2, "leaving");
  Redate(leavingBefore, T(2022, 9, 5), T(2022, 9, 6), 2, "leaving before");
  Redate(coming, T(2026, 6, 5), T(2026, 6, 6), 3, "coming");
  Redate(rowAndDays, T(2025, 5, 1), T(2025, 5, 3), 6, "row and days");
  std::vector<CChkItem> items{{m_db, FUKURO_PLAN, within},        {m_db, FUKURO_PLAN, leaving},
                              {m_db, FUKURO_PLAN, leavingBefore}, {m_db, FUKURO_PLAN, coming},
                              {m_db, FUKURO_PLAN, rowAndDays},    {m_db, FUKURO_PLAN, coming}};
  CTipIDList c = ListOf(items);
  EXPECT_EQ(plans.UpDate(&c), 0);
  EXPECT_EQ(Contents(plans), Fresh(T(2025, 4, 1), T(2027, 4, 30)));
}

// A move whose read of the plan folder fails at any statement holds what a fresh read holds or says, once,
// that it holds only a part, and is not taken for a window read whole: moved there again, the plans are what a
// fresh read holds. (Their milestones come by a walk of their own.)
TEST_F(PlanMoves, AMoveWhoseReadFailsIsNotTakenForWhole) {
  const CPIMTime from = T(2024, 4, 1), to = T(2028, 4, 30);
  const std::vector<HeldPlan> whole = Fresh(from, to);
  // The plans' part of a move: what it reads of the plan folder, the milestones' walk begun. False when the
  // move could not begin (nothing was read).
  auto movePlans = [&](CPIMPlanData& plans) {
    if (!plans.BeginMove(m_db, from, to)) return false;
    while (plans.LoadOn(0) == 1) {
    }
    return true;
  };
  CPIMPlanData plans;
  ASSERT_NO_FATAL_FAILURE(ReadOld(plans, true));
  SqlFaults::Clear();
  movePlans(plans);
  const int64_t statements = SqlFaults::Statements();
  while (plans.ReadMilestonesOn(0) == 1) {
  }
  ASSERT_EQ(Contents(plans), whole);
  EXPECT_FALSE(plans.TakeReadFailure());
  bool toldAny = false;
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    CPIMPlanData again;
    ASSERT_NO_FATAL_FAILURE(ReadOld(again, true));
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const bool began = movePlans(again);
    SqlFaults::Clear();
    while (again.ReadMilestonesOn(0) == 1) {
    }
    // A statement whose failure the engine or the move gets past (a read begun again another way) leaves
    // nothing to tell; else what the rows hold is only a part, and is told.
    const bool told = again.TakeReadFailure();
    if (began && !told) {
      EXPECT_EQ(Contents(again), whole) << "a read not told is whole";
    }
    toldAny = toldAny || told;
    EXPECT_FALSE(again.TakeReadFailure()) << "told once";
    Move(again, from, to);
    EXPECT_EQ(Contents(again), whole);
    EXPECT_FALSE(again.TakeReadFailure());
  }
  EXPECT_TRUE(toldAny);
}

// A read of milestones that fails at any statement (the walk of the window's, that of the plans a move brought
// in, a move's read of theirs at once) is told, once, and leaves the window not whole: moved again once the
// fault is gone, the plans are what a fresh read holds, each with all its milestones. (The window was taken for
// whole, so that the move kept plans without their milestones for good.)
TEST_F(PlanMoves, AWindowWhoseMilestonesFailedIsNotTakenForWhole) {
  const CPIMTime from = T(2024, 4, 1), to = T(2028, 4, 30);
  const std::vector<HeldPlan> whole = Fresh(from, to);
  const auto walk = [](CPIMPlanData& plans) {
    while (plans.ReadMilestonesOn(0) == 1) {
    }
  };
  const auto load = [](CPIMPlanData& plans) {
    while (plans.LoadOn(0) == 1) {
    }
  };
  struct CCase {
    const char* name;
    // What comes before the read that fails, and that read.
    std::function<void(CPIMPlanData&)> before, failing;
  };
  const CCase cases[] = {
      {"the window's walk",
       [&](CPIMPlanData& plans) {
         ASSERT_EQ(plans.Create(&m_obj, nullptr), 1);
         ASSERT_TRUE(plans.DeferMilestones(m_db));
         Load(plans, T(2025, 4, 1), T(2027, 4, 30));
       },
       walk},
      {"a move's walk",
       [&](CPIMPlanData& plans) {
         ASSERT_NO_FATAL_FAILURE(ReadOld(plans, true));
         ASSERT_TRUE(plans.BeginMove(m_db, from, to));
         load(plans);
       },
       walk},
      {"a move's read at once",
       [&](CPIMPlanData& plans) {
         ASSERT_NO_FATAL_FAILURE(ReadOld(plans, false));
         ASSERT_TRUE(plans.BeginMove(m_db, from, to));
       },
       load},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPIMPlanData plans;
    ASSERT_NO_FATAL_FAILURE(c.before(plans));
    SqlFaults::Clear();
    c.failing(plans);
    const int64_t statements = SqlFaults::Statements();
    ASSERT_GT(statements, 0);
    EXPECT_FALSE(plans.TakeReadFailure());
    for (int64_t n = 1; n <= statements; ++n) {
      SCOPED_TRACE(n);
      CPIMPlanData again;
      ASSERT_NO_FATAL_FAILURE(c.before(again));
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      c.failing(again);
      SqlFaults::Clear();
      EXPECT_TRUE(again.TakeReadFailure()) << "a failed read of milestones told";
      EXPECT_FALSE(again.TakeReadFailure()) << "told once";
      Move(again, from, to);
      EXPECT_EQ(Contents(again), whole);
      EXPECT_FALSE(again.TakeReadFailure());
    }
  }
}

}  // namespace
