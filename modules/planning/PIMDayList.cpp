/*
 * Draws one month of day schedules and turns mouse gestures on it into calls on the owner. The day
 * items come from the base page through Days(); the list style paints them as text lines in day
 * columns, the other style as a month grid with the owner's strips. PaintList measures
 * m_lineHeight, and the hit test and click position reuse it, so it is 0 until a list has been
 * painted. A press stores the selection and the pressed day, which the release compares; the owner
 * reads the selection through the accessors.
 */
#include "PIMDayList.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "PIMFont.h"
#include "PageMouse.h"
#include "PanelFont.h"
#include "PlanerRules.h"
#include "QuenbyApp.h"
#include "RecordsToOpen.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowRange.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QWheelEvent>

namespace {

int TimeMode() {
  CQuenbyApp* app = GetPartsApp();
  return app ? app->GetTimeMode() : 1;
}

}  // namespace

CPIMDayList::CPIMDayList(COstra* host, int secretMode, IDayListOwner* owner, QWidget* parent)
    : CPIMListPage(parent), m_host(host), m_owner(owner), m_secret(secretMode) {
  SetHeaderHeight(11);
  CPIMListPage::SetSecretMode(secretMode);
  m_lineHeight = 0;
}

// The date may lie inside a month, as for the first panel of a range: its day becomes column 0,
// and x positions count from it.
void CPIMDayList::SetMonth(int style, int width, const CPIMTime& date) {
  m_width = width;
  m_first = windowrange::DayStart(date);
  CPIMListPage::SetMonth(style, width, date);
}

void CPIMDayList::SetToday(const CPIMTime& today) {
  m_today = windowrange::DayStart(today);
  CPIMListPage::SetToday(today);
}

void CPIMDayList::resizeEvent(QResizeEvent*) { UpdateCellSize(); }

const CPIMDayItems* CPIMDayList::DayOf(int day) const {
  for (const CPIMDayItems& d : Days())
    if (d.day == day) return &d;
  return nullptr;
}

// With columns 20 wide and the 10th as first day, x = 45 gives k = 2 and so the 12th; a zero width
// gives the first day. The day number can pass the month's end, which is why EntryAt compares
// months before it looks up the day.
CPIMTime CPIMDayList::ColumnDate(int x) const {
  const int k = m_width > 0 ? x / m_width : 0;
  return CPIMTime(m_first.GetYear(), m_first.GetMonth(), m_first.GetDay() + k, 0, 0, 0);
}

// The outputs can be set although -1 comes back: date as soon as there is a column width, day once
// the day has items. Callers therefore test the index as well.
int CPIMDayList::EntryAt(const QPoint& point, const CPIMDayItems** day, CPIMTime* date) const {
  if (m_width <= 0) return -1;
  const CPIMTime d = ColumnDate(point.x());
  if (date) *date = d;
  if (d.GetMonth() != m_first.GetMonth()) return -1;
  const CPIMDayItems* items = DayOf(d.GetDay());
  if (!items) return -1;
  if (day) *day = items;
  return planer::EntryHit(*items, point.y(), m_lineHeight, height(), m_drawMode, m_secret);
}

QString CPIMDayList::DayText(const CPIMDayItems& day) const {
  QString text;
  for (size_t i = 0; i < day.ids.size(); ++i) {
    if (m_secret == 1 && i < day.secrets.size() && day.secrets[i]) continue;
    QString line = FromCp932(i < day.texts.size() ? day.texts[i] : std::string());
    if (!line.endsWith(QLatin1Char('\n'))) line += QLatin1Char('\n');
    if (m_drawMode == 103)
      text += planer::TimeLine(i < day.values.size() ? day.values[i] : 0, TimeMode()) + QLatin1Char('\n');
    text += line;
  }
  return text;
}

