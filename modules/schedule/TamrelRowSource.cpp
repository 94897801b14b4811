#include "TamrelRowSource.h"

#include "PIMPackedRow.h"
#include "TamrelListData.h"

CTamrelRowSource::CTamrelRowSource(CTamrelListData& data, int filter, int secretMode, int timeMode)
    : m_data(data), m_filter(filter), m_secretMode(secretMode), m_timeMode(timeMode) {}

bool CTamrelRowSource::BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  return m_data.BeginRowWalk(walker, open);
}

bool CTamrelRowSource::ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows,
                               bool* end) {
  std::vector<CTamrelRow> read;
  // The tail's runs go back from the end: the one read last lies first.
  int32_t tailToday = 0;
  const bool ok = m_data.ReadRowsOn(walker, records, m_filter, m_secretMode, m_timeMode, read,
                                    ReadingTail() ? &tailToday : &m_todayId, end);
  if (tailToday != 0) m_tailTodayId = tailToday;
  // Packed behind the row: a folder of a million entries keeps a million
  // of these rows.
  for (const CTamrelRow& row : read) rows.push_back(CPIMPackedRow::Make({{}, {}, row.dateText, row.memoText}, row.check, row.id, 0));
  return ok;
}
