/*
 * Reads one folder from both ends and hands out rows until the two walks meet. m_headRead counts
 * up from the front, m_tailFrom comes down from the end, and reaching each other means the whole
 * folder was read. ReadOn must run before ReadTail, because only ReadOn begins the front walk.
 * Subclasses supply BeginWalk and ReadRun; this code decides how many records each run may take.
 */
#include "PIMFolderRowSource.h"

#include "FukuroScope.h"
#include "KitStatus.h"

#include <algorithm>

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
  // A failed read has reset m_open, so later calls stop here.
  if (!m_open) return false;
  // With a tail read, the walk ends where the tail begins.
  if (m_tailFrom >= 0) records = static_cast<size_t>(std::clamp<int64_t>(m_tailFrom - m_headRead, 0, static_cast<int64_t>(records)));
  // With m_headRead 70, a tail from 80 and 50 asked, 10 are read and *end is set.
  bool ok = true;
  if (records > 0) ok = ReadRun(m_walker, records, rows, end);
  if (ok && !*end) {
    m_headRead += static_cast<int64_t>(records);
    *end = m_tailFrom >= 0 && m_headRead >= m_tailFrom;
  }
  if (!ok) m_failed = true;
  if (!ok || *end) {
    m_ended = *end;
    m_open.reset();  // nothing more is read through it
    EndTail();
  }
  return ok;
}

bool CPIMFolderRowSource::ReadTail(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* joined) {
  *joined = m_ended || (m_tailFrom >= 0 && m_tailFrom <= m_headRead);
  if (*joined) return true;
  if (m_failed || !m_started || m_tailDone) return false;
  if (!m_tailOpen) {
    if (!BeginWalk(m_tailWalker, m_tailOpen) || !m_tailOpen) {
      EndTail();
      return false;
    }
  }
  const int32_t db = m_tailOpen->Db(), folder = m_tailOpen->Folder();
  int64_t tailFrom = m_tailFrom;
  if (tailFrom < 0) {
    // The folder's end: its count (a seek costs more than a count where a
    // folder's order has long runs of one key).
    int32_t count = 0;
    if (m_tailWalker.GetFukuroSize(db, folder, &count) != KIT_OK) {
      EndTail();
      return false;
    }
    m_count = count;
    tailFrom = count;
  }
  // A count of 1000 gives runs from 950, then 900 for 50 records, stopping at m_headRead.
  const int64_t from = std::max(m_headRead, tailFrom - static_cast<int64_t>(records));
  if (from < tailFrom) {
    int32_t at = 0;
    // Landing elsewhere would break the position count.
    if (m_tailWalker.FukuroSeek(db, folder, static_cast<int32_t>(from), 0, &at) != KIT_OK || at != from) {
      EndTail();
      return false;
    }
    // Kept apart so that a failed run leaves rows untouched.
    std::vector<std::unique_ptr<Row>> read;
    bool end = false;
    m_inTail = true;
    const bool ok = ReadRun(m_tailWalker, static_cast<size_t>(tailFrom - from), read, &end);
    m_inTail = false;
    if (!ok) {
      EndTail();
      return false;
    }
    for (auto& row : read) rows.push_back(std::move(row));
  }
  m_tailFrom = from;
  *joined = m_tailFrom <= m_headRead;
  if (*joined) EndTail();
  return true;
}

// With 1000 records, 200 read in front and a tail from 900, *read is 300.
bool CPIMFolderRowSource::Progress(int64_t* read, int64_t* total) {
  if (m_count < 0 && m_open) {
    int32_t count = 0;
    if (m_walker.GetFukuroSize(m_open->Db(), m_open->Folder(), &count) == KIT_OK) m_count = count;
  }
  if (m_count < 0) return false;
  *total = m_count;
  *read = m_ended ? m_count : m_headRead + (m_tailFrom >= 0 ? std::max<int64_t>(0, m_count - m_tailFrom) : 0);
  *read = std::min(*read, *total);
  return true;
}

void CPIMFolderRowSource::EndTail() {
  m_tailDone = true;
  m_tailOpen.reset();
}
