/*
 * Learns where each record starts while reading forward, so that an earlier one is reached by a
 * seek. Opening resets what was learnt, since offsets hold for one file only.
 */
#include "RecordPager.h"

void CRecordPager::Reset() {
  m_offsets.clear();
  m_afterLast = 0;
  m_shown = -1;
  m_shownIsLast = true;
  m_endSeen = false;
}

bool CRecordPager::Open(const std::string& path) {
  Reset();
  return m_file.Open(path) != FALSE;
}

bool CRecordPager::OpenBytes(std::string bytes) {
  Reset();
  return m_file.OpenBytes(std::move(bytes)) != FALSE;
}

void CRecordPager::Close() { m_file.Close(); }

bool CRecordPager::Show(int n, std::vector<std::string>& fields) {
  if (!m_file.IsOpen() || n < 0 || n > static_cast<int>(m_offsets.size())) return false;
  const bool known = n < static_cast<int>(m_offsets.size());
  // With records 0 to 2 learnt, n = 1 seeks back, n = 3 reads on and n = 4 was refused above.
  if (!known) {
    if (m_endSeen) return false;  // nothing after the last record
    m_offsets.push_back(n == 0 ? 0 : m_afterLast);
  }
  m_file.Seek(m_offsets[static_cast<size_t>(n)]);
  DWORD consumed = 0;
  const int last = m_file.ReadRecord(fields, &consumed);
  if (!known) {
    m_afterLast = m_file.GetPosition();
    m_endSeen = last == 1;
  }
  for (std::string& f : fields) CCsvLineFile::Unquote(f);
  m_shown = n;
  m_shownIsLast = last == 1;
  return true;
}
