#include "PlannerShown.h"

#include "PlannerDays.h"

#include <algorithm>

namespace {

// How far a shape reaches from its point: the milestone block (5 pixels), the end circles and the marks
// (3), the bars (1); the column tables run this far past the client on both sides.
constexpr int kReach = 8;

// The names a place holds: the extents taken, kept sorted; a name is taken unless it meets one.
class CNamePlaces {
 public:
  bool Holds(int x) const {
    auto it = std::upper_bound(m_taken.begin(), m_taken.end(), x, [](int v, const auto& e) { return v < e.first; });
    return it != m_taken.begin() && x < std::prev(it)->second;
  }
  // [left, right): false when it meets a name taken.
  bool Take(int left, int right) {
    auto it = std::lower_bound(m_taken.begin(), m_taken.end(), left, [](const auto& e, int v) { return e.second <= v; });
    if (it != m_taken.end() && it->first < right) return false;
    m_taken.insert(it, {left, right});
    return true;
  }

 private:
  std::vector<std::pair<int, int>> m_taken;
};

// Where the layout puts a name centred at mid in its 60-pixel box, with a pixel to spare each side.
std::pair<int, int> NameExtent(int mid, int width) {
  const int left = mid - 30 + (60 - width) / 2;
  return {left - 1, left + width + 1};
}

}  // namespace

