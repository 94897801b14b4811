#pragma once
// The records one walk of a read position has handed out, so that it hands
// out none of them twice: a record another writer moves from behind the
// walk's place to ahead of it (a new start, a new entry day) is met again
// by the walk, and a list that appends what it reads would show it twice.
//
// A walk is the reads in one direction since the position was last placed
// (FolderCursor.h): a seek or a turn begins a new one, since a walk back
// gives again what the walk forth gave.
//
// Record ids are positive and dense (one past the highest ever written),
// so a walk over a whole folder costs one bit a record; the first few ids
// stay in the object itself, so a seek and a short read allocate nothing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CHandedIds {
 public:
  bool Contains(int32_t id) const {
    if (id <= 0) return false;
    if (m_bits.empty()) return std::find(m_few.begin(), m_few.begin() + m_count, id) != m_few.begin() + m_count;
    const auto at = static_cast<size_t>(id);
    return at / 64 < m_bits.size() && (m_bits[at / 64] >> (at % 64) & 1) != 0;
  }
  void Add(int32_t id) {
    if (id <= 0) return;
    if (m_bits.empty() && m_count < kFew) {
      m_few[m_count++] = id;
      return;
    }
    if (m_bits.empty())
      for (size_t i = 0; i < m_count; ++i) Set(m_few[i]);
    Set(id);
  }
  void Clear() {
    m_count = 0;
    if (!m_bits.empty()) m_bits.clear();
  }

 private:
  static constexpr size_t kFew = 32;
  void Set(int32_t id) {
    const auto at = static_cast<size_t>(id);
    if (at / 64 >= m_bits.size()) m_bits.resize(std::max(at / 64 + 1, m_bits.size() * 2), 0);
    m_bits[at / 64] |= uint64_t{1} << (at % 64);
  }

  std::array<int32_t, kFew> m_few{};
  size_t m_count = 0;
  std::vector<uint64_t> m_bits;  // once more than kFew: bit id set when handed out
};
