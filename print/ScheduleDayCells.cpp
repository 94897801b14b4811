/*
 * Fills one cell per day from two folder walks. Periods are spread over their days through counts
 * at both ends of each run and pointers that skip full cells, and a running sum then gives each
 * day's totals. One-day schedules are placed next, with the room of each day worked out from its
 * cell as the periods left it. Both passes add to the same unseen count and neither clears the
 * cells, so a second run of either would add to the first.
 */
#include "ScheduleDayCells.h"

#include "ScheduleWalk.h"
#include "WindowRange.h"

#include <algorithm>

// The first day is cut to its start because DaysFrom counts from there; a negative day count gives
// no cells.
CScheduleDayCells::CScheduleDayCells(CULDAObj& obj, int32_t db, const CPIMTime& first, int days, bool hideSecret,
                                     std::function<bool()> goOn)
    : m_obj(obj),
      m_db(db),
      m_first(windowrange::DayStart(first)),
      m_hideSecret(hideSecret),
      m_goOn(std::move(goOn)),
      m_cells(static_cast<size_t>(std::max(days, 0))) {}

CDayCellEntry CScheduleDayCells::Entry(const CScheduleEntry& e, std::string memo) const {
  return {std::move(memo), e.start, e.end, e.startMode, e.endMode, Hidden(e.secret)};
}

bool CScheduleDayCells::ReadPeriods(size_t keep) {
  const int n = static_cast<int>(m_cells.size());
  if (n == 0) return true;
  // A period covers a run of days: its counts go in at the run's ends and
  // are summed once after the walk, and the days whose cells are full are
  // passed over by a pointer to the next one with room, so that a record
  // costs its read and the cells it fills, never the days it covers.
  std::vector<int> all(static_cast<size_t>(n) + 1, 0), shown(static_cast<size_t>(n) + 1, 0);
  // A day that points to itself has room. The extra slot at n does so for good, which ends every
  // search.
  std::vector<int> next(static_cast<size_t>(n) + 1);
  for (int d = 0; d < n; ++d) next[static_cast<size_t>(d)] = keep == 0 ? d + 1 : d;
  next[static_cast<size_t>(n)] = n;
  // Shortens the chain as it follows it: with next 1, 2, 2, 3 a search from 0 ends at 2 and leaves
  // next[0] at 2.
  auto withRoom = [&next](int d) {
    while (next[static_cast<size_t>(d)] != d) {
      next[static_cast<size_t>(d)] = next[static_cast<size_t>(next[static_cast<size_t>(d)])];
      d = next[static_cast<size_t>(d)];
    }
    return d;
  };
  const bool walked = WalkPeriods(m_obj, m_db, m_first, m_first.CalculateDate(n - 1), m_goOn, [&](const CScheduleEntry& e) {
    const int a = std::max(0, DaysFrom(m_first, e.start));
    const int b = std::min(n - 1, DaysFrom(m_first, e.end));
    if (a > b) return;
    // A period on days 1 to 3 adds 1 at day 1 and takes it off at day 4; one reaching the last day
    // uses the extra slot.
    ++all[static_cast<size_t>(a)], --all[static_cast<size_t>(b) + 1];
    const bool hidden = Hidden(e.secret);
    if (!hidden) ++shown[static_cast<size_t>(a)], --shown[static_cast<size_t>(b) + 1];
    int d = withRoom(a);
    // The period is already counted, so its text is read only when some cell keeps it.
    if (d > b) return;
    const CDayCellEntry entry = Entry(e, PeriodMemo(m_obj));
    for (; d <= b; d = withRoom(d + 1)) {
      std::vector<CDayCellEntry>& periods = m_cells[static_cast<size_t>(d)].periods;
      periods.push_back(entry);
      if (periods.size() >= keep) next[static_cast<size_t>(d)] = d + 1;
    }
  });
  // Runs after a stopped walk too, so the counts match the entries visited.
  int count = 0, visible = 0;
  for (int d = 0; d < n; ++d) {
    count += all[static_cast<size_t>(d)];
    visible += shown[static_cast<size_t>(d)];
    CDayCell& cell = m_cells[static_cast<size_t>(d)];
    cell.periodCount = count;
    const int keptVisible = static_cast<int>(
        std::count_if(cell.periods.begin(), cell.periods.end(), [](const CDayCellEntry& p) { return !p.hidden; }));
    // With 5 visible periods and 3 kept, one of them hidden, 3 go unseen.
    cell.unseen += visible - keptVisible;
  }
  return walked;
}

bool CScheduleDayCells::ReadDays(const std::function<size_t(const CDayCell&)>& room, bool secretTakesRoom) {
  const int n = static_cast<int>(m_cells.size());
  if (n == 0) return true;
  std::vector<size_t> rooms(m_cells.size());
  for (size_t d = 0; d < m_cells.size(); ++d) rooms[d] = room(m_cells[d]);
  return WalkDaySchedules(m_obj, m_db, m_first, m_first.CalculateDate(n - 1), m_goOn, [&](const CScheduleEntry& e) {
    const int d = DaysFrom(m_first, e.start);
    if (d < 0 || d >= n) return;
    const bool hidden = Hidden(e.secret);
    if (hidden && !secretTakesRoom) return;
    CDayCell& cell = m_cells[static_cast<size_t>(d)];
    if (cell.days.size() < rooms[static_cast<size_t>(d)]) {
      cell.days.push_back(Entry(e, ScheduleMemo(m_obj)));
    } else if (!hidden) {
      ++cell.unseen;
    }
  });
}
