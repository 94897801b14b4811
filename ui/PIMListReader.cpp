#include "PIMListReader.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

CPIMListReader::CPIMListReader(std::shared_ptr<CPIMListRowSource> source) : m_source(std::move(source)) {}

bool CPIMListReader::Start() {
  m_ids.clear();
  m_next = 0;
  if (!m_source || !m_source->ReadIds(m_ids)) {
    m_state = State::Failed;
    return false;
  }
  m_state = m_ids.empty() ? State::Done : State::Reading;
  return true;
}

CPIMListReader::State CPIMListReader::Read(std::vector<std::unique_ptr<CPIMListRowSource::Row>>& rows,
                                           size_t minRows, int budgetMs) {
  if (m_state != State::Reading) return m_state;
  QElapsedTimer clock;
  clock.start();
  const size_t before = rows.size();
  while (m_next < m_ids.size()) {
    const size_t count = std::min(kRun, m_ids.size() - m_next);
    if (!m_source->ReadRows(m_ids, m_next, count, rows)) {
      m_state = State::Failed;
      return m_state;
    }
    m_next += count;
    if (rows.size() - before >= minRows || clock.elapsed() >= budgetMs) break;
  }
  if (m_next >= m_ids.size()) m_state = State::Done;
  return m_state;
}
