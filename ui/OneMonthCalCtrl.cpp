/*
 * Draws and hit-tests a month of days. The shown month, first weekday, day rectangle and row count
 * feed a grid that is built afresh for each operation, so drawing and hit-testing work from the
 * same current values. Painting fills the backgrounds, then draws the weekday names and the days,
 * where the highlight bits decide which days are inverted. A press is only passed to the parent,
 * which can use GetPosOfRect and InvertDayToDay to act on it.
 */
#include "OneMonthCalCtrl.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "MsgId.h"
#include "PIMDC.h"
#include "PIMDColor.h"
#include "PIMFont.h"
#include "QuenbyApp.h"
#include "WindowMessages.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Indexed by weekday, not by column; WeekdayOfColumn translates when the week does not start on
// Sunday.
const char* const kWeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};
}

COneMonthCalCtrl::COneMonthCalCtrl(QWidget* parent) : QWidget(parent) {
  // Today from the suite's one clock, so that a pinned clock moves it too.
  const CPIMTime now = CPIMTime::GetTickCount();
  m_today = CPIMTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
  m_tmShow = CPIMTime(now.GetYear(), now.GetMonth(), 1, 0, 0, 0);
  // A copy, so that refitting the day font leaves the application's shared font alone.
  m_ownDayFont = new CFont(GetPartsApp()->GetAppFont(1)->Font());
  m_pDayFont = m_ownDayFont;
}

// Deletes the font made in the constructor, not m_pDayFont, which a derived box may have pointed
// elsewhere.
COneMonthCalCtrl::~COneMonthCalCtrl() { delete m_ownDayFont; }

void COneMonthCalCtrl::SetCurrentMonth(const CPIMTime& month) {
  m_tmShow = CPIMTime(month.GetYear(), month.GetMonth(), 1, 0, 0, 0);
  // The bits stand for days of the month shown before, so they would mark the wrong dates in the
  // new one.
  m_dwHighlight = 0;
  update();
}

void COneMonthCalCtrl::InitCalendar(long db, CULDAObj* obj) {
  m_db = db;
  // Kept as a plain pointer and not deleted here, so the object must stay alive while the control
  // can draw with it.
  m_obj = obj;
  update();
}

void COneMonthCalCtrl::SetStartDayOfWeek(int startDay) {
  m_startDay = ((startDay % 7) + 7) % 7;
  update();
}

// Tries pixel sizes downwards from the full height until both the line height and two digits fit.
// It stops at 1 pixel even if that is still too large; an empty size or a null font changes
// nothing.
void COneMonthCalCtrl::CreateFitFont(CPIMDC*, const QSize& size, CFont* font) {
  if (!font || size.width() <= 0 || size.height() <= 0) return;
  QFont f = font->Font();
  int pixels = std::max(size.height(), 1);
  while (pixels > 1) {
    f.setPixelSize(pixels);
    const QFontMetrics m(f);
    // Two digits with a pixel to spare on each side, so that neighbouring
    // days never run together.
    if (m.height() <= size.height() && m.horizontalAdvance(QStringLiteral("88")) + 2 <= size.width()) break;
    --pixels;
  }
  f.setPixelSize(pixels);
  *font = CFont(f);
}

void COneMonthCalCtrl::resizeEvent(QResizeEvent*) {
  // A box that lays out nothing of its own gets the header row over the days.
  m_rcHeader = QRect(0, 0, width(), height() / 7);
  // The days take what the header leaves, including the rounding remainder: a height of 100 gives
  // 14 for the header and 86 for the days.
  m_rcDay = QRect(0, height() / 7, width(), height() - height() / 7);
}

CMonthGrid COneMonthCalCtrl::CurrentGrid() const {
  CMonthGrid grid;
  grid.SetMonth(m_tmShow.GetYear(), m_tmShow.GetMonth());
  grid.SetStartDayOfWeek(m_startDay);
  grid.SetRect(m_rcDay, m_nWeekRows);
  return grid;
}

// With a database object the colour comes from its data; without one, only Sundays are coloured. 0
// means no special colour, which DrawAllDays paints as black.
COLORREF COneMonthCalCtrl::DayColor(CPIMDColor& colours, int day, int weekday) const {
  if (m_obj) {
    return colours.GetDateColor(m_db, m_obj, CPIMTime(m_tmShow.GetYear(), m_tmShow.GetMonth(), day, 0, 0, 0));
  }
  return weekday == 0 ? colours.GetHolidayColor() : 0;  // Sunday, without a database
}

