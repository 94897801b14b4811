#pragma once
// Putting many entries into a list kept in (start, end) order at once.
// Inserting each in its place moves every entry behind it: the entries read
// times the entries held. Here those read are sorted apart and merged in,
// in one pass over the list.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace orderedmerge {

// a before b: it starts earlier, or starts together and ends earlier.
struct CByStartEnd {
  template <class P>
  bool operator()(const P& a, const P& b) const {
    return a->start < b->start || (a->start == b->start && a->end < b->end);
  }
};

// Puts added (taken, left empty) into list, each where an insert before the
// first entry after it would have put it: stable both ways, so among equal
// entries those held stay first and the new ones keep their order.
template <class T>
void MergeIn(std::vector<T>& list, std::vector<T>& added) {
  if (added.empty()) return;
  std::stable_sort(added.begin(), added.end(), CByStartEnd());
  const auto held = static_cast<std::ptrdiff_t>(list.size());
  list.insert(list.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  added.clear();
  std::inplace_merge(list.begin(), list.begin() + held, list.end(), CByStartEnd());
}

}  // namespace orderedmerge
