#pragma once
// CPIMListReader: the reading of one row source, a run of records at a
// time, without a window: the record list calls Read between events until
// it is done. Each call reads whole runs until it has made the rows asked
// for or spent its time, so a slice never holds the event loop long however
// many records the source's filter passes over.
#include "PIMListRowSource.h"

#include <cstddef>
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

  State GetState() const { return m_state; }

 private:
  static constexpr size_t kRun = 64;  // records read in one go of the source

  std::shared_ptr<CPIMListRowSource> m_source;
  State m_state = State::Reading;
};
