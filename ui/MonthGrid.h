#pragma once
// The day cells of a one-month calendar: seven columns, the first one the
// chosen first weekday, and a number of week rows; the month's day 1 falls
// in the first row under its weekday. Cells are numbered row by row from 0;
// a cell before day 1 or after the last day holds no day.
#include <QPoint>
#include <QRect>

class CMonthGrid {
 public:
  // startDay: 0 Sunday .. 6 Saturday.
  void SetMonth(int year, int month);
  void SetStartDayOfWeek(int startDay);
  void SetRect(const QRect& dayRect, int weekRows);

  int Year() const { return m_year; }
  int Month() const { return m_month; }
  int StartDayOfWeek() const { return m_start; }
  int DaysInMonth() const;
  // The column of day 1.
  int FirstColumn() const;
  int CellOfDay(int day) const;  // -1 for a day outside the month
  int DayOfCell(int cell) const;  // 0 for an empty cell
  QRect CellRect(int cell) const;
  // The cell at a point; -1 outside the day rectangle.
  int CellAt(const QPoint& point) const;
  // The weekday (0 Sunday .. 6 Saturday) of a column.
  int WeekdayOfColumn(int column) const { return (m_start + column) % 7; }

 private:
  int m_year = 2000;
  int m_month = 1;
  int m_start = 0;
  QRect m_rect;
  int m_rows = 6;
};
