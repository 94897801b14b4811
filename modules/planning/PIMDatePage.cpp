/*
 * Paints a month grid by copying pieces of ready-made strips, then drawing holidays, grid lines
 * and today's frame over them. The Make methods size the strips from the grid's geometry, so that
 * must be set first, and strips must be made anew when it changes. SetBitmaps keeps bare pointers,
 * so the pixmaps must outlive their use here; a null strip is simply not drawn. PaintGrid also
 * stores the current start day in the grid, which later hit tests then use.
 */
#include "PIMDatePage.h"

#include "ColorRef.h"
#include "PIMFont.h"
#include "PanelFont.h"
#include "QuenbyApp.h"

#include <QPainter>
#include <QPalette>

// Thirteen names let seven in a row be copied from any start day without wrapping: start 6 uses
// entries 6 to 12.
const char* const CPIMDatePage::kWeekdayNames[13] = {"日", "月", "火", "水", "木", "金", "土",
                                                     "日", "月", "火", "水", "木", "金"};

namespace {

QColor ButtonFace() { return QPalette().color(QPalette::Button); }

// Turns the application's 1 to 7 into the grid's 0 to 6. Without an application, or with a value
// out of range, the week starts on Sunday.
int StartDayIndex() {
  CQuenbyApp* app = GetPartsApp();
  const int day = app ? app->GetStartDayOfWeek() : 1;
  return day >= 1 && day <= 7 ? day - 1 : 0;
}

}  // namespace

CPIMDatePage::CPIMDatePage(QWidget* parent) : QWidget(parent) {}

void CPIMDatePage::SetBitmaps(const QPixmap* weekday, const QPixmap* dayNumber, const QPixmap* bar) {
  m_weekday = weekday;
  m_dayNumber = dayNumber;
  m_bar = bar;
}

QPixmap CPIMDatePage::MakeBarBitmap() {
  QPixmap strip(60, 5);
  strip.fill(ButtonFace());
  QPainter p(&strip);
  // One square every 6 pixels, so copying the first 6 x n pixels shows n squares, which is the
  // width BarRows works out.
  for (int i = 0; i < 10; ++i) p.fillRect(i * 6, 1, 4, 3, QColor(255, 0, 0));
  return strip;
}

QPixmap CPIMDatePage::MakeDayNumberBitmap() const {
  const int cell = m_grid.GridWidth() / 7;
  const int height = (m_grid.Rect().height() - m_grid.HeaderHeight()) / 6;
  if (cell <= 0 || height <= 0) return QPixmap();
  // Six blank cells plus 31 days. The blanks let a first week be copied in one piece: with day 1
  // in column 3 the copy starts at cell 3 and shows three blanks first.
  QPixmap strip(cell * 37, height);
  strip.fill(ButtonFace());
  QPainter p(&strip);
  p.setFont(PanelFont());
  p.setPen(Qt::black);
  for (int day = 1; day <= 31; ++day) {
    const QRect r(cell * 6 + 1 + (day - 1) * cell, 0, cell, height);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::asprintf("%2d", day));
  }
  return strip;
}

QPixmap CPIMDatePage::MakeWeekdayBitmap() const {
  const int cell = m_grid.GridWidth() / 7;
  const int height = m_grid.HeaderHeight() + 1;
  if (cell <= 0 || height <= 0) return QPixmap();
  QPixmap strip(cell * 13, height);
  strip.fill(ButtonFace());
  QPainter p(&strip);
  p.setFont(PanelFont());
  p.setPen(Qt::black);
  for (int i = 0; i < 13; ++i) {
    p.drawText(QRect(i * cell, 0, cell, height), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip,
               QString::fromUtf8(kWeekdayNames[i]));
  }
  return strip;
}

