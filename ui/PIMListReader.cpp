#include "PIMListReader.h"

#include <QElapsedTimer>

#include <utility>

CPIMListReader::CPIMListReader(std::shared_ptr<CPIMListRowSource> source) : m_source(std::move(source)) {
  if (!m_source) m_state = State::Failed;
}

CPIMListReader::State CPIMListReader::Read(std::vector<std::unique_ptr<CPIMListRowSource::Row>>& rows,
                                           size_t minRows, int budgetMs) {
  if (m_state != State::Reading) return m_state;
  QElapsedTimer clock;
  clock.start();
  const size_t before = rows.size();
  for (;;) {
    bool end = false;
    if (!m_source->ReadOn(kRun, rows, &end)) {
      m_state = State::Failed;
      break;
    }
    if (end) {
      m_state = State::Done;
      break;
    }
    if (rows.size() - before >= minRows || clock.elapsed() >= budgetMs) break;
  }
  return m_state;
}
