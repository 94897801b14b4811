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
  template <class P, class Q>
  bool operator()(const P& a, const Q& b) const {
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

namespace orderedmerge {

// MergeIn a slice at a time, for entries many enough that the window would
// wait for the whole merge (880,000 plans took a second): Step does at most
// about budget entries' worth of the work and answers true once the merge
// is ready, and Finish then puts the entries in their places in one pass
// (moves alone, no comparison). Until Finish the list stays as it is, and
// what it holds may be read between the steps; neither list nor added may
// change meanwhile. The order is MergeIn's: stable both ways, the entries
// held first among equals.
//
// Added is sorted in runs (a stable sort each) merged pairwise, then the
// merge with the list is decided entry by entry into a row of flags.
template <class T, class A>
class CSlicedMergeIn {
 public:
  static constexpr size_t kRun = 4096;

  CSlicedMergeIn(std::vector<T>& list, std::vector<A>& added) : m_list(list), m_added(added) {}

  bool Step(size_t budget) {
    while (budget > 0 && m_phase != Phase::Ready) {
      switch (m_phase) {
        case Phase::Runs: budget -= std::min(budget, SortRun()); break;
        case Phase::Passes: budget -= std::min(budget, MergeRuns(budget)); break;
        case Phase::Decide: budget -= std::min(budget, Decide(budget)); break;
        case Phase::Ready: break;
      }
    }
    return m_phase == Phase::Ready;
  }

  // Once Step answered true: the list holds every entry, added none. A list
  // that changed size since (which its owner does not let happen) is merged
  // at once.
  template <class Hold>
  void Finish(Hold hold) {
    if (m_list.size() != m_fromList) {
      MergeIn(m_list, m_added, hold);
      return;
    }
    std::vector<T> merged;
    merged.reserve(m_list.size() + m_added.size());
    size_t i = 0, j = 0;
    for (const bool fromAdded : m_fromAdded) {
      if (fromAdded)
        merged.push_back(hold(std::move(m_added[j++])));
      else
        merged.push_back(std::move(m_list[i++]));
    }
    m_list.swap(merged);
    m_added.clear();
  }

 private:
  enum class Phase { Runs, Passes, Decide, Ready };

  // Sorts the next run of added; the work done.
  size_t SortRun() {
    const size_t n = m_added.size();
    const size_t from = m_sorted, to = std::min(n, from + kRun);
    std::stable_sort(m_added.begin() + static_cast<std::ptrdiff_t>(from),
                     m_added.begin() + static_cast<std::ptrdiff_t>(to), CByStartEnd());
    m_sorted = to;
    if (m_sorted >= n) {
      m_width = kRun;
      m_phase = m_width >= n ? Phase::Decide : Phase::Passes;
      if (m_phase == Phase::Passes) m_buffer.resize(n);
    }
    return std::max<size_t>(to - from, 1);
  }

  // Merges pairs of runs of m_width from added into the buffer, resuming
  // where the last step stopped; a pass over, the two swap and the runs
  // double.
  size_t MergeRuns(size_t budget) {
    const size_t n = m_added.size();
    size_t done = 0;
    while (done < budget) {
      if (m_base >= n) {
        m_added.swap(m_buffer);
        m_width *= 2;
        m_base = m_i = m_j = m_k = 0;
        m_pairBegun = false;
        if (m_width >= n) {
          m_buffer = std::vector<A>();
          m_phase = Phase::Decide;
          return std::max<size_t>(done, 1);
        }
        continue;
      }
      if (!m_pairBegun) {
        m_i = m_k = m_base;
        m_j = std::min(n, m_base + m_width);
        m_pairBegun = true;
      }
      const size_t leftEnd = std::min(n, m_base + m_width), rightEnd = std::min(n, m_base + 2 * m_width);
      while (done < budget && (m_i < leftEnd || m_j < rightEnd)) {
        const bool right = m_i >= leftEnd || (m_j < rightEnd && CByStartEnd()(m_added[m_j], m_added[m_i]));
        m_buffer[m_k++] = std::move(m_added[right ? m_j++ : m_i++]);
        ++done;
      }
      if (m_i >= leftEnd && m_j >= rightEnd) {
        m_base += 2 * m_width;
        m_pairBegun = false;
      }
    }
    return done;
  }

  // Decides, entry by entry, whether the next of the merged list comes
  // from added or from the list.
  size_t Decide(size_t budget) {
    if (m_fromAdded.empty()) m_fromAdded.reserve(m_list.size() + m_added.size());
    size_t done = 0;
    while (done < budget && (m_i < m_list.size() || m_j < m_added.size())) {
      const bool fromAdded =
          m_i >= m_list.size() || (m_j < m_added.size() && CByStartEnd()(m_added[m_j], m_list[m_i]));
      m_fromAdded.push_back(fromAdded);
      ++(fromAdded ? m_j : m_i);
      ++done;
    }
    if (m_i >= m_list.size() && m_j >= m_added.size()) {
      m_phase = Phase::Ready;
      m_fromList = m_i;
    }
    return std::max<size_t>(done, 1);
  }

  std::vector<T>& m_list;
  std::vector<A>& m_added;
  Phase m_phase = Phase::Runs;
  size_t m_sorted = 0;
  std::vector<A> m_buffer;
  size_t m_width = 0, m_base = 0, m_i = 0, m_j = 0, m_k = 0;
  bool m_pairBegun = false;
  std::vector<bool> m_fromAdded;
  size_t m_fromList = 0;  // the list's entries the decision took
};

}  // namespace orderedmerge
