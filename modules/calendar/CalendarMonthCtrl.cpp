/*
 * Draws one month box in layers around the day drawing of its base class. A resize fixes the three
 * rectangles and refits both fonts; a paint fills the backgrounds and has the base class draw the
 * weekdays and days over them. Pressed and flashed are mere flags: their setters ask for a
 * repaint, and the paint applies them by inverting pixels.
 */
#include "CalendarMonthCtrl.h"

#include "CalendarRules.h"
#include "ColorRef.h"
#include "PIMDC.h"
#include "PIMDColor.h"
#include "PIMFont.h"
#include "QuenbyApp.h"

#include <QPainter>

namespace {

// The bottom and right edges are drawn last, so the two shared corners take the second colour.
void Frame3d(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  if (r.isEmpty()) return;
  p.setPen(topLeft);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(bottomRight);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

CCalendarMonthCtrl::CCalendarMonthCtrl(QWidget* parent) : COneMonthCalCtrl(parent) {
  // Six rows hold any month: 31 days that begin in the last column need 6 + 31 = 37 cells, more
  // than five rows have.
  m_nWeekRows = 6;
  m_pCaptionFont = new CFont(GetPartsApp()->GetAppFont(1)->Font());
}

CCalendarMonthCtrl::~CCalendarMonthCtrl() { delete m_pCaptionFont; }

const QFont& CCalendarMonthCtrl::CaptionFont() const { return m_pCaptionFont->Font(); }
const QFont& CCalendarMonthCtrl::DayFont() const { return m_pDayFont->Font(); }

BOOL CCalendarMonthCtrl::HitCaption(const QPoint& point) const { return m_rcCaption.contains(point); }

// This is a toggle, so a press and its release must each call it exactly once; the view pairs them
// through its m_caption.
void CCalendarMonthCtrl::InvertCaption() {
  m_captionInverted = !m_captionInverted;
  update(m_rcCaption);
}

void CCalendarMonthCtrl::ClearHighlight() {
  m_dwHighlight = 0;
  update();
}

void CCalendarMonthCtrl::SetFlashed(bool on) {
  m_flashed = on;
  update();
}

bool CCalendarMonthCtrl::ShowsTodaysMonth() const {
  return m_tmShow.GetYear() == m_today.GetYear() && m_tmShow.GetMonth() == m_today.GetMonth();
}

void CCalendarMonthCtrl::resizeEvent(QResizeEvent*) {
  const CalendarRules::CBoxGeometry g = CalendarRules::BoxGeometry(size());
  m_rcCaption = g.caption;
  m_rcHeader = g.header;
  m_rcDay = g.days;
  // Fitted afresh from the application's font each time, so that a box made
  // smaller and larger again ends where it began.
  *m_pCaptionFont = CFont(GetPartsApp()->GetAppFont(1)->Font());
  *m_pDayFont = CFont(GetPartsApp()->GetAppFont(1)->Font());
  CreateFitFont(nullptr, g.captionFont, m_pCaptionFont);
  CreateFitFont(nullptr, g.dayFont, m_pDayFont);
}

void CCalendarMonthCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  CPIMDC dc(&p);
  const bool today = ShowsTodaysMonth();
  // The frame encloses header and days together. The 1 is added because QRect::bottom() is the
  // last row inside: rows 0 to 125 are 126 high.
  const QRect frame(m_rcDay.left(), m_rcHeader.top(), m_rcDay.width(), m_rcDay.bottom() - m_rcHeader.top() + 1);

  p.fillRect(m_rcHeader, today ? QColor(0xA5, 0xA5, 0xA5) : QColor(0x52, 0x52, 0x52));

  CPIMDColor colours;
  const int month = m_tmShow.GetMonth();
  m_crMonth = colours.GetMonthColor(month);
  p.fillRect(m_rcCaption, ToQColor(m_crMonth));
  p.save();
  p.setFont(m_pCaptionFont->Font());
  p.setPen(Qt::black);
  p.drawText(m_rcCaption, Qt::AlignCenter | Qt::TextSingleLine, QString::asprintf("%2d", month));
  p.restore();
  Frame3d(p, m_rcCaption, ToQColor(colours.GetMonthFrameColor(month)), Qt::black);
  // XOR with white inverts every pixel of the strip. The normal mode must be back before the days
  // are drawn, or they would be XORed too.
  if (m_captionInverted) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(m_rcCaption, Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  DrawDayOfWeek(&dc);
  p.fillRect(m_rcDay, today ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xDE, 0xDE, 0xDE));
  DrawAllDays(&dc, m_tmShow);
  Frame3d(p, frame, Qt::black, Qt::white);

  // Inverting comes last so that it covers everything drawn; a caption that is also pressed is
  // inverted twice and looks normal during the flash.
  if (m_flashed) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(rect(), Qt::white);
  }
}
