/*
 * Opens a folder on construction and pays that open back with at most one close, whether Close,
 * Abandon or the destructor gets there first.
 */
#include "FukuroScope.h"

#include "KitStatus.h"
#include "ULDAObj.h"

CFukuroScope::CFukuroScope(CULDAObj& obj, int32_t db, int32_t folder, Mode mode)
    : m_obj(obj), m_db(db), m_folder(folder), m_lock(mode != kRead) {
  m_status = mode == kLock      ? m_obj.FukuroLockOpen(db, folder)
             : mode == kTryLock ? m_obj.FukuroTryLockOpen(db, folder)
                                : m_obj.FukuroOpen(db, folder);
  m_mustClose = m_status != KITERR_NOTOPENED;
}

CFukuroScope::~CFukuroScope() { Close(); }

int32_t CFukuroScope::Close() {
  if (!m_mustClose) return KIT_OK;
  // Cleared before the engine call, so a close that fails is not tried again by the destructor.
  m_mustClose = false;
  return m_obj.FukuroClose(m_db, m_folder);
}

int32_t CFukuroScope::Abandon() {
  // m_status stays 0 after Close, so m_mustClose is what turns away a scope already closed.
  if (!m_lock || !IsOpen() || !m_mustClose) return KITERR_BADARG;
  const int32_t status = m_obj.AbandonBatch(m_db);
  // When this was the outermost open, its close answers the abandon itself.
  Close();
  return status;
}
