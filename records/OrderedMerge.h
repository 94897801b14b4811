#pragma once
// Putting many entries into a list kept in (start, end) order at once.
// Inserting each in its place moves every entry behind it: the entries read
// times the entries held. Here those read are sorted apart and merged in,
// in one pass over the list.
#include <algorithm>
#include <cstddef>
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
// entries those held stay first and the new ones keep their order. hold
// makes an entry of the list from one of added (a list that counts the looks
// at what it holds takes them in as it merges them).
template <class T, class A, class Hold>
void MergeIn(std::vector<T>& list, std::vector<A>& added, Hold hold) {
  if (added.empty()) return;
  std::stable_sort(added.begin(), added.end(), CByStartEnd());
  const auto held = static_cast<std::ptrdiff_t>(list.size());
  list.reserve(list.size() + added.size());
  for (A& a : added) list.push_back(hold(std::move(a)));
  added.clear();
  std::inplace_merge(list.begin(), list.begin() + held, list.end(), CByStartEnd());
}

}  // namespace orderedmerge
