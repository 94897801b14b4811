#include "RecordIdSet.h"

#include <algorithm>

CRecordIdSet::CRecordIdSet(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  m_empty = false;
  const auto [low, high] = std::minmax_element(ids.begin(), ids.end(), [](uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a) < static_cast<int32_t>(b);
  });
  m_low = static_cast<int32_t>(*low);
  m_high = static_cast<int32_t>(*high);
  if (m_high - m_low < kMostBits) {
    m_bits.assign(static_cast<size_t>((m_high - m_low) / 64 + 1), 0);
    for (uint32_t id : ids) {
      const auto bit = static_cast<uint64_t>(static_cast<int32_t>(id) - m_low);
      m_bits[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    return;
  }
  m_sorted.reserve(static_cast<size_t>(ids.GetSize()));
  for (uint32_t id : ids) m_sorted.push_back(static_cast<int32_t>(id));
  std::sort(m_sorted.begin(), m_sorted.end());
}

bool CRecordIdSet::Has(int32_t id) const {
  if (id < m_low || id > m_high) return false;
  if (!m_bits.empty()) {
    const auto bit = static_cast<uint64_t>(id - m_low);
    return (m_bits[bit / 64] >> (bit % 64)) & 1;
  }
  return std::binary_search(m_sorted.begin(), m_sorted.end(), id);
}
