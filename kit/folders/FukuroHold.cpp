/*
 * Takes a folder in the constructor and gives it back at most once, by Release or the destructor.
 */
#include "FukuroHold.h"

#include "ULDAObj.h"

CFukuroHold::CFukuroHold(CULDAObj& obj, int32_t db, int32_t folder)
    : m_obj(obj), m_db(db), m_folder(folder), m_status(obj.HoldFolder(db, folder)), m_held(m_status == 0) {}

CFukuroHold::~CFukuroHold() { Release(); }

void CFukuroHold::Release() {
  if (!m_held) return;
  m_obj.ReleaseFolder(m_db, m_folder);
  m_held = false;
}
