#pragma once
// CPlannerIds: the first item of each record id in a planner row, in one
// flat table with linear probing (id 0, which no record has, marks a free
// slot). A strip of a million schedules keeps 16 MB here, where a node per
// id would take three times that and an allocation each.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CPlannerIds {
 public:
  // The index stored for id, -1 when none.
  int Find(int32_t id) const {
    if (m_slots.empty() || id == 0) return -1;
    for (size_t at = Home(id);; at = (at + 1) & (m_slots.size() - 1)) {
      if (m_slots[at].first == id) return m_slots[at].second;
      if (m_slots[at].first == 0) return -1;
    }
  }
  // Room for count ids in all without growing (a row about to take many).
  void Reserve(size_t count) {
    size_t slots = m_slots.empty() ? 16 : m_slots.size();
    while (count * 2 > slots) slots *= 2;
    if (slots > m_slots.size()) Rehash(slots);
  }
  // Keeps the first index given for an id.
  void Add(int32_t id, int index) {
    if (id == 0) return;
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    for (size_t at = Home(id);; at = (at + 1) & (m_slots.size() - 1)) {
      if (m_slots[at].first == id) return;
      if (m_slots[at].first == 0) {
        m_slots[at] = {id, index};
        ++m_count;
        return;
      }
    }
  }

 private:
  size_t Home(int32_t id) const {
    return static_cast<size_t>((static_cast<uint32_t>(id) * 2654435761u) >> 7) & (m_slots.size() - 1);
  }
  void Grow() { Rehash(m_slots.empty() ? 16 : m_slots.size() * 2); }
  void Rehash(size_t slots) {
    std::vector<std::pair<int32_t, int32_t>> old(slots);
    old.swap(m_slots);
    m_count = 0;
    for (const auto& [id, index] : old)
      if (id != 0) Add(id, index);
  }

  std::vector<std::pair<int32_t, int32_t>> m_slots;
  size_t m_count = 0;
};