void CPIMDayList::PaintList(QPainter& p) {
  p.save();
  const QFont font = PanelFont();
  p.setFont(font);
  const int c = m_drawMode == 103 ? 2 : 1;
  m_lineHeight = QFontMetrics(font).height();
  for (const CPIMDayItems& day : Days()) {
    // Days before the first one shown get a negative x and fall outside the panel: with the 10th
    // first and columns 20 wide, the 8th lands at -40.
    const int x = (day.day - m_first.GetDay()) * m_width;
    const int entries = static_cast<int>(day.ids.size());
    const int n = planer::SlotsDrawn(entries, m_lineHeight, height(), m_drawMode);
    const QRect box(x + 2, 3, m_width - 4, n * c * m_lineHeight);
    if (m_drawMode == 103) {
      int visible = 0;
      for (int i = 0; i < entries; ++i)
        visible += !(m_secret == 1 && i < static_cast<int>(day.secrets.size()) && day.secrets[static_cast<size_t>(i)]);
      p.setPen(QColor(128, 128, 128));
      p.drawLine(x + 2, 3, x + m_width - 2, 3);
      for (int j = 1; j <= std::min(visible, n); ++j)
        p.drawLine(x + 2, 3 + 2 * m_lineHeight * j, x + m_width - 2, 3 + 2 * m_lineHeight * j);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setClipRect(box);
    int y = 3;
    for (const QString& line : DayText(day).split(QLatin1Char('\n'))) {
      // Stops before a row that would be cut off. For n = 3, c = 2 and a 12-pixel line the box
      // spans 3 to 74: the sixth row, at 63, ends at 75 and is drawn; the next, at 75, is not.
      if (y + m_lineHeight > box.bottom() + 1) break;
      p.drawText(QRect(box.left(), y, box.width(), m_lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
      y += m_lineHeight;
    }
    // Without this the next day's separator lines would be clipped to this day's box.
    p.setClipping(false);
  }
  p.restore();
}

void CPIMDayList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (ListStyle()) {
    PaintList(p);
  } else if (m_owner) {
    PaintMonth(p, false, m_owner->WeekdayStrip(), m_owner->DayNumberStrip(), m_owner->BarStrip(), 1);
  }
}

CPIMTime CPIMDayList::GridDate(const QPoint& point) {
  const int day = DayAt(point.x(), point.y());
  if (day <= 0) return CPIMTime();
  return CPIMTime(m_first.GetYear(), m_first.GetMonth(), day, 0, 0, 0);
}

void CPIMDayList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CPIMListPage::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  // Stays empty for a press on today or off the grid's days, and the release then picks nothing.
  m_hover = CPIMTime();
  m_selectedId = 0;
  if (m_owner) m_owner->PanelPressRefused(false);
  if (!ListStyle()) {
    const CPIMTime d = GridDate(at);
    if (d.GetTime() != 0 && !(d == m_today)) m_hover = d;
    return;
  }
  const CPIMTime column = ColumnDate(at.x());
  if (!(column == m_today)) m_hover = column;
  const CPIMDayItems* day = nullptr;
  CPIMTime date;
  const int entry = EntryAt(at, &day, &date);
  if (entry >= 0 && day) {
    const auto id = static_cast<int32_t>(day->ids[static_cast<size_t>(entry)]);
    m_selectedId = id;
    QString text = FromCp932(entry < static_cast<int>(day->texts.size()) ? day->texts[static_cast<size_t>(entry)] : "");
    const int cut = text.indexOf(QRegularExpression(QStringLiteral("\r?\n")));
    m_selectedText = cut >= 0 ? text.left(cut) : text;
    const int32_t status = m_obj ? m_obj->GetTip(m_db, FUKURO_DAYSCHEDULE, m_selectedId) : KITERR_BADARG;
    if (status != KIT_OK) {
      m_selectedId = 0;
      m_selectedText.clear();
      if (m_host) m_host->ChangeUIState(0);
      VAVARaraze(this).UldaErrMsgDisp(status, 771, 2);
      if (m_host) m_host->ChangeUIState(1);
      // One another program removed leaves the month as on a delete made here.
      if (m_obj) AnnounceIfGone(*m_obj, m_db, 0, id, status);
      if (m_owner) m_owner->PanelPressRefused(true);
      return;
    }
    m_selectedDate = date;
    const int c = m_drawMode == 103 ? 2 : 1;
    const int k = m_width > 0 ? at.x() / m_width : 0;
    int t = 0;
    // t is the entry's place among the visible ones: with entries 0 to 3 and entry 1 hidden, entry
    // 3 gets t = 2. At c = 2 and a 12-pixel line, y becomes 3 * 24 + 2 = 74, the entry's last
    // pixel row.
    for (int i = 0, seen = -1; i <= entry; ++i)
      if (!(m_secret == 1 && i < static_cast<int>(day->secrets.size()) && day->secrets[static_cast<size_t>(i)])) t = ++seen;
    m_click = QPoint(k * m_width, (t + 1) * c * m_lineHeight + 2);
  }
  if (m_owner) m_owner->PanelPressed(this, mapToParent(at));
}

void CPIMDayList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CPIMListPage::mouseReleaseEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  const CPIMTime d = ListStyle() ? ColumnDate(at.x()) : GridDate(at);
  // The picked day goes first: the owner tests its pressed id there, and PanelReleased clears it.
  if (d.GetTime() != 0 && m_hover.GetTime() != 0 && d == m_hover && m_owner) m_owner->PanelDayPicked(d);
  if (m_owner) m_owner->PanelReleased(this, mapToParent(at));
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so what the
// first press told PanelPressRefused still holds when the owner is asked to open or create.
void CPIMDayList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_owner) return;
  const QPoint at = event->position().toPoint();
  if (ListStyle()) {
    const CPIMDayItems* day = nullptr;
    CPIMTime date;
    const int entry = EntryAt(at, &day, &date);
    if (entry >= 0 && day) {
      m_owner->PanelOpen(static_cast<int32_t>(day->ids[static_cast<size_t>(entry)]));
    } else {
      m_owner->PanelNew(ColumnDate(at.x()));
    }
    return;
  }
  const CPIMTime d = GridDate(at);
  if (d.GetTime() != 0) m_owner->PanelNew(d);
}

void CPIMDayList::wheelEvent(QWheelEvent* event) {
  if (m_owner) m_owner->PanelWheel(event);
}
