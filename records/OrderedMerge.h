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

// Entries that join a list in start order (a walk of a folder kept by
// start), put in (start, end) order a start at a time: before an entry of a
// later start joins, those of the last start are sorted by their ends, so
// that the sort's cost is each start's and not the whole list's, and falls
// on the walk's turns. Finish sorts the last start (or the whole list, when
// an entry came out of start order).
class CStartRuns {
 public:
  // Before e joins list.
  template <class L, class E>
  void Joining(L& list, const E& e) {
    if (list.empty() || e->start == list.back()->start) return;
    if (e->start < list.back()->start) {
      m_unordered = true;
    } else if (!m_unordered) {
      SortFrom(list, m_sorted);
    }
  }
  template <class L>
  void Finish(L& list) {
    SortFrom(list, m_unordered ? 0 : m_sorted);
    m_unordered = false;
  }
  void Reset() {
    m_sorted = 0;
    m_unordered = false;
  }

 private:
  template <class L>
  void SortFrom(L& list, size_t first) {
    first = std::min(first, list.size());
    std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(), CByStartEnd());
    m_sorted = list.size();
  }

  size_t m_sorted = 0;  // the entries before this are in order
  bool m_unordered = false;
};

// Puts added (taken, left empty) into list, each where an insert before the
// first entry after it would have put it: stable both ways, so among equal
// entries those held stay first and the new ones keep their order. hold
// makes an entry of the list from one of added (a list that counts the looks
// at what it holds takes them in as it merges them). added already in order
// (CStartRuns) is not sorted again.
template <class T, class A, class Hold>
void MergeIn(std::vector<T>& list, std::vector<A>& added, Hold hold) {
  if (added.empty()) return;
  if (!std::is_sorted(added.begin(), added.end(), CByStartEnd()))
    std::stable_sort(added.begin(), added.end(), CByStartEnd());
  const auto held = static_cast<std::ptrdiff_t>(list.size());
  list.reserve(list.size() + added.size());
  for (A& a : added) list.push_back(hold(std::move(a)));
  added.clear();
  std::inplace_merge(list.begin(), list.begin() + held, list.end(), CByStartEnd());
}

}  // namespace orderedmerge
