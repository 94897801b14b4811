/*
 * Keeps the watched records and hands their list to the database object as it changes. The map
 * owns the items and knows each one's place in the list, which holds bare pointers to them, so
 * both must change together. Changes end in Resend, which sends the list or leaves a mark for the
 * last hold.
 */
#include "AdviseRegistration.h"

#include "KitStatus.h"
#include "SelectTips.h"
#include "ULDAObj.h"

CAdviseRegistration::~CAdviseRegistration() { Release(); }

void CAdviseRegistration::SetObj(CULDAObj* obj) {
  if (obj == m_obj) return;
  // Cancel has to run while m_obj is still the old object, which holds the registration.
  Cancel();
  m_obj = obj;
}

bool CAdviseRegistration::Add(int32_t db, int32_t folder, int32_t record) {
  ++m_work;
  // A key already held inserts nothing, so a duplicate leaves the list untouched.
  auto [it, added] = m_items.try_emplace(Key(db, folder, record));
  if (!added) return false;
  it->second.item = std::make_unique<CChkItem>(db, folder, record);
  it->second.at = m_list.Add(it->second.item.get());
  Resend();
  return true;
}

bool CAdviseRegistration::Forget(int32_t db, int32_t folder, int32_t record) {
  ++m_work;
  auto it = m_items.find(Key(db, folder, record));
  if (it == m_items.end()) return false;
  // The list's last item takes the place of the one that goes.
  const int at = it->second.at;
  const int last = m_list.GetSize() - 1;
  // With five items, removing place 1 moves the item from place 4 into it, sets that entry's place
  // to 1 and drops place 4.
  if (at != last) {
    CChkItem* moved = m_list[last];
    m_list[at] = moved;
    ++m_work;
    m_items.at(Key(moved->m_dbId, moved->m_folderId, moved->m_tipId)).at = at;
  }
  m_list.RemoveAt(last);
  // Erasing frees the item, so its pointer must have left the list by now.
  m_items.erase(it);
  return true;
}

void CAdviseRegistration::Removed() {
  if (m_registered && m_items.empty()) {
    // An empty list watches nothing: the whole registration goes.
    Release();
    return;
  }
  Resend();
}

bool CAdviseRegistration::Remove(int32_t db, int32_t folder, int32_t record) {
  if (!Forget(db, folder, record)) return false;
  Removed();
  return true;
}

int CAdviseRegistration::RemoveRecords(int32_t db, int32_t folder, const CSelectTips& records) {
  int removed = 0;
  for (uint32_t id : records) removed += Forget(db, folder, static_cast<int32_t>(id)) ? 1 : 0;
  if (removed > 0) Removed();
  return removed;
}

bool CAdviseRegistration::Holds(int32_t db, int32_t folder, int32_t record) const {
  return m_items.count(Key(db, folder, record)) > 0;
}

int32_t CAdviseRegistration::Register() {
  if (!m_obj || m_items.empty()) return KIT_OK;
  m_held = false;  // the whole list goes over now
  m_work += static_cast<size_t>(m_list.GetSize());
  const int32_t status = m_obj->SetAdviseData(&m_list);
  m_registered = status == KIT_OK;
  // A category failure does not change the answer; the next Register tries it again.
  if (m_registered && m_category && !m_categoryRegistered)
    m_categoryRegistered = m_obj->SetAdviseCategory() == KIT_OK;
  return status;
}

void CAdviseRegistration::Cancel() {
  m_held = false;
  if (m_registered && m_obj) m_obj->DelAdviseData(&m_list);
  if (m_categoryRegistered && m_obj) m_obj->DelAdviseCategory();
  m_registered = false;
  m_categoryRegistered = false;
}

void CAdviseRegistration::Release() {
  Cancel();
  m_list.RemoveAll();
  m_items.clear();
}

void CAdviseRegistration::Resend() {
  if (!m_registered || !m_obj) return;
  if (m_holds > 0) {
    m_held = true;
    return;
  }
  m_work += static_cast<size_t>(m_list.GetSize());
  m_obj->SetAdviseData(&m_list);
}

CAdviseRegistration::CHold::CHold(CAdviseRegistration& registration) : m_registration(registration) {
  ++m_registration.m_holds;
}

CAdviseRegistration::CHold::~CHold() {
  // With two nested holds the first to end leaves the count at 1 and sends nothing.
  if (--m_registration.m_holds > 0 || !m_registration.m_held) return;
  m_registration.m_held = false;
  m_registration.Resend();
}
