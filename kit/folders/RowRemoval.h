#pragma once
// Taking many rows out of lists kept by position at once, and finding many
// of them. Erasing them one
// by one moves every row behind each of them: a delete of k rows from n
// costs k × n, which for a hundred thousand selected records is minutes.
// Here the rows to go are marked in one pass over the ids, and each list
// keeps its survivors in one pass, in their order: n steps however many go.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rowremoval {

// The ids to take out, looked up in constant time.
using IdSet = std::unordered_set<uint32_t>;

inline IdSet SetOf(const std::vector<uint32_t>& ids) { return IdSet(ids.begin(), ids.end()); }

// gone[i] is true for the rows whose id is in ids; *count is how many.
template <class Id>
std::vector<bool> Mark(const std::vector<Id>& rowIds, const IdSet& ids, size_t* count = nullptr) {
  std::vector<bool> gone(rowIds.size(), false);
  size_t n = 0;
  if (!ids.empty()) {
    for (size_t i = 0; i < rowIds.size(); ++i) {
      if (ids.count(static_cast<uint32_t>(rowIds[i])) != 0) {
        gone[i] = true;
        ++n;
      }
    }
  }
  if (count) *count = n;
  return gone;
}

// Keeps the rows of list not marked in gone, in their order. list and gone
// are the same length (parallel lists of one table take the same mask).
template <class T>
void Erase(std::vector<T>& list, const std::vector<bool>& gone) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i < gone.size() && gone[i]) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

// Keeps the rows of list whose id (idOf(row)) is not in ids, in their
// order, in one pass; answers how many went. For a list of records held
// by pointer, where the id is read from the row itself.
template <class T, class IdOf>
size_t EraseIds(std::vector<T>& list, const IdSet& ids, IdOf idOf) {
  if (ids.empty()) return 0;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (ids.count(static_cast<uint32_t>(idOf(list[i]))) != 0) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  const size_t gone = list.size() - kept;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
  return gone;
}

// Where each row whose id (idOf(row)) is in ids first stands in list,
// found in one pass: a change list of many records looked each up in the
// whole list, the list's size per record.
template <class T, class IdOf>
std::unordered_map<uint32_t, size_t> FirstPlaces(const std::vector<T>& list, const IdSet& ids, IdOf idOf) {
  std::unordered_map<uint32_t, size_t> places;
  if (ids.empty()) return places;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto id = static_cast<uint32_t>(idOf(list[i]));
    if (ids.count(id) != 0) places.emplace(id, i);
  }
  return places;
}

}  // namespace rowremoval
