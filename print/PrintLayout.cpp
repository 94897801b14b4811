/*
 * Tells records that are absent from failed reads, keeping the first failure's status.
 */
#include "PrintLayout.h"

#include "EngineStatus.h"

bool CPrintLayout::ReadFailed(int32_t status) const {
  if (status == 0 || status == ENGERR_NOTIP) return false;
  if (m_readFailure == 0) m_readFailure = status;
  return true;
}
