#pragma once
// CPIMDatePage: the base of every page that shows a month as a grid of 7
// columns by 6 week rows. It keeps the grid (CPIMDateGrid) and paints it
// from three strips made once per size: the weekday names, the day numbers
// and the item-bar squares. The strips belong to the page that made them.
#include "PIMDColor.h"
#include "PIMDateGrid.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <vector>

class CULDAObj;
class QPainter;

class CPIMDatePage : public QWidget {
 public:
  explicit CPIMDatePage(QWidget* parent = nullptr);

  void SetGeometry(int headerHeight, int gridWidth, const QRect& rect) { m_grid.SetGeometry(headerHeight, gridWidth, rect); }
  void SetBitmaps(const QPixmap* weekday, const QPixmap* dayNumber, const QPixmap* bar);
  void SetMonthData(int cellWidth, int cellHeight, const CPIMTime& monthStart, const CPIMTime& today, int xOffset,
                    int daysInMonth, int style) {
    m_grid.SetMonthData(cellWidth, cellHeight, monthStart, today, xOffset, daysInMonth, style);
  }
  void SetDatabase(int32_t db, CULDAObj* obj) {
    m_db = db;
    m_obj = obj;
  }
  const CPIMDateGrid& Grid() const { return m_grid; }
  CPIMDateGrid& Grid() { return m_grid; }

  // The strips: 60 x 5 bar squares; the day numbers 1 to 31 after six empty
  // cells; the 13 weekday names. Cells are grid width / 7 wide.
  static QPixmap MakeBarBitmap();
  QPixmap MakeDayNumberBitmap() const;
  QPixmap MakeWeekdayBitmap() const;

  // Paints the grid with the item bars of the entries; answers the first
  // day's column. noDecoration leaves out holidays and today's frame.
  int PaintGrid(QPainter& painter, bool noDecoration, const std::vector<CPIMDayCount>& entries, int variant);
  // Weekly holidays' names and holidays' day numbers in the holiday colour;
  // without holidays (or when they cannot be read) nothing changes.
  int PaintHolidays(QPainter& painter, int variant);

  // The weekday names from Sunday, twice less one (13 names).
  static const char* const kWeekdayNames[13];

 private:
  CPIMDateGrid m_grid;
  const QPixmap* m_weekday = nullptr;
  const QPixmap* m_dayNumber = nullptr;
  const QPixmap* m_bar = nullptr;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
  CPIMDColor m_colors;
};
