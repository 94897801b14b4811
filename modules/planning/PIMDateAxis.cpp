/*
 * Maps dates to pixels and back for a ruler whose cells are days (day and week scales) or months
 * (the two month scales). The anchor, a date with its x, and the cell width m_base decide the
 * view; UpdateRange derives the first date, its offset and the last date from them. Moves, snaps
 * and zooms change the anchor or the width and then call UpdateRange, while SetState and Restore
 * leave that to the caller. Nothing is derived until the ruler has a width.
 */
#include "PIMDateAxis.h"

#include "PlanerRules.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {


int DaysIn(const CPIMTime& t) { return CPIMTime::GetDaysInMonth(t.GetYear(), t.GetMonth()); }

// Months from a to b (b's month minus a's month).
int MonthsBetween(const CPIMTime& a, const CPIMTime& b) {
  return (b.GetYear() - a.GetYear()) * 12 + b.GetMonth() - a.GetMonth();
}

int64_t DaysBetween(const CPIMTime& a, const CPIMTime& b) { return b.GetJulianDay() - a.GetJulianDay(); }

}  // namespace

CPIMDateAxis::CPIMDateAxis() {
  m_anchor = m_start = m_end = m_current = Date(2000, 1, 1);
}

CPIMTime CPIMDateAxis::Date(int year, int month, int day) { return CPIMTime(year, month, day, 0, 0, 0); }
CPIMTime CPIMDateAxis::DateOnly(const CPIMTime& t) { return Date(t.GetYear(), t.GetMonth(), t.GetDay()); }
CPIMTime CPIMDateAxis::FirstOfMonth(const CPIMTime& t) { return Date(t.GetYear(), t.GetMonth(), 1); }

// Sets only the inputs: start, offset and end stay those of the old state until UpdateRange runs.
void CPIMDateAxis::SetState(int dateScale, int baseWidth, const CPIMTime& anchor, int anchorX) {
  m_scale = dateScale;
  m_base = baseWidth;
  m_anchor = DateOnly(anchor);
  m_anchorX = anchorX;
}

void CPIMDateAxis::AnchorAtRangeStart() {
  m_anchorX = m_offset;
  m_anchor = m_start;
}

// Neighbouring scales meet at 37 and 124, and 16 px a day ties the wide month to the week scale:
// April, with 30 days, ends at 480. The month is the anchor's, so m_anchor must be set before the
// call. An unknown scale leaves the outputs untouched.
bool CPIMDateAxis::WidthRange(int dateScale, int* lowest, int* highest) const {
  switch (dateScale) {
    case kDay: *lowest = 37, *highest = 138; return true;
    case kWeek: *lowest = 16, *highest = 37; return true;
    case kWideMonth: *lowest = 124, *highest = 16 * DaysIn(m_anchor); return true;
    case kNarrowMonth: *lowest = 62, *highest = 124; return true;
    default: return false;
  }
}