int CPIMDatePage::PaintGrid(QPainter& p, bool noDecoration, const std::vector<CPIMDayCount>& entries, int variant) {
  m_grid.SetStartDay(StartDayIndex());
  const CPIMDateGrid& g = m_grid;
  const int first = g.FirstDayColumn();
  const int cw = g.CellWidth(), ch = g.CellHeight(), hh = g.HeaderHeight(), xo = g.XOffset();
  if (!g.Bare() && m_weekday && !m_weekday->isNull()) {
    const int y = variant == 1 ? 1 : -1;
    p.drawPixmap(QPoint(xo + 1, y), *m_weekday, QRect(cw * g.StartDay() + 1, 0, g.GridWidth() - xo - 2, hh));
  }
  if (!g.Bare() && m_dayNumber && !m_dayNumber->isNull()) {
    for (int r = 0; r < 6; ++r) {
      const int width = g.DayNumberWidth(r);
      // The remaining width only shrinks from row to row, so no later row has anything to copy
      // either.
      if (width <= 0) break;
      p.drawPixmap(QPoint(xo + 1, hh + 1 + r * ch), *m_dayNumber, QRect(g.DayNumberSourceX(r), 0, width, ch));
    }
  }
  if (m_bar && !m_bar->isNull()) {
    for (const CPIMDayCount& entry : entries) {
      for (const QRect& row : g.BarRows(entry, variant)) {
        p.drawPixmap(row.topLeft(), *m_bar, QRect(0, 0, row.width(), 4));
      }
    }
  }
  if (!noDecoration && !g.Bare()) PaintHolidays(p, variant);
  // The lines come after the strips, whose opaque background would otherwise cover them.
  p.setPen(QColor(128, 128, 128));
  for (int k = 1; k <= 6; ++k) p.drawLine(xo + k * cw, 0, xo + k * cw, g.Rect().bottom());
  p.drawLine(1, hh + 1, g.GridWidth() - 1, hh + 1);
  for (int k = 1; k <= 5; ++k) p.drawLine(1, hh + 1 + k * ch, g.GridWidth() - 1, hh + 1 + k * ch);
  const CPIMTime& today = g.Today();
  int column = 0, row = 0;
  if (!noDecoration && today.GetYear() == g.MonthStart().GetYear() && today.GetMonth() == g.MonthStart().GetMonth() &&
      g.CellOfDay(today.GetDay(), &column, &row)) {
    const QRect cell = g.DayCell(column, row);
    // DayCell starts column 0 at x 1, so the frame is widened to end on the first grid line: with
    // cell width 100 and offset 2, right is 1 + 100 + 1 = 102.
    const int extra = column == 0 ? xo - 1 : 0;
    const int left = cell.x(), top = cell.y(), right = cell.x() + cw + extra, bottom = cell.y() + ch;
    p.setPen(Qt::black);
    p.drawLine(left, bottom, left, top);
    p.drawLine(left, top, right, top);
    p.setPen(Qt::white);
    p.drawLine(left, bottom, right, bottom);
    p.drawLine(right, bottom, right, top);
  }
  return first;
}

// Draws over the black text already copied from the strips, so it must run after them and hit the
// same pixels.
int CPIMDatePage::PaintHolidays(QPainter& p, int variant) {
  const CPIMDateGrid& g = m_grid;
  const int cw = g.CellWidth(), ch = g.CellHeight(), hh = g.HeaderHeight(), xo = g.XOffset();
  p.save();
  p.setFont(PanelFont());
  p.setPen(ToQColor(m_colors.GetHolidayColor()));
  if (m_obj) {
    for (int column = 0; column < 7; ++column) {
      const int weekday = (g.StartDay() + column) % 7;
      if (m_colors.GetWeeklyHolidayStatus(m_db, m_obj, weekday) != 1) continue;
      const int top = variant == 1 ? 1 : -1;
      // Either way the box has the strip's top and its height of header + 1, so the bottom-aligned
      // coloured name covers the black one.
      const int bottom = variant == 1 ? hh + 2 : hh;
      p.drawText(QRect(xo + column * cw, top, cw, bottom - top),
                 Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip,
                 QString::fromUtf8(kWeekdayNames[weekday]));
    }
    const uint32_t bits = GetHolidayOfMonthBit(m_db, m_obj, g.MonthStart().GetYear(), g.MonthStart().GetMonth());
    CQuenbyApp* app = GetPartsApp();
    if (bits != 0 && app) p.setPen(ToQColor(app->GetHolidayColor()));
    for (int day = 1; bits != 0 && day <= g.DaysInMonth(); ++day) {
      int column = 0, row = 0;
      // Bit 0 is day 1 and bit 30 is day 31.
      if (!(bits & (1u << (day - 1))) || !g.CellOfDay(day, &column, &row)) continue;
      // The 2 is the strip's 1 pixel text inset plus the 1 pixel by which PaintGrid shifts the
      // copy; the ascent turns the cell's top into the text's baseline.
      p.drawText(QPoint(xo + column * cw + 2, hh + 1 + row * ch + QFontMetrics(p.font()).ascent()),
                 QString::asprintf("%2d", day));
    }
  }
  p.restore();
  return 1;
}
