#include "PlannerDays.h"

#include "PIMTime.h"

#include <algorithm>

namespace {

// Days are kept within the dates the suite knows (a year either side), so that the span of a row's items
// stays small whatever a record says.
const int64_t kFirstDay = CPIMTime::GetJulianDay(1900, 1, 1);
const int64_t kLastDay = CPIMTime::GetJulianDay(2101, 12, 31);

int64_t Bounded(int64_t day) { return std::clamp(day, kFirstDay, kLastDay); }

bool Numbered(int kind) { return kind == 2 || kind == 4; }

// A Fenwick tree of the last two indices over positions 0 .. n - 1, asked for prefixes.
class CTopTree {
 public:
  explicit CTopTree(size_t n) : m_nodes(n + 1) {}
  void Add(size_t position, int32_t index) {
    for (size_t i = position + 1; i < m_nodes.size(); i += i & (~i + 1)) m_nodes[i].Add(index);
  }
  // Positions 0 .. position.
  CPlannerDays::CTop Prefix(size_t position) const {
    CPlannerDays::CTop top;
    for (size_t i = position + 1; i > 0; i -= i & (~i + 1)) top.Merge(m_nodes[i]);
    return top;
  }

 private:
  std::vector<CPlannerDays::CTop> m_nodes;
};

}  // namespace

int CPlannerDays::ClassOf(int kind, bool hasId) {
  const int base = kind == 2 ? 0 : kind == 4 ? 2 : kind == 5 ? 4 : -1;
  return base < 0 ? -1 : base + (hasId ? 1 : 0);
}

CPlannerDays::Classes CPlannerDays::KindClasses(int kind) {
  const int c = ClassOf(kind, false);
  return c < 0 ? 0u : (3u << c);
}

CPlannerDays::Classes CPlannerDays::HitClasses() {
  return (1u << ClassOf(2, true)) | (1u << ClassOf(4, true)) | (1u << ClassOf(5, true));
}

CPlannerDays::Classes CPlannerDays::PlanHitClasses() { return 1u << ClassOf(2, true); }

void CPlannerDays::Clear() { *this = CPlannerDays(); }