void CPIMDateAxis::UpdateRange() {
  const int w = m_ruler;
  if (w <= 0 || m_base <= 0) return;
  if (DayCells()) {
    // Walks back from the anchor to the left edge in whole cells: 40 px cells with the anchor at
    // 100 give n = 2 and a rest of 20, so one more day back puts the start 3 days earlier, at -20.
    // The offset ends above -m_base and at most 0.
    const int n = m_anchorX / m_base;
    m_start = m_anchor.CalculateDate(-n);
    m_offset = m_anchorX - n * m_base;
    if (m_offset > 0) {
      m_offset -= m_base;
      m_start = m_start.CalculateDate(-1);
    }
    m_end = m_start.CalculateDate((w - m_offset - 1) / m_base);
  } else {
    // A month takes at least a twelfth of the ruler, which limits the view to about a year.
    m_base = std::max(m_base, w / 12);
    m_start = FirstOfMonth(m_anchor);
    // The anchor may be any day, so its share of the cell is taken off to get the x of the 1st:
    // day 16 of 30 in a 120 px cell is 60.
    m_offset = m_anchorX - ((m_anchor.GetDay() - 1) * m_base) / DaysIn(m_anchor);
    const int n = m_offset / m_base;
    m_start = m_start.CalculateMonth(-n);
    m_offset -= n * m_base;
    if (m_offset > 0) {
      m_offset -= m_base;
      m_start = m_start.CalculateMonth(-1);
    }
    // Rounded up, so a month cut by the right edge still counts.
    const int months = (w + m_base - m_offset - 1) / m_base;
    m_end = m_start.CalculateMonth(months).CalculateDate(-1);
  }
  bool clamped = false;
  const int k = (w + m_base - 1) / m_base;
  // The axis is held within 1901 to 2099. Past the start, the first cell sits at 0; past the end,
  // the last cell closes at the right edge: 400 px with 60 px cells makes k = 7 and an offset of
  // -20.
  if (m_start.GetYear() <= 1900) {
    m_offset = 0;
    m_start = Date(1901, 1, 1);
    m_end = DayCells() ? m_start.CalculateDate(k - 1) : m_start.CalculateMonth(k).CalculateDate(-1);
    clamped = true;
  } else if (m_end.GetYear() >= 2100) {
    m_end = Date(2099, 12, 31);
    m_start = DayCells() ? m_end.CalculateDate(-(k - 1)) : Date(2099, 12, 1).CalculateMonth(-(k - 1));
    m_offset = w - k * m_base;
    clamped = true;
  }
  if (clamped) {
    // While a zoom keeps its anchor, only the x is worked out anew; otherwise the start becomes
    // the anchor.
    if (!m_keepAnchor) m_anchor = m_start;
    m_anchorX = DateToX(m_anchor);
  }
  if (m_onRange) m_onRange(*this);
}

int CPIMDateAxis::DateToX(const CPIMTime& date) const {
  if (DayCells()) return m_offset + static_cast<int>(DaysBetween(m_start, date)) * m_base;
  return m_offset + MonthsBetween(m_start, date) * m_base + (m_base * (date.GetDay() - 1)) / DaysIn(date);
}

CPIMTime CPIMDateAxis::XToDate(int x) const {
  if (m_base <= 0) return m_start;
  const int a = x - m_offset;
  if (DayCells()) return m_start.CalculateDate(a / m_base);
  const CPIMTime month = m_start.CalculateMonth(a / m_base);
  // A month cell is shared out among its own days: 6 px into a 124 px cell of 31 days is the 2nd.
  return month.CalculateDate((DaysIn(month) * (a % m_base)) / m_base);
}

void CPIMDateAxis::AnchorDate(const CPIMTime& when, bool centre) {
  const CPIMTime date = DateOnly(when);
  // Rounded down to whole cells: a 500 px ruler with 60 px cells centres at 240.
  const int centreX = m_base > 0 ? m_base * ((m_ruler / 2) / m_base) : 0;
  if (DayCells()) {
    if (centre) {
      m_anchorX = centreX;
    } else {
      // The x moves with the date, so the view stays where it is and only the anchor changes.
      m_anchorX += static_cast<int>(DaysBetween(m_anchor, date)) * m_base;
    }
  } else {
    if (centre) {
      m_anchorX = centreX;
      // With the anchor on the 1st, the month count and the old day's share below come to 0, so
      // the cell's left edge lands on centreX.
      m_anchor = FirstOfMonth(date);
    }
    m_anchorX += m_base * MonthsBetween(m_anchor, date) + m_base * (date.GetDay() - 1) / DaysIn(date) -
                 m_base * (m_anchor.GetDay() - 1) / DaysIn(m_anchor);
  }
  m_anchor = date;
  UpdateRange();
}

void CPIMDateAxis::MoveAnchorDays(int n) {
  m_anchor = m_anchor.CalculateDate(n);
  UpdateRange();
}

void CPIMDateAxis::MoveAnchorMonths(int n) {
  m_anchor = m_anchor.CalculateMonth(n);
  UpdateRange();
}

