/*
 * Supplies the box list's rows by having CHarnelListData open the walk and read a run of records
 * from it, then converting what was read. The filter value and secret mode are fixed at
 * construction, and m_secrets is carried from run to run.
 */
#include "HarnelRowSource.h"

#include "BoxListCtrl.h"
#include "HarnelRules.h"

CHarnelRowSource::CHarnelRowSource(CHarnelListData& data, int filterValue, int secretMode)
    : m_data(data), m_filterValue(filterValue), m_secretMode(secretMode) {}

std::unique_ptr<CPIMListRowSource::Row> CHarnelRowSource::MakeRow(CHarnelRow&& row) {
  auto out = std::make_unique<CBoxRow>(
      std::vector<std::string>{row.content, std::string(), row.content, std::move(row.dateText)}, row.check, row.id,
      row.kind);
  out->m_kind = row.kind;
  out->m_checkBox = CheckBoxShown(row.kind) ? 1 : 0;
  out->m_missing = row.missing;
  out->m_shortcut = row.shortcut;
  out->m_filePath = std::move(row.filePath);
  out->m_picturePath = std::move(row.picturePath);
  return out;
}

bool CHarnelRowSource::BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) {
  return m_data.BeginRowWalk(walker, open);
}

bool CHarnelRowSource::ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows,
                               bool* end) {
  std::vector<CHarnelRow> read;
  const bool ok = m_data.ReadRowsOn(walker, m_secrets, records, m_filterValue, m_secretMode, read, end);
  // Rows read before a failure are still handed over; the result alone tells the caller that the
  // run failed.
  for (CHarnelRow& row : read) rows.push_back(MakeRow(std::move(row)));
  return ok;
}
