#include "TimeBarLayout.h"

#include "LookedEntry.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <queue>

void CTimeBarLayout::SetTimeRange(int firstHour, int lastHour) {
  firstHour = std::clamp(firstHour, 0, 23);
  lastHour = std::clamp(lastHour, firstHour + 1, 24);
  m_first = firstHour;
  m_last = lastHour;
}

void CTimeBarLayout::SetSize(int width, int height) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
}

bool CTimeBarLayout::Scroll(int hours) {
  const int span = m_last - m_first;
  const int first = std::clamp(m_first + hours, 0, 24 - span);
  if (first == m_first) return false;
  m_first = first;
  m_last = first + span;
  return true;
}

double CTimeBarLayout::PixelsPerMinute() const { return double(m_height) / ((m_last - m_first) * 60); }

int CTimeBarLayout::YOfMinute(int minute) const {
  return static_cast<int>((minute - m_first * 60) * PixelsPerMinute() + 0.5);
}

int CTimeBarLayout::MinuteAt(int y) const {
  const int minute = m_first * 60 + static_cast<int>(y / PixelsPerMinute());
  return std::clamp(minute, 0, 24 * 60 - 1);
}

int CTimeBarLayout::SlotAt(int y) const { return MinuteAt(y) / kSlotMinutes * kSlotMinutes; }

QRect CTimeBarLayout::EntryColumn() const {
  return QRect(kLabelWidth, 0, std::max(m_width - kLabelWidth, 1), m_height);
}

std::vector<CTimeBarBlock> CTimeBarLayout::Blocks(const std::vector<CTimeBarEntry>& entries, int secretMode,
                                                  const CTimeBarEntry* current) const {
  struct Span {
    int from, to;
    const CTimeBarEntry* e;
  };
  // The spans to place, each looked at through its holder (LookedEntry.h), so that any walk over them counts.
  std::vector<CLookedEntry<Span>> spans;
  for (const CTimeBarEntry& e : entries) {
    if (current && current->tipID != 0 && e.tipID == current->tipID) continue;
    if (secretMode == 1 && e.secret) continue;
    const int to = e.endMinute > e.startMinute ? e.endMinute : e.startMinute + kSlotMinutes;
    spans.emplace_back(std::make_unique<Span>(Span{e.startMinute, std::min(to, 24 * 60), &e}), &m_entryLooks);
  }
  std::stable_sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a->from < b->from; });
  // Lanes: each entry takes the first lane free at its start; a group of
  // overlapping entries shares the column between its lanes. The lanes in
  // use hold their entries in order of their ends and the freed ones wait in
  // order of their numbers, so that finding the first free lane costs no
  // walk over every lane: a day of entries at one time would be the square
  // of its entries.
  std::vector<int> lane(spans.size()), groupLanes(spans.size());
  const auto endsLater = [&spans](size_t a, size_t b) { return spans[a]->to > spans[b]->to; };
  std::vector<size_t> busy;  // a heap of the entries in the lanes, the first to end on top
  std::priority_queue<int, std::vector<int>, std::greater<>> freed;
  int lanes = 0;
  size_t groupStart = 0;
  int groupEnd = -1;
  auto closeGroup = [&](size_t end) {
    for (size_t k = groupStart; k < end; ++k) groupLanes[k] = lanes;
    busy.clear();
    freed = {};
    lanes = 0;
  };
  for (size_t i = 0; i < spans.size(); ++i) {
    const Span& s = *spans[i];
    if (s.from >= groupEnd && i > groupStart) {
      closeGroup(i);
      groupStart = i;
    }
    while (!busy.empty() && spans[busy.front()]->to <= s.from) {
      freed.push(lane[busy.front()]);
      std::pop_heap(busy.begin(), busy.end(), endsLater);
      busy.pop_back();
    }
    int l = lanes;
    if (!freed.empty()) {
      l = freed.top();
      freed.pop();
    } else {
      ++lanes;
    }
    lane[i] = l;
    busy.push_back(i);
    std::push_heap(busy.begin(), busy.end(), endsLater);
    groupEnd = std::max(groupEnd, s.to);
  }
  closeGroup(spans.size());

  const QRect column = EntryColumn();
  std::vector<CTimeBarBlock> blocks;
  for (size_t i = 0; i < spans.size(); ++i) {
    const Span& s = *spans[i];
    const int lanes = std::max(groupLanes[i], 1);
    const int x0 = column.left() + column.width() * lane[i] / lanes;
    const int x1 = column.left() + column.width() * (lane[i] + 1) / lanes;
    const int y0 = YOfMinute(s.from);
    const int y1 = std::max(YOfMinute(s.to), y0 + 2);
    if (y1 <= 0 || y0 >= m_height) continue;  // outside the shown hours
    blocks.push_back({QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)), s.e->color, s.e->tipID, false});
  }
  if (current && current->startMinute >= 0) {
    const int to = current->endMinute > current->startMinute ? current->endMinute : current->startMinute + kSlotMinutes;
    const int y0 = YOfMinute(current->startMinute);
    const int y1 = std::max(YOfMinute(std::min(to, 24 * 60)), y0 + 2);
    if (y1 > 0 && y0 < m_height)
      blocks.push_back({QRect(QPoint(column.left(), y0), QPoint(column.right(), y1 - 1)), current->color,
                        current->tipID, true});
  }
  return blocks;
}
