#include "ReadScope.h"

#include "KitStatus.h"
#include "ULDAObj.h"

// A scope that could not begin (no such database) reads as every call does.
CReadScope::CReadScope(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db), m_open(obj.BeginRead(db) == KIT_OK) {}

CReadScope::~CReadScope() { End(); }

void CReadScope::End() {
  if (!m_open) return;
  m_open = false;
  m_obj.EndRead(m_db);
}
