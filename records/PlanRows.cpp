#include "PlanRows.h"

#include <vector>

#include "Fukuro.h"
#include "PIMTime.h"
#include "ReadScope.h"
#include "SelectTips.h"
#include "ULDAObj.h"

namespace {
constexpr int kPlanRows = 100;
}

int FindFreePlanRow(CULDAObj& obj, int32_t db, const CPIMTime& start, const CPIMTime& end) {
  CReadScope read(obj, db);  // the list and every plan from one snapshot
  CSelectTips plans;
  if (obj.GetTipList(db, FUKURO_PLAN, plans) != 0) return 0;
  std::vector<bool> taken(kPlanRows, false);
  for (uint32_t id : plans) {
    CPIMTime s, e;
    int mode = 0, row = 0;
    if (obj.GetTip(db, FUKURO_PLAN, static_cast<int32_t>(id)) != 0) continue;
    if (!obj.GetStartTime(s, &mode) || !obj.GetEndTime(e, &mode) || !obj.GetDisplayPosition(&row)) continue;
    if (s <= end && start <= e && row >= 0 && row < kPlanRows) taken[static_cast<size_t>(row)] = true;
  }
  for (int row = 0; row < kPlanRows; ++row)
    if (!taken[static_cast<size_t>(row)]) return row + 1;
  return 0;
}