bool CPIMDateAxis::SnapToCell() {
  if (m_base <= 0) return false;
  const int old = m_anchorX;
  if (DayCells()) {
    // 70 with 40 px cells goes to 80; a range start cut at -30 goes to 0, since the division drops
    // the fraction.
    if (m_anchorX % m_base != 0) m_anchorX = m_base * ((m_anchorX + m_base / 2) / m_base);
  } else {
    const int f = (m_anchor.GetDay() - 1) * m_base / DaysIn(m_anchor);
    if ((m_anchorX - f) % m_base != 0) m_anchorX = f + m_base * ((m_anchorX + m_base / 2 - f) / m_base);
  }
  if (m_anchorX == old) return false;
  UpdateRange();
  return true;
}

bool CPIMDateAxis::FitRange(const CPIMTime& from, const CPIMTime& to) {
  CPIMTime start = DateOnly(from);
  const CPIMTime end = DateOnly(to);
  // A reversed range would divide by zero (end one day before the start) or
  // give a negative width: it is ignored.
  if (end < start) return false;
  // Pixels per day pick the scale: 600 px for 10 days give 60, the day scale. For 1 March to 30
  // April, 61 days, they give 9, so months are tried, and 600 / 2 = 300 makes wide months.
  int c = m_ruler / static_cast<int>(DaysBetween(start, end) + 1);
  int scale;
  if (c < 16) {
    start = FirstOfMonth(start);
    c = m_ruler / (MonthsBetween(start, end) + 1);
    if (c > 123) {
      scale = kWideMonth;
    } else {
      scale = kNarrowMonth;
      c = std::max(c, 62);
    }
  } else if (c < 38) {
    scale = kWeek;
  } else {
    scale = kDay;
    c = std::min(c, 138);
  }
  m_scale = scale;
  m_anchor = start;
  m_base = c;
  m_anchorX = 0;
  if (m_ruler > 0) UpdateRange();
  return true;
}

// The anchor and its x stay, so the zoom turns about them. A step past a border enters the next
// scale at the shared width: a week cell of 36 widened by 3 becomes a day cell of 37. False means
// nothing changed: the scale is unknown, or its width is already at the outer limit, 138 or 62.
bool CPIMDateAxis::ZoomStep(int s) {
  const int b = m_base;
  switch (m_scale) {
    case kDay: {
      const int w = b + (s < -5 ? -6 : s < 0 ? -3 : s <= 5 ? 3 : 6);
      if (w > 138) {
        if (b == 138) return false;
        m_base = 138;
      } else if (w < 37) {
        m_scale = kWeek;
        m_base = 37;
      } else {
        m_base = w;
      }
      break;
    }
    case kWeek: {
      const int w = b + (s < -5 ? -3 : s < 0 ? -1 : s <= 5 ? 1 : 3);
      if (w > 37) {
        m_scale = kDay;
        m_base = 37;
      } else if (w < 16) {
        m_scale = kWideMonth;
        // One month cell as wide as its days are at 16 px each.
        m_base = 16 * DaysIn(m_anchor);
      } else {
        m_base = w;
      }
      break;
    }
    case kWideMonth: {
      const int w = b + (s < -50 ? -35 : s < 0 ? -70 : s <= 50 ? 70 : 35);
      if (w > 16 * DaysIn(m_anchor)) {
        m_scale = kWeek;
        m_base = 16;
      } else if (w < 124) {
        m_scale = kNarrowMonth;
        m_base = 124;
      } else {
        m_base = w;
      }
      break;
    }
    case kNarrowMonth: {
      const int w = b + (s < -10 ? -7 : s < 0 ? -14 : s <= 10 ? 14 : 7);
      if (w > 124) {
        m_scale = kWideMonth;
        m_base = 124;
      } else if (w < 62) {
        if (b == 62) return false;
        m_base = 62;
      } else {
        m_base = w;
      }
      break;
    }
    default:
      return false;
  }
  UpdateRange();
  return true;
}

