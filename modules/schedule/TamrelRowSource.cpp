#include "TamrelRowSource.h"

#include "PIMPackedTexts.h"
#include "TamrelListData.h"

CTamrelRowSource::CTamrelRowSource(CTamrelListData& data, int filter, int secretMode, int timeMode)
    : m_data(data), m_filter(filter), m_secretMode(secretMode), m_timeMode(timeMode) {}

bool CTamrelRowSource::BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  return m_data.BeginRowWalk(walker, open);
}

bool CTamrelRowSource::ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows,
                               bool* end) {
  std::vector<CTamrelRow> read;
  const bool ok = m_data.ReadRowsOn(walker, records, m_filter, m_secretMode, m_timeMode, read, &m_todayId, end);
  // Packed: a folder of a million entries keeps a million of these rows.
  for (const CTamrelRow& row : read) {
    auto listed = std::make_unique<Row>(std::vector<std::string>(), row.check, row.id, 0);
    listed->m_packed = CPIMPackedTexts{{}, {}, row.dateText, row.memoText};
    rows.push_back(std::move(listed));
  }
  return ok;
}
