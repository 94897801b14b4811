/*
 * Keeps the records a pane watches as owned items plus the list of pointers built from them; Add
 * comes before Subscribe, and Cancel, also run by the destructor, withdraws everything.
 */
#include "TolvenAdviseList.h"

#include "ULDAObj.h"

CTolvenAdviseList::~CTolvenAdviseList() { Cancel(); }

void CTolvenAdviseList::Cancel() {
  if (m_subscribed && m_obj && m_list.GetSize() > 0) m_obj->DelAdviseData(&m_list);
  m_subscribed = false;
  // Emptied before m_items, whose clearing frees the items this list was given.
  m_list.RemoveAll();
  m_items.clear();
}

void CTolvenAdviseList::Add(int32_t db, int32_t id) {
  if (id == 0 || Holds(id)) return;
  m_items.push_back(std::make_unique<CChkItem>(db, 0, id));
  m_list.Add(m_items.back().get());
}

void CTolvenAdviseList::Subscribe() {
  if (!m_obj || m_list.GetSize() == 0) return;
  m_obj->SetAdviseData(&m_list);
  m_subscribed = true;
}

bool CTolvenAdviseList::Holds(int32_t id) const {
  for (const auto& item : m_items)
    if (item->m_tipId == id) return true;
  return false;
}