void CPIMDateAxis::ResetDateScale() {
  m_offset = 0;
  m_anchorX = 0;
  m_start = m_end = m_anchor = m_current;
  // A very wide window would give a day cell wider than the scale allows:
  // the width stays inside its scale's range like every other path sets it.
  int lowest = 37, highest = 138;
  if (!WidthRange(m_scale, &lowest, &highest)) {
    m_scale = kDay;
    WidthRange(m_scale, &lowest, &highest);
  }
  // Aims at 14 cells across the ruler: 1120 px give 80.
  m_base = std::clamp(m_ruler / 14, lowest, highest);
  AnchorDate(m_current, true);
}

void CPIMDateAxis::SyncDateScale(const CPIMAxisRecord& r) {
  int lowest = 0, highest = 0;
  if (!WidthRange(r.dateScale, &lowest, &highest) || r.baseWidth <= 0) return;
  m_scale = r.dateScale;
  m_base = r.baseWidth;
  m_anchor = m_start = DateOnly(r.rangeStart);
  m_end = DateOnly(r.rangeEnd);
  m_current = DateOnly(r.currentDate);
  m_offset = m_anchorX = r.startOffset;
  // Works out the end for this ruler's own width; without one, the record's range stands.
  UpdateRange();
}

CPIMAxisRecord CPIMDateAxis::Record() const { return {m_scale, m_base, m_offset, m_start, m_end, m_current}; }

void CPIMDateAxis::Restore(CULDAObj& obj, int32_t db, const CPIMTime& today) {
  int32_t scale = -1, base = -1, offset = -1, from = -1, to = -1;
  obj.EstFileReadLong(db, kPlanningSection, "modeDateView", -1, &scale);
  obj.EstFileReadLong(db, kPlanningSection, "baseWidth", -1, &base);
  obj.EstFileReadLong(db, kPlanningSection, "startPosX", -1, &offset);
  obj.EstFileReadLong(db, kPlanningSection, "ViewRangeStart", -1, &from);
  obj.EstFileReadLong(db, kPlanningSection, "ViewRangeEnd", -1, &to);
  m_current = DateOnly(today);
  auto defaults = [&] {
    m_scale = kDay;
    // Width 0 keeps UpdateRange idle until a real width is set.
    m_base = 0;
    m_anchorX = m_offset = 0;
    m_anchor = m_start = m_end = m_current;
  };
  // Stored values are used only when they make a sound axis: a known scale,
  // a width inside its range, an offset inside one cell, real and ordered
  // dates inside the calendar's bounds. Anything else is a damaged setting.
  auto validDate = [](int32_t yyyymmdd, CPIMTime* out) {
    const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
    if (y < 1901 || y > 2099 || !CPIMTime::CheckDate(y, m, d)) return false;
    *out = Date(y, m, d);
    return true;
  };
  CPIMTime start, end;
  if (scale == -1 || base == -1 || offset == -1 || from == -1 || to == -1 || !validDate(from, &start) ||
      !validDate(to, &end) || end < start) {
    defaults();
    return;
  }
  m_anchor = start;  // the wide month's range follows the anchor's month
  int lowest = 0, highest = 0;
  if (!WidthRange(scale, &lowest, &highest) || base < lowest || base > highest || offset > 0 || offset <= -base) {
    defaults();
    return;
  }
  m_scale = scale;
  m_base = base;
  m_offset = m_anchorX = offset;
  m_start = m_anchor = start;
  m_end = end;
}

// Saves the start with its offset, not the anchor, as Restore anchors at the start. The current
// date is left out, since Restore takes today's.
void CPIMDateAxis::Store(CULDAObj& obj, int32_t db) const {
  obj.EstFileWriteLong(db, kPlanningSection, "modeDateView", m_scale);
  obj.EstFileWriteLong(db, kPlanningSection, "baseWidth", m_base);
  obj.EstFileWriteLong(db, kPlanningSection, "startPosX", m_offset);
  obj.EstFileWriteLong(db, kPlanningSection, "ViewRangeStart", m_start.PIMTimeToLong());
  obj.EstFileWriteLong(db, kPlanningSection, "ViewRangeEnd", m_end.PIMTimeToLong());
}
