/*
 * Maps between days, cells, rectangles and points of a month by arithmetic on the stored month,
 * first weekday and rectangle; nothing is cached.
 */
#include "MonthGrid.h"

#include "PIMTime.h"

#include <algorithm>

void CMonthGrid::SetMonth(int year, int month) {
  m_year = year;
  m_month = month;
}

// Wraps any integer into 0..6, negatives too: -1 becomes 6.
void CMonthGrid::SetStartDayOfWeek(int startDay) { m_start = ((startDay % 7) + 7) % 7; }

void CMonthGrid::SetRect(const QRect& dayRect, int weekRows) {
  m_rect = dayRect;
  m_rows = std::max(weekRows, 1);
}

int CMonthGrid::DaysInMonth() const { return CPIMTime::GetDaysInMonth(m_year, m_month); }

int CMonthGrid::FirstColumn() const {
  // Day number modulo 7 gives the weekday: 1970-01-01 (719528) was a Thursday.
  const int weekday = static_cast<int>((CPIMTime::GetJulianDay(m_year, m_month, 1) - 719528 + 4) % 7);
  // Adding 7 avoids a negative result: a Sunday (0) in a week starting on Monday (1) gives column
  // 6.
  return (weekday - m_start + 7) % 7;
}

int CMonthGrid::CellOfDay(int day) const {
  if (day < 1 || day > DaysInMonth()) return -1;
  const int cell = FirstColumn() + day - 1;
  // With 5 rows and day 1 in column 6, day 30 would be cell 35, past the last cell 34, so it gives
  // -1.
  return cell < m_rows * 7 ? cell : -1;
}

int CMonthGrid::DayOfCell(int cell) const {
  if (cell < 0 || cell >= m_rows * 7) return 0;
  const int day = cell - FirstColumn() + 1;
  return day >= 1 && day <= DaysInMonth() ? day : 0;
}

QRect CMonthGrid::CellRect(int cell) const {
  if (cell < 0 || cell >= m_rows * 7 || m_rect.isEmpty()) return {};
  const int row = cell / 7, col = cell % 7;
  // Neighbours share their computed edges, so rounding leaves no gaps: a width of 100 starts
  // columns at 0, 14 and 28.
  const int x0 = m_rect.left() + m_rect.width() * col / 7;
  const int x1 = m_rect.left() + m_rect.width() * (col + 1) / 7;
  const int y0 = m_rect.top() + m_rect.height() * row / m_rows;
  const int y1 = m_rect.top() + m_rect.height() * (row + 1) / m_rows;
  return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

int CMonthGrid::CellAt(const QPoint& point) const {
  if (!m_rect.contains(point)) return -1;
  const int col = std::min((point.x() - m_rect.left()) * 7 / m_rect.width(), 6);
  const int row = std::min((point.y() - m_rect.top()) * m_rows / m_rect.height(), m_rows - 1);
  return row * 7 + col;
}