CPlannerShown::CPlannerShown(const CPIMPlannerRow& row, const QRect& area, const Measure& measure) {
  const QRect client = row.Client();
  const PlannerScale& scale = row.Scale();
  if (client.width() <= 0 || row.ItemCount() == 0 || scale.baseWidth <= 0) return;
  const bool dayCells = (scale.dateScale & 0x10000) != 0;
  const int y = row.BarY();
  const int64_t r0 = scale.rangeStart.GetJulianDay(), r1 = scale.rangeEnd.GetJulianDay();
  if (r1 < r0) return;
  const int cl = client.left(), cr = client.left() + client.width() - 1;
  const int al = area.left(), ar = area.left() + area.width() - 1;
  const bool onLine = area.top() <= y && y < area.top() + area.height();

  int bandLow = 0, bandHigh = 0;
  row.ScaleBand(&bandLow, &bandHigh);
  const CPlannerDays* days = &row.Days(bandLow, bandHigh);
  using Classes = CPlannerDays::Classes;
  const Classes thick = CPlannerDays::KindClasses(2) | CPlannerDays::KindClasses(5);
  const Classes thin = CPlannerDays::KindClasses(4);
  const bool mixed = (days->Present() & thick) && (days->Present() & thin);
  // Neighbouring columns mostly ask the same: the last few answers are kept.
  struct CAsked {
    Classes classes;
    int64_t a, b;
    CPlannerDays::CTop top;
  };
  CAsked asked[4] = {};  // classes 0: asked for nothing
  size_t nextAsked = 0;
  auto last = [&](Classes classes, int64_t a, int64_t b) {
    for (const CAsked& k : asked)
      if (k.classes == classes && k.a == a && k.b == b) return k.top;
    if (!days->Answers(a, b)) {
      const int t = static_cast<int>(std::clamp<int64_t>(b - a, -100000, 100000));
      days = &row.Days(std::min(days->BandLow(), t), std::max(days->BandHigh(), t));
    }
    const CPlannerDays::CTop top = days->Last(classes, a, b);
    asked[nextAsked++ % std::size(asked)] = {classes, a, b, top};
    return top;
  };

  // The days whose x falls near the client, from one left of its reach to one right of it.
  int64_t d0 = row.DateAtX(cl).GetJulianDay(), d1 = row.DateAtX(cr).GetJulianDay();
  for (int n = 0; row.XOfDay(d0) >= cl - kReach && n < 100000; ++n) --d0;
  for (int n = 0; row.XOfDay(d1) <= cr + kReach && n < 100000; ++n) ++d1;
  const std::vector<int> dayX = row.XOfDays(d0, static_cast<size_t>(d1 - d0 + 1));
  auto xOf = [&](int64_t d) { return d < d0 || d > d1 ? row.XOfDay(d) : dayX[static_cast<size_t>(d - d0)]; };

  // Per x from cl - kReach to cr + kReach: the last day at or left of it, the first at or right of it, and
  // the last items with an end circle, a milestone block, day numbers there.
  const int base = cl - kReach;
  const size_t columns = static_cast<size_t>(cr - cl + 1 + 2 * kReach);
  std::vector<int64_t> atOrLeft(columns), atOrRight(columns);
  std::vector<int32_t> circles(columns, -1), milestones(columns, -1), numbers(columns, -1);
  {
    int64_t left = d0, right = d0;
    for (size_t k = 0; k < columns; ++k) {
      const int x = base + static_cast<int>(k);
      while (left < d1 && xOf(left + 1) <= x) ++left;
      while (right < d1 && xOf(right) < x) ++right;
      atOrLeft[k] = left;
      atOrRight[k] = right;
    }
  }
  const bool numbered = scale.dateScale == 0x20001;
  for (int64_t d = std::max(d0, r0); d <= std::min(d1, r1); ++d) {
    const int x = xOf(d);
    if (!onLine || x < al || x > ar || x < base || x >= base + static_cast<int>(columns)) continue;
    const size_t k = static_cast<size_t>(x - base);
    circles[k] = std::max({circles[k], days->LastStarting(d), days->LastEnding(d)});
    if (dayCells) milestones[k] = std::max(milestones[k], days->LastMilestone(d));
    if (numbered) numbers[k] = std::max(numbers[k], days->LastNumbered(d));
  }
  auto column = [&](int x) { return static_cast<size_t>(x - base); };
  auto topOf = [&](const std::vector<int32_t>& tops, int from, int to) {
    int32_t top = -1;
    for (int x = from; x <= to; ++x) top = std::max(top, tops[column(x)]);
    return top;
  };

  // The mark of bar t on top at column c: the last earlier bar reaching c that meets t, in the range.
  auto markOf = [&](int32_t t, int c) -> int32_t {
    const int64_t a = std::min({atOrLeft[column(c + 3)], row.LastDay(static_cast<size_t>(t)), r1});
    const int64_t b = std::max({atOrRight[column(c - 2)], row.FirstDay(static_cast<size_t>(t)), r0});
    const CPlannerDays::CTop top = last(CPlannerDays::kAllBars, a, b);
    if (top.first >= 0 && top.first < t) return top.first;
    return top.second < t ? top.second : -1;
  };
  auto isBar = [&](int32_t i) { return i >= 0 && CPlannerDays::ClassOf(row.ItemKind(static_cast<size_t>(i)), false) >= 0; };

  std::vector<int32_t> drawn;
  for (size_t k = 0; k < columns; ++k)
    for (const int32_t item : {circles[k], milestones[k], numbers[k]})
      if (item >= 0) drawn.push_back(item);
  struct CTopMark {
    int32_t after = -1, of = -1;
  } previous;
  std::vector<int32_t> phantoms;
  auto draw = [&drawn](int32_t item) {
    if (item >= 0 && (drawn.empty() || drawn.back() != item)) drawn.push_back(item);
  };
  int64_t barA = INT64_MIN, barB = INT64_MIN;
  int32_t bar = -1, thickBar = -1;
  for (int c = cl; c <= cr; ++c) {
    // The last bar over the column (and the last thick one, under which a thin one leaves its lowest line).
    const int64_t a = std::min(atOrLeft[column(c + 1)], r1), b = std::max(atOrRight[column(c)], r0);
    if (a != barA || b != barB) {
      barA = a;
      barB = b;
      bar = last(CPlannerDays::kAllBars, a, b).first;
      thickBar = mixed ? last(thick, a, b).first : -1;
    }
    draw(bar);
    draw(thickBar);
    const int32_t covering = std::max({bar, topOf(circles, c - 2, c + 3), dayCells ? topOf(milestones, c - 4, c + 5) : -1});
    // A bar whose end circle lies outside the area (and is not drawn) still lays its marks two pixels in.
    CTopMark mark;
    phantoms.clear();
    if (c - 2 < al) {
      for (int64_t d = atOrRight[column(c - 2)]; d <= std::min(atOrLeft[column(c - 1)], r1); ++d)
        if (d >= r0 && xOf(d) < al) phantoms.push_back(days->LastEnding(d));
    }
    if (c + 3 > ar) {
      for (int64_t d = std::max(atOrRight[column(c + 2)], r0); d <= std::min(atOrLeft[column(c + 3)], r1); ++d)
        if (xOf(d) > ar) phantoms.push_back(days->LastStarting(d));
    }
    std::sort(phantoms.rbegin(), phantoms.rend());
    for (int32_t p : phantoms) {
      if (p <= covering) break;
      const int32_t of = markOf(p, c);
      if (of >= 0) {
        mark = {p, of};
        break;
      }
    }
    if (mark.after < 0 && isBar(covering)) {
      const int32_t of = markOf(covering, c);
      if (of >= 0) mark = {covering, of};
    }
    if (mark.after >= 0) {
      if (!m_marks.empty() && previous.after == mark.after && previous.of == mark.of && m_marks.back().right == c - 1) {
        m_marks.back().right = c;
      } else {
        const PlannerItem t = row.Item(static_cast<size_t>(mark.after)), e = row.Item(static_cast<size_t>(mark.of));
        m_marks.push_back({std::max(t.start, e.start).GetTime(), std::min(t.end, e.end).GetTime(), e.colour,
                           static_cast<uint32_t>(mark.after), c, c});
      }
    }
    previous = mark;
  }
  std::sort(drawn.begin(), drawn.end());
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
  m_items = std::move(drawn);

  if (!measure) return;
  // Names, the latest first: each takes its place unless a later one has it.
  struct CCandidate {
    int32_t item;
    int mid;
  };
  std::vector<CCandidate> named;
  days->ForEachCell(r0, r1, [&](int64_t first, int64_t lastDay, int32_t index) {
    const int kind = row.ItemKind(static_cast<size_t>(index));
    if (!(kind == CPIMPlannerRow::kPlan || kind == CPIMPlannerRow::kDetail || (kind == CPIMPlannerRow::kPeriod && dayCells)))
      return;
    named.push_back({index, (std::max(xOf(first), cl) + std::min(xOf(lastDay), cr + 1)) / 2});
  });
  std::sort(named.begin(), named.end(), [](const CCandidate& p, const CCandidate& q) { return p.item > q.item; });
  CNamePlaces places;
  for (const CCandidate& n : named) {
    if (places.Holds(n.mid)) continue;
    const auto [left, right] = NameExtent(n.mid, measure(row.ItemName(static_cast<size_t>(n.item))));
    if (places.Take(left, right)) m_names.push_back({n.item, n.mid});
  }
  std::sort(m_names.begin(), m_names.end(), [](const CName& p, const CName& q) { return p.item < q.item; });

  // Milestone names, below their blocks: the last milestone of each x is the one drawn there.
  std::vector<CCandidate> marked;
  for (size_t k = 0; k < columns; ++k)
    if (milestones[k] >= 0 && !row.ItemName(static_cast<size_t>(milestones[k])).empty())
      marked.push_back({milestones[k], base + static_cast<int>(k)});
  std::sort(marked.begin(), marked.end(), [](const CCandidate& p, const CCandidate& q) { return p.item > q.item; });
  CNamePlaces below;
  for (const CCandidate& n : marked) {
    if (below.Holds(n.mid)) continue;
    const auto [left, right] = NameExtent(n.mid, measure(row.ItemName(static_cast<size_t>(n.item))));
    if (below.Take(left, right)) m_namedMilestones.push_back(n.item);
  }
  std::sort(m_namedMilestones.begin(), m_namedMilestones.end());
}

bool CPlannerShown::MilestoneNamed(int32_t item) const {
  return std::binary_search(m_namedMilestones.begin(), m_namedMilestones.end(), item);
}

std::vector<PlannerMark> ShownMarks(const CPIMPlannerRow& row) { return CPlannerShown(row, row.Client(), nullptr).Marks(); }
