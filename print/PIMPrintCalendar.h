#pragma once
// CPIMPrintCalendar: one month as a small calendar, a row of weekday names
// over up to six weeks of day numbers in a grid of seven by seven cells, with
// holidays, weekly holidays and anniversaries in their colours. The schedule
// month page has it write the names and numbers into the page's own grid.
// Rectangles are in 0.01 mm, y negative downward (see PageGeometry.h).
#include "PIMTime.h"
#include "PrintRect.h"

#include <cstdint>

class CPrintDC;
class CULDAObj;

class CPIMPrintCalendar {
 public:
  CPIMPrintCalendar(CULDAObj* obj, int32_t db);
  virtual ~CPIMPrintCalendar() = default;

  // Mode 1 also writes the caption "%2d月" and puts names and numbers at
  // the left of their cells; any other mode centres the names and puts the
  // numbers at the right.
  void DrawMonth(int month, int year, const CPrintRect& caption, const CPrintRect& grid, CPrintDC* dc, int mode,
                 int paper, const CPrintRect& design, float scale);

 protected:
  void PaintMonthGrid(CPrintDC* dc, const CPrintRect& grid, unsigned nameFormat, unsigned numberFormat, int paper,
                      const CPrintRect& design, float scale);

 private:
  CULDAObj* m_obj;
  int32_t m_db;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
  int m_offset = 0;
  int m_firstWeekday = 0;  // 0 Sunday .. 6 Saturday
  int m_firstColumn = 0;   // column of day 1
  CPIMTime m_month{int64_t{0}};
  int m_daysInMonth = 0;
};
