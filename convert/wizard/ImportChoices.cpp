/*
 * Implements the longer accessors of the choices one import run shares, asking the database for
 * its name on each call and borrowing the kind's name from the export's table.
 */
#include "ImportChoices.h"

#include "ExportWays.h"
#include "ULDAObj.h"

void CImportChoices::SetDatabase(CULDAObj* database, int32_t databaseId) {
  m_database = database;
  m_databaseId = databaseId;
}

std::string CImportChoices::GetDatabaseName() const {
  std::string name;
  if (m_database) m_database->GetDBName(m_databaseId, name);
  return name;
}

void CImportChoices::SetPeriod(const CPIMTime& start, const CPIMTime& end) {
  m_periodStart = start;
  m_periodEnd = end;
}

void CImportChoices::GetPeriod(CPIMTime& start, CPIMTime& end) const {
  start = m_periodStart;
  end = m_periodEnd;
}

void CImportChoices::SetResultCounts(int data, int registered) {
  m_dataCount = data;
  m_registeredCount = registered;
}

void CImportChoices::GetResultCounts(int* data, int* registered) const {
  *data = m_dataCount;
  *registered = m_registeredCount;
}

int CImportChoices::GetAttributeName(std::string& name) const {
  // The summary switches its attribute row by this return value, so 0 goes together with the
  // cleared name.
  if (m_way != 1) {
    name.clear();
    return 0;
  }
  if (m_attribute >= 0 && m_attribute <= 5) name = GetExportAttributeText(m_attribute);
  return 1;
}
