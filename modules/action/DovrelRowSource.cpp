/*
 * Reads the action list a run at a time through the caller's walker and turns each item into a
 * list row of five texts, of which the first two stay empty.
 */
#include "DovrelRowSource.h"

#include "DovrelListData.h"

CDovrelRowSource::CDovrelRowSource(CDovrelListData& data, int filter, int secretMode)
    : m_data(data), m_filter(filter), m_secretMode(secretMode) {}

bool CDovrelRowSource::BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  return m_data.BeginRowWalk(walker, open);
}

bool CDovrelRowSource::ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows,
                               bool* end) {
  std::vector<CDovrelRow> read;
  const bool ok = m_data.ReadRowsOn(walker, records, m_filter, m_secretMode, read, end);
  // Rows already read are appended even when ok is false; the result reports the failure.
  for (CDovrelRow& row : read)
    rows.push_back(std::make_unique<Row>(
        std::vector<std::string>{std::string(), std::string(), std::move(row.priorityText), std::move(row.dueText),
                                 std::move(row.memoText)},
        row.done, row.id, 0));
  return ok;
}
