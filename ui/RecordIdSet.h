#pragma once
// A set of record ids that many rows are looked up against: a delete of a
// million rows asks a million times, and a hash set of a million ids takes
// longer to build than the whole lookup may. Record ids count up from 1,
// so the ids of one delete nearly always lie close together: a bitmap over
// their range then answers; ids spread wider than kMostBits are kept sorted
// and searched.
#include "SelectTips.h"

#include <cstdint>
#include <vector>

class CRecordIdSet {
 public:
  static constexpr int64_t kMostBits = int64_t{64} << 20;  // 8 MB of bitmap at most

  CRecordIdSet() = default;
  explicit CRecordIdSet(const CSelectTips& ids);

  bool Has(int32_t id) const;
  bool IsEmpty() const { return m_count == 0; }
  // How many ids it holds (each once).
  int64_t Count() const { return m_count; }
  // Takes id out of the set: true when it was in it.
  bool Take(int32_t id);
  // Appends the ids it holds to out, in ascending order.
  void AppendTo(CSelectTips& out) const;

 private:
  int64_t m_count = 0;
  int64_t m_low = 0;
  int64_t m_high = -1;
  std::vector<uint64_t> m_bits;   // bit (id - m_low), when the range is compact
  std::vector<int32_t> m_sorted;  // otherwise
  std::vector<bool> m_taken;      // beside m_sorted: taken out since
};