void CPlannerDays::Build(size_t count, const std::function<CItem(size_t)>& item, int bandLow, int bandHigh) {
  Clear();
  m_bandLow = bandLow;
  m_bandHigh = bandHigh;
  m_built = true;
  // The items as days, and the span they cover.
  struct CDays {
    int32_t first, last;  // offsets from m_first, once known
    int8_t cls;           // bar class, or -1
    int8_t kind;
    bool hasId;
    bool named;
  };
  std::vector<CDays> days(count);
  std::vector<int64_t> firsts(count);
  int64_t lowest = kLastDay, highest = kFirstDay;
  for (size_t i = 0; i < count; ++i) {
    const CItem it = item(i);
    int64_t a = Bounded(it.first), b = Bounded(it.last);
    if (b < a) std::swap(a, b);
    if (it.kind == 3) b = a;  // a milestone is its first day
    const int cls = ClassOf(it.kind, it.hasId);
    if (cls < 0 && it.kind != 3) {
      days[i] = {0, 0, -1, static_cast<int8_t>(it.kind), it.hasId, false};
      firsts[i] = INT64_MIN;
      continue;
    }
    lowest = std::min(lowest, a);
    highest = std::max(highest, b);
    firsts[i] = a;
    days[i] = {0, static_cast<int32_t>(b - a), static_cast<int8_t>(cls), static_cast<int8_t>(it.kind), it.hasId,
               it.hasName};
  }
  if (lowest > highest) return;  // nothing to lay out
  m_first = lowest;
  m_last = highest;
  const size_t span = static_cast<size_t>(m_last - m_first + 1);
  for (size_t i = 0; i < count; ++i) {
    if (firsts[i] == INT64_MIN) continue;
    days[i].first = static_cast<int32_t>(firsts[i] - m_first);
    days[i].last += days[i].first;
  }
  firsts.clear();
  firsts.shrink_to_fit();

  // Per day.
  m_starting.assign(span, -1);
  m_ending.assign(span, -1);
  m_milestones.assign(span, -1);
  m_hitMilestones.assign(span, -1);
  m_numbered.assign(span, -1);
  for (size_t i = 0; i < count; ++i) {
    const CDays& d = days[i];
    const int32_t index = static_cast<int32_t>(i);
    if (d.kind == 3) {
      m_milestones[d.first] = index;
      if (d.hasId) m_hitMilestones[d.first] = index;
      continue;
    }
    if (d.cls < 0) continue;
    m_present |= 1u << d.cls;
    m_starting[d.first] = index;
    m_ending[d.last] = index;
    if (Numbered(d.kind)) m_numbered[d.first] = m_numbered[d.last] = index;
  }

  // The bars in the order of their first day, then their last day, then their arrival (two stable
  // counting sorts: by last day, then by first day).
  std::vector<uint32_t> byLast, order;
  {
    std::vector<uint32_t> counts(span + 1, 0);
    size_t bars = 0;
    for (const CDays& d : days)
      if (d.cls >= 0) ++counts[static_cast<size_t>(d.last) + 1], ++bars;
    for (size_t k = 1; k <= span; ++k) counts[k] += counts[k - 1];
    byLast.resize(bars);
    for (size_t i = 0; i < count; ++i)
      if (days[i].cls >= 0) byLast[counts[static_cast<size_t>(days[i].last)]++] = static_cast<uint32_t>(i);
    std::fill(counts.begin(), counts.end(), 0);
    for (uint32_t i : byLast) ++counts[static_cast<size_t>(days[i].first) + 1];
    for (size_t k = 1; k <= span; ++k) counts[k] += counts[k - 1];
    order.resize(bars);
    for (uint32_t i : byLast) order[counts[static_cast<size_t>(days[i].first)]++] = i;
  }
  byLast.clear();
  byLast.shrink_to_fit();

  // The cells: the last named bar of each (first, last, kind).
  m_groups.assign(span + 1, 0);
  for (size_t k = 0; k < order.size();) {
    size_t end = k;
    const CDays& d = days[order[k]];
    int32_t lastOfKind[3] = {-1, -1, -1};
    while (end < order.size() && days[order[end]].first == d.first && days[order[end]].last == d.last) {
      if (days[order[end]].named) lastOfKind[days[order[end]].cls / 2] = static_cast<int32_t>(order[end]);
      ++end;
    }
    for (int32_t index : lastOfKind)
      if (index >= 0) m_cells.push_back({d.last, index});
    m_groups[static_cast<size_t>(d.first) + 1] = static_cast<uint32_t>(m_cells.size());
    k = end;
  }
  for (size_t k = 1; k <= span; ++k) m_groups[k] = std::max(m_groups[k], m_groups[k - 1]);
  m_cells.shrink_to_fit();

  // The tables: a sweep over the first days, each class's bars put into a tree by their last day (latest
  // first), asked at every day for every b in the band.
  const size_t band = static_cast<size_t>(m_bandHigh - m_bandLow + 1);
  std::vector<CTopTree> trees;
  trees.reserve(kClassCount);
  for (int c = 0; c < kClassCount; ++c) {
    trees.emplace_back((m_present & (1u << c)) ? span : 0);
    if (m_present & (1u << c)) m_tables[c].assign(span * band, CTop());
  }
  size_t next = 0;
  for (size_t a = 0; a < span; ++a) {
    for (; next < order.size() && static_cast<size_t>(days[order[next]].first) == a; ++next) {
      const CDays& d = days[order[next]];
      trees[static_cast<size_t>(d.cls)].Add(span - 1 - static_cast<size_t>(d.last), static_cast<int32_t>(order[next]));
    }
    for (int c = 0; c < kClassCount; ++c) {
      if (!(m_present & (1u << c))) continue;
      for (int t = m_bandLow; t <= m_bandHigh; ++t) {
        const int64_t b = static_cast<int64_t>(a) + t;
        if (b >= static_cast<int64_t>(span)) continue;
        const size_t from = b < 0 ? span - 1 : span - 1 - static_cast<size_t>(b);
        m_tables[c][a * band + static_cast<size_t>(t - m_bandLow)] = trees[static_cast<size_t>(c)].Prefix(from);
      }
    }
  }
}

bool CPlannerDays::Answers(int64_t a, int64_t b) const {
  if (!m_built) return false;
  if (a < m_first || b > m_last || m_first > m_last) return true;  // nothing there: answered by its bounds
  const int64_t t = std::max(b, m_first) - std::min(a, m_last);
  return t >= m_bandLow && t <= m_bandHigh;
}

CPlannerDays::CTop CPlannerDays::Last(Classes classes, int64_t a, int64_t b) const {
  CTop top;
  if (!m_built || m_first > m_last || a < m_first || b > m_last) return top;
  a = std::min(a, m_last);
  b = std::max(b, m_first);
  const int64_t t = b - a;
  if (t < m_bandLow || t > m_bandHigh) return top;  // not asked for: Answers tells beforehand
  const size_t band = static_cast<size_t>(m_bandHigh - m_bandLow + 1);
  const size_t at = static_cast<size_t>(a - m_first) * band + static_cast<size_t>(t - m_bandLow);
  for (int c = 0; c < kClassCount; ++c)
    if ((classes & m_present) & (1u << c)) top.Merge(m_tables[c][at]);
  return top;
}

void CPlannerDays::ForEachCell(int64_t from, int64_t to,
                               const std::function<void(int64_t, int64_t, int32_t)>& fn) const {
  if (!m_built || m_first > m_last || to < m_first || from > m_last) return;
  const int64_t lastGroup = std::min(to, m_last) - m_first;
  const int32_t fromOffset = static_cast<int32_t>(std::max<int64_t>(from - m_first, 0));
  for (int64_t g = 0; g <= lastGroup; ++g) {
    const auto begin = m_cells.begin() + m_groups[static_cast<size_t>(g)];
    const auto end = m_cells.begin() + m_groups[static_cast<size_t>(g) + 1];
    auto it = std::lower_bound(begin, end, fromOffset, [](const CCell& c, int32_t v) { return c.last < v; });
    for (; it != end; ++it) fn(m_first + g, m_first + it->last, it->index);
  }
}
