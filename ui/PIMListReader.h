#pragma once
// CPIMListReader: the reading of one row source, a run of ids at a time,
// without a window: the record list calls Read between events until it is
// done. Each call reads whole runs of ids until it has made the rows asked
// for or spent its time, so a slice never holds the event loop long however
// many records the source's filter passes over.
#include "PIMListRowSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPIMListReader {
 public:
  enum class State { Reading, Done, Failed };

  explicit CPIMListReader(std::shared_ptr<CPIMListRowSource> source);

  // Reads the ids; false (and Failed) when the source could not.
  bool Start();

  // Appends rows until at least minRows were made by this call or budgetMs
  // milliseconds passed (checked between runs), or the ids ran out.
  State Read(std::vector<std::unique_ptr<CPIMListRowSource::Row>>& rows, size_t minRows, int budgetMs);

  State GetState() const { return m_state; }
  size_t IdCount() const { return m_ids.size(); }
  size_t Position() const { return m_next; }

 private:
  static constexpr size_t kRun = 64;  // ids read in one go of the source

  std::shared_ptr<CPIMListRowSource> m_source;
  std::vector<int32_t> m_ids;
  size_t m_next = 0;
  State m_state = State::Reading;
};
