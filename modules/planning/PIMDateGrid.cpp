/*
 * Works out where the days, bars and day numbers of a 7 by 6 month grid lie, and which day a point
 * hits. The setters store figures, and the other methods compute from them on each call, with
 * nothing cached. CellOfDay, DayAt and the strip arithmetic all shift by FirstDayColumn, so
 * painting and hit testing agree only while the month and start day stay the same.
 */
#include "PIMDateGrid.h"

#include "MonthGrid.h"

void CPIMDateGrid::SetGeometry(int headerHeight, int gridWidth, const QRect& rect) {
  m_header = headerHeight;
  m_gridWidth = gridWidth;
  m_rect = rect;
}

void CPIMDateGrid::SetMonthData(int cellWidth, int cellHeight, const CPIMTime& monthStart, const CPIMTime& today,
                                int xOffset, int daysInMonth, int style) {
  m_cellWidth = cellWidth;
  m_cellHeight = cellHeight;
  m_monthStart = monthStart;
  m_today = today;
  m_xOffset = xOffset;
  m_days = daysInMonth;
  m_style = style;
}

int CPIMDateGrid::FirstDayColumn() const {
  CMonthGrid grid;
  grid.SetMonth(m_monthStart.GetYear(), m_monthStart.GetMonth());
  grid.SetStartDayOfWeek(m_startDay);
  return grid.FirstColumn();
}

// Blanks before day 1 count as cells: with the first day in column 3, day 12 is cell 3 + 12 - 1 =
// 14, so column 0 of row 2. The outputs stay untouched on false.
bool CPIMDateGrid::CellOfDay(int day, int* column, int* row) const {
  if (day < 1 || day > m_days) return false;
  const int cell = FirstDayColumn() + day - 1;
  *column = cell % 7;
  *row = cell / 7;
  return true;
}

QRect CPIMDateGrid::DayCell(int column, int row) const {
  const int x = column == 0 ? 1 : m_xOffset + column * m_cellWidth;
  return QRect(x, row * m_cellHeight + m_header + 1, m_cellWidth, m_cellHeight);
}

std::vector<QRect> CPIMDateGrid::BarRows(const CPIMDayCount& entry, int variant) const {
  std::vector<QRect> rows;
  int column = 0, row = 0;
  if (!CellOfDay(entry.day, &column, &row)) return rows;
  const int indent = Bare() ? 1 : 14;
  const int left = column * m_cellWidth + m_xOffset + 1 + indent;
  const int top = row * m_cellHeight + m_header + 2;
  const int barRows = ((variant == 1 ? m_cellHeight / 2 : m_cellHeight) - 2) / 5;
  const int perRow = (m_cellWidth - indent - 2) / 6;
  const int full = m_cellWidth - indent - 1;
  auto pack = [&](int count, int y) {
    if (count <= 0) return;
    int drawn = 0;
    // A full row stands for perRow + 1 squares. A 50 pixel cell with indent 14 has perRow 5 and
    // full 35, so 7 items give a 35 pixel row and a 6 pixel one. The last row is added after the
    // loop, and items beyond its room are not shown.
    while (count > perRow && drawn < barRows - 1) {
      rows.emplace_back(left, y, full, 4);
      y += 5;
      count -= perRow + 1;
      ++drawn;
    }
    const int width = (count <= perRow + 1 && 6 * count < full) ? 6 * count : full;
    rows.emplace_back(left, y, width, 4);
  };
  pack(entry.countA, top);
  if (variant == 1) pack(entry.countB, m_cellHeight / 2 + top - 1);
  return rows;
}

int CPIMDateGrid::DayAt(int x, int y) const {
  // Before the first layout, or in a page too small for a cell, there is no
  // cell to divide into: no day.
  if (m_cellWidth <= 0 || m_cellHeight <= 0) return 0;
  int column = (x - m_xOffset) / m_cellWidth;
  // Spare pixels right of the last column count as column 6, as a point in the header counts as
  // the first week.
  if (column > 6) column = 6;
  int row = (y - m_header) / m_cellHeight;
  if (row < 0) row = 0;
  const int day = row * 7 + column - FirstDayColumn() + 1;
  return day >= 1 && day <= m_days ? day : 0;
}

int CPIMDateGrid::DayNumberSourceX(int row) const { return m_cellWidth * (6 - FirstDayColumn() + 7 * row); }

int CPIMDateGrid::DayNumberWidth(int row) const {
  const int spare = m_gridWidth - 7 * m_cellWidth;
  const int s = spare != 0 ? spare : 1;
  // What remains of the strip from this row's source x: with 30 days and the first in column 3,
  // row 4 gets 36 - 3 - 28 = 5 cells, days 26 to 30, and row 5 a negative width.
  const int left = m_cellWidth * (m_days + 6) - m_cellWidth * (6 - FirstDayColumn()) - 7 * m_cellWidth * row;
  const int width = 7 * m_cellWidth - s;
  return width < left ? width : left;
}

void CPIMDateGrid::CellSizeFor(int width, int windowHeight, int headerHeight, int* cellWidth, int* cellHeight,
                               int* xOffset) {
  *cellWidth = width / 7;
  *cellHeight = (windowHeight - headerHeight) / 6;
  *xOffset = (width % 7) / 2;
}

CPIMTime CPIMDateGrid::ListDateAtX(const CPIMTime& monthStart, int firstDay, int width, int x) {
  const int day = (width > 0 ? x / width : 0) + firstDay;
  return CPIMTime(monthStart.GetYear(), monthStart.GetMonth(), 1, 0, 0, 0).CalculateDate(day - 1);
}

// 131073 is 2 x 65535 + 3, so 5 are shown, or 3 in secret mode. The normal count must stay below
// 65535 or it spills into the secret part.
int ShownCount(int packed, bool secretMode) {
  const int normal = packed % 65535;
  return secretMode ? normal : normal + packed / 65535;
}
