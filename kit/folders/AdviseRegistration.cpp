#include "AdviseRegistration.h"

#include "KitStatus.h"
#include "ULDAObj.h"

#include <algorithm>

CAdviseRegistration::~CAdviseRegistration() { Release(); }

void CAdviseRegistration::SetObj(CULDAObj* obj) {
  if (obj == m_obj) return;
  Cancel();
  m_obj = obj;
}

bool CAdviseRegistration::Add(int32_t db, int32_t folder, int32_t record) {
  if (!m_keys.insert(Key(db, folder, record)).second) return false;
  m_items.push_back(std::make_unique<CChkItem>(db, folder, record));
  m_list.Add(m_items.back().get());
  Resend();
  return true;
}

bool CAdviseRegistration::Remove(int32_t db, int32_t folder, int32_t record) {
  const CChkItem wanted(db, folder, record);
  auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return *item == wanted; });
  if (it == m_items.end()) return false;
  for (int i = 0; i < m_list.GetSize(); ++i)
    if (m_list[i] == it->get()) {
      m_list.RemoveAt(i);
      break;
    }
  m_items.erase(it);
  m_keys.erase(Key(db, folder, record));
  if (m_registered && m_items.empty()) {
    // An empty list watches nothing: the whole registration goes.
    Release();
    return true;
  }
  Resend();
  return true;
}

bool CAdviseRegistration::Holds(int32_t db, int32_t folder, int32_t record) const {
  return m_keys.count(Key(db, folder, record)) > 0;
}

int32_t CAdviseRegistration::Register() {
  if (!m_obj || m_items.empty()) return KIT_OK;
  m_held = false;  // the whole list goes over now
  const int32_t status = m_obj->SetAdviseData(&m_list);
  m_registered = status == KIT_OK;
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
  m_keys.clear();
}

void CAdviseRegistration::Resend() {
  if (!m_registered || !m_obj) return;
  if (m_holds > 0) {
    m_held = true;
    return;
  }
  m_obj->SetAdviseData(&m_list);
}

CAdviseRegistration::CHold::CHold(CAdviseRegistration& registration) : m_registration(registration) {
  ++m_registration.m_holds;
}

CAdviseRegistration::CHold::~CHold() {
  if (--m_registration.m_holds > 0 || !m_registration.m_held) return;
  m_registration.m_held = false;
  m_registration.Resend();
}
