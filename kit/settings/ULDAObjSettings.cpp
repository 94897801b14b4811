// The database list (names, colours, locations, the default database) and
// the per-database settings.
#include "ULDAObj.h"

#include <vector>

// Appends to ids without clearing it, so a caller that wants this list alone passes an empty
// array. On failure ids is untouched and status, which may be null, gets the engine's code;
// CDBSelectModel::Load uses it to tell an unreadable list from an empty one.
bool CULDAObj::GetAllDBID(CDWordArray& ids, int32_t* status) {
  std::vector<int32_t> all;
  const int32_t read = m_ulda.GetAllDBID(&all);
  if (status) *status = read;
  if (read != KIT_OK) return false;
  for (int32_t id : all) ids.Add(static_cast<uint32_t>(id));
  return true;
}

bool CULDAObj::SetDBName(int32_t db, const std::string& name) { return m_ulda.SetDBName(db, name.c_str()); }

bool CULDAObj::GetDBName(int32_t db, std::string& name) {
  name.clear();
  // The engine fills a local text, so whatever it leaves there on failure never reaches name,
  // which stays empty.
  std::string text;
  if (!m_ulda.GetDBName(db, text)) return false;
  name = text;
  return true;
}

bool CULDAObj::SetDBColor(int32_t db, uint32_t colour) {
  return m_ulda.SetDBColor(db, static_cast<int32_t>(colour));
}

bool CULDAObj::GetDBColor(int32_t db, uint32_t* colour) {
  int32_t value = 0;
  // Just an answer of exactly 1 counts as found. Otherwise the colour becomes 0, which can also be
  // a real colour, so the return value tells the two apart.
  const bool found = m_ulda.GetDBColor(db, &value) == 1;
  if (colour) *colour = found ? static_cast<uint32_t>(value) : 0;
  return found;
}

// Like GetDBName, leaves the result empty on failure. CDBSelectModel::Load ignores the return
// value and then shows an empty folder.
bool CULDAObj::GetDBLocation(int32_t db, int32_t kind, std::string& path) {
  path.clear();
  std::string text;
  if (!m_ulda.GetDBLocation(db, kind, text)) return false;
  path = text;
  return true;
}

bool CULDAObj::GetDefaultDBID(int32_t* db) { return m_ulda.GetDefaultDBID(db); }

// The engine answers TRUE or FALSE; as a status, TRUE is done (0) and FALSE
// the database id it refused, so a failure never reads as done.
int32_t CULDAObj::SetDefaultDBID(int32_t db) { return m_ulda.SetDefaultDBID(db) ? KIT_OK : KITERR_BADARG; }

bool CULDAObj::SetDBID(const std::string& text, int32_t* db) { return m_ulda.SetDBID(text.c_str(), db); }

bool CULDAObj::Set1DayView(int32_t db, int32_t value) { return m_ulda.Set1DayView(db, value); }
bool CULDAObj::Set1DayMode(int32_t db, int32_t value) { return m_ulda.Set1DayMode(db, value); }
bool CULDAObj::SetPBMode(int32_t db, int32_t value) { return m_ulda.SetPBMode(db, value); }
bool CULDAObj::Get1DayView(int32_t db, int32_t* value) { return m_ulda.Get1DayView(db, value); }
bool CULDAObj::Get1DayMode(int32_t db, int32_t* value) { return m_ulda.Get1DayMode(db, value); }
bool CULDAObj::GetPBMode(int32_t db, int32_t* value) { return m_ulda.GetPBMode(db, value); }

bool CULDAObj::EstFileWriteLong(int32_t db, const char* section, const char* key, int32_t value) {
  return m_ulda.EstFileWriteLong(db, section, key, value);
}

bool CULDAObj::EstFileReadLong(int32_t db, const char* section, const char* key, int32_t defaultValue,
                               int32_t* value) {
  // Unlike EstFileReadStr, no default is stored here when the read fails; value is as the engine
  // leaves it.
  return m_ulda.EstFileReadLong(db, section, key, defaultValue, value);
}

bool CULDAObj::EstFileWriteStr(int32_t db, const char* section, const char* key, const std::string& value) {
  return m_ulda.EstFileWriteStr(db, section, key, value.c_str());
}

bool CULDAObj::EstFileReadStr(int32_t db, const char* section, const char* key, const char* defaultValue,
                              std::string& value) {
  value.clear();
  std::string text;
  if (m_ulda.EstFileReadStr(db, section, key, defaultValue, text)) {
    value = text;
    return true;
  }
  // A failed read still hands back the default, together with false. A null default becomes an
  // empty text, because a std::string cannot be assigned from a null pointer.
  value = defaultValue ? defaultValue : "";
  return false;
}
