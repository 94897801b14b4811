// The list's plan services over a real database: a plan copied into
// another database with its members, and free display rows.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "OtherPlansChildren.h"
#include "PIMList.h"
#include "PIMTime.h"
#include "QuenbyTestDb.h"
#include "Sql.h"
#include "TipFlag.h"
#include "ULDAEngine.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PIMListPlans : public quenbytest::SeededDb {
 protected:
  int32_t Put(int32_t db, uint16_t kind, int32_t folder, const std::string& memo, const CPIMTime& from,
              const CPIMTime& to, int row, int32_t planFolder) {
    CFukuroScope scope(m_obj, db, folder, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    if (kind == TIPFLAG_MILESTONE) {
      EXPECT_TRUE(m_obj.SetLimitDay(from));
    } else {
      EXPECT_TRUE(m_obj.SetStartTime(from, 1));
      EXPECT_TRUE(m_obj.SetEndTime(to, 1));
      EXPECT_TRUE(m_obj.SetDisplayPosition(row));
    }
    EXPECT_TRUE(m_obj.SetParentPlanFukuro(planFolder));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(db, folder, &id), KIT_OK);
    EXPECT_EQ(scope.Close(), KIT_OK);
    // Filed in the plan's own folder as the writers file a plan and its members (a folder the test made).
    if (std::count(m_planFolders.begin(), m_planFolders.end(), planFolder)) {
      CFukuroScope own(m_obj, db, planFolder, CFukuroScope::kLock);
      EXPECT_EQ(m_obj.PutTipToFukuro(db, planFolder, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
      EXPECT_EQ(own.Close(), KIT_OK);
    }
    return id;
  }
  int32_t NewPlanFolder(int32_t db) {
    int32_t folder = 0;
    EXPECT_EQ(m_obj.FukuroCreate(db, &folder, "PLAN", 0), KIT_OK);
    m_planFolders.push_back(folder);
    return folder;
  }
  std::vector<int32_t> m_planFolders;
  int32_t PutPlan(int32_t db, const CPIMTime& from, const CPIMTime& to, int row, int32_t planFolder = 0) {
    return Put(db, TIPFLAG_PLAN, FUKURO_PLAN, "plan", from, to, row, planFolder);
  }
};

TEST_F(PIMListPlans, FreeRowsAreFoundAmongOverlappingPlans) {
  const CPIMTime jan(2026, 1, 1, 0, 0, 0);
  const CPIMTime mar(2026, 3, 31, 0, 0, 0);
  const CPIMTime jul(2026, 7, 1, 0, 0, 0);
  const CPIMTime aug(2026, 8, 31, 0, 0, 0);
  PutPlan(m_db, jan, mar, 0);
  PutPlan(m_db, jan, mar, 1);
  PutPlan(m_db, jul, aug, 2);  // another period: its row stays free in spring

  EXPECT_EQ(CPIMList::GetMostPosition(&m_obj, m_db, 0, -1, jan, mar, 0), 2);
  EXPECT_EQ(CPIMList::GetMostPosition(&m_obj, m_db, 0, 5, jan, mar, 0), CPIMList::kKeepRow);
  EXPECT_EQ(CPIMList::GetMostPosition(&m_obj, m_db, 0, 1, jan, mar, 0), 2);
  EXPECT_EQ(CPIMList::GetMostPosition(&m_obj, m_db, 0, -1, jul, aug, 0), 0);
  for (int row = 2; row < 10; ++row) PutPlan(m_db, jan, mar, row);
  const int32_t full = CPIMList::GetMostPosition(&m_obj, m_db, 0, -1, jan, mar, 0);
  EXPECT_EQ(static_cast<uint32_t>(full) >> 16, 0xF000u);
}

TEST_F(PIMListPlans, APlanIsCopiedWithItsMembers) {
  std::string name = "second";
  int32_t other = 0;
  ASSERT_EQ(m_obj.Create(name, &other), KIT_OK);
  const int32_t planFolder = NewPlanFolder(other);
  const CPIMTime from(2026, 4, 1, 0, 0, 0);
  const CPIMTime to(2026, 6, 30, 0, 0, 0);
  const int32_t plan = PutPlan(other, from, to, 3, planFolder);
  Put(other, TIPFLAG_MILESTONE, FUKURO_MILESTONE, "milestone", from, from, 0, planFolder);
  Put(other, TIPFLAG_DETAILPLAN, FUKURO_DETAILPLAN, "detail", from, to, 0, planFolder);
  // Filed here by hand, naming another plan: not a member of this one.
  const int32_t stranger = Put(other, TIPFLAG_DETAILPLAN, FUKURO_DETAILPLAN, "someone else's", from, to, 0, planFolder + 1000);
  {
    CFukuroScope own(m_obj, other, planFolder, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.PutTipToFukuro(other, planFolder, CSelectTips{static_cast<uint32_t>(stranger)}), KIT_OK);
    ASSERT_EQ(own.Close(), KIT_OK);
  }
  // The members of 4,000 other plans: the copy looks at its own plan folder's few records, not at them.
  constexpr int kCrowd = 4000;
  for (uint16_t kind : {TIPFLAG_MILESTONE, TIPFLAG_DETAILPLAN})
    ASSERT_NO_FATAL_FAILURE(korvtest::PutOtherPlansChildren(m_obj, other, kind, kCrowd, planFolder + 1, from));
  int32_t copy = 0;
  const uint64_t looked = CULDAEngine::MembersLooked();
  SqlFaults::Clear();
  ASSERT_EQ(CPIMList::CopyPlan(&m_obj, m_db, &copy, other, plan, 1), KIT_OK);
  EXPECT_LT(CULDAEngine::MembersLooked() - looked, 100u);
  EXPECT_LT(SqlFaults::Statements(), kCrowd / 10) << "the members were sought record by record among every plan's";
  ASSERT_NE(copy, 0);

  // Read back through another database object.
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  ASSERT_EQ(reader.GetTip(m_db, FUKURO_PLAN, copy), KIT_OK);
  int32_t newFolder = 0;
  ASSERT_TRUE(reader.GetParentPlanFukuro(&newFolder));
  EXPECT_NE(newFolder, 0);
  CSelectTips members;
  {
    CFukuroScope scope(reader, m_db, newFolder);
    ASSERT_TRUE(scope.IsOpen());
    ASSERT_EQ(reader.GetTipList(m_db, newFolder, members), KIT_OK);
  }
  ASSERT_EQ(members.GetSize(), 3);  // the plan, its milestone and its detail plan
  std::vector<std::string> memos;
  for (uint32_t tip : members) {
    ASSERT_EQ(reader.GetTip(m_db, 0, static_cast<int32_t>(tip)), KIT_OK);
    int32_t parent = 0;
    EXPECT_TRUE(reader.GetParentPlanFukuro(&parent));
    EXPECT_EQ(parent, newFolder);
    std::string memo;
    reader.GetMemo(memo);
    memos.push_back(memo);
  }
  EXPECT_EQ(memos, (std::vector<std::string>{"plan", "milestone", "detail"}));
  reader.End();
}

// A plan copy fails at each of its statements in turn, and at its commit:
// the database it was copied into is then as it was (seen by another
// database object); a copy that answers done is whole, the plan in a new
// plan folder with both its members.
TEST_F(PIMListPlans, APlanCopyLandsWholeOrNotAtAll) {
  std::string name = "source";
  int32_t other = 0;
  ASSERT_EQ(m_obj.Create(name, &other), KIT_OK);
  const int32_t planFolder = NewPlanFolder(other);
  const CPIMTime from(2026, 4, 1, 0, 0, 0);
  const CPIMTime to(2026, 6, 30, 0, 0, 0);
  const int32_t plan = PutPlan(other, from, to, 3, planFolder);
  Put(other, TIPFLAG_MILESTONE, FUKURO_MILESTONE, "milestone", from, from, 0, planFolder);
  Put(other, TIPFLAG_DETAILPLAN, FUKURO_DETAILPLAN, "detail", from, to, 0, planFolder);

  // The folders of the database and the records of the plan folders, and
  // the members of the plan folder of a copy.
  struct Seen {
    std::vector<uint32_t> folders;
    size_t plans = 0, milestones = 0, details = 0;
    bool operator==(const Seen&) const = default;
  };
  const auto seen = [this] {
    CULDAObj reader;
    EXPECT_TRUE(reader.Init(nullptr));
    Seen out;
    CDWordArray folders;
    EXPECT_EQ(reader.GetAllFukuroID(m_db, folders), KIT_OK);
    out.folders.assign(folders.begin(), folders.end());
    size_t* counts[] = {&out.plans, &out.milestones, &out.details};
    int k = 0;
    for (int32_t folder : {FUKURO_PLAN, FUKURO_MILESTONE, FUKURO_DETAILPLAN}) {
      CSelectTips ids;
      CFukuroScope scope(reader, m_db, folder);
      EXPECT_EQ(reader.GetTipList(m_db, folder, ids), KIT_OK);
      *counts[k++] = static_cast<size_t>(ids.GetSize());
    }
    reader.End();
    return out;
  };
  const auto membersOf = [this](int32_t copy) {
    CULDAObj reader;
    EXPECT_TRUE(reader.Init(nullptr));
    int32_t folder = 0;
    CSelectTips ids;
    if (reader.GetTip(m_db, 0, copy) == KIT_OK && reader.GetParentPlanFukuro(&folder)) {
      CFukuroScope scope(reader, m_db, folder);
      reader.GetTipList(m_db, folder, ids);
    }
    reader.End();
    return ids.GetSize();
  };

  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 500) << "no end to the statements";
    const Seen before = seen();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    int32_t copy = 0;
    const int32_t status = CPIMList::CopyPlan(&m_obj, m_db, &copy, other, plan, 1);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    const Seen after = seen();
    if (status != KIT_OK) {
      EXPECT_EQ(copy, 0);
      ASSERT_EQ(after, before) << "statement " << n << " failed, status " << status << ": the copy left a part";
      continue;
    }
    // Done (the failed statement, if reached, was one the copy does not depend on): whole.
    ASSERT_EQ(after.folders.size(), before.folders.size() + 1) << "statement " << n;
    ASSERT_EQ(after.plans, before.plans + 1) << "statement " << n;
    ASSERT_EQ(after.milestones, before.milestones + 1) << "statement " << n;
    ASSERT_EQ(after.details, before.details + 1) << "statement " << n;
    ASSERT_EQ(membersOf(copy), 3) << "statement " << n;
    if (ran < n) break;  // past the copy's last statement
  }

  const Seen whole = seen();
  SqlFaults::FailCommit(1);
  int32_t copy = 0;
  const int32_t status = CPIMList::CopyPlan(&m_obj, m_db, &copy, other, plan, 1);
  const int64_t commits = SqlFaults::Commits();
  SqlFaults::Clear();
  ASSERT_GT(commits, 0);
  EXPECT_NE(status, KIT_OK);
  EXPECT_EQ(seen(), whole);
}

}  // namespace
