/*
 * Draws one month into a grid of seven by seven cells. DrawMonth writes the optional caption and
 * works out the cell sizes, the month length and the column of day 1 into members; PaintMonthGrid
 * then draws from these, so it depends on DrawMonth having set them. The services supply the first
 * day of the week and the holiday colour.
 */
#include "PIMPrintCalendar.h"

#include "CodePage.h"
#include "DateLabelStyle.h"
#include "PageGeometry.h"
#include "PrintDC.h"
#include "PrintServices.h"

#include <QColor>

#include <cstdio>

namespace {

// A COLORREF holds red in its lowest byte, so 0x0000FF becomes QColor(255, 0, 0).
QColor ToColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// "日" .. "土", Sunday first.
const char* const kWeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

CPIMPrintCalendar::CPIMPrintCalendar(CULDAObj* obj, int32_t db) : m_obj(obj), m_db(db) {}

void CPIMPrintCalendar::DrawMonth(int month, int year, const CPrintRect& caption, const CPrintRect& grid,
                                  CPrintDC* dc, int mode, int paper, const CPrintRect& design, float scale) {
  if (!dc) return;
  const QFont font = CPrintDC::CreatePointFont(pagegeo::GetA4A5NumSize(paper, 140, scale));
  const QFont before = dc->SelectFont(font);
  if (mode == 1) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", month);
    dc->DrawText(text + Utf8ToCp932("月"), pagegeo::GetA4A5SizeRect(paper, caption, scale, design),
                 CPrintDC::kCenter | CPrintDC::kVCenter | CPrintDC::kSingleLine);
  }
  dc->SelectFont(before);

  // Whole-number cells leave a remainder, half of which shifts the weekday names: a width of 1405
  // gives cells of 200 and an offset of 2.
  m_cellWidth = grid.Width() / 7;
  m_cellHeight = grid.Height() / 7;
  m_offset = (grid.Width() % 7) / 2;
  m_month = CPIMTime(year, month, 1, 0, 0, 0);
  m_daysInMonth = CPIMTime::GetDaysInMonth(year, month);
  m_firstWeekday = GetPrintServices().GetStartDayOfWeek() - 1;
  // GetDayOfWeek counts from 1 for Sunday. With weeks starting on Monday (1) and a month starting
  // on Sunday, 1 - 1 - 1 gives -1, which wraps to column 6.
  m_firstColumn = m_month.GetDayOfWeek() - 1 - m_firstWeekday;
  if (m_firstColumn < 0) m_firstColumn += 7;

  const unsigned names = mode == 1 ? CPrintDC::kLeft : CPrintDC::kCenter;
  const unsigned numbers = mode == 1 ? CPrintDC::kLeft : CPrintDC::kRight;
  PaintMonthGrid(dc, grid, names, numbers, paper, design, scale);
}

void CPIMPrintCalendar::PaintMonthGrid(CPrintDC* dc, const CPrintRect& grid, unsigned nameFormat,
                                       unsigned numberFormat, int paper, const CPrintRect& design, float scale) {
  CPrintServices& services = GetPrintServices();
  const QColor holiday = ToColor(services.GetHolidayColor());
  // SetTextColor returns the colour it replaces; this is how the page's own colour is learned, to
  // be used for plain days and put back at the end.
  const QColor normal = dc->SetTextColor(holiday);

  const QFont regular = CPrintDC::CreatePointFont(pagegeo::GetA4A5NumSize(paper, 140, scale));
  QFont emphasis = regular;
  emphasis.setWeight(QFont::Bold);
  emphasis.setItalic(true);
  const QFont before = dc->SelectFont(regular);

  const int left = grid.left;
  const int top = grid.top;
  for (int i = 0; i < 7; ++i) {
    // Rotates the names to the first weekday: with 1 for Monday, column 6 shows weekday 0, Sunday.
    const int weekday = (i + m_firstWeekday) % 7;
    dc->SetTextColor(services.GetWeeklyHolidayStatus(m_db, m_obj, weekday) == 1 ? holiday : normal);
    const CPrintRect cell{left + m_offset + i * m_cellWidth, top + 1, left + m_offset + (i + 1) * m_cellWidth,
                          top + m_cellHeight + 2};
    dc->DrawText(Utf8ToCp932(kWeekdayNames[weekday]), pagegeo::GetA4A5SizeRect(paper, cell, scale, design),
                 nameFormat | CPrintDC::kBottom | CPrintDC::kSingleLine | CPrintDC::kNoClip | CPrintDC::kNoPrefix);
  }

  const CDateLabelStyle style{regular, emphasis, normal};
  int x = left + m_firstColumn * m_cellWidth;
  // If day 1 falls in column 0, the loop's week step moves y down one row at once, so y has to
  // start a row higher. In both cases day 1 lands just under the weekday names.
  int y = m_firstColumn == 0 ? top + 1 : top + m_cellHeight + 1;
  CPIMTime day = m_month;
  for (int d = 1; d <= m_daysInMonth; ++d, day = day.CalculateDate(1)) {
    // A new week starts by weekday, not by counting columns, so this test must use the same first
    // weekday as m_firstColumn.
    if (day.GetDayOfWeek() - 1 == m_firstWeekday) {
      x = left;
      y += m_cellHeight;
    }
    style.Select(dc, m_db, m_obj, day);
    char text[16];
    std::snprintf(text, sizeof text, "%2d", d);
    const CPrintRect cell{x, y, x + m_cellWidth - m_offset - 51, y + m_cellHeight};
    dc->DrawText(text, pagegeo::GetA4A5SizeRect(paper, cell, scale, design),
                 numberFormat | CPrintDC::kSingleLine | CPrintDC::kNoClip | CPrintDC::kNoPrefix);
    x += m_cellWidth;
  }

  dc->SetTextColor(normal);
  dc->SelectFont(before);
}
