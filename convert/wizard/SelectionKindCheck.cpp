#include "SelectionKindCheck.h"

#include <QElapsedTimer>

#include "ReadScope.h"
#include "SelectTips.h"
#include "ULDAObj.h"

CSelectionKindCheck::CSelectionKindCheck(CULDAObj* database, int32_t databaseId, const CSelectTips& ids)
    : m_database(database), m_databaseId(databaseId), m_ids(ids) {
  if (ids.GetSize() == 0) m_state = EState::OneKind;
}

int CSelectionKindCheck::Total() const { return m_ids.GetSize(); }

CSelectionKindCheck::EState CSelectionKindCheck::Step(size_t maxRecords, int budgetMs) {
  if (m_state != EState::Reading) return m_state;
  QElapsedTimer clock;
  clock.start();
  // One snapshot and one read lock for the slice: a lock taken and dropped
  // for each record costs seconds over a million of them.
  CReadScope scope(*m_database, m_databaseId);
  for (size_t read = 0; m_next < m_ids.GetSize(); ++read) {
    if (read > 0 && (read >= maxRecords || clock.elapsed() >= budgetMs)) return m_state;
    uint16_t kind = 0;
    if (m_database->GetTip(m_databaseId, 0, static_cast<int32_t>(m_ids.GetAt(m_next))) != 0 ||
        !m_database->GetTipFlag(&kind)) {
      return m_state = EState::Unreadable;
    }
    if (m_next == 0)
      m_first = kind;
    else if (kind != m_first)
      return m_state = EState::Mixed;
    ++m_next;
  }
  return m_state = EState::OneKind;
}
