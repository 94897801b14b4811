/*
 * Keeps the periods and rows of stored plans in memory, so that a free row is found without the
 * database. Load comes first; then each FindFree is followed by a Hold once the plan is stored, or
 * the next search would offer the same row again.
 */
#include "PlanRows.h"

#include "Fukuro.h"
#include "ReadScope.h"
#include "SelectTips.h"
#include "ULDAObj.h"

namespace {
constexpr int kPlanRows = 100;
}

int32_t CPlanRows::Load(CULDAObj& obj, int32_t db) {
  m_held.clear();
  m_loaded = false;
  CReadScope read(obj, db);  // the list and every plan from one snapshot
  CSelectTips plans;
  if (const int32_t rc = obj.GetTipList(db, FUKURO_PLAN, plans); rc != 0) return rc;
  std::vector<Held> held;
  held.reserve(plans.GetSize());
  for (uint32_t id : plans) {
    if (const int32_t rc = obj.GetTip(db, FUKURO_PLAN, static_cast<int32_t>(id)); rc != 0) return rc;
    CPIMTime s, e;
    int mode = 0, row = 0;
    if (!obj.GetStartTime(s, &mode) || !obj.GetEndTime(e, &mode) || !obj.GetDisplayPosition(&row)) continue;
    // Stored rows count from 0, held rows from 1: stored 99 is held as 100.
    if (row >= 0 && row < kPlanRows) held.push_back({s, e, row + 1});
  }
  m_held = std::move(held);
  m_loaded = true;
  return 0;
}

int CPlanRows::FindFree(const CPIMTime& start, const CPIMTime& end) const {
  if (!m_loaded) return 0;
  std::vector<bool> taken(kPlanRows + 1, false);
  for (const Held& h : m_held)
    if (h.start <= end && start <= h.end) taken[static_cast<size_t>(h.row)] = true;
  for (int row = 1; row <= kPlanRows; ++row)
    if (!taken[static_cast<size_t>(row)]) return row;
  return 0;
}

void CPlanRows::Hold(const CPIMTime& start, const CPIMTime& end, int row) {
  if (m_loaded && row >= 1 && row <= kPlanRows) m_held.push_back({start, end, row});
}
