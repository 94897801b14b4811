/*
 * Holds one export run's arguments and page choices for the wizard's pages to share. SetCaller
 * starts a run; selected and collected ids are copied, while the database object is borrowed and
 * must outlive its use here. The name getters work their text out from the current choices on each
 * call, so they follow later changes.
 */
#include "ExportChoices.h"

#include "ExportWays.h"
#include "ULDAObj.h"

CExportChoices::CExportChoices() = default;

CExportChoices::~CExportChoices() = default;

// Way, file name, period and record ids keep what an earlier run left. selection must not be
// GetSelection()'s own list, which is destroyed before the copy.
void CExportChoices::SetCaller(CULDAObj* database, int32_t databaseId, const CSelectTips* selection, int callerKind,
                               int scope, int secretMode) {
  m_database = database;
  m_callerDatabaseId = m_databaseId = databaseId;
  m_selection.reset();
  if (selection && selection->GetSize() > 0) {
    m_selection = std::make_unique<CSelectTips>();
    for (int i = 0; i < selection->GetSize(); ++i) m_selection->Add(selection->GetAt(i));
  }
  m_callerKind = callerKind;
  m_scope = scope;
  m_secretMode = secretMode;
}

void CExportChoices::SetCsvOptions(int checkFilter, int headerLine, int lineBreaks, int quoting) {
  m_checkFilter = checkFilter;
  m_headerLine = headerLine;
  m_lineBreaks = lineBreaks;
  m_quoting = quoting;
}

void CExportChoices::GetCsvOptions(int* checkFilter, int* headerLine, int* lineBreaks, int* quoting) const {
  *checkFilter = m_checkFilter;
  *headerLine = m_headerLine;
  *lineBreaks = m_lineBreaks;
  *quoting = m_quoting;
}

void CExportChoices::SetPeriod(const CPIMTime& start, const CPIMTime& end) {
  m_periodStart = start;
  m_periodEnd = end;
}

void CExportChoices::GetPeriod(CPIMTime* start, CPIMTime* end) const {
  *start = m_periodStart;
  *end = m_periodEnd;
}

// The old ids go first, so ids must not be the list GetRecordIds() returns.
void CExportChoices::SetRecordIds(const CSelectTips& ids) {
  m_recordIds.RemoveAll();
  for (int i = 0; i < ids.GetSize(); ++i) m_recordIds.Add(ids.GetAt(i));
}

std::string CExportChoices::GetDatabaseName() const {
  std::string name;
  if (m_database) m_database->GetDBName(m_databaseId, name);
  return name;
}

std::string CExportChoices::GetAttributeName() const {
  return GetExportAttributeName(m_way, m_attribute, m_dataKind, m_selection ? m_selection->GetSize() : 0, m_scope);
}
