#pragma once
// CPIMListReader: the reading of one row source, a run of records at a
// time, without a window: the record list calls Read between events until
// it is done. Each call reads whole runs until it has made the rows asked
// for or spent its time, so a slice never holds the event loop long however
// many records the source's filter passes over. ReadTail does the same from
// the source's end backwards, for a list that must show its last rows now.
#include "PIMListRowSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPIMListReader {
 public:
  enum class State { Reading, Done, Failed };

  explicit CPIMListReader(std::shared_ptr<CPIMListRowSource> source);

  // Appends rows until at least minRows were made by this call or budgetMs
  // milliseconds passed (checked between runs), or the source came to its
  // end.
  State Read(std::vector<std::unique_ptr<CPIMListRowSource::Row>>& rows, size_t minRows, int budgetMs);

  bool CanReadTail() const { return m_state == State::Reading && m_source->CanReadTail(); }
  // Reads the source's last records, run by run going back from its end,
  // until at least minRows rows were made, budgetMs passed or the runs met
  // what Read has read (*joined); the rows, in the source's order, go in
  // front of those already in tail. False when a read failed (the rows read
  // before the failure stay in tail).
  bool ReadTail(std::vector<std::unique_ptr<CPIMListRowSource::Row>>& tail, size_t minRows, int budgetMs,
                bool* joined);
  bool Progress(int64_t* read, int64_t* total) { return m_source && m_source->Progress(read, total); }

  State GetState() const { return m_state; }

  // A hold on every reader's walk from the front, for tests that act on a
  // list while its rows still arrive, whatever the machine's speed: while a
  // gate is set, Read asks it before each run with the rows this reader has
  // made so far, and ends the call, still Reading, when it answers false.
  // ReadTail is not held. An empty gate lets reading run; returns the gate
  // it replaces.
  using Gate = std::function<bool(size_t made)>;
  static Gate SetGate(Gate gate);

 private:
  static constexpr size_t kRun = 64;  // records read in one go of the source

  std::shared_ptr<CPIMListRowSource> m_source;
  State m_state = State::Reading;
  size_t m_made = 0;  // rows Read has made
};
