#include "TamrelRowSource.h"

#include "FukuroScope.h"
#include "PIMPackedTexts.h"
#include "TamrelListData.h"

CTamrelRowSource::CTamrelRowSource(CTamrelListData& data, int filter, int secretMode, int timeMode)
    : m_data(data), m_filter(filter), m_secretMode(secretMode), m_timeMode(timeMode) {}

CTamrelRowSource::~CTamrelRowSource() = default;

bool CTamrelRowSource::ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) {
  *end = m_ended;
  if (m_ended) return true;
  if (!m_started) {
    m_started = true;
    if (!m_data.BeginRowWalk(m_walker, m_open)) return false;
  }
  if (!m_open) return false;
  std::vector<CTamrelRow> read;
  const bool ok =
      m_data.ReadRowsOn(m_walker, records, m_filter, m_secretMode, m_timeMode, read, &m_todayId, end);
  // Packed: a folder of a million entries keeps a million of these rows.
  for (const CTamrelRow& row : read) {
    auto listed = std::make_unique<Row>(std::vector<std::string>(), row.check, row.id, 0);
    listed->m_packed = CPIMPackedTexts{{}, {}, row.dateText, row.memoText};
    rows.push_back(std::move(listed));
  }
  if (!ok || *end) {
    m_ended = *end;
    m_open.reset();  // nothing more is read through it
  }
  return ok;
}
