#include "TamrelRowSource.h"

#include "TamrelListData.h"

bool CTamrelRowSource::ReadIds(std::vector<int32_t>& ids) { return m_data.ReadIds(ids); }

bool CTamrelRowSource::ReadRows(const std::vector<int32_t>& ids, size_t first, size_t count,
                                std::vector<std::unique_ptr<Row>>& rows) {
  std::vector<CTamrelRow> read;
  const bool ok = m_data.ReadRows(ids, first, count, m_filter, m_secretMode, m_timeMode, read, &m_todayId);
  for (CTamrelRow& row : read)
    rows.push_back(std::make_unique<Row>(
        std::vector<std::string>{std::string(), std::string(), std::move(row.dateText), std::move(row.memoText)},
        row.check, row.id, 0));
  return ok;
}
