#pragma once
// CPIMDateGrid: the arithmetic of a month shown as 7 columns by 6 week rows,
// apart from any painting. Columns run from the first weekday of the week
// (0 Sunday .. 6 Saturday) to the sixth day after it; day d sits in the cell
// CMonthGrid gives for it. The item bars of a day are rows of 4-pixel-high
// strips cut from a strip of small squares: how many rows and how wide each
// is follows from the cell size, the count and the layout variant (variant
// 1: count A in the cell's upper half, count B in its lower half; any other
// variant: count A over the whole cell). A bare grid (style 0x20002) has no
// header strip, day numbers or holiday colours and a narrower bar indent.
#include "PIMTime.h"

#include <QRect>

#include <vector>

struct CPIMDayCount {
  int day = 0;
  int countA = 0;
  int countB = 0;
};

class CPIMDateGrid {
 public:
  static constexpr int kBareGrid = 0x20002;

  void SetGeometry(int headerHeight, int gridWidth, const QRect& rect);
  void SetMonthData(int cellWidth, int cellHeight, const CPIMTime& monthStart, const CPIMTime& today, int xOffset,
                    int daysInMonth, int style);
  void SetStartDay(int startDay) { m_startDay = startDay; }  // 0 Sunday .. 6 Saturday

  int HeaderHeight() const { return m_header; }
  int GridWidth() const { return m_gridWidth; }
  const QRect& Rect() const { return m_rect; }
  int CellWidth() const { return m_cellWidth; }
  int CellHeight() const { return m_cellHeight; }
  int XOffset() const { return m_xOffset; }
  int DaysInMonth() const { return m_days; }
  int Style() const { return m_style; }
  int StartDay() const { return m_startDay; }
  const CPIMTime& MonthStart() const { return m_monthStart; }
  const CPIMTime& Today() const { return m_today; }
  bool Bare() const { return m_style == kBareGrid; }

  // The column (0 to 6) of the month's first day.
  int FirstDayColumn() const;
  // Column and row of day d (1-based); false outside the month.
  bool CellOfDay(int day, int* column, int* row) const;
  // The rectangle of a day's cell on the page (today's sunken frame uses it).
  QRect DayCell(int column, int row) const;
  // The bar rows of one entry, each a rectangle whose width is the part of
  // the bar strip to copy.
  std::vector<QRect> BarRows(const CPIMDayCount& entry, int variant) const;
  // The day under a point by the click rule; 0 for no day (a blank cell,
  // below the grid's first layout, or cells too small to tell apart).
  int DayAt(int x, int y) const;
  // The source x of row r of the day-number strip and the width to copy (<= 0: none).
  int DayNumberSourceX(int row) const;
  int DayNumberWidth(int row) const;

  // The grid style's cell sizes of a page width wide and windowHeight high:
  // width / 7 columns, the rest of the height in 6 rows, the spare pixels
  // of the width split on both sides.
  static void CellSizeFor(int width, int windowHeight, int headerHeight, int* cellWidth, int* cellHeight,
                          int* xOffset);
  // The list style's day under x: one day every width pixels from firstDay.
  static CPIMTime ListDateAtX(const CPIMTime& monthStart, int firstDay, int width, int x);

 private:
  int m_header = 0;
  int m_gridWidth = 0;
  QRect m_rect;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
  CPIMTime m_monthStart;
  CPIMTime m_today;
  int m_xOffset = 0;
  int m_days = 0;
  int m_style = 0;
  int m_startDay = 0;
};

// Packed day counts of the day-schedule panels: normal + 65535 x secret.
// The count shown: secret records are left out only in secret mode.
int ShownCount(int packed, bool secretMode);
