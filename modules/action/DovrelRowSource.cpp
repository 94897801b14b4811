#include "DovrelRowSource.h"

#include "DovrelListData.h"
#include "FukuroScope.h"

CDovrelRowSource::CDovrelRowSource(CDovrelListData& data, int filter, int secretMode)
    : m_data(data), m_filter(filter), m_secretMode(secretMode) {}

CDovrelRowSource::~CDovrelRowSource() = default;

bool CDovrelRowSource::ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) {
  *end = m_ended;
  if (m_ended) return true;
  if (!m_started) {
    m_started = true;
    if (!m_data.BeginRowWalk(m_walker, m_open)) return false;
  }
  if (!m_open) return false;
  std::vector<CDovrelRow> read;
  const bool ok = m_data.ReadRowsOn(m_walker, records, m_filter, m_secretMode, read, end);
  for (CDovrelRow& row : read)
    rows.push_back(std::make_unique<Row>(
        std::vector<std::string>{std::string(), std::string(), std::move(row.priorityText), std::move(row.dueText),
                                 std::move(row.memoText)},
        row.done, row.id, 0));
  if (!ok || *end) {
    m_ended = *end;
    m_open.reset();  // nothing more is read through it
  }
  return ok;
}
