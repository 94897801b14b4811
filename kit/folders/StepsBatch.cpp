/*
 * Asks the steps before each record and turns their first refusal into an abandoned batch.
 */
#include "StepsBatch.h"

#include <utility>

CStepsBatch::CStepsBatch(CULDAObj& obj, int32_t db, int32_t folder, RecordSteps steps, int64_t total)
    : m_scope(obj, db, folder, CFukuroScope::kLock), m_steps(std::move(steps)), m_total(total) {}

bool CStepsBatch::Next(int64_t done) {
  // A stop is final: the steps are not asked again.
  if (m_stopped) return false;
  if (GoOnAt(m_steps, done, m_total)) return true;
  m_stopped = true;
  Abandon();
  return false;
}

void CStepsBatch::Abandon() {
  if (m_scope.IsOpen()) m_scope.Abandon();
}
