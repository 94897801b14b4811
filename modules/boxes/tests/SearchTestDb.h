#pragma once
// The search tests' database: records of each kind written as their own
// windows write them, and boxes read back through a second database object.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace searchtest {

class SearchDb : public korvtest::ModuleTest {
 protected:
  SearchDb() : ModuleTest("search") {}

  // A record of kind in its storage folder; memo UTF-8. more sets what else
  // the kind needs before the write.
  int32_t Put(int32_t folder, uint16_t kind, const std::string& memo, const std::function<void()>& more = {}) {
    std::vector<int32_t> ids;
    const auto record = [&](CULDAObj& o, int) {
      const bool laidOut = o.SetTipFlag(kind) && o.SetMemo(Utf8ToCp932(memo));
      if (more) more();
      return laidOut;
    };
    EXPECT_EQ(korvfill::FillRecords(m_obj, m_db, folder, 1, record, &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  int32_t PutMemo(const std::string& text, int check = 0) {
    return Put(FUKURO_MEMO, TIPFLAG_MEMO, text, [&] {
      m_obj.SetFilename(Utf8ToCp932("題"));
      m_obj.SetCheck(check);
    });
  }
  int32_t PutSchedule(const std::string& memo) {
    return Put(FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, memo, [&] {
      EXPECT_TRUE(m_obj.SetStartTime(CPIMTime(2024, 5, 1, 10, 0, 0), 2));
      EXPECT_TRUE(m_obj.SetEndTime(CPIMTime(2024, 5, 1, 11, 0, 0), 2));
    });
  }
  int32_t PutAction(const std::string& memo) { return Put(FUKURO_ACTION, TIPFLAG_ACTION, memo); }
  // A plan with a milestone and a detail plan in its own folder; the ids.
  std::vector<int32_t> PutPlan(const std::string& memo) {
    int32_t folder = 0;
    EXPECT_EQ(m_obj.FukuroCreate(m_db, &folder, "plan", 0), KIT_OK);
    const auto inPlan = [&] { EXPECT_TRUE(m_obj.SetParentPlanFukuro(folder)); };
    const int32_t plan = Put(FUKURO_PLAN, TIPFLAG_PLAN, memo, [&] {
      EXPECT_TRUE(m_obj.SetStartTime(CPIMTime(2024, 5, 1, 0, 0, 0), 1));
      EXPECT_TRUE(m_obj.SetEndTime(CPIMTime(2024, 5, 9, 0, 0, 0), 1));
      inPlan();
    });
    const int32_t milestone = Put(FUKURO_MILESTONE, TIPFLAG_MILESTONE, memo, [&] {
      EXPECT_TRUE(m_obj.SetLimitDay(CPIMTime(2024, 5, 3, 0, 0, 0)));
      inPlan();
    });
    const int32_t detail = Put(FUKURO_DETAILPLAN, TIPFLAG_DETAILPLAN, memo, [&] {
      EXPECT_TRUE(m_obj.SetStartTime(CPIMTime(2024, 5, 2, 0, 0, 0), 1));
      EXPECT_TRUE(m_obj.SetEndTime(CPIMTime(2024, 5, 4, 0, 0, 0), 1));
      inPlan();
    });
    return {plan, milestone, detail};
  }
  void PutInto(int32_t box, std::vector<int32_t> ids) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, box, CFukuroScope::kLock);
    CSelectTips list;
    for (int32_t id : ids) list.Add(static_cast<uint32_t>(id));
    ASSERT_EQ(other.PutTipToFukuro(m_db, box, list), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  // A box's ids in ascending order, read by another database object.
  std::vector<uint32_t> Sorted(int32_t box) {
    std::vector<uint32_t> ids = Folder(box);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static std::vector<uint32_t> Ids(std::vector<int32_t> ids) {
    std::vector<uint32_t> out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace searchtest
