#pragma once
// The children of many other plans, for the tests that show a read of one
// plan's records looks at that plan's few and not at every plan's: n
// milestones or detail plans (by kind, in the kind's own folder), the i-th
// naming plan folder firstFolder + i and listed in none (no plan of this
// database is theirs), written in one batch. Header only: the tests that
// use it link the kit.
#include <gtest/gtest.h>

#include <cstdint>

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace korvtest {

inline void PutOtherPlansChildren(CULDAObj& obj, int32_t db, uint16_t kind, int n, int32_t firstFolder,
                                  const CPIMTime& day) {
  const int32_t folder = StorageFukuroOf(kind);
  CFukuroScope batch(obj, db, folder, CFukuroScope::kLock);
  ASSERT_TRUE(batch.IsOpen());
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(obj.SetTipFlag(kind));
    ASSERT_TRUE(obj.SetMemo("crowd"));
    if (kind == TIPFLAG_MILESTONE) {
      ASSERT_TRUE(obj.SetLimitDay(day));
    } else {
      ASSERT_TRUE(obj.SetStartTime(day, 1));
      ASSERT_TRUE(obj.SetEndTime(day.CalculateDate(i % 9), 1));
      ASSERT_TRUE(obj.SetDisplayPosition(i % 10));
    }
    ASSERT_TRUE(obj.SetParentPlanFukuro(firstFolder + i));
    int32_t id = 0;
    ASSERT_EQ(obj.PutTip(db, folder, &id), KIT_OK);
  }
  ASSERT_EQ(batch.Close(), KIT_OK);
}

}  // namespace korvtest