void COneMonthCalCtrl::DrawDayOfWeek(CPIMDC* dc) {
  QPainter* p = dc ? dc->GetPainter() : nullptr;
  if (!p || m_rcHeader.isEmpty()) return;
  p->save();
  if (m_pDayFont) p->setFont(m_pDayFont->Font());
  CPIMDColor colours;
  const CMonthGrid grid = CurrentGrid();
  for (int col = 0; col < 7; ++col) {
    const int weekday = grid.WeekdayOfColumn(col);
    const bool weekly = m_obj ? colours.GetWeeklyHolidayStatus(m_db, m_obj, weekday) != 0 : weekday == 0;
    const int x0 = m_rcHeader.left() + m_rcHeader.width() * col / 7;
    const int x1 = m_rcHeader.left() + m_rcHeader.width() * (col + 1) / 7;
    p->setPen(weekly ? ToQColor(colours.GetHolidayColor()) : QColor(Qt::white));
    p->drawText(QRect(x0, m_rcHeader.top(), x1 - x0, m_rcHeader.height()), Qt::AlignCenter,
                QString::fromUtf8(kWeekdayNames[weekday]));
  }
  p->restore();
}

void COneMonthCalCtrl::DrawAllDays(CPIMDC* dc, const CPIMTime& month) {
  QPainter* p = dc ? dc->GetPainter() : nullptr;
  if (!p) return;
  // Drawing another month also makes it the shown month, so later hit tests match what is on
  // screen.
  if (month.GetYear() != m_tmShow.GetYear() || month.GetMonth() != m_tmShow.GetMonth()) {
    m_tmShow = CPIMTime(month.GetYear(), month.GetMonth(), 1, 0, 0, 0);
    m_dwHighlight = 0;
  }
  const CMonthGrid grid = CurrentGrid();
  CPIMDColor colours;
  p->save();
  if (m_pDayFont) p->setFont(m_pDayFont->Font());
  for (int day = 1; day <= grid.DaysInMonth(); ++day) {
    const int cell = grid.CellOfDay(day);
    // With fewer than six week rows, the last days of a month may have no cell and are left out.
    if (cell < 0) continue;
    const QRect r = grid.CellRect(cell);
    const COLORREF c = DayColor(colours, day, grid.WeekdayOfColumn(cell % 7));
    const bool inverted = (m_dwHighlight >> (day - 1)) & 1u;
    if (inverted) p->fillRect(r, Qt::black);
    p->setPen(inverted ? QColor(Qt::white) : (c ? ToQColor(c) : QColor(Qt::black)));
    p->drawText(r, Qt::AlignCenter, QString::asprintf("%2d", day).trimmed());
  }
  p->restore();
}

// A point outside the grid gives cell -1, which DayOfCell turns into day 0, so one test covers
// both that and an empty cell. On 0 the outputs are left untouched, and either pointer may be
// null.
int COneMonthCalCtrl::GetPosOfRect(const QPoint& point, int* cell, CPIMTime* day) const {
  const CMonthGrid grid = CurrentGrid();
  const int c = grid.CellAt(point);
  const int d = grid.DayOfCell(c);
  if (d == 0) return 0;
  if (cell) *cell = c;
  if (day) *day = CPIMTime(grid.Year(), grid.Month(), d, 0, 0, 0);
  return 1;
}

void COneMonthCalCtrl::InvertDayToDay(const CPIMTime& from, const CPIMTime& to) {
  const CMonthGrid grid = CurrentGrid();
  const CPIMTime first(grid.Year(), grid.Month(), 1, 0, 0, 0);
  const CPIMTime last(grid.Year(), grid.Month(), grid.DaysInMonth(), 0, 0, 0);
  CPIMTime a = std::min(from, to), b = std::max(from, to);
  // Drops the time of day. Otherwise a run that starts at 10:00 on the month's last day would
  // compare as later than last and be skipped.
  a = CPIMTime(a.GetYear(), a.GetMonth(), a.GetDay(), 0, 0, 0);
  b = CPIMTime(b.GetYear(), b.GetMonth(), b.GetDay(), 0, 0, 0);
  if (b < first || a > last) return;
  // Clips the run to the shown month. With March shown, 28 February to 3 March gives days 1 to 3
  // and flips bits 0 to 2.
  const int d0 = a < first ? 1 : a.GetDay();
  const int d1 = b > last ? grid.DaysInMonth() : b.GetDay();
  for (int d = d0; d <= d1; ++d) m_dwHighlight ^= 1u << (d - 1);
  update();
}

void COneMonthCalCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CPIMDC dc(&painter);
  painter.fillRect(m_rcHeader, QColor(0x52, 0x52, 0x52));
  painter.fillRect(m_rcDay, Qt::white);
  DrawDayOfWeek(&dc);
  DrawAllDays(&dc, m_tmShow);
}

void COneMonthCalCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !parentWidget()) return;
  QPoint at = event->position().toPoint();
  // The message carries the address of a local point, so the receiver must copy the point if it
  // needs it after this handler returns.
  SendMessage(parentWidget(), static_cast<UINT>(MsgId[0]), reinterpret_cast<WPARAM>(this),
              reinterpret_cast<LPARAM>(&at));
}
