/*
 * Keeps the ids in one of two forms, chosen once in the constructor by the width of their range: a
 * bitmap, or a sorted vector with a taken flag beside each id. An empty m_bits is what tells the
 * other methods to use the sorted form. Ids are compared as signed numbers throughout, and m_count
 * follows each removal.
 */
#include "RecordIdSet.h"

#include <algorithm>

CRecordIdSet::CRecordIdSet(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  const auto [low, high] = std::minmax_element(ids.begin(), ids.end(), [](uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a) < static_cast<int32_t>(b);
  });
  m_low = static_cast<int32_t>(*low);
  m_high = static_cast<int32_t>(*high);
  // The bounds are 64-bit, so the difference cannot overflow. Ids 5, 70, 5 span 65, which gives 65
  // / 64 + 1 = 2 words; id 70 becomes bit 65, that is bit 1 of word 1.
  if (m_high - m_low < kMostBits) {
    m_bits.assign(static_cast<size_t>((m_high - m_low) / 64 + 1), 0);
    for (uint32_t id : ids) {
      const auto bit = static_cast<uint64_t>(static_cast<int32_t>(id) - m_low);
      uint64_t& word = m_bits[bit / 64];
      const uint64_t mask = uint64_t{1} << (bit % 64);
      // Counted only when the bit was clear, so a duplicate id counts once.
      if (!(word & mask)) ++m_count;
      word |= mask;
    }
    return;
  }
  m_sorted.reserve(static_cast<size_t>(ids.GetSize()));
  for (uint32_t id : ids) m_sorted.push_back(static_cast<int32_t>(id));
  std::sort(m_sorted.begin(), m_sorted.end());
  m_sorted.erase(std::unique(m_sorted.begin(), m_sorted.end()), m_sorted.end());
  m_taken.assign(m_sorted.size(), false);
  m_count = static_cast<int64_t>(m_sorted.size());
}

bool CRecordIdSet::Has(int32_t id) const {
  if (m_count == 0 || id < m_low || id > m_high) return false;
  if (!m_bits.empty()) {
    const auto bit = static_cast<uint64_t>(id - m_low);
    return (m_bits[bit / 64] >> (bit % 64)) & 1;
  }
  const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), id);
  return at != m_sorted.end() && *at == id && !m_taken[static_cast<size_t>(at - m_sorted.begin())];
}

bool CRecordIdSet::Take(int32_t id) {
  if (m_count == 0 || id < m_low || id > m_high) return false;
  if (!m_bits.empty()) {
    const auto bit = static_cast<uint64_t>(id - m_low);
    uint64_t& word = m_bits[bit / 64];
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if (!(word & mask)) return false;
    word &= ~mask;
    --m_count;
    return true;
  }
  const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), id);
  if (at == m_sorted.end() || *at != id) return false;
  const auto i = static_cast<size_t>(at - m_sorted.begin());
  if (m_taken[i]) return false;
  // Flagged and not erased: the vector stays sorted for the binary search, and nothing has to be
  // moved.
  m_taken[i] = true;
  --m_count;
  return true;
}

void CRecordIdSet::AppendTo(CSelectTips& out) const {
  if (m_count == 0) return;
  if (m_bits.empty()) {
    for (size_t i = 0; i < m_sorted.size(); ++i)
      if (!m_taken[i]) out.Add(static_cast<uint32_t>(m_sorted[i]));
    return;
  }
  // Clearing the lowest set bit each round visits only ids present, in ascending order: with m_low
  // 5, bit 1 of word 1 gives 5 + 64 + 1 = 70.
  for (size_t w = 0; w < m_bits.size(); ++w)
    for (uint64_t word = m_bits[w]; word != 0; word &= word - 1)
      out.Add(static_cast<uint32_t>(m_low + static_cast<int64_t>(w * 64) + __builtin_ctzll(word)));
}
