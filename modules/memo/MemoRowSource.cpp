/*
 * Passes the walker calls on to a CMemoListData it refers to but does not own, and turns the memos
 * that come back into list rows.
 */
#include "MemoRowSource.h"

#include "MemoListData.h"

CMemoRowSource::CMemoRowSource(CMemoListData& data, int filter, int secretMode)
    : m_data(data), m_filter(filter), m_secretMode(secretMode) {}

bool CMemoRowSource::BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  return m_data.BeginRowWalk(walker, open);
}

bool CMemoRowSource::ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) {
  std::vector<CMemoRow> read;
  const bool ok = m_data.ReadRowsOn(walker, records, m_filter, m_secretMode, read, end);
  // Memos read before a failure are still handed on; two empty columns come before summary and
  // date.
  for (CMemoRow& row : read)
    rows.push_back(std::make_unique<Row>(
        std::vector<std::string>{std::string(), std::string(), std::move(row.summary), std::move(row.dateText)},
        row.check, row.id, 0));
  return ok;
}
