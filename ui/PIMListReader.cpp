/*
 * Reads rows from a source run by run, forwards with Read and backwards from the end with
 * ReadTail, until there are enough rows, the time is spent or the source has no more. Once m_state
 * leaves Reading it does not return, and neither way reads on. One gate, shared by all readers,
 * can stop Read between runs.
 */
#include "PIMListReader.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

CPIMListReader::Gate& CurrentGate() {
  static CPIMListReader::Gate gate;
  return gate;
}

}  // namespace

CPIMListReader::Gate CPIMListReader::SetGate(Gate gate) { return std::exchange(CurrentGate(), std::move(gate)); }

CPIMListReader::CPIMListReader(std::shared_ptr<CPIMListRowSource> source) : m_source(std::move(source)) {
  // Starting as Failed keeps Read and CanReadTail from using the null source.
  if (!m_source) m_state = State::Failed;
}

CPIMListReader::State CPIMListReader::Read(std::vector<std::unique_ptr<CPIMListRowSource::Row>>& rows,
                                           size_t minRows, int budgetMs) {
  if (m_state != State::Reading) return m_state;
  QElapsedTimer clock;
  clock.start();
  const size_t before = rows.size();
  for (;;) {
    if (const Gate& gate = CurrentGate(); gate && !gate(m_made + rows.size() - before)) break;
    bool end = false;
    if (!m_source->ReadOn(kRun, rows, &end)) {
      m_state = State::Failed;
      break;
    }
    if (end) {
      m_state = State::Done;
      break;
    }
    // Tested after the run, so a budget of 0 still reads one run.
    if (rows.size() - before >= minRows || clock.elapsed() >= budgetMs) break;
  }
  m_made += rows.size() - before;
  return m_state;
}

bool CPIMListReader::ReadTail(std::vector<std::unique_ptr<CPIMListRowSource::Row>>& tail, size_t minRows,
                              int budgetMs, bool* joined) {
  *joined = false;
  if (!CanReadTail()) return false;
  QElapsedTimer clock;
  clock.start();
  const size_t before = tail.size();
  // Runs grow as they find few rows, so that a filter that passes over many
  // records costs few positionings.
  size_t run = kRun * 2;
  for (;;) {
    std::vector<std::unique_ptr<CPIMListRowSource::Row>> rows;
    // A failure here leaves m_state alone, so Read can still go on.
    if (!m_source->ReadTail(run, rows, joined)) return false;
    tail.insert(tail.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (*joined || tail.size() - before >= minRows || clock.elapsed() >= budgetMs) return true;
    // Runs go 128, 256, 512 and so on, up to 4096 records.
    run = std::min<size_t>(run * 2, 4096);
  }
}
