/*
 * Shows one schedule entry as a row: a line with its time, the text below, and link icons placed
 * from the right edge. Setup takes over what painting needs from the entry, and a row whose record
 * id is 0 paints as bare background. A right-button drag changes the height: the press notes where
 * it began, each move asks the list to resize the row, and release, Escape or Clear ends it
 * through EndResize. IconShift serves both painting and double clicks, so a click finds an icon
 * where it was drawn.
 */
#include "PIMDailySpec.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "PIMDC.h"
#include "PIMDailyWindow.h"
#include "PIMFont.h"
#include "QuenbyApp.h"
#include "ScheduleEntry.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace tolven;

namespace {

QFont EntryFont() { return GetPartsApp()->GetAppFont(1)->Font(); }

}  // namespace

CPIMDailySpec::CPIMDailySpec(CPIMDailyWindow* list, ITolvenRowHost* host)
    : CTolvenEntryRow(host, 0x3005, list), m_list(list) {
  setFocusPolicy(Qt::ClickFocus);
}

void CPIMDailySpec::Setup(int index, const CScheduleEntry& entry) {
  m_entryIndex = index;
  m_recordId = entry.tipID;
  m_colour = static_cast<COLORREF>(entry.color);
  m_pending = entry.pending;
  const CEntryText t = EntryText(entry.memo);
  m_text = t.text;
  m_lineCount = t.lineCount;
  m_timeText = EntryTimeText(entry.start, entry.startMode, entry.end, entry.endMode, GetPartsApp()->GetTimeMode());
  // Needs m_lineCount set above, and the metrics of the font paintEvent draws with, or the height
  // would not match the painted text.
  m_fullHeight = tolven::FullHeight(m_lineCount, QFontMetrics(EntryFont()).height());
  SetLinks(entry.linkTips);
  update();
}

void CPIMDailySpec::Clear() {
  CTolvenEntryRow::Clear();
  m_text.clear();
  m_timeText.clear();
  m_lineCount = 0;
  m_fullHeight = 0;
  // Without this an emptied row would keep the mouse grab and the resize cursor.
  if (m_resizing) EndResize();
}

int CPIMDailySpec::IconShift() const {
  QFontMetrics fm(EntryFont());
  // Has to be the same string paintEvent draws, "(P)" included, because its width decides the
  // shift.
  const std::string first = m_pending ? "(P)" + m_timeText : m_timeText;
  return DailyIconShift(static_cast<int>(m_slots.size()), fm.horizontalAdvance(FromCp932(first)), 0, width());
}

void CPIMDailySpec::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().color(QPalette::Base));
  if (m_recordId == 0) return;
  p.setPen(QColor(255, 0, 0));
  p.drawLine(0, 0, r.right(), 0);
  p.drawLine(0, r.bottom(), r.right(), r.bottom());
  // A QRect made from two points includes both, so the bar covers x 3 and 4. In a row 40 high,
  // r.bottom() is 39 and the bar runs from y 2 to 37.
  p.fillRect(QRect(QPoint(3, 2), QPoint(4, r.bottom() - 2)), ToQColor(m_colour));
  p.setFont(EntryFont());
  p.setPen(Qt::black);
  const std::string first = m_pending ? "(P)" + m_timeText : m_timeText;
  p.drawText(QRect(QPoint(7, 3), QPoint(r.right() - 2, 15)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             FromCp932(first));
  // Lines beyond the rectangle are clipped; pulling the row taller brings them into view.
  p.drawText(QRect(QPoint(7, 17), QPoint(r.right() - 2, r.bottom() - 4)), Qt::AlignLeft | Qt::AlignTop,
             FromCp932(m_text));
  const int n = static_cast<int>(m_slots.size());
  CPIMDC dc(&p);
  for (const CIconDraw& d : IconDraws(n, IconShift())) {
    const QPoint at(width() + DailyIconLeft(n, d.place), 1);
    // A negative slot stands for the mark that there are more links, and it ends the drawing.
    if (d.slot < 0) {
      dc.DrawIcon(at, kMoreMarkKind);
      break;
    }
    const CLinkIcon& icon = m_slots[static_cast<size_t>(d.slot)];
    if (!icon.path.empty())
      dc.DrawIcon(at, icon.path);
    else
      dc.DrawIcon(at, icon.kind);
  }
}

void CPIMDailySpec::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_list->SelectRowWidget(this);
    return;
  }
  if (event->button() != Qt::RightButton) return;
  m_list->SelectRowWidget(this);
  if (m_fullHeight <= kDailyRowHeight) return;  // the whole text shows already
  m_resizing = true;
  // Kept in global coordinates, so the distance dragged stays right even if the list moves the
  // row.
  m_dragStartY = event->globalPosition().toPoint().y();
  m_dragStartHeight = height();
  setCursor(Qt::SizeVerCursor);
  // The grab brings moves and the release here even outside the row, and the focus lets Escape
  // reach keyPressEvent.
  grabMouse();
  setFocus();
}

void CPIMDailySpec::mouseMoveEvent(QMouseEvent* event) {
  // buttons() has to be the right button alone; with the left held down as well, the height stays
  // put.
  if (!m_resizing || event->buttons() != Qt::RightButton) return;
  const int h = DragHeight(m_dragStartHeight, m_dragStartY, event->globalPosition().toPoint().y(), m_fullHeight);
  if (h != height()) m_list->ResizeRowWidget(this, h);
}

void CPIMDailySpec::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && m_resizing) EndResize();
}

void CPIMDailySpec::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape || !m_resizing) {
    QWidget::keyPressEvent(event);
    return;
  }
  // m_dragStartHeight outlives EndResize, so a row dragged from 40 to 90 can go back to 40.
  EndResize();
  if (height() != m_dragStartHeight) m_list->ResizeRowWidget(this, m_dragStartHeight);
}

void CPIMDailySpec::EndResize() {
  m_resizing = false;
  unsetCursor();
  // Releases the grab just when this row holds it, not one another widget has taken.
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void CPIMDailySpec::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_recordId == 0) return;
  const QPoint at = event->position().toPoint();
  // x is counted from the right edge, as in painting: a click at 190 in a row 200 wide is passed
  // as -10. A point on no icon, or a slot without a link id, opens the entry itself.
  const int slot = SlotAt(static_cast<int>(m_slots.size()), IconShift(), at.x() - width(), at.y(), true);
  OpenRecord(slot >= 0 && static_cast<size_t>(slot) < m_linkIds.size() ? static_cast<int32_t>(m_linkIds[static_cast<size_t>(slot)])
                                                                       : m_recordId);
}
