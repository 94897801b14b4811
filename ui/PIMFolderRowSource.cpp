#include "PIMFolderRowSource.h"

#include "FukuroScope.h"

CPIMFolderRowSource::CPIMFolderRowSource() = default;

CPIMFolderRowSource::~CPIMFolderRowSource() = default;

bool CPIMFolderRowSource::ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) {
  *end = m_ended;
  if (m_ended) return true;
  if (!m_started) {
    m_started = true;
    if (!BeginWalk(m_walker, m_open)) {
      m_failed = true;
      return false;
    }
  }
  if (!m_open) return false;
  const bool ok = ReadRun(m_walker, records, rows, end);
  if (!ok) m_failed = true;
  if (!ok || *end) {
    m_ended = *end;
    m_open.reset();  // nothing more is read through it
  }
  return ok;
}
